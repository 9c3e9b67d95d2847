// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/StatementLabel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace tessaline::ui::kit {

StatementLabel::StatementLabel(QWidget* parent) : QLabel(parent) {
    // Plain text keeps any markup in a statement literal, so what is drawn is the same string that
    // isCut() measures.
    setTextFormat(Qt::PlainText);
}

bool StatementLabel::isCut() const {
    // The same width that paintEvent() shortens the text to, so tooltip and ellipsis agree.
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

bool StatementLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        if (isCut()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QLabel::event(event);
}

void StatementLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The cached layout is checked against text and width but not font, so a new font has to
        // invalidate it here.
        laidOutWidth_ = -1;
    }
}

void StatementLabel::paintEvent(QPaintEvent* /*event*/) {
    const QRect area = contentsRect();
    if (laidOutFor_ != text() || laidOutWidth_ != area.width()) {
        laidOut_.setText(fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
        laidOut_.setTextFormat(Qt::PlainText);
        // Prepared with the font the painter uses below, so drawing need not lay the text out
        // again.
        laidOut_.prepare(QTransform(), font());
        laidOutFor_ = text();
        laidOutWidth_ = area.width();
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    // Centred vertically by line height: an area 20 high and a 13-pixel font leave 3 pixels above.
    const int top = area.top() + (area.height() - fontMetrics().height()) / 2;
    painter.drawStaticText(area.left(), top, laidOut_);
}

} // namespace tessaline::ui::kit
