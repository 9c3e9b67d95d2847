/*
 * Converts lengths, rectangles, sizes and points between twips and pixels.
 */
#include "ui/Twips.h"

namespace tessaline::ui {

int TwipsToPixels(int twips) {
    const int half = TwipsPerPixel / 2;
    // Division cuts towards zero, so negatives are rounded by their absolute value: 22 gives 1, 23
    // gives 2, -23 gives -2.
    return twips >= 0 ? (twips + half) / TwipsPerPixel : -((-twips + half) / TwipsPerPixel);
}

int PixelsToTwips(int pixels) {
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

} // namespace tessaline::ui
