// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/Style.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QStyle>
#include <QStyleFactory>

namespace tessaline::ui::kit {

namespace {

// The windows are laid out in twips with 195-twip (13-pixel) label rows, so the dialog font must
// stay within 13 pixels of line height. DejaVu Sans at 8 points is 13 pixels high at 96 dpi, is
// installed with fonts-dejavu-core on Debian and is also the family the button faces are drawn
// in. Where it is missing the platform's sans serif family is kept, at the same size.
constexpr auto DialogFamily = "DejaVu Sans";
constexpr int DialogPointSize = 8;

QFont DialogFont(QFont font) {
    if (QFontDatabase::hasFamily(DialogFamily)) {
        font.setFamily(DialogFamily);
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(DialogPointSize);
    return font;
}

} // namespace

QPalette GreyPalette() {
    const QColor grey(WindowGrey, WindowGrey, WindowGrey);
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    const QColor darkGrey(128, 128, 128);

    QPalette palette;
    palette.setColor(QPalette::Window, grey);
    palette.setColor(QPalette::Button, grey);
    palette.setColor(QPalette::Base, white);
    palette.setColor(QPalette::AlternateBase, QColor(224, 224, 224));
    palette.setColor(QPalette::WindowText, black);
    palette.setColor(QPalette::Text, black);
    palette.setColor(QPalette::ButtonText, black);
    palette.setColor(QPalette::BrightText, white);
    palette.setColor(QPalette::PlaceholderText, darkGrey);
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::HighlightedText, white);
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, black);
    // The bevel colours: white highlight, dark-grey shadow, black outer shadow.
    palette.setColor(QPalette::Light, white);
    palette.setColor(QPalette::Midlight, QColor(223, 223, 223));
    palette.setColor(QPalette::Mid, QColor(160, 160, 160));
    palette.setColor(QPalette::Dark, darkGrey);
    palette.setColor(QPalette::Shadow, black);

    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, darkGrey);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, grey);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, darkGrey);
    return palette;
}

void ApplyProgramStyle(QApplication& app) {
    // The style first: setting it resets the palette.
    if (QStyle* const fusion = QStyleFactory::create("Fusion")) {
        QApplication::setStyle(fusion);
    }
    QApplication::setPalette(GreyPalette());
    QApplication::setFont(DialogFont(app.font()));
}

void DrawBevel(QPainter& painter, const QRect& rect, int width, const QColor& topLeft,
               const QColor& bottomRight) {
    for (int ring = 0; ring < width; ++ring) {
        const QRect r = rect.adjusted(ring, ring, -ring, -ring);
        if (r.width() <= 0 || r.height() <= 0) {
            break;
        }
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    }
}

void DrawFocusDots(QPainter& painter, const QRect& rect, const QColor& color) {
    if (rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    for (int x = rect.left(); x <= rect.right(); x += 2) {
        painter.fillRect(QRect(x, rect.top(), 1, 1), color);
        painter.fillRect(QRect(x, rect.bottom(), 1, 1), color);
    }
    for (int y = rect.top(); y <= rect.bottom(); y += 2) {
        painter.fillRect(QRect(rect.left(), y, 1, 1), color);
        painter.fillRect(QRect(rect.right(), y, 1, 1), color);
    }
}

} // namespace tessaline::ui::kit
