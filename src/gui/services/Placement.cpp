// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/services/Placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace tessaline {

namespace {

QMargins FrameOf(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The frame the window manager gives windows, as seen round one already on screen; none before
// any window is framed, or without a window manager.
QMargins FrameOfShownWindows(const QWidget& except) {
    QMargins best;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &except || !w->isVisible() || w->isMinimized()) {
            continue;
        }
        const QMargins m = FrameOf(*w);
        // A maximised window loses its side borders; the title bar is what matters most.
        if (m.top() > best.top() || (m.top() == best.top() && m.left() > best.left())) {
            best = m;
        }
    }
    return best;
}

// Moves the window so that its outer frame is in the middle of its screen.
void MoveToCentre(QWidget& window, const QMargins& frame) {
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    const QSize outer = window.size().grownBy(frame);
    window.move(area.left() + (area.width() - outer.width()) / 2,
                area.top() + (area.height() - outer.height()) / 2);
}

// Centres the window again by its real frame once the window manager has framed it: before it
// is mapped the frame can only be guessed from other windows.
class CentreWhenFramed final : public QObject {
public:
    CentreWhenFramed(QWidget& window, const QMargins& guessed)
        : QObject(&window), window_(&window), guessed_(guessed) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) {
            return false;
        }
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::UpdateRequest:
            QTimer::singleShot(0, this, [this] { Check(); });
            break;
        case QEvent::Hide:
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Check() {
        if (!window_ || !window_->isVisible()) {
            return;
        }
        const QMargins real = FrameOf(*window_);
        if (real.isNull()) {
            return; // not framed yet, or never: the first placement stands
        }
        if (real != guessed_) {
            MoveToCentre(*window_, real);
        }
        deleteLater();
    }

    QPointer<QWidget> window_;
    QMargins guessed_;
};

} // namespace

void CenterForm(QWidget& window) {
    const QMargins frame = window.isVisible() ? FrameOf(window) : FrameOfShownWindows(window);
    MoveToCentre(window, frame);
    if (!window.isVisible()) {
        new CentreWhenFramed(window, frame);
    }
}

void FitFormToControl(QWidget& window, const QWidget& control) {
    // A top-level widget's own size is its client area; the frame comes on top of it.
    window.setFixedSize(control.size());
}

namespace {

// The hourglass for as long as the load runs, however it ends.
class BusySection {
public:
    explicit BusySection(Busy& busy) : busy_(busy) { busy_.SetBusy(true); }
    ~BusySection() { busy_.SetBusy(false); }
    BusySection(const BusySection&) = delete;
    BusySection& operator=(const BusySection&) = delete;

private:
    Busy& busy_;
};

} // namespace

bool LoadFormChecked(Busy& busy, ErrorReporter& reporter, const std::function<ErrorCode()>& load) {
    const BusySection section(busy);
    bool silent = false;
    const bool loaded = RunWithRetry(reporter, [&] {
        const ErrorCode code = load();
        if (code == Err::FormUnloadedDuringLoad) {
            silent = true;
            return Err::None;
        }
        return code;
    });
    return loaded && !silent;
}

} // namespace tessaline
