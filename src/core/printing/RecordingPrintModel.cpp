// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/printing/RecordingPrintModel.h"

namespace tessaline {

namespace {

// Characters, not bytes, so a statement with accents measures as it reads.
int CharacterCount(std::string_view utf8) {
    // A continuation byte has the bit form 10xxxxxx, so only bytes that begin a character are
    // counted: "é" is the two bytes C3 A9 and adds one.
    int n = 0;
    for (const char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) {
            ++n;
        }
    }
    return n;
}

} // namespace

std::vector<PrintEvent> RecordingPrintModel::Texts() const {
    std::vector<PrintEvent> texts;
    for (const PrintEvent& e : events_) {
        if (e.kind == PrintEvent::Kind::Text) {
            texts.push_back(e);
        }
    }
    return texts;
}

std::vector<PrintEvent> RecordingPrintModel::TextsEqual(std::string_view text) const {
    std::vector<PrintEvent> found;
    for (const PrintEvent& e : events_) {
        if (e.kind == PrintEvent::Kind::Text && e.text == text) {
            found.push_back(e);
        }
    }
    return found;
}

// Counts recorded page starts, so a page start that was refused is left out. After Clear() the
// count begins again from 0 while page_ keeps its number.
int RecordingPrintModel::Pages() const {
    int pages = 0;
    for (const PrintEvent& e : events_) {
        if (e.kind == PrintEvent::Kind::BeginDoc || e.kind == PrintEvent::Kind::NewPage) {
            ++pages;
        }
    }
    return pages;
}

ErrorCode RecordingPrintModel::Record(PrintEvent event) {
    // The hook sees the event before it is stored, and a refused event leaves no trace in events_.
    // With no hook set, the event is stored straight away.
    if (failWith) {
        if (const ErrorCode e = failWith(event); e != Err::None) {
            return e;
        }
    }
    events_.push_back(std::move(event));
    return Err::None;
}

int RecordingPrintModel::MeasureText(const PrintFont& font, std::string_view text) {
    // Of the font only the size matters here; bold, underline and font name leave the width
    // unchanged.
    return CharacterCount(text) * CharWidth(font.Size);
}

int RecordingPrintModel::LineHeight(const PrintFont& font) {
    return LineOf(font.Size);
}

PrintEvent RecordingPrintModel::Event(PrintEvent::Kind kind) const {
    PrintEvent event;
    event.kind = kind;
    event.page = page_;
    return event;
}

ErrorCode RecordingPrintModel::DeviceBeginDoc() {
    PrintEvent event = Event(PrintEvent::Kind::BeginDoc);
    // page_ still holds the old number here, so the event is given the page it opens; page_ itself
    // follows only once the event is accepted.
    event.page = 1;
    const ErrorCode e = Record(std::move(event));
    if (e == Err::None) {
        page_ = 1;
    }
    return e;
}

ErrorCode RecordingPrintModel::DeviceNewPage() {
    PrintEvent event = Event(PrintEvent::Kind::NewPage);
    // With page_ at 2 the event says 3. If it is refused page_ stays 2, so another attempt is
    // again for page 3.
    event.page = page_ + 1;
    const ErrorCode e = Record(std::move(event));
    if (e == Err::None) {
        ++page_;
    }
    return e;
}

ErrorCode RecordingPrintModel::DeviceText(int x, int y, const PrintFont& font,
                                          std::string_view text) {
    PrintEvent event = Event(PrintEvent::Kind::Text);
    event.x = x;
    event.y = y;
    event.font = font;
    // The parameter is only a view, so the event takes its own copy to outlive the caller's
    // buffer.
    event.text = std::string(text);
    return Record(std::move(event));
}

ErrorCode RecordingPrintModel::DeviceLine(int x1, int y1, int x2, int y2, int penWidth) {
    PrintEvent event = Event(PrintEvent::Kind::Line);
    event.x = x1;
    event.y = y1;
    event.x2 = x2;
    event.y2 = y2;
    event.penWidth = penWidth;
    return Record(std::move(event));
}

ErrorCode RecordingPrintModel::DeviceEndDoc() {
    return Record(Event(PrintEvent::Kind::EndDoc));
}

int RecordingPrintModel::DeviceAbort() {
    // Stored directly and not through Record, so failWith is not asked and the abort is kept
    // whatever abortResult says.
    events_.push_back(Event(PrintEvent::Kind::Abort));
    return abortResult;
}

} // namespace tessaline
