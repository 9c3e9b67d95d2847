// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScoredSurvey.h"

#include "Commands.h"
#include "core/data/DataFile.h"
#include "core/data/SurveyFile.h"
#include "core/scoring/Scoring.h"

#include <charconv>
#include <iostream>
#include <set>
#include <utility>

namespace tessaline::tool {

namespace {
// Parses picked line numbers and prepares a Survey that is loaded, answered and, if wanted,
// scored. Failures are printed through Fail and come back as an exit code or an empty optional, so
// callers just return. One LoadScoredSurvey reads the data file and hands it to the other, which
// checks the survey against it before filling the Survey. Scoring keeps a fixed order: tallies,
// summary, ticks, favourites, listing. StderrMessages counts what is reported, which reveals
// failures in the steps whose return value is not used.
constexpr std::size_t MaxPicks = 5;
} // namespace

// Returns the code unchanged, so a caller can report and return in one statement.
int Fail(int code, const std::string& message) {
    std::cerr << "tessaline-tool: " << message << '\n';
    return code;
}

// Prints the message and answers with the layout's escapeResult, so a command never waits for
// input. LoadScoredSurvey reads count to see whether a step reported trouble.
MessageResult StderrMessages::AskMessage(std::string_view text, MessageStyle style,
                                         std::string_view /*title*/) {
    std::cerr << "tessaline-tool: " << text << '\n';
    ++count;
    return LayoutOf(style).escapeResult;
}

// Keeps the order given: "3,1" yields 3, 1. The upper limit of the summary is not known yet, so
// LoadScoredSurvey checks it.
std::optional<std::vector<int>> ParsePicks(const std::string& text) {
    std::vector<int> picks;
    std::set<int> seen;
    std::string_view rest = text;
    while (true) {
        const auto comma = rest.find(',');
        // Without a further comma, the position is npos and substr takes all that is left.
        const std::string_view item = rest.substr(0, comma);
        int n = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), n);
        // from_chars stops at the first character that does not fit, so "3x" is caught by
        // comparing end, and a number too large by ec. The empty item covers "", "1," and "1,,2".
        // A negative number passes and fails the next check.
        if (item.empty() || ec != std::errc() || end != item.data() + item.size()) {
            Fail(ExitUsage, "--pick: \"" + std::string(item) + "\" is not a line number");
            return std::nullopt;
        }
        if (n < 1) {
            Fail(ExitUsage, "--pick: line numbers start at 1, not " + std::to_string(n));
            return std::nullopt;
        }
        if (!seen.insert(n).second) {
            Fail(ExitUsage, "--pick: line " + std::to_string(n) + " is given twice");
            return std::nullopt;
        }
        picks.push_back(n);
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    // Counted after the loop, so a malformed or repeated item is reported before the excess.
    if (picks.size() > MaxPicks) {
        Fail(ExitUsage,
             "--pick: at most five lines can be picked, not " + std::to_string(picks.size()));
        return std::nullopt;
    }
    return picks;
}

// Keeps two cases apart: no --pick gives an empty list, a faulty one gives no value.
std::optional<std::vector<int>> PicksOption(const Parsed& options) {
    const auto it = options.values.find("--pick");
    if (it == options.values.end()) {
        return std::vector<int>{};
    }
    return ParsePicks(it->second);
}

int LoadScoredSurvey(const std::string& dataPath, const std::string& surveyPath,
                     const std::vector<int>& picks, bool scoreAlways, Survey& s) {
    DataFileContents data;
    if (const auto e = ReadDataFile(dataPath, data); e != Err::None) {
        return Fail(ExitInput, dataPath + ": " + StandardDescription(e));
    }
    return LoadScoredSurvey(std::move(data), dataPath, surveyPath, picks, scoreAlways, s);
}

// Returns ExitOk or the code of a failure already reported. Until the survey passes its checks, s
// is left as it was; after a scoring failure it holds the answers and a partial evaluation.
int LoadScoredSurvey(DataFileContents data, const std::string& dataPath,
                     const std::string& surveyPath, const std::vector<int>& picks, bool scoreAlways,
                     Survey& s) {
    SurveyContents survey;
    if (const auto e = ReadSurveyFile(surveyPath, survey); e != Err::None) {
        return Fail(ExitInput, surveyPath + ": " + StandardDescription(e));
    }
    if (survey.EndedEarly) {
        return Fail(ExitInput, surveyPath + ": " +
                                   (survey.NegativeLength
                                        ? "holds a text of negative length; it is damaged"
                                        : "ends before all of its answers could be read; it is "
                                          "damaged"));
    }
    // Must come before the move into s below, while data still holds its contents.
    if (survey.AnswerCount != data.ActivityCount) {
        return Fail(ExitInput, surveyPath + ": holds " + std::to_string(survey.AnswerCount) +
                                   " answers, but " + dataPath + " has " +
                                   std::to_string(data.ActivityCount) +
                                   " statements; the survey was not made for this data file");
    }
    s.Load(std::move(data));
    s.ApplyAnswerCodes(survey.Codes);
    s.SetPersonalInfo(survey.PersonalInfo);
    // Callers that want just the answers pass false and no picks, and get a survey without an
    // evaluation.
    if (!scoreAlways && picks.empty()) {
        return ExitOk;
    }

    StderrMessages messages;
    ExitProgramEnd end;
    ErrorReporter reporter(messages, end);
    const auto stopped = [&] {
        // One text for each stopped step; the particular message has already gone to standard
        // error through StderrMessages.
        return Fail(ExitInput, "scoring stopped: the survey exceeds what the data model can "
                               "hold (20 answers per job, 20 jobs per summary line, one result "
                               "job per statement)");
    };
    Results& r = s.EditEvaluation();
    // The summary is built from the tallies, so || skips it when tallying fails.
    if (!r.TallyJobs(reporter, s.Data(), s.Index()) ||
        r.OfferSummary(reporter, s.Data(), s.Index()) == SummaryOutcome::GaveUp) {
        return stopped();
    }
    for (const int line : picks) {
        // The number of lines is known only after OfferSummary. A pick past it is a usage error,
        // unlike the input errors around it.
        if (line > r.OfferedCount()) {
            return Fail(ExitUsage, "--pick: there is no summary line " + std::to_string(line) +
                                       "; the summary has " + std::to_string(r.OfferedCount()) +
                                       (r.OfferedCount() == 1 ? " line" : " lines"));
        }
        r.SetChecked(line - 1, true);
    }
    if (!picks.empty()) {
        (void)r.ComputeFavourites(reporter, static_cast<std::size_t>(s.ActivityCount()));
        // Nothing has been counted against this survey unless a step reported it, so a single
        // message is enough to stop.
        if (messages.count > 0) {
            return stopped();
        }
        r.ListPending([&](std::int32_t ref) { return ReadJobText(reporter, dataPath, ref); });
        // The count was 0 before the listing, so a message now comes from reading a job text.
        // Unlike the report command, which leaves the job out, this fails the whole call.
        if (messages.count > 0) {
            return Fail(ExitInput, dataPath + ": a job text of the results cannot be read");
        }
    }
    return ExitOk;
}

} // namespace tessaline::tool
