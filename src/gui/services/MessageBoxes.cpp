#include "gui/services/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tessaline {

namespace {

QString CaptionFor(std::int16_t result) {
    switch (result) {
    case MbResult::Ok:
        return QStringLiteral("OK");
    case MbResult::Cancel:
        return QStringLiteral("Cancel");
    case MbResult::Abort:
        return QStringLiteral("&Abort");
    case MbResult::Retry:
        return QStringLiteral("&Retry");
    case MbResult::Ignore:
        return QStringLiteral("&Ignore");
    case MbResult::Yes:
        return QStringLiteral("&Yes");
    case MbResult::No:
        return QStringLiteral("&No");
    default:
        return {};
    }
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

// Restores the pointer the screen had when the box came up, whatever happens inside.
class NormalPointer {
public:
    NormalPointer() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~NormalPointer() { QGuiApplication::restoreOverrideCursor(); }
    NormalPointer(const NormalPointer&) = delete;
    NormalPointer& operator=(const NormalPointer&) = delete;
};

} // namespace

void MessageBoxes::Configure(QMessageBox& box, std::string_view text, std::int16_t style,
                             const QString& title) {
    const MessageStyle decoded = DecodeStyle(style);
    box.setWindowTitle(title);
    // Messages quote file names and system texts, which must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    box.setIcon(IconFor(decoded.icon));
    for (int i = 0; i < decoded.buttonCount; ++i) {
        const std::int16_t result = decoded.buttons[i];
        // One role for all keeps the buttons in the style's order (Yes, No, Cancel), whatever
        // order the desktop would give the standard buttons.
        QPushButton* button = box.addButton(CaptionFor(result), QMessageBox::ActionRole);
        button->setProperty(MessageResultProperty, result);
        if (result == decoded.defaultResult) {
            box.setDefaultButton(button);
        }
        if (result == decoded.escapeResult) {
            box.setEscapeButton(button);
        }
    }
}

std::int16_t MessageBoxes::AskMessage(std::string_view text, std::int16_t style,
                                      std::string_view title) {
    const QString shownTitle = QString::fromUtf8(title.empty() ? defaultTitle_ : title);
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr) {
        owner = QApplication::activeWindow();
    }
    QMessageBox box(owner);
    Configure(box, text, style, shownTitle);
    // Window-modal over its owner, so a help window beside it stays usable.
    const bool overAll = owner == nullptr || (style & Mb::SystemModal) != 0;
    box.setWindowModality(overAll ? Qt::ApplicationModal : Qt::WindowModal);
    const NormalPointer pointer;
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == nullptr) {
        return DecodeStyle(style).escapeResult;
    }
    return static_cast<std::int16_t>(clicked->property(MessageResultProperty).toInt());
}

} // namespace tessaline
