// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/Style.h"

#include "gui/kit/Twips.h"

#include <algorithm>
#include <cmath>
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QScreen>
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

QFont DialogFont(QFont font, double pointSize) {
    if (QFontDatabase::hasFamily(DialogFamily)) {
        font.setFamily(DialogFamily);
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    return font;
}

// Qt's own font when no desktop theme gives one; it says nothing about the person's eyes.
bool IsQtFallbackFont(const QFont& font) {
    return font.family() == QLatin1String("Sans Serif") && font.pointSizeF() == 9;
}

double PointSizeOf(const QFont& font) {
    if (font.pointSizeF() > 0) {
        return font.pointSizeF();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96;
    return font.pixelSize() * 72.0 / dpi;
}

// How much taller the program's font is than the 8-point font at 96 dpi the twips were laid out
// for; never below 1, so a smaller font leaves the layout as it is.
double ScaleFor(const QFont& font) {
    QFont reference = font;
    reference.setPixelSize(qRound(DialogPointSize * 96.0 / 72.0));
    const double scale = QFontMetricsF(font).height() / QFontMetricsF(reference).height();
    return std::max(1.0, scale);
}

double Luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Blend(const QColor& from, const QColor& to, double share) {
    return QColor::fromRgbF(
        static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
        static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
        static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

bool followingDesktop = false;

} // namespace

bool StyleRequested(int argc, const char* const* argv) {
    if (!qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("-style") || arg == QLatin1String("--style") ||
            arg.startsWith(QLatin1String("-style=")) || arg.startsWith(QLatin1String("--style="))) {
            return true;
        }
    }
    return false;
}

DesktopLook ReadDesktopLook(bool styleChosen) {
    return {QApplication::font(), QApplication::palette(), styleChosen};
}

bool FollowsPalette(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    return Luminance(text) > Luminance(window) || Contrast(window, text) >= 19.5;
}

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
    ApplyProgramStyle(app, ReadDesktopLook(false));
}

void ApplyProgramStyle(QApplication&, const DesktopLook& desktop) {
    // The style first: setting it resets the palette.
    if (!desktop.styleChosen) {
        if (QStyle* const fusion = QStyleFactory::create("Fusion")) {
            QApplication::setStyle(fusion);
        }
    }
    followingDesktop = FollowsPalette(desktop.palette);
    QApplication::setPalette(followingDesktop ? desktop.palette : GreyPalette());
    const double desktopSize = IsQtFallbackFont(desktop.font) ? 0 : PointSizeOf(desktop.font);
    const QFont font = DialogFont(desktop.font, std::max<double>(DialogPointSize, desktopSize));
    QApplication::setFont(font);
    SetTwipsScale(ScaleFor(font));
}

QColor InkColour(Ink ink) {
    if (!followingDesktop) {
        switch (ink) {
        case Ink::Instructions:
            return {0, 0, 255};
        case Ink::Highlight:
            return {0, 0, 128};
        case Ink::Band:
            return {232, 232, 232};
        case Ink::Rule:
            return {128, 128, 128};
        }
    }
    const QPalette palette = QApplication::palette();
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    switch (ink) {
    case Ink::Instructions: {
        // The desktop's link colour where it reads well on the window, else its text colour.
        const QColor link = palette.color(QPalette::Link);
        return Contrast(link, window) >= 4.5 ? link : text;
    }
    case Ink::Highlight:
        return palette.color(QPalette::Highlight);
    case Ink::Band:
        return Blend(window, text, 0.12);
    case Ink::Rule:
        return Blend(window, text, 0.4);
    }
    return text;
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
