/*
 * Places and sizes windows, and runs a window's loading step with the busy state and error
 * reporting around it.
 */
#include "services/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tessaline {

void CenterForm(QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen()
                                                       : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // The frame is centred on the whole screen: an 800 by 600 frame on a 1920 by 1080 screen lands
    // 560 right and 240 down.
    const QRect area = screen->geometry();
    const QSize outer = window.frameGeometry().size();
    window.move(area.left() + (area.width() - outer.width()) / 2,
                area.top() + (area.height() - outer.height()) / 2);
}

void FitFormToControl(QWidget& window, const QWidget& control) {
    // A top-level widget's own size is its client area; the frame comes on top of it.
    window.setFixedSize(control.size());
}

bool LoadFormChecked(Busy& busy, ErrorReporter& reporter, const std::function<ErrorCode()>& load) {
    busy.SetBusy(true);
    bool silent = false;
    const bool loaded = RunWithRetry(reporter, [&] {
        const ErrorCode code = load();
        if (code == Err::FormUnloadedDuringLoad) {
            // A window unloaded during its own load is passed to RunWithRetry as success, so no
            // error is reported; the flag still makes the result false.
            silent = true;
            return Err::None;
        }
        return code;
    });
    busy.SetBusy(false);
    return loaded && !silent;
}

} // namespace tessaline
