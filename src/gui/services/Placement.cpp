// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/services/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tessaline {

void CenterForm(QWidget& window) {
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    const QSize outer = window.frameGeometry().size();
    window.move(area.left() + (area.width() - outer.width()) / 2,
                area.top() + (area.height() - outer.height()) / 2);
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
