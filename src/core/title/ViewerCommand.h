// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command texts of the job-information viewer: "JumpID(`Varnelo.mvb', `baker')",
// "PositionTopic("Main", 0, 33, 800, 420,1, 0)", "Back()", ... Parsed with a real grammar so a
// quoted argument may hold commas, quotes and brackets; the builders write the exact texts the
// remote control sends.
//
//   command  := space name space "(" [ arg { "," arg } ] ")" space
//   arg      := space ( "`" text "'" | '"' text '"' | bare ) space
//   `...'    nests: a backquote inside opens a level that an apostrophe closes
//   "..."    a doubled "" stands for one "
//   bare     any characters but , ( ) ` ' ", trimmed; may be empty

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

struct ViewerCommand {
    std::string Name;
    std::vector<std::string> Args; // unquoted
};

std::optional<ViewerCommand> ParseViewerCommand(std::string_view text);

// "JumpID(`Varnelo.mvb', `<topic>')"
std::string JumpIdCommand(std::string_view titleFile, std::string_view topicId);

// "PositionTopic("Main", 0, 33, 800, 420,1, 0)": each number with one leading space (a minus
// sign in its place when negative).
std::string PositionTopicCommand(int x, int y, int w, int h, bool hideToolBar);

// The number a text starts with, as a person would read it: leading blanks skipped, a sign and
// digits with an optional fraction, rounded to the nearest whole number (halves to even);
// 0 when the text does not start with a number.
int LeadingNumber(std::string_view text);

} // namespace tessaline
