/*
 * Turns a document measured in twips into a list of drawing operations in printer units, and
 * replays that list with a QPainter when the document ends. Measuring and drawing share one list
 * of fonts, so a text is drawn with the same QFont its width was taken from. Operations refer to a
 * font by its index in that list, so entries must keep their places while operations are spooled.
 * DeviceBeginDoc starts with an empty spool, the text, line and page calls fill it, and
 * DeviceEndDoc or DeviceAbort finishes it.
 */
#include "printing/QtPrintModel.h"

#include <cmath>
#include <filesystem>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <system_error>

namespace tessaline {

namespace {

// Rounds to the nearest twip, halves away from zero, where a plain cast would cut the fraction off
// and make widths too small.
int RoundTwips(double twips) {
    return static_cast<int>(std::lround(twips));
}

// The texts whose widths are kept per font: the leaders and the marks, not every statement.
constexpr std::size_t ShortText = 8;

} // namespace

QtPrintModel::QtPrintModel(QPrinter& printer) : printer_(printer) {
    // The resolution is read once, here, so the printer's resolution must be set before the model
    // is built. At 600 dpi an inch of 1440 twips becomes 600 units.
    scale_.dpiX = printer_.logicalDpiX();
    scale_.dpiY = printer_.logicalDpiY();
}

QtPrintModel::~QtPrintModel() = default;

int QtPrintModel::PageWidth() const {
    // The full rectangle includes the margins, while the printable sizes below use the rectangle
    // inside them. A page 8.5 inches wide gives 12240 at 1440 twips an inch.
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

// Finds or creates the entry for a font and leaves its index in lastFont_, which DeviceText relies
// on. The returned reference holds only until the next new font is added, since growing the vector
// can move the entries.
QtPrintModel::FontEntry& QtPrintModel::Entry(const PrintFont& font) {
    // Runs of text in one font skip the search. The bounds test covers the empty list, where
    // lastFont_ is 0 but there is no entry 0.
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
    // Metrics are tied to the printer, not the screen, so widths and heights come out in its
    // resolution before they are turned into twips.
    QFontMetricsF metrics(qfont, &printer_);
    const int lineHeight = RoundTwips(scale_.TwipsY(metrics.height()));
    fonts_.push_back({font, std::move(qfont), metrics, lineHeight, {}});
    lastFont_ = fonts_.size() - 1;
    return fonts_.back();
}

// Texts of up to eight bytes are looked up in the entry's list of known widths first; longer ones
// are measured at each call and not kept, so the list stays short enough for a linear search.
int QtPrintModel::MeasureText(const PrintFont& font, std::string_view text) {
    FontEntry& entry = Entry(font);
    const bool keep = text.size() <= ShortText;
    if (keep) {
        for (const auto& [known, width] : entry.widths) {
            if (known == text) {
                return width;
            }
        }
    }
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const int width = RoundTwips(scale_.TwipsX(entry.metrics.horizontalAdvance(s)));
    if (keep) {
        entry.widths.emplace_back(std::string(text), width);
    }
    return width;
}

int QtPrintModel::LineHeight(const PrintFont& font) {
    return Entry(font).lineHeight;
}

ErrorCode QtPrintModel::DeviceBeginDoc() {
    spool_.clear();
    return Err::None;
}

ErrorCode QtPrintModel::DeviceNewPage() {
    // A page break is spooled like any other operation, which keeps it in order with the text and
    // lines around it.
    spool_.push_back(Op{Op::Kind::NewPage, 0, 0, 0, 0, 0, 0, {}});
    return Err::None;
}

ErrorCode QtPrintModel::DeviceText(int x, int y, const PrintFont& font, std::string_view text) {
    // Must run before lastFont_ is read below, because it sets that index to this font.
    FontEntry& entry = Entry(font);
    // Text is placed by the top of its line, as the position counts; the painter wants the
    // baseline.
    spool_.push_back(Op{Op::Kind::Text, lastFont_, scale_.X(x),
                        scale_.Y(y) + entry.metrics.ascent(), 0, 0, 0,
                        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))});
    return Err::None;
}

ErrorCode QtPrintModel::DeviceLine(int x1, int y1, int x2, int y2, int penWidth) {
    spool_.push_back(Op{
        Op::Kind::Line, 0, scale_.X(x1), scale_.Y(y1), scale_.X(x2), scale_.Y(y2), penWidth, {}});
    return Err::None;
}

ErrorCode QtPrintModel::PlayOnto(QPainter& painter) {
    // One past the last index matches no operation, so the first text sets the painter's font;
    // after that the font is set only when it changes.
    std::size_t font = fonts_.size();
    for (const Op& op : spool_) {
        switch (op.kind) {
        case Op::Kind::NewPage:
            if (!printer_.newPage()) {
                return Err::PrinterError;
            }
            break;
        case Op::Kind::Text:
            if (op.font != font) {
                font = op.font;
                painter.setFont(fonts_[font].qfont);
            }
            painter.drawText(QPointF(op.x, op.y), op.text);
            break;
        case Op::Kind::Line:
            // The flat cap ends the line exactly at its end points instead of lengthening it by
            // half the pen width.
            painter.setPen(QPen(Qt::black, op.penWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(op.x, op.y), QPointF(op.x2, op.y2));
            break;
        }
    }
    return Err::None;
}

ErrorCode QtPrintModel::Play() {
    QPainter painter;
    // Beginning on a printer opens the first page, so a spooled NewPage starts a further one.
    if (!painter.begin(&printer_)) {
        return Err::PrinterError;
    }
    const ErrorCode e = PlayOnto(painter);
    if (e != Err::None) {
        // The job is aborted while it is still open, because end() would finish it as an ordinary
        // printout.
        printer_.abort();
        painter.end();
        return e;
    }
    // Both must hold: the painter closed without failure, and the printer is not in its error
    // state afterwards.
    return painter.end() && printer_.printerState() != QPrinter::Error ? Err::None
                                                                       : Err::PrinterError;
}

ErrorCode QtPrintModel::DeviceEndDoc() {
    // Output that is not PDF is drawn straight to the printer. On failure the spool is kept until
    // DeviceBeginDoc or DeviceAbort clears it.
    if (printer_.outputFormat() != QPrinter::PdfFormat) {
        const ErrorCode e = Play();
        if (e == Err::None) {
            spool_.clear();
        }
        return e;
    }

    // A PDF file: written whole under a temporary name, then renamed over the one asked for.
    const QString target = printer_.outputFileName();
    const QFileInfo info(target);
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system. For out.pdf the name is .~out.pdf. followed by six characters that Qt fills in.
    QTemporaryFile temporary(info.absoluteDir().filePath(".~" + info.fileName() + ".XXXXXX"));
    if (!temporary.open()) {
        return info.absoluteDir().exists() ? Err::PermissionDenied : Err::PathNotFound;
    }
    // Closing keeps the file and its name but frees the handle, so the printer can write to that
    // name.
    temporary.close();
    printer_.setOutputFileName(temporary.fileName());
    const ErrorCode e = Play();
    // The asked-for name is put back whether or not Play() succeeded, so the caller's printer
    // keeps its setup.
    printer_.setOutputFileName(target);
    if (e != Err::None) {
        return e;
    }
    std::error_code ec;
    const bool existed = QFile::exists(target);
    // A temporary file is created for its owner alone. The result therefore takes the rights of
    // the file it replaces, or owner read and write with read for the others when it is new.
    const QFileDevice::Permissions kept = existed
                                              ? QFile::permissions(target)
                                              : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther;
    std::filesystem::rename(temporary.fileName().toStdString(), target.toStdString(), ec);
    if (ec) {
        return CodeFromError(ec);
    }
    // After the rename the temporary name is gone, so there is nothing left to remove. The earlier
    // returns leave automatic removal on, which deletes the partial file.
    temporary.setAutoRemove(false);
    QFile::setPermissions(target, kept);
    spool_.clear();
    return Err::None;
}

int QtPrintModel::DeviceAbort() {
    // Nothing has reached the printer yet: the spooled pages are simply dropped.
    spool_.clear();
    return 0;
}

} // namespace tessaline
