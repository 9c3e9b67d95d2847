// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/AnsiText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

namespace tessaline {
namespace {

// Code points of the bytes 0x80..0x9F. The unassigned five keep their own value.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80..0x9F a Windows-1252 byte equals its code point: 0xE9 is U+00E9, while 0x80 goes
// through the table to U+20AC.
char32_t DecodeByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) {
        return HighControls[b - 0x80];
    }
    return b;
}

// Inverse of DecodeByte. The table is searched by value and the index gives the byte: U+2122 sits
// at index 25, so it becomes 0x99. U+0080 has no entry and yields nullopt, whereas U+0081 stands
// for itself and fits.
std::optional<unsigned char> EncodeCodePoint(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<unsigned char>(cp);
    }
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == cp) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns nullopt for an invalid sequence
// (i then moves past its first byte).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
    // The caller must keep i below text.size(); there is no check for the end here.
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // Smallest code point that needs this sequence length; anything lower is an overlong form.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return std::nullopt;
    }
    // The lead byte and its continuation bytes must all be present, so the loop below can index
    // without a bounds check.
    if (text.size() - i <= static_cast<std::size_t>(extra)) {
        ++i;
        return std::nullopt;
    }
    // i stays on the lead byte until the whole sequence is accepted. After a failure the next call
    // looks at the following byte afresh, so in E2 41 42 only E2 is lost and "AB" is still read.
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // C0 80 decodes to 0, below its minimum of 0x80, and ED A0 80 decodes to the surrogate U+D800;
    // both are refused.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return std::nullopt;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

bool AllAscii(std::string_view text) {
    // Eight bytes at a time: most stored text is plain ASCII.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        // The mask picks the top bit of each byte, so the result does not depend on byte order.
        if ((word & 0x8080808080808080ULL) != 0) {
            return false;
        }
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

// What full Unicode upper-casing makes of each code point it changes, in code point order.
struct UpperMapping {
    // The sort key: UpperCase searches the table by halves, so entries out of order would be
    // missed.
    char32_t from;
    const char* to; // UTF-8, one or more code points
};
constexpr UpperMapping UpperTable[] = {
#include "UpperCaseTable.inc"
};

} // namespace

// The lead byte carries the length and the top bits, each later byte six more: U+00E9 becomes C3
// A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!NextCodePoint(text, i)) {
            return false;
        }
    }
    return true;
}

namespace {

// A marker followed by invalid UTF-8 is not dropped: its three bytes are decoded as Windows-1252
// characters like the rest.
void DecodeStored(std::string_view stored, std::string& out) {
    if (std::string_view utf8; StoredAsUtf8(stored, utf8)) {
        out.assign(utf8);
        return;
    }
    std::string decoded;
    // Only an estimate, since one byte can become three (0x80 gives E2 82 AC); the string grows if
    // needed.
    decoded.reserve(stored.size() + stored.size() / 2);
    for (const char c : stored) {
        AppendUtf8(decoded, DecodeByte(static_cast<unsigned char>(c)));
    }
    out.assign(decoded);
}

} // namespace

std::string AnsiToUtf8(std::string_view stored) {
    std::string out;
    DecodeStored(stored, out);
    return out;
}

// utf8 is set only when the result is true, and it is valid only as long as the bytes behind
// stored. A marker alone gives an empty view and true.
bool StoredAsUtf8(std::string_view stored, std::string_view& utf8) {
    if (AllAscii(stored)) {
        utf8 = stored;
        return true;
    }
    if (stored.starts_with(Utf8Marker)) {
        const std::string_view rest = stored.substr(Utf8Marker.size());
        if (IsValidUtf8(rest)) {
            utf8 = rest;
            return true;
        }
    }
    return false;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    if (AllAscii(utf8)) {
        return std::string(utf8);
    }
    std::string ansi;
    ansi.reserve(utf8.size());
    bool fits = true;
    std::string clean; // the input with invalid sequences replaced, for the marker form
    clean.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // U+FFFD has no Windows-1252 byte, so a single invalid sequence forces the marker form.
        const char32_t cp = NextCodePoint(utf8, i).value_or(0xFFFD);
        AppendUtf8(clean, cp);
        // After the first character that does not fit, ansi is abandoned, but the loop runs on to
        // complete clean.
        if (fits) {
            if (const auto b = EncodeCodePoint(cp)) {
                ansi.push_back(static_cast<char>(*b));
            } else {
                fits = false;
            }
        }
    }
    // Windows-1252 text that begins like the marker would be read back as UTF-8.
    if (fits && !ansi.starts_with(Utf8Marker)) {
        return ansi;
    }
    // The characters U+00EF U+00BB U+00BF all fit, yet would be stored as the bare marker and read
    // back as empty text; they are stored as EF BB BF C3 AF C2 BB C2 BF.
    std::string out(Utf8Marker);
    out += clean;
    return out;
}

std::string UpperCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        if (const auto cp = NextCodePoint(utf8, i)) {
            const auto* found =
                std::lower_bound(std::begin(UpperTable), std::end(UpperTable), *cp,
                                 [](const UpperMapping& m, char32_t c) { return m.from < c; });
            // lower_bound gives the first entry not below the code point, which may belong to a
            // later one, so equality is checked too.
            if (found != std::end(UpperTable) && found->from == *cp) {
                out += found->to;
            } else {
                AppendUtf8(out, *cp);
            }
        } else {
            // NextCodePoint has moved i past the bad byte, so start is what finds it again to copy
            // it unchanged.
            out.append(utf8.substr(start, i - start));
        }
    }
    return out;
}

} // namespace tessaline
