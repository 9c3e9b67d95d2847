// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/printing/PrintModel.h"

namespace tessaline {

// Keeps the position and page state of a printout and leaves the drawing to the Device calls of a
// subclass. Output that draws something first passes ReadyPage, which begins the document or
// starts the page that NewPage only marked as pending. The flags change after the device succeeds,
// so a repeated call tries the same step again.
ErrorCode PrintModel::ReadyPage() {
    if (!begun_) {
        if (const ErrorCode e = DeviceBeginDoc(); e != Err::None) {
            return e;
        }
        begun_ = true;
        breakPending_ = false;
        pages_ = 1;
        return Err::None;
    }
    if (breakPending_) {
        if (const ErrorCode e = DeviceNewPage(); e != Err::None) {
            return e;
        }
        breakPending_ = false;
        ++pages_;
    }
    return Err::None;
}

void PrintModel::LineDone() {
    if (betweenLines_) {
        betweenLines_();
    }
}

ErrorCode PrintModel::PrintSegment(std::string_view text, bool endLine) {
    if (!text.empty()) {
        if (const ErrorCode e = ReadyPage(); e != Err::None) {
            return e;
        }
        if (const ErrorCode e = DeviceText(x_, y_, font_, text); e != Err::None) {
            return e;
        }
    }
    // Reached only once any drawing has succeeded. Empty text starts no page, yet ending its line
    // still moves y down.
    if (endLine) {
        x_ = 0;
        y_ += LineHeight(font_);
    } else {
        x_ += MeasureText(font_, text);
    }
    return Err::None;
}

ErrorCode PrintModel::Print(std::string_view text) {
    if (aborted_) {
        return Err::None;
    }
    if (const ErrorCode e = PrintSegment(text, true); e != Err::None) {
        return e;
    }
    // Runs after the position is settled, since the hook may abort the document; the next call
    // then sees aborted_.
    LineDone();
    return Err::None;
}

ErrorCode PrintModel::PrintAndStay(std::string_view text) {
    if (aborted_) {
        return Err::None;
    }
    return PrintSegment(text, false);
}

int PrintModel::TextWidth(std::string_view text) {
    return text.empty() ? 0 : MeasureText(font_, text);
}

int PrintModel::TextHeight() {
    return LineHeight(font_);
}

ErrorCode PrintModel::Line(int x1, int y1, int x2, int y2, int penWidth) {
    if (aborted_) {
        return Err::None;
    }
    if (const ErrorCode e = ReadyPage(); e != Err::None) {
        return e;
    }
    return DeviceLine(x1, y1, x2, y2, penWidth);
}

ErrorCode PrintModel::NewPage() {
    if (aborted_) {
        return Err::None;
    }
    x_ = 0;
    y_ = 0;
    // Before the first output there is no page to leave, so no break is noted; two breaks in a row
    // count as one.
    if (begun_) {
        breakPending_ = true;
    }
    LineDone();
    return Err::None;
}

ErrorCode PrintModel::EndDoc() {
    if (aborted_ || !begun_) {
        x_ = 0;
        y_ = 0;
        return Err::None;
    }
    if (const ErrorCode e = DeviceEndDoc(); e != Err::None) {
        return e;
    }
    // The next output begins a new document. pages_ keeps the finished count until ReadyPage sets
    // it back to 1.
    begun_ = false;
    breakPending_ = false;
    x_ = 0;
    y_ = 0;
    return Err::None;
}

int PrintModel::AbortDoc() {
    if (aborted_) {
        return 0;
    }
    // Set before the device is asked, so the document stays aborted even when DeviceAbort reports
    // failure.
    aborted_ = true;
    if (!begun_) {
        return 0;
    }
    return DeviceAbort();
}

} // namespace tessaline
