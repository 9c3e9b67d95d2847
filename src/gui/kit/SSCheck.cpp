// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/SSCheck.h"

#include "gui/kit/Style.h"

#include <algorithm>
#include <array>
#include <QPainter>
#include <string_view>

namespace tessaline::ui::kit {

namespace {

// The box of the layouts: 200 x 195 twips.
constexpr int DesignBox = 13;
constexpr int CaptionGap = 4;
constexpr int CaptionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;

// The classic tick, row by row, for a box of 9 x 9 inside pixels.
constexpr int TickCell = 9;
constexpr std::array<std::string_view, 7> Tick = {
    "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
};

// As high as the widget, but no taller than a line of the caption when there is one.
QRect BoxRect(const SSCheck& check) {
    int side = std::min(check.width(), check.height());
    if (!check.text().isEmpty()) {
        side = std::min(side, std::max(DesignBox, check.fontMetrics().height()));
    }
    return {0, (check.height() - side) / 2, side, side};
}

QRect CaptionRect(const SSCheck& check, const QRect& box) {
    const int left = box.right() + 1 + CaptionGap;
    return {left, 0, std::max(0, check.width() - left), check.height()};
}

// The tick in whole pixels, enlarged by whole multiples in a bigger box.
void DrawTick(QPainter& painter, const QRect& inside, const QColor& color) {
    const int unit = std::max(1, std::min(inside.width(), inside.height()) / TickCell);
    const int size = static_cast<int>(Tick.size()) * unit;
    const int left = inside.left() + (inside.width() - size) / 2;
    const int top = inside.top() + (inside.height() - size) / 2;
    for (std::size_t row = 0; row < Tick.size(); ++row) {
        const std::string_view line = Tick[row];
        std::size_t start = line.find('#');
        while (start != std::string_view::npos) {
            const std::size_t end = std::min(line.find('.', start), line.size());
            painter.fillRect(QRect(left + static_cast<int>(start) * unit,
                                   top + static_cast<int>(row) * unit,
                                   static_cast<int>(end - start) * unit, unit),
                             color);
            start = line.find('#', end);
        }
    }
}

} // namespace

SSCheck::SSCheck(QWidget* parent) : QCheckBox(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

QSize SSCheck::sizeHint() const {
    if (text().isEmpty()) {
        return {DesignBox, DesignBox};
    }
    const QFontMetrics metrics = fontMetrics();
    const QSize caption = metrics.size(Qt::TextShowMnemonic, text());
    const int box = std::max(DesignBox, metrics.height());
    // Two pixels more for the focus dots around the caption.
    return {box + CaptionGap + caption.width() + 2, std::max(box, caption.height() + 2)};
}

QSize SSCheck::minimumSizeHint() const {
    return sizeHint();
}

void SSCheck::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPalette& pal = palette();
    const QRect box = BoxRect(*this);

    // Sunken twice: dark grey over black on the top and left, white over grey below and right.
    DrawBevel(painter, box, 1, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    DrawBevel(painter, box.adjusted(1, 1, -1, -1), 1, pal.color(QPalette::Shadow),
              pal.color(QPalette::Midlight));
    const QRect inside = box.adjusted(2, 2, -2, -2);
    if (!inside.isEmpty()) {
        // Grey while disabled, and while the mouse holds it down, as the classic box does.
        const bool white = isEnabled() && !isDown();
        painter.fillRect(inside, pal.brush(white ? QPalette::Base : QPalette::Button));
        if (checkState() == Qt::Checked) {
            DrawTick(painter, inside, pal.color(QPalette::Text));
        } else if (checkState() == Qt::PartiallyChecked) {
            DrawTick(painter, inside, pal.color(QPalette::Dark));
        }
    }

    QRect focus;
    if (!text().isEmpty()) {
        const QRect captionRect = CaptionRect(*this, box);
        painter.setFont(font());
        if (!isEnabled()) {
            painter.setPen(pal.color(QPalette::Light));
            painter.drawText(captionRect.translated(1, 1), CaptionFlags, text());
        }
        painter.setPen(pal.color(foregroundRole()));
        painter.drawText(captionRect, CaptionFlags, text());
        focus = fontMetrics().boundingRect(captionRect, CaptionFlags, text()).adjusted(-1, 0, 1, 0);
        focus = focus.intersected(rect());
    } else if (rect().contains(box.adjusted(-1, -1, 1, 1))) {
        focus = box.adjusted(-1, -1, 1, 1);
    } else {
        // A box that fills the widget carries the dots on the rim of its white inside.
        focus = inside;
    }
    if (hasFocus()) {
        DrawFocusDots(painter, focus, pal.color(QPalette::WindowText));
    }
}

bool SSCheck::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

} // namespace tessaline::ui::kit
