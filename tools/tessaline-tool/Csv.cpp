// SPDX-License-Identifier: GPL-3.0-or-later
#include "Csv.h"

namespace tessaline::tool {

// Converts between lists of fields and CSV text, in both directions. CsvRecord joins what CsvField
// returns for each field, which is the text itself or, if it needs quoting, a quoted copy: a"b
// becomes "a""b". ParseCsv reads with a single index, collecting characters into a field, fields
// into a record and records into the result.
std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
    return out;
}

std::string CsvRecord(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += CsvField(fields[i]);
    }
    out += "\r\n";
    return out;
}

std::optional<std::vector<std::vector<std::string>>> ParseCsv(std::string_view text, int& badLine) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    int line = 1;
    std::size_t i = 0;
    // Moves the buffers out, then clears them so they can be filled again. A blank line therefore
    // yields a record of one empty field.
    const auto endRecord = [&] {
        record.push_back(std::move(field));
        field.clear();
        records.push_back(std::move(record));
        record.clear();
    };
    while (i < text.size()) {
        // A quote opens a quoted field only when nothing has been collected yet; in ab"c it is an
        // ordinary character.
        if (text[i] == '"' && field.empty()) {
            // Kept because line moves on inside the quotes, and an unclosed field is reported
            // where it began.
            const int opened = line;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (text[i] == '\n') {
                    ++line;
                }
                field += text[i++];
            }
            if (!closed) {
                badLine = opened;
                return std::nullopt;
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                badLine = line;
                return std::nullopt;
            }
            continue;
        }
        const char c = text[i++];
        if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && i < text.size() && text[i] == '\n') {
            // the LF ends the record
        } else if (c == '\n') {
            endRecord();
            ++line;
        } else {
            field += c;
        }
    }
    // Keeps a last record that has no line ending. After a final LF both buffers are empty, so no
    // extra record appears.
    if (!field.empty() || !record.empty()) {
        endRecord();
    }
    return records;
}

} // namespace tessaline::tool
