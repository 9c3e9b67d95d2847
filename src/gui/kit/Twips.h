// SPDX-License-Identifier: GPL-3.0-or-later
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
