// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File-name helpers. Both "\" and "/" separate folders; a path keeps the separator it already uses.

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaline {

inline constexpr std::string_view ProductName = "Tessaline";
// The release, as the build names it ("0.1.0").
std::string_view ProgramVersion();

// -1 when at least one file (hidden ones included, folders not) matches the path, which may hold
// the wildcards * and ?; 0 when none does or the path is empty; otherwise the error code of the
// listing (positive, so callers that test for non-zero treat it as true).
std::int16_t FileExists(const std::string& path);

// Appends a separator unless the path is empty or already ends with one: "\" for a path that uses
// "\" and no "/", the platform's otherwise.
void AddBackslash(std::string& path);

void SplitPath(std::string_view fullPath, std::string& directory, std::string& fileName);

// The folder of the running program, with a trailing separator.
std::string AppDirectory();
// For the program's folder when it cannot be read from the system (from main's argv[0]).
void SetProgramPathHint(std::string_view argv0);

// Remembers its text between calls: pass the text once, then an empty text for each next token.
// Runs of delimiters never give empty tokens.
class Tokenizer {
public:
    std::string NextToken(std::string_view text, std::string_view delimiters);

private:
    std::string buffer_;
    std::size_t position_ = 0;
};

} // namespace tessaline
