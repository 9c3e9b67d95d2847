// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window placement and the guarded window load every dialog-like window shares.

#include "core/services/Busy.h"
#include "core/services/ErrorCodes.h"

#include <functional>

class QWidget;

namespace tessaline {

// Moves the window so that its outer frame is in the middle of its screen, keeping its size. A
// window not yet shown is placed by the frame other windows have, and placed again by its own
// once the window manager has framed it.
void CenterForm(QWidget& window);

// Sizes the window so that its client area is exactly the control.
void FitFormToControl(QWidget& window, const QWidget& control);

// Loads a window under the busy pointer. The load returns Err::None, or
// Err::FormUnloadedDuringLoad when the window gave up by itself (a silent failure), or another
// code, which is reported with the chance to retry.
bool LoadFormChecked(Busy& busy, ErrorReporter& reporter, const std::function<ErrorCode()>& load);

} // namespace tessaline
