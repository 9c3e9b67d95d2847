// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/Controls.h"

#include "core/services/Help.h"
#include "gui/kit/Art.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/Twips.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QWidget>

namespace tessaline::ui {

void SetControlName(QObject& control, const char* name, int index) {
    control.setObjectName(QString::fromLatin1(name));
    // A negative index means a single control and leaves the property unset, so 0 remains a valid
    // array index.
    if (index >= 0) {
        control.setProperty(ControlIndexProperty, index);
    }
}

void SetControlNames(std::initializer_list<std::pair<QObject*, const char*>> named) {
    for (const auto& [control, name] : named) {
        SetControlName(*control, name);
    }
}

void SetUpFormDialog(QDialog& window, const char* formName, const QString& caption) {
    window.setObjectName(QString::fromLatin1(formName));
    window.setWindowTitle(caption);
    // Replaces all earlier flags. CustomizeWindowHint turns off the default decorations, so only
    // those named here are asked for. Qt hides a visible window when its flags change, so call
    // this before showing it.
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setWindowModality(Qt::WindowModal);
}

void SetHelp(QObject& control, int context) {
    control.setProperty(HelpContextProperty, context);
}

kit::SSCommand* MakeFaceButton(QWidget* parent, const QString& text, const QString& face, int left,
                               int top, int helpContext) {
    auto* button = new kit::SSCommand(parent);
    button->setText(text);
    button->setFace(ArtPath(face));
    SetTwipsGeometry(*button, left, top, 1215, 615);
    SetHelp(*button, helpContext);
    return button;
}

// Changes only the Window role in the widget's own palette. Qt fills a child widget with it only
// if autoFillBackground is on, which is not set here.
void SetFill(QWidget& widget, const QColor& colour) {
    QPalette p = widget.palette();
    p.setColor(QPalette::Window, colour);
    widget.setPalette(p);
}

void SetTextColour(QWidget& widget, const QColor& colour) {
    QPalette p = widget.palette();
    p.setColor(QPalette::WindowText, colour);
    widget.setPalette(p);
}

void PlaceLike(const QWidget& first, QWidget& copy) {
    const QRect t = TwipsGeometry(first);
    SetTwipsGeometry(copy, t.x(), t.y(), t.width(), t.height());
    copy.setVisible(false);
}

void OpenMenuBarOnF10(QWidget& window, QMenuBar& bar) {
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    f10->setContext(Qt::WindowShortcut);
    // The bar is the connection's context object, so the lambda's reference to it is not used
    // after the bar is gone.
    QObject::connect(f10, &QShortcut::activated, &bar, [&bar] {
        for (QAction* menu : bar.actions()) {
            // Hidden, disabled and separator entries are passed over; if nothing remains, F10 does
            // nothing.
            if (menu->isVisible() && menu->isEnabled() && !menu->isSeparator()) {
                bar.setActiveAction(menu);
                return;
            }
        }
    });
}

// Control is ruled out because AltGr can arrive as Ctrl+Alt, and such keys type characters. Shift
// makes no difference.
bool IsAccessKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) &&
           ((key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9) ||
            (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z));
}

namespace {

class AccessKeyBlocker final : public QObject {
public:
    using QObject::QObject;

protected:
    // The type is tested before the cast, as only key events may be read as QKeyEvent. Returning
    // true keeps the key press from the control.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        return event->type() == QEvent::KeyPress && IsAccessKey(*static_cast<QKeyEvent*>(event));
    }
};

} // namespace

// Handles Enter and Return without modifiers, the keypad's Enter included. The key is swallowed
// even when the button is disabled, so it does not travel on to the parent.
class EnterPresses final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        // Holds only because EnterPressesButtons installs this filter on push buttons alone.
        auto* button = static_cast<QPushButton*>(watched);
        if (button->isEnabled()) {
            button->click();
        }
        return true;
    }
};

// One filter, owned by parent, serves all buttons at every depth. Buttons added after the call are
// not covered, so call this once the window is built.
void EnterPressesButtons(QWidget& parent) {
    auto* filter = new EnterPresses(&parent);
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        button->installEventFilter(filter);
    }
}

void IgnoreAccessKeys(QWidget& control) {
    // The control owns its blocker, so both go together.
    control.installEventFilter(new AccessKeyBlocker(&control));
}

// With value 25, page 10 and maximum 30, Page Down stops at 30, while Page Up goes to 15, 5 and
// then 0. The lower end is taken as 0, so the bar's minimum should be 0. A page key returns true
// even when the bar is already at its end.
bool PageScrollBar(QScrollBar& scroll, const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        return false;
    }
    if (key.key() == Qt::Key_PageUp) {
        scroll.setValue(scroll.value() > scroll.pageStep() ? scroll.value() - scroll.pageStep()
                                                           : 0);
        return true;
    }
    if (key.key() == Qt::Key_PageDown) {
        scroll.setValue(scroll.value() + scroll.pageStep() < scroll.maximum()
                            ? scroll.value() + scroll.pageStep()
                            : scroll.maximum());
        return true;
    }
    return false;
}

int RowStep(const QKeyEvent& key) {
    // Arrows on the keypad carry KeypadModifier, so it is masked out; Shift, Ctrl or Alt makes the
    // result 0.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return 0;
    }
    return key.key() == Qt::Key_Up ? -1 : key.key() == Qt::Key_Down ? 1 : 0;
}

} // namespace tessaline::ui
