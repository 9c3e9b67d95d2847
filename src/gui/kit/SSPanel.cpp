// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/SSPanel.h"

#include "gui/kit/Style.h"

#include <algorithm>
#include <cmath>
#include <QHelpEvent>
#include <QPainter>
#include <QPalette>
#include <QToolTip>

namespace tessaline::ui::kit {

namespace {

// Space between the bevel and the caption, so the text never touches the edge.
constexpr int CaptionMargin = 2;

// Draws one bevel and returns what lies inside it.
QRect DrawEdge(QPainter& painter, const QRect& rect, SSPanel::Bevel bevel, int width,
               const QPalette& palette) {
    // A missing bevel or a width of 0 hands back the same rectangle, so the outer and inner edges
    // can be drawn one after the other without checking which of them exist.
    if (bevel == SSPanel::Bevel::None || width <= 0) {
        return rect;
    }
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const bool raised = bevel == SSPanel::Bevel::Raised;
    // Swapping the two colours is the only difference between the bevels: raised has its light
    // edge at the top left, inset has it at the bottom right.
    DrawBevel(painter, rect, width, raised ? light : dark, raised ? dark : light);
    return rect.adjusted(width, width, -width, -width);
}

// Text that stays readable on the flood colour.
QColor TextOn(const QColor& fill) {
    // qGray weighs green most and blue least, so the default flood of 0, 0, 128 comes to 20 and
    // gets white text.
    return qGray(fill.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

SSPanel::SSPanel(QWidget* parent) : QFrame(parent) {
    // The bevels are painted here, not by QFrame, and they do not move the children: as in the
    // layouts, a child's position counts from the panel's outer corner.
    setFrameStyle(QFrame::NoFrame);
}

void SSPanel::setCaption(const QString& caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    setAccessibleName(caption);
    update();
}

void SSPanel::setCaptionAlignment(Qt::Alignment alignment) {
    if (alignment == captionAlignment_) {
        return;
    }
    captionAlignment_ = alignment;
    update();
}

void SSPanel::setBevelOuter(Bevel bevel) {
    if (bevel == outer_) {
        return;
    }
    outer_ = bevel;
    update();
}

void SSPanel::setBevelInner(Bevel bevel) {
    if (bevel == inner_) {
        return;
    }
    inner_ = bevel;
    update();
}

void SSPanel::setBevelWidth(int pixels) {
    // Clamped before the comparison, so a negative width counts as 0 and causes no repaint when
    // the width is already 0.
    pixels = std::max(pixels, 0);
    if (pixels == bevelWidth_) {
        return;
    }
    bevelWidth_ = pixels;
    update();
}

void SSPanel::setFloodPercent(int percent) {
    // Anything below 0 means no flood; above 100 is a full bar.
    percent = percent < 0 ? -1 : std::min(percent, 100);
    if (percent == flood_) {
        return;
    }
    flood_ = percent;
    update();
}

void SSPanel::setFloodShowPercent(bool show) {
    if (show == floodShowPercent_) {
        return;
    }
    floodShowPercent_ = show;
    update();
}

void SSPanel::setFloodColor(const QColor& color) {
    if (color == floodColor_) {
        return;
    }
    floodColor_ = color;
    update();
}

bool SSPanel::isCaptionCut() const {
    const int bevels =
        (outer_ != Bevel::None ? bevelWidth_ : 0) + (inner_ != Bevel::None ? bevelWidth_ : 0);
    // This has to match the text rectangle in paintEvent(). With a width of 100, one bevel of 1
    // pixel and the margin of 2, the room is 100 - 2 * 3 = 94 pixels.
    const int room = width() - 2 * (std::max(0, bevels) + CaptionMargin);
    return flood_ < 0 && !caption_.isEmpty() && fontMetrics().horizontalAdvance(caption_) > room;
}

bool SSPanel::event(QEvent* event) {
    // A tooltip set on the panel itself goes to QFrame and takes the place of the caption tip.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (isCaptionCut()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), caption_, this);
        } else {
            // Hiding removes a tip that is still up, and ignoring the event lets Qt offer it to
            // the parent widget.
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QFrame::event(event);
}

void SSPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.brush(backgroundRole()));
    QRect inside = DrawEdge(painter, rect(), outer_, bevelWidth_, pal);
    inside = DrawEdge(painter, inside, inner_, bevelWidth_, pal);
    // Bevels that use up the whole panel leave no room for flood or text.
    if (inside.isEmpty()) {
        return;
    }

    // The flood edge falls on a device pixel, and the text clips along the same line.
    const bool flooding = flood_ >= 0;
    QRectF filled;
    if (flooding) {
        const qreal dpr = painter.device()->devicePixelRatio();
        // Rounded in device pixels, then converted back: 33 percent of 98 pixels is 32.34, so 32
        // at a ratio of 1; at 1.5 it is 48.51, so 49 device pixels.
        const qreal width = std::round(inside.width() * dpr * flood_ / 100.0) / dpr;
        filled = QRectF(inside.left(), inside.top(), width, inside.height());
        painter.fillRect(filled, floodColor_);
    }

    const bool percentText = flooding && floodShowPercent_;
    const QString text = percentText ? QStringLiteral("%1%").arg(flood_) : caption_;
    if (text.isEmpty()) {
        return;
    }
    const QRect textRect = inside.adjusted(CaptionMargin, 0, -CaptionMargin, 0);
    const Qt::Alignment alignment = percentText ? Qt::AlignCenter : captionAlignment_;
    const QString shown = fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
    painter.setFont(font());

    // QRect's right() and bottom() name the last pixel inside, hence the + 1 to reach the true
    // edge. At 0 percent the filled part has no width, so this covers the whole inside.
    const QRectF unfilled(filled.isNull() ? QPointF(inside.topLeft()) : filled.topRight(),
                          QPointF(inside.right() + 1, inside.bottom() + 1));
    // The same text is drawn once on each side of the flood edge, so a letter crossing the edge
    // changes colour exactly there.
    painter.setClipRect(unfilled);
    painter.setPen(pal.color(foregroundRole()));
    painter.drawText(textRect, static_cast<int>(alignment), shown);
    if (flooding && !filled.isEmpty()) {
        // This replaces the earlier clip instead of narrowing it.
        painter.setClipRect(filled);
        painter.setPen(TextOn(floodColor_));
        painter.drawText(textRect, static_cast<int>(alignment), shown);
    }
}

} // namespace tessaline::ui::kit
