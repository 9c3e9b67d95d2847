#pragma once
// Small text helpers the content tools share.

#include <algorithm>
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

} // namespace tessaline::tool
