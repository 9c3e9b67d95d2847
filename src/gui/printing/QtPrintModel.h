// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printing model on a QPrinter. Every text is laid out once by Qt in its resolved font
// (gui/printing/PrintFonts.h) and drawn as the glyphs of that same layout, so what is measured
// is what is drawn. Shaped texts are kept only for the page being produced, and never more than
// a bounded number of them, so a long printout costs no more memory than a short one.
//
// An aborted document never reaches the printer and a PDF file is never left half written: a
// PDF is drawn page by page into a scratch file beside the one asked for, which takes that name
// only once it is complete; for a printer the pages are spooled to a temporary file and drawn
// on the printer when the document ends.

#include "core/printing/DeviceUnits.h"
#include "core/printing/PrintModel.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPainter;
class QPrinter;
class QTemporaryFile;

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

    // The document's title (a PDF's title, a print job's name); before the first output.
    void SetTitle(const std::string& title);

    // The QFont a printing-model font is measured and drawn in.
    static QFont QtFont(const PrintFont& font);

    // How many shaped texts are kept at most, and how many are kept now.
    static constexpr std::size_t ShapedLimit = 256;
    std::size_t ShapedKept() const { return shapedCount_; }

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
    // A text laid out once in one font: its glyphs from the start of its line, in device units.
    struct Shaped {
        int width = 0;     // twips
        double ascent = 0; // of the line, which a fallback font may make taller
        QList<QGlyphRun> runs;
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
        int lineHeight = 0; // twips
        double ascent = 0;  // device units
        std::unordered_map<std::string, Shaped, TextHash, std::equal_to<>> shaped;
    };

    std::size_t EntryOf(const PrintFont& font);
    const Shaped& Shape(std::size_t font, std::string_view text);
    void ForgetShapes();
    void DrawText(QPainter& painter, std::size_t font, int x, int y, std::string_view text);
    void DrawLine(QPainter& painter, int x1, int y1, int x2, int y2, int penWidth);
    bool ToPdf() const;
    // A printer's spooled pages drawn on it.
    ErrorCode Replay();
    // The finished scratch file in the place of the PDF file asked for.
    ErrorCode SaveScratch();

    QPrinter& printer_;
    DeviceScale scale_;
    std::vector<FontEntry> fonts_;
    std::size_t lastFont_ = 0;
    std::size_t shapedCount_ = 0;
    QString target_;                          // the PDF file asked for
    std::unique_ptr<QTemporaryFile> scratch_; // the PDF being drawn
    std::unique_ptr<QPainter> painter_;       // drawing on the scratch file
    std::unique_ptr<QTemporaryFile> spool_;   // a printer's pages until the document ends
};

} // namespace tessaline
