// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A printer that keeps everything that reaches it, with metrics simple enough to work out by
// hand: every character is half an em wide and a line is 1.15 em high. The page is Letter with
// quarter-inch margins unless told otherwise. It can be made to fail chosen operations.

#include "core/printing/PrintModel.h"

#include <functional>
#include <string>
#include <vector>

namespace tessaline {

struct PrintEvent {
    enum class Kind { BeginDoc, NewPage, Text, Line, EndDoc, Abort };
    Kind kind = Kind::Text;
    int page = 0; // 1-based page the output is on
    int x = 0;
    int y = 0;
    int x2 = 0;
    int y2 = 0;
    int penWidth = 0;
    PrintFont font;
    std::string text;
};

class RecordingPrintModel final : public PrintModel {
public:
    struct Paper {
        int pageWidth = 12240;       // 8.5 in
        int printableWidth = 11520;  // less two quarter-inch margins
        int printableHeight = 15120; // 11 in less the margins
    };
    RecordingPrintModel() = default;
    explicit RecordingPrintModel(Paper paper) : paper_(paper) {}

    int PageWidth() const override { return paper_.pageWidth; }
    int PrintableWidth() const override { return paper_.printableWidth; }
    int PrintableHeight() const override { return paper_.printableHeight; }

    // Every operation that reached the device, in order.
    const std::vector<PrintEvent>& Events() const { return events_; }
    // The texts drawn, in order.
    std::vector<PrintEvent> Texts() const;
    // The text events whose text is exactly this.
    std::vector<PrintEvent> TextsEqual(std::string_view text) const;
    int Pages() const;
    void Clear() { events_.clear(); }

    // Consulted before each device operation: a code other than Err::None makes it fail.
    std::function<ErrorCode(const PrintEvent&)> failWith;
    // What AbortDoc's device step returns.
    int abortResult = 1;

    static int CharWidth(double points) { return static_cast<int>(points * TwipsPerPoint / 2); }
    static int LineOf(double points) {
        return static_cast<int>(points * TwipsPerPoint * 115 / 100);
    }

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
    PrintEvent Event(PrintEvent::Kind kind) const;
    ErrorCode Record(PrintEvent event);

    Paper paper_;
    int page_ = 0;
    std::vector<PrintEvent> events_;
};

} // namespace tessaline
