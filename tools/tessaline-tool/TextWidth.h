// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Approximate printed width of a statement in the survey form's body font (Arial 11 point),
// from the font's published advance widths, so content can be checked before it is printed.

#include <string_view>

namespace tessaline::tool {

// Width in twips of UTF-8 text in Arial at the given size in points.
int ArialWidthTwips(std::string_view utf8, double points);

// The widest statement that leaves room for dot leaders before the Like column on A4 and Letter.
inline constexpr int MaxStatementTwips = 5200;

} // namespace tessaline::tool
