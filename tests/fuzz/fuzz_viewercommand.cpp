// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's command texts on arbitrary bytes: the parser, the request built from it, and the
// numbers read from its arguments. What the builders write must parse back to what they were given.

#include "core/title/ViewerCommand.h"
#include "core/viewer/ViewerRequest.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaline;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto command = ParseViewerCommand(text)) {
        for (const auto& arg : command->Args) {
            (void)LeadingNumber(arg);
        }
    }
    if (const auto request = ParseViewerRequest(text);
        request && request->Verb == ViewerVerb::PositionTopic) {
        const auto again = ParseViewerRequest(PositionTopicCommand(
            request->X, request->Y, request->Width, request->Height, request->HideButtonBar));
        if (!again || again->X != request->X || again->Y != request->Y ||
            again->Width != request->Width || again->Height != request->Height) {
            std::abort();
        }
    }
    // A topic id made of the input's letters and digits survives the jump the remote control
    // sends.
    std::string id;
    for (const char c : text.substr(0, 64)) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
            id.push_back(c);
        }
    }
    if (!id.empty()) {
        const auto jump = ParseViewerRequest(JumpIdCommand("Varnelo.mvb", id));
        if (!jump || jump->Verb != ViewerVerb::JumpId || jump->TopicId != id) {
            std::abort();
        }
    }
    return 0;
}
