// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/Art.h"

#include <algorithm>
#include <array>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace tessaline::ui {
namespace {

// The sizes drawn from the SVG at build time: those the window system is handed. Any other size
// is drawn from the SVG when asked for, so a start never renders it.
constexpr std::array DrawnSizes{16, 32, 64, 128};

class ProgramIconEngine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (size.width() == size.height() && mode == QIcon::Normal &&
            std::find(DrawnSizes.begin(), DrawnSizes.end(), size.width()) != DrawnSizes.end()) {
            QPixmap drawn(QStringLiteral(":/art/tessaline-%1.png").arg(size.width()));
            if (!drawn.isNull()) {
                return drawn;
            }
        }
        return QIconEngine::pixmap(size, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        QSvgRenderer svg(ArtPath(QStringLiteral("tessaline")));
        svg.render(painter, rect);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal) {
            for (const int size : DrawnSizes) {
                sizes.append(QSize(size, size));
            }
        }
        return sizes;
    }

    QIconEngine* clone() const override { return new ProgramIconEngine; }
    QString key() const override { return QStringLiteral("tessaline-program-icon"); }
};

} // namespace

QIcon ProgramIcon() {
    static const QIcon icon(new ProgramIconEngine);
    return icon;
}

} // namespace tessaline::ui
