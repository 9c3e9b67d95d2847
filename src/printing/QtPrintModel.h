#pragma once
// The printing model on a QPrinter. The pages are spooled as they are produced and drawn on the
// printer when the document ends, so an aborted document never reaches the printer and a
// printout into a PDF file never leaves half a file: the file is written under a temporary name
// beside the one asked for and takes that name only once it is complete.

#include "printing/DeviceUnits.h"
#include "printing/PrintModel.h"

#include <memory>
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <string>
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
    struct FontEntry {
        PrintFont font;
        QFont qfont;
        QFontMetricsF metrics;
        int lineHeight = 0;                              // twips
        std::vector<std::pair<std::string, int>> widths; // the short texts printed again and again
    };
    struct Op {
        enum class Kind { NewPage, Text, Line } kind;
        std::size_t font = 0;
        double x = 0, y = 0, x2 = 0, y2 = 0; // device units
        int penWidth = 0;
        QString text;
    };

    FontEntry& Entry(const PrintFont& font);
    ErrorCode Play();
    ErrorCode PlayOnto(QPainter& painter);

    QPrinter& printer_;
    DeviceScale scale_;
    std::vector<FontEntry> fonts_;
    std::size_t lastFont_ = 0;
    std::vector<Op> spool_;
};

} // namespace tessaline
