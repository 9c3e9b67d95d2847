// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's notes file on arbitrary bytes: whatever is taken in writes out to a text that
// reads back to the same notes and bookmarks.

#include "core/viewer/ViewerNotes.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaline;
    const auto notes = DecodeNotes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!notes) {
        return 0;
    }
    const std::string text = EncodeNotes(*notes);
    const auto again = DecodeNotes(text);
    if (!again || again->Annotations() != notes->Annotations() ||
        again->Bookmarks().size() != notes->Bookmarks().size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < notes->Bookmarks().size(); ++i) {
        const auto& a = notes->Bookmarks()[i];
        const auto& b = again->Bookmarks()[i];
        if (a.Name != b.Name || a.TopicId != b.TopicId) {
            std::abort();
        }
    }
    return 0;
}
