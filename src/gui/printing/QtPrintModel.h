// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printing model on a QPrinter. The pages are spooled as they are produced and drawn on the
// printer when the document ends, so an aborted document never reaches the printer and a
// printout into a PDF file never leaves half a file: the file is written under a temporary name
// beside the one asked for and takes that name only once it is complete.

#include "core/printing/DeviceUnits.h"
#include "core/printing/PrintModel.h"

#include <cstdint>
#include <functional>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPoint>
#include <QRawFont>
#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPrinter;
class QPainter;

namespace tessaline {

class QtPrintModel final : public PrintModel {
public:
    // The printer stays set up as given (a printer, or PDF output to a file) and outlives this.
    explicit QtPrintModel(QPrinter& printer);
    ~QtPrintModel() override;
    QtPrintModel(const QtPrintModel&) = delete;
    QtPrintModel& operator=(const QtPrintModel&) = delete;

    int PageWidth() const override;
    int PrintableWidth() const override;
    int PrintableHeight() const override;

    // The QFont a printing-model font is drawn in.
    static QFont QtFont(const PrintFont& font);

protected:
    int MeasureText(const PrintFont& font, std::string_view text) override;
    int LineHeight(const PrintFont& font) override;
    ErrorCode DeviceBeginDoc() override;
    ErrorCode DeviceNewPage() override;
    ErrorCode DeviceText(int x, int y, const PrintFont& font, std::string_view text) override;
    ErrorCode DeviceLine(int x1, int y1, int x2, int y2, int penWidth) override;
    ErrorCode DeviceEndDoc() override;
    int DeviceAbort() override;

private:
    // A text shaped once in one font: its glyphs placed from the start of its baseline, in
    // 1/64ths of a device unit, which is how the painter places glyphs on a printer.
    struct Shaped {
        struct Piece {
            QRawFont font;
            QList<quint32> glyphs;
            std::vector<QPoint> offsets;
        };
        QString text;
        int width = 0;          // twips
        bool byPainter = false; // drawn and measured by the painter, not by its glyphs
        bool placed = false;    // the pieces are there
        std::vector<Piece> pieces;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    struct FontEntry {
        PrintFont font;
        QFont qfont;
        QFontMetricsF metrics;
        int lineHeight = 0; // twips
        double ascent = 0;  // device units
        // Underlined text is left to the painter, so the rule under it is the painter's.
        bool underlined = false;
        std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> known;
        std::vector<Shaped> shaped;
    };
    struct Op {
        enum class Kind { NewPage, Text, Line } kind;
        std::uint32_t font = 0;
        std::uint32_t text = 0;              // into the font's shaped texts
        double x = 0, y = 0, x2 = 0, y2 = 0; // device units
        int penWidth = 0;
    };

    FontEntry& Entry(const PrintFont& font);
    // The text in the entry's font, measured the first time it is asked for and its glyphs
    // placed the first time it is to be drawn.
    std::size_t Shape(FontEntry& entry, std::string_view text, bool toDraw);
    // Returns the width in twips.
    int Place(const FontEntry& entry, Shaped& shaped);
    ErrorCode Play();
    ErrorCode PlayOnto(QPainter& painter);

    QPrinter& printer_;
    DeviceScale scale_;
    std::vector<FontEntry> fonts_;
    std::size_t lastFont_ = 0;
    std::vector<Op> spool_;
};

} // namespace tessaline
