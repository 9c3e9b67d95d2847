// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer as the printouts see it: one current font, a current position in twips from the
// top-left corner of the printable area, text printed with or without ending the line, lines,
// pages and the end of the document. Text is never wrapped here.
//
// The position and font bookkeeping is the same for every printer and lives in this class; a
// device below it only draws at given places. Pages are started lazily, so a page break that
// nothing follows never becomes an empty page, and once the document is aborted nothing more
// reaches the device.

#include "core/services/ErrorCodes.h"

#include <functional>
#include <string>
#include <string_view>

namespace tessaline {

inline constexpr int TwipsPerInch = 1440;
inline constexpr int TwipsPerPoint = 20;

struct PrintFont {
    std::string Face = "Arial";
    double Size = 10.0; // points
    bool Bold = false;
    bool Underline = false;

    bool operator==(const PrintFont&) const = default;
};

class PrintModel {
public:
    virtual ~PrintModel() = default;

    // The current font; changing it takes effect with the next text.
    const PrintFont& Font() const { return font_; }
    void SetFont(const PrintFont& font) { font_ = font; }
    void SetFontName(std::string face) { font_.Face = std::move(face); }
    void SetFontSize(double points) { font_.Size = points; }
    void SetFontBold(bool bold) { font_.Bold = bold; }
    void SetFontUnderline(bool underline) { font_.Underline = underline; }

    int CurrentX() const { return x_; }
    int CurrentY() const { return y_; }
    void SetCurrentX(int twips) { x_ = twips; }
    void SetCurrentY(int twips) { y_ = twips; }

    // Twips. A printing layer that knows only the printable area gives it for the page too.
    virtual int PageWidth() const = 0;
    virtual int PrintableWidth() const = 0;
    virtual int PrintableHeight() const = 0;

    // Draws the text at the current position, then x returns to 0 and y moves down one line of
    // the current font. A failure leaves the position as it was, so Retry repeats the text.
    ErrorCode Print(std::string_view text);
    // Draws the text at the current position; x moves on by its width.
    ErrorCode PrintAndStay(std::string_view text);
    // A blank line.
    ErrorCode EndLine() { return Print({}); }

    // In twips, in the current font.
    int TextWidth(std::string_view text);
    int TextHeight();

    // A straight line between two points; the pen width counts printer pixels.
    ErrorCode Line(int x1, int y1, int x2, int y2, int penWidth);

    // x and y return to 0; the next output starts a new page.
    ErrorCode NewPage();

    // Sends the document to the printer. A document without output sends nothing.
    ErrorCode EndDoc();

    // Discards the job at the device: >= 0 when the device dropped it, negative when it could
    // not. From then on every operation does nothing and succeeds.
    int AbortDoc();
    bool Aborted() const { return aborted_; }

    // Called after every ended line and every page break, so a window can take input while the
    // pages are produced (and may abort the document from there).
    void SetBetweenLines(std::function<void()> hook) { betweenLines_ = std::move(hook); }

    // Pages started so far in this document, counting the one being drawn.
    int PagesStarted() const { return pages_; }

protected:
    virtual int MeasureText(const PrintFont& font, std::string_view text) = 0;
    virtual int LineHeight(const PrintFont& font) = 0;
    // Before the first output of the document.
    virtual ErrorCode DeviceBeginDoc() = 0;
    // Before the first output of every page after the first.
    virtual ErrorCode DeviceNewPage() = 0;
    virtual ErrorCode DeviceText(int x, int y, const PrintFont& font, std::string_view text) = 0;
    virtual ErrorCode DeviceLine(int x1, int y1, int x2, int y2, int penWidth) = 0;
    // Only for a document that has output.
    virtual ErrorCode DeviceEndDoc() = 0;
    virtual int DeviceAbort() = 0;

private:
    // Makes sure the page that the next output goes to has been started.
    ErrorCode ReadyPage();
    ErrorCode PrintSegment(std::string_view text, bool endLine);
    void LineDone();

    PrintFont font_;
    int x_ = 0;
    int y_ = 0;
    bool begun_ = false;        // the device has a document
    bool breakPending_ = false; // the next output starts a new page
    bool aborted_ = false;
    int pages_ = 0;
    std::function<void()> betweenLines_;
};

} // namespace tessaline
