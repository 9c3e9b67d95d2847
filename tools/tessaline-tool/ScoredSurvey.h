// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A survey loaded and scored as the program does it, shared by the commands that report on it
// and print it.

#include "Args.h"
#include "core/data/DataModel.h"
#include "core/services/Messages.h"
#include "core/survey/Survey.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::tool {

// Nobody can press Retry here: each message goes to standard error and the step is given up.
class StderrMessages final : public Messages {
public:
    MessageResult AskMessage(std::string_view text, MessageStyle style,
                             std::string_view title) override;
    int count = 0;
};

// "2,5,1": distinct summary line numbers from 1, at most five; their upper bound is known only
// once the summary is built. Reports a bad list and returns nothing.
std::optional<std::vector<int>> ParsePicks(const std::string& text);
// The --pick option's lines, none when it is absent.
std::optional<std::vector<int>> PicksOption(const Parsed& options);

// Reads the data file and the survey into s and scores them: the job tallies and the
// summary (always when `scoreAlways`, else only when lines are picked), and for the picked lines
// the result rows. Returns the tool's exit code, having reported any problem.
int LoadScoredSurvey(const std::string& dataPath, const std::string& surveyPath,
                     const std::vector<int>& picks, bool scoreAlways, Survey& s);
// The same on a data file already read, for a caller that scores many surveys against it.
int LoadScoredSurvey(DataFileContents data, const std::string& dataPath,
                     const std::string& surveyPath, const std::vector<int>& picks, bool scoreAlways,
                     Survey& s);

} // namespace tessaline::tool
