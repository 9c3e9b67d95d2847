// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look of the whole program: the Fusion style with a light-grey palette, the look of a grey
// three-dimensional dialog, and the font every window uses.

class QApplication;
class QColor;
class QPainter;
class QPalette;
class QRect;

namespace tessaline::ui::kit {

// Light grey (192, 192, 192), the background of every window.
inline constexpr int WindowGrey = 192;

QPalette GreyPalette();

// Sets the style, the palette and the default dialog font on the application.
void ApplyProgramStyle(QApplication& app);

// Drawing shared by the 3-D controls. Everything is laid down in whole logical pixels, so edges
// stay sharp at any device pixel ratio.

// `width` rings along the edges of `rect`: `topLeft` on the top and left, `bottomRight` on the
// bottom and right (which own the corners they share).
void DrawBevel(QPainter& painter, const QRect& rect, int width, const QColor& topLeft,
               const QColor& bottomRight);

// The classic focus mark: every other pixel of the outline of `rect`.
void DrawFocusDots(QPainter& painter, const QRect& rect, const QColor& color);

} // namespace tessaline::ui::kit
