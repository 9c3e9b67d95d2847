// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/services/Busy.h"

namespace tessaline {

// Nested calls only move a count; the pointer is set when that lands on 0 or 1, and a surplus end
// is held at 0.
void Busy::SetBusy(bool on) {
    count_ = static_cast<std::int16_t>(count_ + (on ? 1 : -1));
    if (count_ < 0) {
        count_ = 0;
    } else if (count_ == 0) {
        SetPointer(Pointer::Normal);
    } else if (count_ == 1) {
        SetPointer(Pointer::Hourglass);
    }
}

} // namespace tessaline
