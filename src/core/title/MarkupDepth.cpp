// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/title/MarkupDepth.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tessaline {
namespace {

// Copies HTML through in one pass while leaving out the tags of elements nested too deeply.
// FlattenDeepHtml walks from one '<' to the next, with TagEnd finding where a tag stops and
// NameChar where its name stops; IsVoidElement, which ignores ASCII case, tells which start tags
// open no level. A stack with one entry per open element remembers whether its start tag was kept,
// so that the end tag meets the same fate.
bool IsVoidElement(std::string_view name) {
    static constexpr std::array<std::string_view, 14> Void = {
        "area",  "base", "br",   "col",   "embed",  "hr",    "img",
        "input", "link", "meta", "param", "source", "track", "wbr"};
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return std::find(Void.begin(), Void.end(), lower) != Void.end();
}

// One past the '>' that ends the tag starting at open, quotes in attributes respected; npos
// when the text ends first.
std::size_t TagEnd(std::string_view html, std::size_t open) {
    // Holds the quote that opened the current attribute value, or 0 outside one. In title="x > y"
    // the '>' is passed over because quote is still set.
    char quote = 0;
    for (std::size_t i = open + 1; i < html.size(); ++i) {
        const char c = html[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

bool NameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == ':';
}

} // namespace

std::string FlattenDeepHtml(std::string_view html, int maxDepth) {
    std::string out;
    out.reserve(html.size());
    // Per open element: whether its tags were kept. Only as long as the nesting is.
    std::vector<bool> kept;
    int depth = 0;
    bool changed = false;
    std::size_t i = 0;
    while (i < html.size()) {
        const std::size_t open = html.find('<', i);
        if (open == std::string_view::npos) {
            out.append(html.substr(i));
            break;
        }
        out.append(html.substr(i, open - i));
        const bool closing = open + 1 < html.size() && html[open + 1] == '/';
        const std::size_t nameStart = open + (closing ? 2 : 1);
        std::size_t nameEnd = nameStart;
        while (nameEnd < html.size() && NameChar(html[nameEnd])) {
            ++nameEnd;
        }
        const std::size_t end = TagEnd(html, open);
        if (nameEnd == nameStart || end == std::string_view::npos) {
            // A comment, a declaration, or a lone '<' in the text: passed on as it is.
            const std::size_t stop = html.substr(open).starts_with("<!--") ? html.find("-->", open)
                                                                           : std::string_view::npos;
            // Each choice lies past open, so the loop advances on any input; a '<' with no '>'
            // after it moves on by one character.
            const std::size_t next = stop != std::string_view::npos  ? stop + 3
                                     : end != std::string_view::npos ? end
                                                                     : open + 1;
            out.append(html.substr(open, next - open));
            i = next;
            continue;
        }
        const std::string_view tag = html.substr(open, end - open);
        const std::string_view name = html.substr(nameStart, nameEnd - nameStart);
        bool keep = true;
        if (closing) {
            // An end tag is paired with the latest open element by position; its name is not
            // compared. With maxDepth 1 and an i inside a b, the stack holds true, false: the end
            // tag of i pops false and is dropped, that of b pops true and stays. With nothing
            // open, the tag is kept and depth stays 0.
            if (!kept.empty()) {
                keep = kept.back();
                kept.pop_back();
                --depth;
            }
        } else if (!IsVoidElement(name) && !tag.ends_with("/>")) {
            // Dropped elements are counted too, so depth stays equal to the size of kept.
            ++depth;
            keep = depth <= maxDepth;
            kept.push_back(keep);
        }
        if (keep) {
            out.append(tag);
        } else {
            changed = true;
        }
        i = end;
    }
    return changed ? out : std::string(html);
}

} // namespace tessaline
