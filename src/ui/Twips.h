#pragma once
// Window layouts are worked out in twips (1/1440 inch) and drawn in Qt logical pixels:
// 15 twips a pixel at 96 logical dpi. Qt scales logical pixels on high-dpi screens.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tessaline::ui {

inline constexpr int TwipsPerPixel = 15;

// Rounds to the nearest pixel, halves away from zero.
int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);

QRect TwipsRect(int left, int top, int width, int height);
QSize TwipsSize(int width, int height);
QPoint TwipsPoint(int x, int y);

} // namespace tessaline::ui
