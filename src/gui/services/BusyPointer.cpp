// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/services/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace tessaline {

// Keeps at most one override cursor of its own on Qt's stack: shown_ makes repeated requests do
// nothing and pairs each set with one restore, if need be at destruction.
BusyPointer::~BusyPointer() {
    if (shown_ && QGuiApplication::instance() != nullptr) {
        QGuiApplication::restoreOverrideCursor();
    }
}

void BusyPointer::SetPointer(Pointer pointer) {
    const bool want = pointer == Pointer::Hourglass;
    if (want == shown_) {
        return;
    }
    if (want) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
    shown_ = want;
}

} // namespace tessaline
