// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/services/QtFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace tessaline {

namespace {

// "Tessaline (.ITC)|*.ITC" becomes a Qt name filter. The pattern is matched in both cases,
// since on this platform file names are case-sensitive and a survey may be called "ann.itc".
QStringList NameFilters(const std::string& filter) {
    QStringList filters;
    const QStringList parts = QApplication::translate("FileDialogs", filter.c_str()).split('|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            patterns << p.trimmed();
            if (p.trimmed().toLower() != p.trimmed()) {
                patterns << p.trimmed().toLower();
            }
        }
        filters << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

QString Suffix(const std::string& defaultExt) {
    QString ext = QString::fromStdString(defaultExt);
    while (ext.startsWith('*') || ext.startsWith('.')) {
        ext.remove(0, 1);
    }
    return ext;
}

} // namespace

void QtFileDialogs::Configure(QFileDialog& dialog, const FileDialogRequest& request, bool save) {
    dialog.setWindowTitle(QApplication::translate("FileDialogs", request.Title.c_str()));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.Flags & FileDialogFlag::FileMustExist ? QFileDialog::ExistingFile
                                                                     : QFileDialog::AnyFile);
    const QStringList filters = NameFilters(request.Filter);
    dialog.setNameFilters(filters);
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size()) {
        dialog.selectNameFilter(filters[request.FilterIndex - 1]);
    }
    // The patterns stay out of sight; the description already names the extension.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite,
                     (request.Flags & FileDialogFlag::OverwritePrompt) == 0);
    dialog.setDefaultSuffix(Suffix(request.DefaultExt));
    if (!request.InitialDir.empty()) {
        dialog.setDirectory(QString::fromStdString(request.InitialDir));
    }
    if (!request.FileName.empty()) {
        dialog.selectFile(QString::fromStdString(request.FileName));
    }
}

ErrorCode QtFileDialogs::Run(const FileDialogRequest& request, bool save, std::string& fileName) {
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr) {
        owner = QApplication::activeWindow();
    }
    QFileDialog dialog(owner);
    Configure(dialog, request, save);
    dialog.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return Err::DialogCancelled;
    }
    fileName = QDir::toNativeSeparators(dialog.selectedFiles().constFirst()).toStdString();
    return Err::None;
}

ErrorCode QtFileDialogs::ShowOpen(const FileDialogRequest& request, std::string& fileName) {
    return Run(request, false, fileName);
}

ErrorCode QtFileDialogs::ShowSave(const FileDialogRequest& request, std::string& fileName) {
    return Run(request, true, fileName);
}

} // namespace tessaline
