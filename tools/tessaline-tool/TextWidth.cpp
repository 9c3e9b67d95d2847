// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextWidth.h"

#include <array>

namespace tessaline::tool {
namespace {

// Advance widths of Arial for ASCII 32..126, in thousandths of an em.
constexpr std::array<int, 95> Widths = {
    278, 278, 355, 556, 556, 889, 667,  191, 333, 333, 389, 584, 278, 333, 278, 278, // ' '..'/'
    556, 556, 556, 556, 556, 556, 556,  556, 556, 556,                               // 0..9
    278, 278, 584, 584, 584, 556, 1015,                                              // :..@
    667, 667, 722, 722, 667, 611, 778,  722, 278, 500, 667, 556, 833,                // A..M
    722, 778, 667, 778, 722, 667, 611,  722, 667, 944, 667, 667, 611,                // N..Z
    278, 278, 278, 469, 556, 333,                                                    // [..`
    556, 556, 500, 556, 556, 278, 556,  556, 222, 222, 500, 222, 833,                // a..m
    556, 556, 556, 556, 333, 500, 278,  556, 500, 722, 500, 500, 500,                // n..z
    334, 260, 334, 584};                                                             // {..~

} // namespace

int ArialWidthTwips(std::string_view utf8, double points) {
    long thousandths = 0;
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c & 0xC0) == 0x80) {
            continue; // continuation byte: counted with its lead byte
        }
        if (c >= 32 && c <= 126) {
            thousandths += Widths[c - 32];
        } else {
            thousandths += 667; // a wide letter, to stay on the safe side
        }
    }
    // One point is 20 twips.
    return static_cast<int>(static_cast<double>(thousandths) * points * 20.0 / 1000.0 + 0.5);
}

} // namespace tessaline::tool
