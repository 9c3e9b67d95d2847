// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/viewer/ViewerRequest.h"

#include "core/title/ViewerCommand.h"

#include <array>
#include <charconv>
#include <utility>

namespace tessaline {
namespace {

// Checks a parsed viewer command against a fixed table of verbs and fills a request from its
// arguments. ParseViewerRequest lets ParseViewerCommand split the text, finds the verb with this
// comparison, which ignores case for A to Z only, and then applies that verb's own rules for the
// arguments. An unknown name, a wrong argument count or a bad number gives nullopt, so no
// half-filled request gets out.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// A whole decimal integer and nothing else; the pixel figures are never fractions.
std::optional<int> Integer(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars skips no blanks and takes no plus sign. "12px" stops before the end and a number
    // too large for int sets ec, so both are refused.
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

struct VerbName {
    std::string_view name;
    ViewerVerb verb;
};

// A verb absent from this table is refused even if the enum has it.
constexpr std::array<VerbName, 14> Verbs = {{
    {"JumpID", ViewerVerb::JumpId},
    {"PositionTopic", ViewerVerb::PositionTopic},
    {"Back", ViewerVerb::Back},
    {"History", ViewerVerb::History},
    {"SearchDialog", ViewerVerb::SearchDialog},
    {"Prev", ViewerVerb::Prev},
    {"Next", ViewerVerb::Next},
    {"FileOpen", ViewerVerb::FileOpen},
    {"Print", ViewerVerb::Print},
    {"PrinterSetup", ViewerVerb::PrinterSetup},
    {"CopyTopic", ViewerVerb::CopyTopic},
    {"Annotate", ViewerVerb::Annotate},
    {"BookmarkDefine", ViewerVerb::BookmarkDefine},
    {"Exit", ViewerVerb::Exit},
}};

} // namespace

std::optional<ViewerRequest> ParseViewerRequest(std::string_view text) {
    const auto command = ParseViewerCommand(text);
    if (!command) {
        return std::nullopt;
    }
    const VerbName* found = nullptr;
    for (const auto& v : Verbs) {
        if (SameLetters(v.name, command->Name)) {
            found = &v;
        }
    }
    if (found == nullptr) {
        return std::nullopt;
    }
    ViewerRequest r;
    r.Verb = found->verb;
    const auto& args = command->Args;
    switch (r.Verb) {
    case ViewerVerb::JumpId:
        // The title file must be named, but an empty topic id is let through to the caller.
        if (args.size() != 2 || args[0].empty()) {
            return std::nullopt;
        }
        r.TitleFile = args[0];
        r.TopicId = args[1];
        return r;
    case ViewerVerb::PositionTopic: {
        if (args.size() != 7) {
            return std::nullopt;
        }
        std::array<int, 6> n{};
        for (std::size_t i = 0; i < n.size(); ++i) {
            // Argument 0 is the pane, hence i + 1. For "Main", 0, 33, 800, 420,1, 0 the array
            // holds 0, 33, 800, 420, 1, 0; n[4] must be an integer, but its value is not used.
            const auto v = Integer(args[i + 1]);
            if (!v) {
                return std::nullopt;
            }
            n[i] = *v;
        }
        // A negative position is allowed, a negative size is not; zero sizes pass.
        if (n[2] < 0 || n[3] < 0 || (n[5] != 0 && n[5] != 1)) {
            return std::nullopt;
        }
        r.Pane = args[0];
        r.X = n[0];
        r.Y = n[1];
        r.Width = n[2];
        r.Height = n[3];
        r.HideButtonBar = n[5] == 1;
        return r;
    }
    case ViewerVerb::SearchDialog:
        // Its arguments name the caller's viewer and title; the viewer searches its own.
        return r;
    default:
        // The remaining verbs take no arguments: "Back()" passes, "Back(1)" is refused.
        if (!args.empty()) {
            return std::nullopt;
        }
        return r;
    }
}

} // namespace tessaline
