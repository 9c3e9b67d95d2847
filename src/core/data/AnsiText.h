// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stored text is Windows-1252; the program works in UTF-8. Text that Windows-1252 cannot hold is
// stored as the UTF-8 marker EF BB BF followed by UTF-8, so nothing a person types is lost.

#include <string>
#include <string_view>

namespace tessaline {

inline constexpr std::string_view Utf8Marker = "\xEF\xBB\xBF";

// Stored bytes to UTF-8. Bytes that start with the marker and are valid UTF-8 after it are taken as
// UTF-8; everything else is Windows-1252 (the five unassigned bytes map to U+0081 and friends, so
// every byte string round-trips).
std::string AnsiToUtf8(std::string_view stored);
// The UTF-8 that stored bytes already are, as a view into them: the bytes themselves when plain
// ASCII, what follows the marker when that is valid UTF-8. False when they must be converted.
bool StoredAsUtf8(std::string_view stored, std::string_view& utf8);

// UTF-8 to stored bytes: Windows-1252 when every character fits and the result cannot be mistaken
// for the marker, otherwise the marker and the UTF-8 itself. Invalid UTF-8 sequences become U+FFFD.
std::string Utf8ToAnsi(std::string_view utf8);

// Appends one code point as UTF-8 (the caller keeps it a valid scalar value).
void AppendUtf8(std::string& out, char32_t codePoint);

// True when the text is valid UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The one upper-casing of stored text (job texts of particularly high interest are shown and
// printed this way): full Unicode upper-casing of UTF-8, as Qt does it, from a table made at
// build time. A character may become more than one ("ß" becomes "SS"); bytes that are not
// UTF-8 stay as they are.
std::string UpperCase(std::string_view utf8);

} // namespace tessaline
