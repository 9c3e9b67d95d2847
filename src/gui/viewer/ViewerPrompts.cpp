// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/viewer/ViewerPrompts.h"

#include "gui/kit/TitleView.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinterInfo>

namespace tessaline {

// Asks the viewer's questions through modal Qt dialogs placed over the viewer's window and reduces
// each result to a plain value. Cancelling is told apart from an empty answer where the caller
// must act differently on the two. Nothing is kept between calls; what is chosen for printing goes
// into the caller's printer.
int QtViewerPrompts::PickRecentTopic(QWidget* viewer, const QStringList& titles) {
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(viewer, QObject::tr("History"), QObject::tr("Topics you have seen:"),
                              titles, 0, false, &ok);
    return ok ? static_cast<int>(titles.indexOf(chosen)) : -1;
}

std::optional<QString> QtViewerPrompts::EditAnnotation(QWidget* viewer, const QString& topicTitle,
                                                       const QString& text) {
    bool ok = false;
    const QString note = QInputDialog::getMultiLineText(
        viewer, QObject::tr("Annotate"),
        QObject::tr("Your note on %1 (leave it empty to remove it):").arg(topicTitle), text, &ok);
    // An emptied note comes back as an empty string, which removes the note, while Cancel gives
    // nullopt and leaves it alone.
    return ok ? std::optional<QString>(note) : std::nullopt;
}

std::optional<QString> QtViewerPrompts::NameBookmark(QWidget* viewer, const QString& proposed) {
    bool ok = false;
    const QString name =
        QInputDialog::getText(viewer, QObject::tr("Define Bookmark"), QObject::tr("Bookmark name:"),
                              QLineEdit::Normal, proposed, &ok);
    // A name of blanks alone comes back as an empty string, not as nullopt.
    return ok ? std::optional<QString>(name.trimmed()) : std::nullopt;
}

QString QtViewerPrompts::ChooseTitleFile(QWidget* viewer, const QString& folder) {
    return QFileDialog::getOpenFileName(viewer, QObject::tr("Open Title"), folder,
                                        QObject::tr("Titles (*.mvb *.Hlp *.hlp);;All files (*)"));
}

bool QtViewerPrompts::ChoosePrinter(QWidget* viewer, QPrinter& printer, bool setupOnly) {
    if (setupOnly) {
        // Page setup needs an installed printer, so without one the person is told and the call
        // counts as not carried out.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            Tell(viewer, QObject::tr("No printer is installed.  Topics are printed to a PDF "
                                     "file instead."));
            return false;
        }
        QPageSetupDialog dialog(&printer, viewer);
        return dialog.exec() == QDialog::Accepted;
    }
    // Choosing for an actual print goes through the shared chooser, which gets the caption for
    // saving to PDF.
    return ui::DefaultPrinterChooser(viewer, printer, QObject::tr("Save Topic as PDF"));
}

void QtViewerPrompts::Tell(QWidget* viewer, const QString& text) {
    QMessageBox::warning(viewer, QStringLiteral("Tessaline"), text);
}

} // namespace tessaline
