// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small text helpers the content tools share.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaline::tool {

// ASCII letters only: topic ids and the checked words are ASCII.
inline std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return out;
}

inline std::string_view Trim(std::string_view s, std::string_view blanks = " \t\r") {
    const auto b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) {
        return {};
    }
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// A help context number: a positive whole number that fits 32 bits, digits only.
inline std::optional<std::int32_t> ParseContextNumber(std::string_view text) {
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// An item of a help topic's contexts line: "805", or "805#file-menu" for the number's section.
struct ContextItem {
    std::string_view number;
    std::string_view section;
};
inline ContextItem SplitContextItem(std::string_view item) {
    const auto hash = item.find('#');
    if (hash == std::string_view::npos) {
        return {item, {}};
    }
    return {Trim(item.substr(0, hash)), Trim(item.substr(hash + 1))};
}

} // namespace tessaline::tool
