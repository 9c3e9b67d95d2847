// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/services/HelpService.h"

#include "core/services/ErrorCodes.h"
#include "gui/windows/help/HelpWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace tessaline {
namespace {

// Turns a help request or the F1 key into a topic in one help window, made on first use and kept
// afterwards. The key reaches an application-wide event filter, which searches outward from the
// highlighted menu item or focused widget for a context number. Zero stands for no number, whether
// the property is missing, not an integer or itself 0.
std::int32_t ContextOf(const QObject* object) {
    bool ok = false;
    const int n = object->property(HelpContextProperty).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

HelpService::HelpService(ErrorReporter& reporter, QObject* parent)
    : QObject(parent), reporter_(reporter) {}

HelpService::~HelpService() {
    if (keyInstalled_ && qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
    // The window has no parent to delete it; the QPointer is null if it was never made or is
    // already gone.
    delete window_.data();
}

void HelpService::InitHelp(const std::string& helpFile) {
    helpFile_ = helpFile;
    if (!keyInstalled_ && qApp != nullptr) {
        qApp->installEventFilter(this);
        keyInstalled_ = true;
    }
}

ui::HelpWindow* HelpService::Window() const {
    return window_;
}

// A failed open returns null but keeps the untitled window, so the next request tries the file
// again.
ui::HelpWindow* HelpService::EnsureWindow() {
    if (!window_) {
        window_ = new ui::HelpWindow; // a top-level of its own, so modal dialogs leave it usable
        // Closing only hides the window, so its title is still loaded when help is next asked for.
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    if (!window_->hasTitle()) {
        TitleEngine title;
        if (!RunWithRetry(
                reporter_, [&] { return title.Open(helpFile_); }, false, helpFile_)) {
            return nullptr;
        }
        window_->SetTitle(std::move(title));
    }
    return window_;
}

void HelpService::ShowHelpTopic(std::int32_t contextNumber) {
    if (auto* w = EnsureWindow()) {
        w->ShowContext(contextNumber);
        w->show();
        w->raise();
        w->activateWindow();
    }
}

void HelpService::ShowHelpContents() {
    if (auto* w = EnsureWindow()) {
        w->ShowContents();
        w->show();
        w->raise();
        w->activateWindow();
    }
}

void HelpService::CloseHelp() {
    if (window_) {
        window_->close();
    }
}

std::int32_t HelpService::ContextForFocus() {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        if (const QAction* action = menu->activeAction()) {
            if (const auto n = ContextOf(action)) {
                return n;
            }
        }
        if (const auto n = ContextOf(menu->menuAction())) {
            return n;
        }
    }
    // The nearest number wins: a field without one inside a group numbered 40 gives 40.
    for (const QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        if (const auto n = ContextOf(w)) {
            return n;
        }
    }
    if (const QWidget* active = QApplication::activeWindow()) {
        return ContextOf(active);
    }
    return 0;
}

bool HelpService::eventFilter(QObject* watched, QEvent* event) {
    // Qt offers a key press to the native window object before the widget; only the widget's turn
    // counts, so one press is answered once.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        watched->isWidgetType()) {
        // The help window's own F1 shows the help on using help, which is its contents.
        const std::int32_t n = ContextForFocus();
        if (n != 0) {
            ShowHelpTopic(n);
        } else {
            ShowHelpContents();
        }
        // Consuming the key keeps it from the widget and its parents, where this filter would meet
        // it again.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessaline
