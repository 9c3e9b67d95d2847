// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/services/QtFileDialogs.h"

#include <algorithm>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QTreeView>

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

// Qt's own dialog opens at a size that cuts its columns on a small screen, and guesses the
// width of its dates from a short sample: each column gets the room its entries need, and the
// dialog the room of its columns and side bar, as far as the screen allows.
QSize Room(const QWidget& dialog) {
    const QScreen* screen =
        dialog.screen() != nullptr ? dialog.screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry().size() * 9 / 10 : QSize(800, 600);
}

void WidenToColumns(QFileDialog& dialog, QTreeView& tree) {
    const int lack = tree.header()->length() - tree.viewport()->width();
    if (lack > 0) {
        dialog.resize(std::min(dialog.width() + lack, Room(dialog).width()), dialog.height());
    }
}

void SizeToFitColumns(QFileDialog& dialog) {
    dialog.setViewMode(QFileDialog::Detail);
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (tree == nullptr) {
        return; // a desktop's own dialog sizes itself
    }
    QHeaderView* header = tree->header();
    const QFontMetrics fm = tree->fontMetrics();
    const QString date =
        QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
    if (header->count() > 3) {
        header->resizeSection(3, std::max(header->sectionSize(3),
                                          fm.horizontalAdvance(date) + 4 * fm.averageCharWidth()));
    }
    int columns = 0;
    for (int i = 0; i < header->count(); ++i) {
        columns += header->isSectionHidden(i) ? 0 : header->sectionSize(i);
    }
    const auto* sidebar = dialog.findChild<QWidget*>(QStringLiteral("sidebar"));
    const int side = sidebar != nullptr ? sidebar->sizeHint().width() : 0;
    // Room for the scroll bar, the frames and the dialog's margins beside the two lists.
    const int wanted = columns + side + 8 * fm.averageCharWidth() + 60;
    const QSize size = QSize(std::max(wanted, dialog.sizeHint().width()),
                             std::max(28 * fm.height(), dialog.sizeHint().height()))
                           .boundedTo(Room(dialog));
    dialog.resize(size);
    // Once a folder is read, the columns take the width of what they show.
    if (auto* model = qobject_cast<QFileSystemModel*>(tree->model())) {
        QObject::connect(model, &QFileSystemModel::directoryLoaded, tree, [&dialog, tree] {
            for (int i = 1; i < tree->header()->count(); ++i) {
                const int before = tree->header()->sectionSize(i);
                tree->resizeColumnToContents(i);
                tree->header()->resizeSection(i, std::max(before, tree->header()->sectionSize(i)));
            }
            WidenToColumns(dialog, *tree);
        });
    }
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
    SizeToFitColumns(dialog);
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
