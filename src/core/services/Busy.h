// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nesting busy pointer: nested busy sections keep the hourglass until the outermost ends.

#include <cstdint>

namespace tessaline {

enum class Pointer { Normal, Hourglass };

class Busy {
public:
    virtual ~Busy() = default;
    void SetBusy(bool on);
    std::int16_t BusyCount() const { return count_; }

protected:
    virtual void SetPointer(Pointer pointer) = 0;

private:
    std::int16_t count_ = 0;
};

} // namespace tessaline
