// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window layouts are worked out in twips (1/1440 inch) and drawn in Qt logical pixels:
// 15 twips a pixel at 96 logical dpi. Qt scales logical pixels on high-dpi screens. A font larger
// than the 8 points the layouts were made for scales every twip with it (the style sets the
// scale once at start), so rows, captions and panels grow to fit their text.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tessaline::ui {

inline constexpr int TwipsPerPixel = 15;

// How many times larger than 15 twips a pixel is drawn; 1 at the program's own font.
void SetTwipsScale(double scale);
double TwipsScale();

// Rounds to the nearest pixel (or twip), halves away from zero.
int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);

QRect TwipsRect(int left, int top, int width, int height);
QSize TwipsSize(int width, int height);
QPoint TwipsPoint(int x, int y);

} // namespace tessaline::ui

class QWidget;

namespace tessaline::ui {

// A control's place in twips, relative to its container's client area. The widget keeps the
// twips it was given, so layout code reads back exactly what it set, free of pixel rounding.
void SetTwipsGeometry(QWidget& widget, int left, int top, int width, int height);
QRect TwipsGeometry(const QWidget& widget);
void SetTwipsLeft(QWidget& widget, int left);
void SetTwipsTop(QWidget& widget, int top);
void SetTwipsWidth(QWidget& widget, int width);
void SetTwipsHeight(QWidget& widget, int height);

} // namespace tessaline::ui
