// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/services/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace tessaline {

namespace {

QString CaptionFor(MessageResult result) {
    switch (result) {
    case MessageResult::Ok:
        return QApplication::translate("MessageBoxes", "OK");
    case MessageResult::Cancel:
        return QApplication::translate("MessageBoxes", "Cancel");
    case MessageResult::Abort:
        return QApplication::translate("MessageBoxes", "&Abort");
    case MessageResult::Retry:
        return QApplication::translate("MessageBoxes", "&Retry");
    case MessageResult::Ignore:
        return QApplication::translate("MessageBoxes", "&Ignore");
    case MessageResult::Yes:
        return QApplication::translate("MessageBoxes", "&Yes");
    case MessageResult::No:
        return QApplication::translate("MessageBoxes", "&No");
    }
    return {};
}

QMessageBox::Icon IconFor(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Texts come in English from every layer and are looked up here once. A text not known whole is
// looked up line by line, so a known text keeps its translation with a file name added below it.
QString Translated(std::string_view text) {
    const QString english = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QByteArray key = english.toUtf8();
    const QString whole = QApplication::translate("Messages", key.constData());
    if (whole != english || !english.contains('\n')) {
        return whole;
    }
    QStringList lines = english.split('\n');
    for (QString& line : lines) {
        line = QApplication::translate("Messages", line.toUtf8().constData());
    }
    return lines.join('\n');
}

// Restores the pointer the screen had when the box came up, whatever happens inside.
class NormalPointer {
public:
    NormalPointer() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~NormalPointer() { QGuiApplication::restoreOverrideCursor(); }
    NormalPointer(const NormalPointer&) = delete;
    NormalPointer& operator=(const NormalPointer&) = delete;
};

} // namespace

void MessageBoxes::Configure(QMessageBox& box, std::string_view text, MessageStyle style,
                             const QString& title) {
    const MessageLayout layout = LayoutOf(style);
    // A fixed dialog frame with a close button only: nothing to minimise, maximise or resize.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
    box.setWindowTitle(title);
    // Messages quote file names and system texts, which must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(Translated(text));
    box.setIcon(IconFor(style.icon));
    for (int i = 0; i < layout.buttonCount; ++i) {
        const MessageResult result = layout.buttons[static_cast<std::size_t>(i)];
        // One role for all keeps the buttons in the style's order (Yes, No, Cancel), whatever
        // order the desktop would give the standard buttons.
        QPushButton* button = box.addButton(CaptionFor(result), QMessageBox::ActionRole);
        button->setProperty(MessageResultProperty, QVariant::fromValue(result));
        if (result == layout.defaultResult) {
            box.setDefaultButton(button);
        }
        if (result == layout.escapeResult) {
            box.setEscapeButton(button);
        }
    }
}

MessageResult MessageBoxes::AskMessage(std::string_view text, MessageStyle style,
                                       std::string_view title) {
    const QString shownTitle = QString::fromUtf8(title.empty() ? defaultTitle_ : title);
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr) {
        owner = QApplication::activeWindow();
    }
    QMessageBox box(owner);
    Configure(box, text, style, shownTitle);
    // Window-modal over its owner, so a help window beside it stays usable.
    const bool overAll = owner == nullptr || style.modality == MessageModality::Application;
    box.setWindowModality(overAll ? Qt::ApplicationModal : Qt::WindowModal);
    const NormalPointer pointer;
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == nullptr) {
        return LayoutOf(style).escapeResult;
    }
    return clicked->property(MessageResultProperty).value<MessageResult>();
}

} // namespace tessaline
