// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma-separated values as RFC 4180 writes them: a field holding a comma, a double quote or a
// line break is quoted, its quotes doubled, and every record ends with CR LF.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::tool {

std::string CsvField(std::string_view text);
std::string CsvRecord(const std::vector<std::string>& fields);

// The records of a whole CSV text; a line ending may be CR LF or LF alone. Nothing, with the
// line number in `badLine`, when a quoted field is never closed or text follows its closing quote.
std::optional<std::vector<std::vector<std::string>>> ParseCsv(std::string_view text, int& badLine);

} // namespace tessaline::tool
