// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/printing/QtPrintModel.h"

#include "core/data/AtomicFile.h"

#include <cmath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextLayout>

namespace tessaline {

namespace {

int RoundTwips(double twips) {
    return static_cast<int>(std::lround(twips));
}

// A printer places a glyph in 1/64ths of a device unit, dropping what is finer.
int Fixed(double device) {
    return static_cast<int>(device * 64);
}

// For a place already on that grid.
int FixedExact(double device) {
    return static_cast<int>(std::lround(device * 64));
}

// Plain printable ASCII is laid out glyph after glyph in one font and one direction, which is
// what placing the glyphs ourselves repeats; anything else (control characters, other scripts,
// fallback fonts, right-to-left text) is left to the painter.
bool PlacedByGlyphs(std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c > 0x7e) {
            return false;
        }
    }
    return true;
}

} // namespace

QtPrintModel::QtPrintModel(QPrinter& printer) : printer_(printer) {
    scale_.dpiX = printer_.logicalDpiX();
    scale_.dpiY = printer_.logicalDpiY();
}

QtPrintModel::~QtPrintModel() = default;

int QtPrintModel::PageWidth() const {
    return RoundTwips(printer_.pageLayout().fullRect(QPageLayout::Inch).width() * TwipsPerInch);
}

int QtPrintModel::PrintableWidth() const {
    return RoundTwips(printer_.pageLayout().paintRect(QPageLayout::Inch).width() * TwipsPerInch);
}

int QtPrintModel::PrintableHeight() const {
    return RoundTwips(printer_.pageLayout().paintRect(QPageLayout::Inch).height() * TwipsPerInch);
}

QFont QtPrintModel::QtFont(const PrintFont& font) {
    QFont f(QString::fromStdString(font.Face));
    f.setPointSizeF(font.Size);
    f.setBold(font.Bold);
    f.setUnderline(font.Underline);
    // Widths measured are the widths drawn: no hinting towards a screen's pixel grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

QtPrintModel::FontEntry& QtPrintModel::Entry(const PrintFont& font) {
    if (lastFont_ < fonts_.size() && fonts_[lastFont_].font == font) {
        return fonts_[lastFont_];
    }
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i].font == font) {
            lastFont_ = i;
            return fonts_[i];
        }
    }
    QFont qfont = QtFont(font);
    QFontMetricsF metrics(qfont, &printer_);
    const int lineHeight = RoundTwips(scale_.TwipsY(metrics.height()));
    const double ascent = metrics.ascent();
    fonts_.push_back({font, std::move(qfont), metrics, lineHeight, ascent, font.Underline, {}, {}});
    lastFont_ = fonts_.size() - 1;
    return fonts_.back();
}

std::size_t QtPrintModel::Shape(FontEntry& entry, std::string_view text, bool toDraw) {
    if (const auto known = entry.known.find(text); known != entry.known.end()) {
        Shaped& shaped = entry.shaped[known->second];
        if (toDraw && !shaped.byPainter && !shaped.placed) {
            Place(entry, shaped);
        }
        return known->second;
    }
    Shaped shaped;
    shaped.text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    shaped.byPainter = entry.underlined || !PlacedByGlyphs(text);
    if (toDraw && !shaped.byPainter) {
        shaped.width = Place(entry, shaped);
    } else {
        shaped.width = RoundTwips(scale_.TwipsX(entry.metrics.horizontalAdvance(shaped.text)));
    }
    entry.shaped.push_back(std::move(shaped));
    const std::size_t index = entry.shaped.size() - 1;
    entry.known.emplace(std::string(text), index);
    return index;
}

int QtPrintModel::Place(const FontEntry& entry, Shaped& shaped) {
    shaped.placed = true;
    if (shaped.text.isEmpty()) {
        return 0;
    }
    // The same layout the painter gives a line of text, kept so that a text printed again and
    // again is neither measured nor shaped again.
    QTextLayout layout(shaped.text, entry.qfont, &printer_);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const int baseline = FixedExact(line.y() + line.ascent());
    for (const QGlyphRun& run : line.glyphRuns()) {
        Shaped::Piece piece{run.rawFont(), run.glyphIndexes(), {}};
        const QList<QPointF> positions = run.positions();
        piece.offsets.reserve(static_cast<std::size_t>(positions.size()));
        for (const QPointF& at : positions) {
            piece.offsets.emplace_back(FixedExact(at.x()), FixedExact(at.y()) - baseline);
        }
        shaped.pieces.push_back(std::move(piece));
    }
    return RoundTwips(scale_.TwipsX(line.horizontalAdvance()));
}

int QtPrintModel::MeasureText(const PrintFont& font, std::string_view text) {
    FontEntry& entry = Entry(font);
    return entry.shaped[Shape(entry, text, false)].width;
}

int QtPrintModel::LineHeight(const PrintFont& font) {
    return Entry(font).lineHeight;
}

ErrorCode QtPrintModel::DeviceBeginDoc() {
    spool_.clear();
    return Err::None;
}

ErrorCode QtPrintModel::DeviceNewPage() {
    spool_.push_back(Op{Op::Kind::NewPage, 0, 0, 0, 0, 0, 0, 0});
    return Err::None;
}

ErrorCode QtPrintModel::DeviceText(int x, int y, const PrintFont& font, std::string_view text) {
    FontEntry& entry = Entry(font);
    const std::size_t shaped = Shape(entry, text, true);
    // Text is placed by the top of its line, as the position counts; the painter wants the
    // baseline.
    spool_.push_back(Op{Op::Kind::Text, static_cast<std::uint32_t>(lastFont_),
                        static_cast<std::uint32_t>(shaped), scale_.X(x), scale_.Y(y) + entry.ascent,
                        0, 0, 0});
    return Err::None;
}

ErrorCode QtPrintModel::DeviceLine(int x1, int y1, int x2, int y2, int penWidth) {
    spool_.push_back(
        Op{Op::Kind::Line, 0, 0, scale_.X(x1), scale_.Y(y1), scale_.X(x2), scale_.Y(y2), penWidth});
    return Err::None;
}

ErrorCode QtPrintModel::PlayOnto(QPainter& painter) {
    std::size_t font = fonts_.size();
    QGlyphRun run;
    std::vector<QPointF> positions;
    for (const Op& op : spool_) {
        switch (op.kind) {
        case Op::Kind::NewPage:
            if (!printer_.newPage()) {
                return Err::PrinterError;
            }
            break;
        case Op::Kind::Text: {
            const Shaped& shaped = fonts_[op.font].shaped[op.text];
            if (shaped.byPainter) {
                if (op.font != font) {
                    font = op.font;
                    painter.setFont(fonts_[font].qfont);
                }
                painter.drawText(QPointF(op.x, op.y), shaped.text);
                break;
            }
            // The glyphs go where the painter's own text layout would put them.
            const int x = Fixed(op.x);
            const int y = Fixed(op.y);
            for (const Shaped::Piece& piece : shaped.pieces) {
                positions.clear();
                for (const QPoint& offset : piece.offsets) {
                    positions.emplace_back((x + offset.x()) / 64.0, (y + offset.y()) / 64.0);
                }
                run.setRawFont(piece.font);
                run.setRawData(piece.glyphs.constData(), positions.data(),
                               static_cast<int>(positions.size()));
                painter.drawGlyphRun(QPointF(0, 0), run);
            }
            break;
        }
        case Op::Kind::Line:
            painter.setPen(QPen(Qt::black, op.penWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(op.x, op.y), QPointF(op.x2, op.y2));
            break;
        }
    }
    return Err::None;
}

ErrorCode QtPrintModel::Play() {
    QPainter painter;
    if (!painter.begin(&printer_)) {
        return Err::PrinterError;
    }
    const ErrorCode e = PlayOnto(painter);
    if (e != Err::None) {
        printer_.abort();
        painter.end();
        return e;
    }
    return painter.end() && printer_.printerState() != QPrinter::Error ? Err::None
                                                                       : Err::PrinterError;
}

ErrorCode QtPrintModel::DeviceEndDoc() {
    if (printer_.outputFormat() != QPrinter::PdfFormat) {
        const ErrorCode e = Play();
        if (e == Err::None) {
            spool_.clear();
        }
        return e;
    }

    // A PDF file: the printer writes a scratch copy, which then replaces the one asked for whole.
    const QString target = printer_.outputFileName();
    // Made beside the target first, so that a folder that cannot be written is found before
    // any page is drawn.
    const QFileInfo info(target);
    QTemporaryFile scratch(info.absoluteDir().filePath(".~" + info.fileName() + ".XXXXXX"));
    if (!scratch.open()) {
        return info.absoluteDir().exists() ? Err::PermissionDenied : Err::PathNotFound;
    }
    scratch.close();
    printer_.setOutputFileName(scratch.fileName());
    const ErrorCode e = Play();
    printer_.setOutputFileName(target);
    if (e != Err::None) {
        return e;
    }
    if (!scratch.open()) {
        return Err::DeviceIo;
    }
    const QByteArray pdf = scratch.readAll();
    if (scratch.error() != QFileDevice::NoError) {
        return Err::DeviceIo;
    }
    const ErrorCode saved = WriteFileAtomically(
        QFile::encodeName(target).toStdString(),
        std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    if (saved != Err::None) {
        return saved;
    }
    spool_.clear();
    return Err::None;
}

int QtPrintModel::DeviceAbort() {
    // Nothing has reached the printer yet: the spooled pages are simply dropped.
    spool_.clear();
    return 0;
}

} // namespace tessaline
