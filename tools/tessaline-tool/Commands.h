// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tessaline::tool {

// Exit codes: 0 done, 1 a problem with the input, 2 bad usage.
inline constexpr int ExitOk = 0;
inline constexpr int ExitInput = 1;
inline constexpr int ExitUsage = 2;

using Args = std::vector<std::string>;

int BuildData(const Args& args);
int DumpData(const Args& args);
int DumpSurvey(const Args& args);
int WriteSurvey(const Args& args);
int BuildTitle(const Args& args);
int DumpTitle(const Args& args);
int SearchTitle(const Args& args);
int CheckContent(const Args& args);
int Score(const Args& args);
int Report(const Args& args);
// Runs the print command's own executable, which links Qt's printing, with the arguments after
// "print" as they were given; returns only when it cannot be started.
int RunPrint(const char* toolPath, char** printArgs);
// The print command itself, in tessaline-print.
int Print(const Args& args);

// Prints "tessaline-tool: <message>" on stderr and returns the exit code.
int Fail(int code, const std::string& message);

} // namespace tessaline::tool
