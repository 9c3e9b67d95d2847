// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/printing/QtPrintModel.h"

#include "core/data/AtomicFile.h"
#include "gui/printing/PrintFonts.h"

#include <cmath>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextLayout>

namespace tessaline {

namespace {

// Prints a document measured in twips, by one of two ways that DeviceBeginDoc picks. A PDF is
// painted at once into a scratch file, which DeviceEndDoc reads back and writes to the target; for
// a printer each operation goes into a temporary spool, which DeviceEndDoc replays, so nothing
// reaches the printer before the end. Both ways draw through DrawText and DrawLine. MeasureText
// and DrawText share the shapes that Shape keeps for each font, so the width measured is the width
// drawn. DeviceBeginDoc comes first, and DeviceEndDoc or DeviceAbort finishes the document.
int RoundTwips(double twips) {
    return static_cast<int>(std::lround(twips));
}

// What the spool of a printer holds, one record an operation.
enum class Spooled : quint8 { NewPage, Text, Line };

} // namespace

// The resolution is read once, and all font metrics and shapes rest on it. The printer has to be
// configured before the model is made, and has to outlive it.
QtPrintModel::QtPrintModel(QPrinter& printer) : printer_(printer) {
    scale_.dpiX = printer_.logicalDpiX();
    scale_.dpiY = printer_.logicalDpiY();
    printer_.setCreator(QStringLiteral("Tessaline " TESSALINE_VERSION_TEXT));
}

QtPrintModel::~QtPrintModel() {
    if (painter_) {
        // A document left unfinished is dropped, never saved half drawn.
        printer_.abort();
        painter_->end();
        // While painter_ exists the printer's file name is that of the scratch file, so the
        // caller's own name is put back.
        printer_.setOutputFileName(target_);
    }
}

// The whole sheet, margins included: Letter upright is 8.5 * 1440 = 12240 twips. With margins of
// 0.25 inch PrintableWidth gives 8 * 1440 = 11520.
int QtPrintModel::PageWidth() const {
    return RoundTwips(printer_.pageLayout().fullRect(QPageLayout::Inch).width() * TwipsPerInch);
}

int QtPrintModel::PrintableWidth() const {
    return RoundTwips(printer_.pageLayout().paintRect(QPageLayout::Inch).width() * TwipsPerInch);
}

int QtPrintModel::PrintableHeight() const {
    return RoundTwips(printer_.pageLayout().paintRect(QPageLayout::Inch).height() * TwipsPerInch);
}

void QtPrintModel::SetTitle(const std::string& title) {
    printer_.setDocName(QString::fromStdString(title));
}

QFont QtPrintModel::QtFont(const PrintFont& font) {
    return ResolvedPrintFont(font);
}

// Gives an index, not a pointer, because it stays right while fonts_ grows and can be written to
// the spool. Entries are never removed here, so a spooled index still names the same font in
// Replay. The font used last is tried first, as runs of text tend to share one.
std::size_t QtPrintModel::EntryOf(const PrintFont& font) {
    if (lastFont_ < fonts_.size() && fonts_[lastFont_].font == font) {
        return lastFont_;
    }
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i].font == font) {
            return lastFont_ = i;
        }
    }
    FontEntry entry;
    entry.font = font;
    entry.qfont = ResolvedPrintFont(font);
    // Measured against the printer, so the metrics are in its pixels. The line height is turned
    // into twips for the layout, while the ascent stays in pixels for DrawText.
    const QFontMetricsF metrics(entry.qfont, &printer_);
    entry.lineHeight = RoundTwips(scale_.TwipsY(metrics.height()));
    entry.ascent = metrics.ascent();
    fonts_.push_back(std::move(entry));
    return lastFont_ = fonts_.size() - 1;
}

// The reference points into the font's cache and is good only until the shapes are forgotten,
// which a later call can cause when the cache is full. Use it before shaping anything else.
const QtPrintModel::Shaped& QtPrintModel::Shape(std::size_t font, std::string_view text) {
    FontEntry& entry = fonts_[font];
    if (const auto known = entry.shaped.find(text); known != entry.shaped.end()) {
        return known->second;
    }
    // The limit counts the shapes of all fonts together, and reaching it empties every cache. The
    // font entries stay, so `entry` is still valid below.
    if (shapedCount_ >= ShapedLimit) {
        ForgetShapes();
    }
    Shaped shaped;
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Empty text keeps the initial shape, without glyphs to draw, and is cached like the rest.
    if (!qtext.isEmpty()) {
        // The layout the painter would give the text, with the fallback families for what the
        // main one lacks; its glyphs are what gets drawn.
        QTextLayout layout(qtext, entry.qfont, &printer_);
        layout.setCacheEnabled(false);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // Without wrapping, one line takes the whole text, so a single createLine is enough.
        const QTextLine line = layout.createLine();
        layout.endLayout();
        shaped.width = RoundTwips(scale_.TwipsX(line.horizontalAdvance()));
        shaped.ascent = line.ascent();
        shaped.runs = line.glyphRuns();
    }
    ++shapedCount_;
    return entry.shaped.emplace(std::string(text), std::move(shaped)).first->second;
}

void QtPrintModel::ForgetShapes() {
    for (FontEntry& entry : fonts_) {
        entry.shaped.clear();
    }
    shapedCount_ = 0;
}

int QtPrintModel::MeasureText(const PrintFont& font, std::string_view text) {
    return Shape(EntryOf(font), text).width;
}

int QtPrintModel::LineHeight(const PrintFont& font) {
    return fonts_[EntryOf(font)].lineHeight;
}

void QtPrintModel::DrawText(QPainter& painter, std::size_t font, int x, int y,
                            std::string_view text) {
    const double ascent = fonts_[font].ascent;
    const Shaped& shaped = Shape(font, text);
    // Text is placed by the top of its line in the main font; the glyphs hang from the
    // baseline, which a taller fallback font must not move.
    const QPointF origin(scale_.X(x), scale_.Y(y) + ascent - shaped.ascent);
    for (const QGlyphRun& run : shaped.runs) {
        painter.drawGlyphRun(origin, run);
    }
}

void QtPrintModel::DrawLine(QPainter& painter, int x1, int y1, int x2, int y2, int penWidth) {
    // The ends are given in twips but the pen in printer pixels. Flat caps stop the line exactly
    // at its ends, where square ones would lengthen it by half the pen at each.
    painter.setPen(QPen(Qt::black, penWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(scale_.X(x1), scale_.Y(y1)), QPointF(scale_.X(x2), scale_.Y(y2)));
}

bool QtPrintModel::ToPdf() const {
    return printer_.outputFormat() == QPrinter::PdfFormat;
}

ErrorCode QtPrintModel::DeviceBeginDoc() {
    // Drops what a document before may have left, such as a scratch file kept after a failed save.
    // From here on, having a spool_ is what marks output to a printer.
    scratch_.reset();
    spool_.reset();
    if (!ToPdf()) {
        spool_ = std::make_unique<QTemporaryFile>(QDir::temp().filePath("tessaline-print-XXXXXX"));
        return spool_->open() ? Err::None : Err::DeviceIo;
    }
    target_ = printer_.outputFileName();
    // Made beside the target, so that a folder that cannot be written is found before any page
    // is drawn and the finished file is renamed, not copied, across file systems.
    const QFileInfo info(target_);
    auto scratch = std::make_unique<QTemporaryFile>(
        info.absoluteDir().filePath(".~" + info.fileName() + ".XXXXXX"));
    if (!scratch->open()) {
        return info.absoluteDir().exists() ? Err::PermissionDenied : Err::PathNotFound;
    }
    // Closed so that the printer can write to it by name; the object still owns the file and
    // deletes it when dropped.
    scratch->close();
    printer_.setOutputFileName(scratch->fileName());
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&printer_)) {
        printer_.setOutputFileName(target_);
        return Err::PrinterError;
    }
    // The members are set only once painting has begun. On a failure above, the local scratch
    // object removes its own file.
    scratch_ = std::move(scratch);
    painter_ = std::move(painter);
    return Err::None;
}

ErrorCode QtPrintModel::DeviceNewPage() {
    // The page before is finished: what was shaped for it is not needed again.
    ForgetShapes();
    if (spool_) {
        QDataStream out(spool_.get());
        out << static_cast<quint8>(Spooled::NewPage);
        return out.status() == QDataStream::Ok ? Err::None : Err::DeviceIo;
    }
    return printer_.newPage() ? Err::None : Err::PrinterError;
}

ErrorCode QtPrintModel::DeviceText(int x, int y, const PrintFont& font, std::string_view text) {
    const std::size_t entry = EntryOf(font);
    if (spool_) {
        QDataStream out(spool_.get());
        // Replay reads these fields in the same order and widths, so change both together. The
        // text is stored as its bytes and shaped again when replayed.
        out << static_cast<quint8>(Spooled::Text) << static_cast<quint32>(entry)
            << static_cast<qint32>(x) << static_cast<qint32>(y)
            << QByteArray(text.data(), static_cast<qsizetype>(text.size()));
        return out.status() == QDataStream::Ok ? Err::None : Err::DeviceIo;
    }
    DrawText(*painter_, entry, x, y, text);
    return Err::None;
}

ErrorCode QtPrintModel::DeviceLine(int x1, int y1, int x2, int y2, int penWidth) {
    if (spool_) {
        QDataStream out(spool_.get());
        out << static_cast<quint8>(Spooled::Line) << static_cast<qint32>(x1)
            << static_cast<qint32>(y1) << static_cast<qint32>(x2) << static_cast<qint32>(y2)
            << static_cast<qint32>(penWidth);
        return out.status() == QDataStream::Ok ? Err::None : Err::DeviceIo;
    }
    DrawLine(*painter_, x1, y1, x2, y2, penWidth);
    return Err::None;
}

ErrorCode QtPrintModel::Replay() {
    // Starting from the beginning lets a replay that failed be tried again from the same spool.
    if (!spool_->seek(0)) {
        return Err::DeviceIo;
    }
    QPainter painter;
    if (!painter.begin(&printer_)) {
        return Err::PrinterError;
    }
    ForgetShapes();
    QDataStream in(spool_.get());
    ErrorCode e = Err::None;
    while (e == Err::None && !in.atEnd()) {
        quint8 kind = 0;
        in >> kind;
        switch (static_cast<Spooled>(kind)) {
        case Spooled::NewPage:
            ForgetShapes();
            e = printer_.newPage() ? Err::None : Err::PrinterError;
            break;
        case Spooled::Text: {
            quint32 font = 0;
            qint32 x = 0;
            qint32 y = 0;
            QByteArray text;
            in >> font >> x >> y >> text;
            // A record cut short is not drawn, and the check after the switch reports it as
            // DeviceIo. The index is compared with fonts_ because DrawText uses it unchecked.
            if (in.status() == QDataStream::Ok && font < fonts_.size()) {
                DrawText(painter, font, x, y,
                         std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
            }
            break;
        }
        case Spooled::Line: {
            qint32 x1 = 0, y1 = 0, x2 = 0, y2 = 0, pen = 0;
            in >> x1 >> y1 >> x2 >> y2 >> pen;
            DrawLine(painter, x1, y1, x2, y2, pen);
            break;
        }
        }
        if (e == Err::None && in.status() != QDataStream::Ok) {
            e = Err::DeviceIo;
        }
    }
    if (e != Err::None) {
        // Aborted before the painter ends, since ending it normally would complete the job with
        // pages missing.
        printer_.abort();
        painter.end();
        return e;
    }
    // The painter has to end first: that finishes the job, and only then does the printer's state
    // tell whether it failed.
    return painter.end() && printer_.printerState() != QPrinter::Error ? Err::None
                                                                       : Err::PrinterError;
}

ErrorCode QtPrintModel::SaveScratch() {
    if (!scratch_->open()) {
        return Err::DeviceIo;
    }
    const QByteArray pdf = scratch_->readAll();
    // readAll reports no failure itself and may just return fewer bytes, so the error is asked
    // for, and before the file is closed, while it still speaks of the read.
    const bool read = scratch_->error() == QFileDevice::NoError;
    scratch_->close();
    if (!read) {
        return Err::DeviceIo;
    }
    return WriteFileAtomically(
        QFile::encodeName(target_).toStdString(),
        std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}

ErrorCode QtPrintModel::DeviceEndDoc() {
    ForgetShapes();
    if (spool_) {
        const ErrorCode e = Replay();
        // After a failure the spool is kept, so calling DeviceEndDoc again replays the whole
        // document.
        if (e == Err::None) {
            spool_.reset();
        }
        return e;
    }
    // On a second call after a failed save the painter is already gone, so this is skipped and
    // only the save is repeated.
    if (painter_) {
        // Once ended, the scratch file is whole; a failed save below is retried from it.
        const bool ended = painter_->end() && printer_.printerState() != QPrinter::Error;
        painter_.reset();
        printer_.setOutputFileName(target_);
        if (!ended) {
            scratch_.reset();
            return Err::PrinterError;
        }
    }
    // Without a scratch file there is nothing to save: no document was begun, or ending it failed
    // earlier.
    if (!scratch_) {
        return Err::PrinterError;
    }
    const ErrorCode saved = SaveScratch();
    if (saved == Err::None) {
        scratch_.reset();
    }
    return saved;
}

// Works at any stage, also after a failed DeviceEndDoc, when only the spool or scratch file is
// left to drop.
int QtPrintModel::DeviceAbort() {
    ForgetShapes();
    // Nothing has reached the printer: the spool or the scratch file is simply dropped.
    if (painter_) {
        printer_.abort();
        painter_->end();
        painter_.reset();
        // Gives the printer back its target name, so that the next DeviceBeginDoc does not take
        // the dropped scratch file for the target.
        printer_.setOutputFileName(target_);
    }
    scratch_.reset();
    spool_.reset();
    return 0;
}

} // namespace tessaline
