// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The busy pointer on the screen: the hourglass over every window of the program.

#include "core/services/Busy.h"

namespace tessaline {

class BusyPointer final : public Busy {
public:
    ~BusyPointer() override;

protected:
    void SetPointer(Pointer pointer) override;

private:
    bool shown_ = false;
};

} // namespace tessaline
