// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look of the whole program: by default the Fusion style with a light-grey palette, the look
// of a grey three-dimensional dialog, and an 8-point font. What the person chose on the desktop
// wins: a style named with -style or QT_STYLE_OVERRIDE, a dark or high-contrast palette, and a
// font larger than the program's, which makes every twip larger with it (see Twips.h).

#include <QColor>
#include <QFont>
#include <QPalette>

class QApplication;
class QPainter;
class QRect;

namespace tessaline::ui::kit {

// Light grey (192, 192, 192), the background of every window.
inline constexpr int WindowGrey = 192;

QPalette GreyPalette();

// What the desktop asked for, read before the program sets its own look.
struct DesktopLook {
    QFont font;
    QPalette palette;
    // A style was named on the command line or in QT_STYLE_OVERRIDE.
    bool styleChosen = false;
};

// True when the command line (-style, --style, -style=...) or QT_STYLE_OVERRIDE names a style;
// read before the application takes the arguments.
bool StyleRequested(int argc, const char* const* argv);
// The desktop's font and palette as the application has them now.
DesktopLook ReadDesktopLook(bool styleChosen);

// A palette the program follows instead of its grey: a dark one (text lighter than the window)
// or a high-contrast one (window and text at least 19.5:1 apart, as black on white or yellow on
// black are, and the usual light desktop palettes are not).
bool FollowsPalette(const QPalette& palette);

// Sets the style, the palette and the font on the application, and the twips scale that makes
// the layout grow with a font larger than 8 points. The first form reads the desktop as the
// application has it, with no style chosen.
void ApplyProgramStyle(QApplication& app);
void ApplyProgramStyle(QApplication& app, const DesktopLook& desktop);

// The program's own colours: the classic ones on the grey look, taken from the palette when the
// program follows the desktop's.
enum class Ink {
    Instructions, // the blue of the instructions and the values in About
    Highlight,    // the navy frame round the current box
    Band,         // the raised band behind the current row
    Rule,         // the grey lines between rows
};
QColor InkColour(Ink ink);

// Drawing shared by the 3-D controls. Everything is laid down in whole logical pixels, so edges
// stay sharp at any device pixel ratio.

// `width` rings along the edges of `rect`: `topLeft` on the top and left, `bottomRight` on the
// bottom and right (which own the corners they share).
void DrawBevel(QPainter& painter, const QRect& rect, int width, const QColor& topLeft,
               const QColor& bottomRight);

// The classic focus mark: every other pixel of the outline of `rect`.
void DrawFocusDots(QPainter& painter, const QRect& rect, const QColor& color);

} // namespace tessaline::ui::kit
