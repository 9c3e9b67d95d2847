// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/Twips.h"

#include <cmath>
#include <QVariant>
#include <QWidget>

namespace tessaline::ui {

namespace {
// Converts layouts between twips and pixels and places widgets by them. One scale for the whole
// program, scale_, is used in both directions. SetTwipsGeometry keeps the exact twips on the
// widget, and the setters of a single edge read them back to change one value and keep the rest.
// Widgets already placed do not move when the scale changes, so it has to be set before the
// layout.
double scale_ = 1.0;
} // namespace

void SetTwipsScale(double scale) {
    // Anything not above 1, NaN included, becomes 1, so layouts never shrink and PixelsToTwips
    // never divides by zero.
    scale_ = scale > 1.0 ? scale : 1.0;
}

double TwipsScale() {
    return scale_;
}

int TwipsToPixels(int twips) {
    if (scale_ != 1.0) {
        return static_cast<int>(std::lround(twips * scale_ / TwipsPerPixel));
    }
    const int half = TwipsPerPixel / 2;
    // 22 twips give 29 / 15 = 1 pixel and 23 give 30 / 15 = 2. Division cuts towards zero, so
    // negatives are turned positive first: -23 gives -2.
    return twips >= 0 ? (twips + half) / TwipsPerPixel : -((-twips + half) / TwipsPerPixel);
}

int PixelsToTwips(int pixels) {
    if (scale_ != 1.0) {
        return static_cast<int>(std::lround(pixels * TwipsPerPixel / scale_));
    }
    return pixels * TwipsPerPixel;
}

QRect TwipsRect(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

QSize TwipsSize(int width, int height) {
    return {TwipsToPixels(width), TwipsToPixels(height)};
}

QPoint TwipsPoint(int x, int y) {
    return {TwipsToPixels(x), TwipsToPixels(y)};
}

namespace {
constexpr const char* TwipsProperty = "twipsGeometry";
} // namespace

void SetTwipsGeometry(QWidget& widget, int left, int top, int width, int height) {
    widget.setProperty(TwipsProperty, QRect(left, top, width, height));
    // Edges are rounded, not sizes, so neighbours that touch in twips touch on screen.
    const int x = TwipsToPixels(left);
    const int y = TwipsToPixels(top);
    // Two controls 22 twips wide at 0 and 22 get the edges 0, 1 and 3, so they are 1 and 2 pixels
    // wide with no gap.
    widget.setGeometry(x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y);
}

QRect TwipsGeometry(const QWidget& widget) {
    const QVariant v = widget.property(TwipsProperty);
    if (v.isValid()) {
        return v.toRect();
    }
    // A widget never placed in twips is read from its pixels, so the result is only as fine as a
    // pixel.
    const QRect g = widget.geometry();
    return {PixelsToTwips(g.x()), PixelsToTwips(g.y()), PixelsToTwips(g.width()),
            PixelsToTwips(g.height())};
}

void SetTwipsLeft(QWidget& widget, int left) {
    const QRect t = TwipsGeometry(widget);
    SetTwipsGeometry(widget, left, t.y(), t.width(), t.height());
}

void SetTwipsTop(QWidget& widget, int top) {
    const QRect t = TwipsGeometry(widget);
    SetTwipsGeometry(widget, t.x(), top, t.width(), t.height());
}

void SetTwipsWidth(QWidget& widget, int width) {
    const QRect t = TwipsGeometry(widget);
    SetTwipsGeometry(widget, t.x(), t.y(), width, t.height());
}

void SetTwipsHeight(QWidget& widget, int height) {
    const QRect t = TwipsGeometry(widget);
    SetTwipsGeometry(widget, t.x(), t.y(), t.width(), height);
}

} // namespace tessaline::ui
