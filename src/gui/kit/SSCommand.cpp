// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/SSCommand.h"

#include "gui/kit/Style.h"

#include <algorithm>
#include <cmath>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPixmapCache>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QtMath>

namespace tessaline::ui::kit {

namespace {

constexpr int BevelWidth = 2;
// The focus dots sit one pixel inside the bevel.
constexpr int FocusInset = BevelWidth + 1;
// The smallest button that still reads as one when it only has a caption.
constexpr QSize MinimumTextButton(75, 23);

// Where the face goes: as large as fits with its proportions, centred on whole pixels. Enlarging
// is by whole multiples only, so the face's pixel-aligned edges stay sharp.
QRect FaceRect(const QSize& button, const QSizeF& design) {
    if (button.isEmpty() || design.isEmpty()) {
        return {};
    }
    qreal scale = std::min(button.width() / design.width(), button.height() / design.height());
    if (scale >= 1.0) {
        scale = std::floor(scale);
    }
    const QSize size(std::max(1, qRound(design.width() * scale)),
                     std::max(1, qRound(design.height() * scale)));
    return {QPoint((button.width() - size.width()) / 2, (button.height() - size.height()) / 2),
            size};
}

} // namespace

SSCommand::SSCommand(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

SSCommand::~SSCommand() = default;

void SSCommand::setFace(const QString& svgPath) {
    if (svgPath == facePath_) {
        return;
    }
    facePath_ = svgPath;
    faceCache_ = QPixmap();
    if (facePath_.isEmpty()) {
        delete renderer_;
        renderer_ = nullptr;
    } else {
        if (renderer_ == nullptr) {
            renderer_ = new QSvgRenderer(this);
        }
        if (!renderer_->load(facePath_)) {
            qWarning("SSCommand: cannot read the button face %s; the caption is shown instead",
                     qUtf8Printable(facePath_));
        }
    }
    updateGeometry();
    update();
}

bool SSCommand::hasFace() const {
    return renderer_ != nullptr && renderer_->isValid();
}

void SSCommand::setDefault(bool isDefault) {
    if (isDefault == this->isDefault()) {
        return;
    }
    if (isDefault) {
        // A window shortcut: the focused control sees the key first and may keep it.
        defaultKeys_ = new QShortcut(this);
        defaultKeys_->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
        defaultKeys_->setContext(Qt::WindowShortcut);
        connect(defaultKeys_, &QShortcut::activated, this, &QAbstractButton::click);
    } else {
        delete defaultKeys_;
        defaultKeys_ = nullptr;
    }
    update();
}

namespace {

bool IsEnterKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

// Enter on the button with the focus is this button's, not the window's default button's.
bool SSCommand::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && hasFocus() &&
        IsEnterKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QAbstractButton::event(event);
}

void SSCommand::keyPressEvent(QKeyEvent* event) {
    if (IsEnterKey(*event) && isEnabled()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QSize SSCommand::sizeHint() const {
    if (hasFace()) {
        return renderer_->defaultSize();
    }
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    return QSize(textSize.width() + 2 * (FocusInset + 5), textSize.height() + 2 * (FocusInset + 3))
        .expandedTo(MinimumTextButton);
}

const QPixmap& SSCommand::facePixmap(const QSize& size, qreal dpr) {
    const QSize pixels(qCeil(size.width() * dpr), qCeil(size.height() * dpr));
    if (faceCache_.size() == pixels && faceCache_.devicePixelRatio() == dpr &&
        faceCacheEnabled_ == isEnabled()) {
        return faceCache_;
    }
    // Every window with a Help button shows the same face: render each face once per size.
    const QString key = QStringLiteral("tessaline-face:%1:%2x%3:%4:%5")
                            .arg(facePath_)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(dpr)
                            .arg(isEnabled() ? 1 : 0);
    if (QPixmapCache::find(key, &faceCache_)) {
        faceCacheEnabled_ = isEnabled();
        return faceCache_;
    }
    // Rendered at the device resolution itself, so a high-density screen gets every detail.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer_->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    image.setDevicePixelRatio(dpr);
    faceCache_ = QPixmap::fromImage(std::move(image));
    faceCacheEnabled_ = isEnabled();
    if (!faceCacheEnabled_) {
        QStyleOption option;
        option.initFrom(this);
        faceCache_ = style()->generatedIconPixmap(QIcon::Disabled, faceCache_, &option);
    }
    QPixmapCache::insert(key, faceCache_);
    return faceCache_;
}

void SSCommand::prepareFace() {
    if (!hasFace()) {
        return;
    }
    const QRect target = FaceRect(size(), renderer_->defaultSize());
    if (!target.isEmpty()) {
        facePixmap(target.size(), devicePixelRatio());
    }
}

void SSCommand::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPalette& pal = palette();
    const QRect r = rect();
    painter.fillRect(r, pal.brush(QPalette::Button));

    const bool sunken = isDown() || isChecked();
    const QPoint shift = sunken ? QPoint(1, 1) : QPoint();
    if (hasFace()) {
        const QRect target = FaceRect(r.size(), renderer_->defaultSize());
        if (!target.isEmpty()) {
            painter.drawPixmap(target.topLeft() + shift,
                               facePixmap(target.size(), painter.device()->devicePixelRatio()));
        }
    } else if (!text().isEmpty()) {
        constexpr int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        const QRect textRect =
            r.adjusted(FocusInset, FocusInset, -FocusInset, -FocusInset).translated(shift);
        painter.setFont(font());
        if (!isEnabled()) {
            // Etched, as a disabled caption looks on a grey button.
            painter.setPen(pal.color(QPalette::Light));
            painter.drawText(textRect.translated(1, 1), flags, text());
        }
        painter.setPen(pal.color(QPalette::ButtonText));
        painter.drawText(textRect, flags, text());
    }

    // The bevel comes last so it frames whatever the face draws near the edge.
    QRect outer = r;
    if (isDefault()) {
        DrawBevel(painter, outer, 1, pal.color(QPalette::Shadow), pal.color(QPalette::Shadow));
        outer.adjust(1, 1, -1, -1);
    }
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    if (sunken) {
        DrawBevel(painter, outer, 1, pal.color(QPalette::Shadow), pal.color(QPalette::Shadow));
        DrawBevel(painter, inner, 1, pal.color(QPalette::Dark), pal.color(QPalette::Dark));
    } else {
        DrawBevel(painter, outer, 1, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
        DrawBevel(painter, inner, 1, pal.color(QPalette::Midlight), pal.color(QPalette::Dark));
    }
    if (hasFocus()) {
        DrawFocusDots(painter, r.adjusted(FocusInset, FocusInset, -FocusInset, -FocusInset),
                      pal.color(QPalette::ButtonText));
    }
}

} // namespace tessaline::ui::kit
