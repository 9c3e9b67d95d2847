// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaline::tool {

// Exit codes: 0 done, 1 a problem with the input, 2 bad usage.
inline constexpr int ExitOk = 0;
inline constexpr int ExitInput = 1;
inline constexpr int ExitUsage = 2;

using Args = std::vector<std::string>;

int DumpData(const Args& args);
int DumpSurvey(const Args& args);
int WriteSurvey(const Args& args);
int Score(const Args& args);
int Report(const Args& args);

// The commands that build and check content, in tessaline-content: they need SQLite (the title
// engine) and md4c, which no other command should pay to load.
int BuildData(const Args& args);
int BuildTitle(const Args& args);
int DumpTitle(const Args& args);
int SearchTitle(const Args& args);
int CheckContent(const Args& args);
inline constexpr const char* ContentProgram = "tessaline-content";
inline constexpr std::string_view ContentCommands[] = {"build-data", "build-title", "dump-title",
                                                       "search-title", "check-content"};

// Runs a companion executable (tessaline-print, tessaline-content) found beside the tool, beside
// the name it was started by, or on the PATH, handing it companionArgs as they were given;
// returns only when it cannot be started.
int RunCompanion(const char* companion, std::string_view command, const char* toolPath,
                 char** companionArgs);
// The print command itself, in tessaline-print.
int Print(const Args& args);

// Prints "tessaline-tool: <message>" on stderr and returns the exit code.
int Fail(int code, const std::string& message);

} // namespace tessaline::tool
