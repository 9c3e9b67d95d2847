// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program icon into the PNG sizes a desktop's icon theme looks for, at build time, so
// the install needs no converter beyond the Qt SVG library the program already uses.
//
// Usage: tessaline-render-icon ICON.svg OUTDIR NAME SIZE... writes
// OUTDIR/<SIZE>x<SIZE>/apps/NAME.png for each size.

#include <charconv>
#include <iostream>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <span>
#include <string_view>

namespace {

bool ParseSize(std::string_view text, int& size) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc{} && end == text.data() + text.size() && size > 0 && size <= 4096;
}

} // namespace

int main(int argc, char** argv) {
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    if (args.size() < 5) {
        std::cerr << "usage: tessaline-render-icon ICON.svg OUTDIR NAME SIZE...\n";
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(args[1]));
    if (!renderer.isValid()) {
        std::cerr << "tessaline-render-icon: cannot read " << args[1] << " as SVG\n";
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(args[2]));
    const QString name = QString::fromLocal8Bit(args[3]);
    for (char* arg : args.subspan(4)) {
        int size = 0;
        if (!ParseSize(arg, size)) {
            std::cerr << "tessaline-render-icon: \"" << arg << "\" is not a size in pixels\n";
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(0, 0, size, size));
        }
        const QString folder = QString("%1x%1/apps").arg(size);
        const QString file = out.filePath(folder + "/" + name + ".png");
        if (!out.mkpath(folder) || !image.save(file, "PNG")) {
            std::cerr << "tessaline-render-icon: cannot write " << file.toStdString() << "\n";
            return 1;
        }
    }
    return 0;
}
