// SPDX-License-Identifier: GPL-3.0-or-later
// report: a class of surveys scored against one data file, one row per survey, as a spreadsheet
// (CSV) or JSON, for a counsellor: who answered what, which jobs stand out, and with picks the
// results the program lists for them and the answers behind every job.

#include "Args.h"
#include "ClassFiles.h"
#include "Commands.h"
#include "core/data/AtomicFile.h"
#include "core/data/DataFile.h"
#include "core/data/SurveyFile.h"
#include "core/scoring/Explain.h"
#include "core/scoring/Scoring.h"
#include "core/services/Messages.h"
#include "core/services/Paths.h"
#include "core/survey/Survey.h"
#include "Csv.h"
#include "ScoredSurvey.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unistd.h>

namespace tessaline::tool {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Scores each survey into a SurveyRow, then writes all rows together as CSV or JSON. Report
// settles the data file, the picks and the survey list first, calls ClassReport::LoadData once and
// then Score for one file after another. Those calls share one loaded Survey, whose answers and
// evaluation are reset for each file that gets scored, and a cache of job texts that lasts for the
// whole run. A survey that goes wrong is recorded in its row's status and problem, so the rest are
// still scored and the report is still written.
constexpr const char* ReportUsage =
    "tessaline-tool report [--data FILE] [--picks FILE] [--json] [-o OUT] SURVEY|FOLDER...";

// Surveys past this count show their progress when standard error is a terminal.
constexpr std::size_t ProgressFrom = 50;

// Collects the scoring's messages for the row instead of printing them; nobody can press Retry.
class RowMessages final : public Messages {
public:
    // Answers at once with the layout's escapeResult, so scoring never waits for input. Evaluate
    // reads last for the row's problem text and count to learn whether anything was reported.
    MessageResult AskMessage(std::string_view text, MessageStyle style,
                             std::string_view /*title*/) override {
        // The text arrives as a view, so it is copied to stay valid after the call. A later
        // message replaces an earlier one.
        last = std::string(text);
        ++count;
        return LayoutOf(style).escapeResult;
    }
    std::string last;
    int count = 0;
};

// Both halves must describe the same job: fields supply the words to show, while why supplies the
// score to sort by and the flag that chooses the row's list.
struct JobLine {
    JobTextFields fields; // as the program shows the title: in capitals when of high interest
    JobExplanation why;
};

// How much is filled depends on how far Score got. An unreadable survey has just its file, picks
// and problem; a damaged one also has the personal texts; the counts and job lists need answers
// that fit the data file.
struct SurveyRow {
    std::string file;
    std::string name;
    // Entries 1 to 3 of the survey's PersonalInfo; entry 0 supplies the name.
    std::array<std::string, 3> other;
    int answered = 0;
    int like = 0;
    int unsure = 0;
    int dislike = 0;
    // Csv, Json and Report compare these exact words, so a changed or added status must be
    // followed up there. The row starts as ok, and each failing path has to overwrite it.
    std::string status = "ok"; // ok, damaged, unreadable, failed
    std::string problem;
    std::vector<JobLine> highInterest;
    std::vector<JobLine> otherListed;
    // True for each row of a run with --picks, even when this survey has no lines picked, so that
    // Json gives all surveys the same keys.
    bool picked = false;
    std::vector<int> picks;
    std::vector<JobLine> results; // in the order the Results window lists them
};

std::string ScoreText(float score) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << score;
    return s.str();
}

std::string FirstLine(const std::string& text) {
    Tokenizer t;
    return t.NextToken(text, "\r\n");
}

// The installed data file: in the program's folder beside bin/, or beside the tool itself.
std::string DefaultDataFile() {
    // The folder and the rest are joined without a separator, so AppDirectory has to end in a
    // slash.
    const std::string dir = AppDirectory();
    for (const std::string& candidate :
         {dir + "../lib/tessaline/" + std::string(DataFileName), dir + std::string(DataFileName)}) {
        // With an error code, a path that cannot be examined counts as not found and the next
        // candidate is tried, instead of an exception ending the run.
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            // Works on the text of the path alone: /usr/bin/../lib/tessaline/x becomes
            // /usr/lib/tessaline/x, which reads better in messages and in the JSON.
            return fs::path(candidate).lexically_normal().string();
        }
    }
    return {};
}

// LoadData must succeed before Score is called. Score overwrites the shared Survey, so surveys are
// handled strictly one at a time and anything needed later has to be copied into the row.
class ClassReport {
public:
    explicit ClassReport(std::string dataPath) : dataPath_(std::move(dataPath)) {}

    // An unreadable data file is reported and ends the run, but a failure to open the job texts
    // does not: the error is kept in jobTextsOpened_ and comes up when Reader is asked for a text.
    bool LoadData() {
        DataFileContents data;
        if (const auto e = ReadDataFile(dataPath_, data); e != Err::None) {
            Fail(ExitInput, dataPath_ + ": " + StandardDescription(e));
            return false;
        }
        // data is moved from here, so later steps go through survey_.Data().
        survey_.Load(std::move(data));
        (void)survey_.Index();
        jobTextsOpened_ = jobTexts_.Open(dataPath_);
        return true;
    }

    // Returns a row in every case, with the status telling how far it got. The file is checked
    // completely before survey_ is touched.
    SurveyRow Score(const std::string& file, bool picked, const std::vector<int>& picks) {
        SurveyRow row;
        row.file = file;
        row.picked = picked;
        row.picks = picks;
        SurveyContents contents;
        if (const auto e = ReadSurveyFile(file, contents); e != Err::None) {
            row.status = "unreadable";
            row.problem = StandardDescription(e);
            return row;
        }
        // The personal texts are copied before the damage checks, so that a damaged row can still
        // show whose survey it is.
        row.name = FirstLine(contents.PersonalInfo[0]);
        for (std::size_t i = 0; i < 3; ++i) {
            row.other[i] = contents.PersonalInfo[i + 1];
        }
        if (contents.EndedEarly) {
            row.status = "damaged";
            row.problem = contents.NegativeLength ? "holds a text of negative length"
                                                  : "ends before all of its answers could be read";
            return row;
        }
        // Answers and statements must match in number before the codes are applied. A survey of
        // 100 answers against a data file of 120 statements gets the status damaged, although the
        // file itself was read to its end.
        if (contents.AnswerCount != survey_.ActivityCount()) {
            row.status = "damaged";
            row.problem = "holds " + std::to_string(contents.AnswerCount) + " answers, but the " +
                          "data file has " + std::to_string(survey_.ActivityCount()) +
                          " statements; it was not made for this data file";
            return row;
        }
        // survey_ still holds the answers of the survey scored before; clearing them keeps one
        // person's answers out of another's row.
        survey_.ClearAnswers();
        survey_.ApplyAnswerCodes(contents.Codes);
        // Statements are numbered from 1, so the last number equals the count.
        for (int i = 1; i <= survey_.ActivityCount(); ++i) {
            switch (survey_.AnswerOf(i)) {
            case Answer::Like:
                ++row.like;
                break;
            case Answer::Unsure:
                ++row.unsure;
                break;
            case Answer::Dislike:
                ++row.dislike;
                break;
            case Answer::None:
                break;
            }
        }
        // Unanswered statements are left out: 30 Like, 10 Unsure and 20 Dislike give 60, however
        // many statements there are.
        row.answered = row.like + row.unsure + row.dislike;
        // Runs after the counting, so a row whose scoring fails still has its counts, and both
        // writers show them.
        Evaluate(row);
        return row;
    }

private:
    // The program's own scoring steps, one survey after another on the loaded statements.
    void Evaluate(SurveyRow& row) {
        // New for each survey, so count and last cannot carry over a message from the one before.
        RowMessages messages;
        ExitProgramEnd end;
        ErrorReporter reporter(messages, end);
        Results& r = survey_.EditEvaluation();
        // The evaluation belongs to the shared Survey, so the tallies and ticked lines of the
        // previous survey must be dropped before scoring starts.
        r = Results{};
        const auto stopped = [&] {
            row.status = "failed";
            row.problem = "scoring stopped: " + messages.last;
        };
        // Everything below works from these tallies, so nothing can be listed once this step
        // fails.
        if (!r.TallyJobs(reporter, survey_.Data(), survey_.Index())) {
            stopped();
            return;
        }
        // ListResults fills this alongside its rows: jobs[i] is the job of rows[i], which is how a
        // title finds its explanation.
        std::vector<std::int32_t> jobs;
        const auto rows = ListResults(r.JobTallies(), Reader(), &jobs);
        // Best first; equal scores in the order the program lists titles.
        std::vector<JobLine> listed;
        for (const int item : ListingOrder(rows)) {
            // ListingOrder numbers items from 1, while rows and jobs count from 0: item 1 is
            // rows[0].
            const auto i = static_cast<std::size_t>(item - 1);
            listed.push_back({rows[i], ExplainJob(survey_.Data(), r.JobTallies(), jobs[i])});
        }
        // The sort must be stable to keep the listing order among ties: A 2.0, B 3.0, C 2.0
        // becomes B, A, C.
        std::stable_sort(listed.begin(), listed.end(), [](const JobLine& a, const JobLine& b) {
            return a.why.Score > b.why.Score;
        });
        // Splitting after the sort leaves both lists best first.
        for (JobLine& line : listed) {
            (line.why.HighInterest ? row.highInterest : row.otherListed).push_back(std::move(line));
        }
        // The summary and the results serve the picks alone, so a survey without any is finished
        // here with its status still ok.
        if (row.picks.empty()) {
            return;
        }
        // The summary has to exist before picks can be checked against OfferedCount or ticked.
        if (r.OfferSummary(reporter, survey_.Data(), survey_.Index()) == SummaryOutcome::GaveUp) {
            stopped();
            return;
        }
        for (const int line : row.picks) {
            // One line past the end fails the whole survey, and its results stay empty. Lines
            // ticked before it do no harm, since the next scoring starts from new Results.
            if (line > r.OfferedCount()) {
                row.status = "failed";
                row.problem = "there is no summary line " + std::to_string(line) +
                              "; the summary has " + std::to_string(r.OfferedCount()) +
                              (r.OfferedCount() == 1 ? " line" : " lines");
                return;
            }
            // Picks count from 1 and SetChecked from 0, so pick 3 ticks index 2.
            r.SetChecked(line - 1, true);
        }
        (void)r.ComputeFavourites(reporter, static_cast<std::size_t>(survey_.ActivityCount()));
        // The return value above is discarded, so a reported message is the sign of failure. The
        // count covers all the steps since the start of Evaluate.
        if (messages.count > 0) {
            stopped();
            return;
        }
        // Has to come before the loop, which reads the rows it lists.
        r.ListPending(Reader());
        for (const int item : ListingOrder(r.Rows())) {
            // Row and RowJob take the item number as ListingOrder gives it, without the
            // subtraction the plain vectors needed above.
            row.results.push_back(
                {r.Row(item), ExplainJob(survey_.Data(), r.JobTallies(), r.RowJob(item))});
        }
    }

    // Job texts are read once each; one that cannot be read is skipped, as the program skips
    // it, with one warning.
    JobTextReader Reader() {
        // The function holds a pointer to this ClassReport and must not outlive it. Evaluate uses
        // each one straight away.
        return [this](std::int32_t ref) -> std::string {
            const auto it = texts_.find(ref);
            if (it != texts_.end()) {
                return it->second;
            }
            std::string text;
            // When the file could not be opened, Read is not tried, and the opening error is
            // reported for each text asked for.
            if (const auto e =
                    jobTextsOpened_ != Err::None ? jobTextsOpened_ : jobTexts_.Read(ref, text);
                e != Err::None) {
                std::cerr << "tessaline-tool: " << dataPath_ << ": the job text at " << ref
                          << " cannot be read (" << StandardDescription(e)
                          << "); the job is left out\n";
                // Drops anything a failed read may have left behind, so an unreadable text is
                // always returned empty.
                text.clear();
            }
            // The empty text of a failed read is stored too; that is what holds the warning to one
            // per reference, however many surveys reach the job.
            return texts_.emplace(ref, text).first->second;
        };
    }

    std::string dataPath_;
    Survey survey_;
    // Keyed by job text reference and kept between surveys, which works because the whole run uses
    // one data file.
    std::map<std::int32_t, std::string> texts_;
    // All the job texts of the run come through one open file.
    JobTextFile jobTexts_;
    // Set by LoadData. Its starting value looks like success, so Reader depends on LoadData having
    // run.
    ErrorCode jobTextsOpened_ = Err::None;
};

// Gives one cell such as "Baker (2.5); Cook (1.0)", in the order of the list, or an empty cell for
// no jobs.
std::string JobsCell(const std::vector<JobLine>& jobs) {
    std::string out;
    for (const JobLine& j : jobs) {
        if (!out.empty()) {
            out += "; ";
        }
        out += j.fields.Title + " (" + ScoreText(j.why.Score) + ")";
    }
    return out;
}

std::string PicksText(const std::vector<int>& picks) {
    std::string out;
    for (const int p : picks) {
        out += (out.empty() ? "" : ",") + std::to_string(p);
    }
    return out;
}

// Header and fields are two separate lists matched by position alone, so a column added to one
// must go to the same place in the other. The picks columns come last in both.
std::string Csv(const std::vector<SurveyRow>& rows, bool withPicks) {
    std::vector<std::string> header{
        "file",   "name",    "other 1", "other 2", "other 3",       "answered",    "like",
        "unsure", "dislike", "status",  "problem", "high interest", "other listed"};
    if (withPicks) {
        header.insert(header.end(), {"picks", "results"});
    }
    std::string out = CsvRecord(header);
    for (const SurveyRow& r : rows) {
        // Unreadable and damaged surveys get blank counts, because a 0 would look like a survey
        // that was read and had no answers.
        const bool counted = r.status == "ok" || r.status == "failed";
        const auto count = [&](int n) { return counted ? std::to_string(n) : std::string(); };
        std::vector<std::string> fields{r.file,
                                        r.name,
                                        r.other[0],
                                        r.other[1],
                                        r.other[2],
                                        count(r.answered),
                                        count(r.like),
                                        count(r.unsure),
                                        count(r.dislike),
                                        r.status,
                                        r.problem,
                                        JobsCell(r.highInterest),
                                        JobsCell(r.otherListed)};
        if (withPicks) {
            fields.push_back(PicksText(r.picks));
            std::string results;
            for (const JobLine& j : r.results) {
                results += (results.empty() ? "" : "; ") + j.fields.Title;
            }
            fields.push_back(results);
        }
        out += CsvRecord(fields);
    }
    return out;
}

const char* AnswerName(Answer a) {
    switch (a) {
    case Answer::Like:
        return "Like";
    case Answer::Unsure:
        return "Unsure";
    case Answer::Dislike:
        return "Dislike";
    case Answer::None:
        break;
    }
    return "none";
}

// Explains one job with the statements behind it. The score goes out as a number, without the
// rounding to one decimal that the CSV cells have.
json JobJson(const JobLine& j) {
    json statements = json::array();
    for (const JobReason& r : j.why.Reasons) {
        json s{{"number", r.Statement}, {"text", r.Text}, {"answer", AnswerName(r.Given)}};
        // Written just for repeats, so a reader of the JSON must take a missing times as 1.
        if (r.Times > 1) {
            s["times"] = r.Times;
        }
        statements.push_back(std::move(s));
    }
    return {{"title", j.fields.Title},
            {"topic", j.fields.Topic},
            {"group", j.fields.Group},
            {"jobRef", j.why.JobRef},
            {"score", j.why.Score},
            {"highInterest", j.why.HighInterest},
            {"statements", std::move(statements)}};
}

json JobsJson(const std::vector<JobLine>& jobs) {
    // Starting from an explicit array makes an empty list come out as [] and not null.
    json out = json::array();
    for (const JobLine& j : jobs) {
        out.push_back(JobJson(j));
    }
    return out;
}

std::string Json(const std::string& dataPath, const std::vector<SurveyRow>& rows) {
    json surveys = json::array();
    for (const SurveyRow& r : rows) {
        json s{{"file", r.file},
               {"name", r.name},
               {"other", {r.other[0], r.other[1], r.other[2]}},
               {"status", r.status},
               {"damaged", r.status == "damaged"},
               {"problem", r.problem},
               {"highInterest", JobsJson(r.highInterest)},
               {"otherListed", JobsJson(r.otherListed)}};
        // For other statuses these keys are absent altogether, matching the blank cells of the
        // CSV.
        if (r.status == "ok" || r.status == "failed") {
            s["answered"] = r.answered;
            s["like"] = r.like;
            s["unsure"] = r.unsure;
            s["dislike"] = r.dislike;
        }
        if (r.picked) {
            s["picks"] = r.picks;
            s["results"] = JobsJson(r.results);
        }
        surveys.push_back(std::move(s));
    }
    const json j{{"data", dataPath}, {"surveys", std::move(surveys)}};
    // Survey texts may hold bytes that are not valid UTF-8. By default dump throws on them; with
    // replace they become the replacement character and the report is still written.
    return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

} // namespace

// Arguments, picks and survey list are checked before the data file is loaded, and the report is
// put out after the last survey is scored, so an early return leaves no partial output.
int Report(const Args& args) {
    const auto p = ParseArgs(args, {"--data", "--picks", "-o"}, {"--json"}, AnyCount, ReportUsage);
    if (!p) {
        return ExitUsage;
    }
    // ParseArgs is told to accept any number of names, so having none is caught here.
    if (p->positional.empty()) {
        return Fail(ExitUsage,
                    std::string("no survey file or folder given\nusage: ") + ReportUsage);
    }
    std::string dataPath;
    if (p->values.contains("--data")) {
        dataPath = p->values.at("--data");
    } else {
        dataPath = DefaultDataFile();
        if (dataPath.empty()) {
            return Fail(ExitUsage, "the installed data file " + std::string(DataFileName) +
                                       " was not found; name one with --data FILE");
        }
    }
    std::map<std::string, std::vector<int>> picks;
    const bool withPicks = p->values.contains("--picks");
    if (withPicks && !ReadPicks(p->values.at("--picks"), picks)) {
        return ExitInput;
    }
    std::vector<std::string> files;
    if (!CollectSurveys(p->positional, files)) {
        return ExitInput;
    }
    ClassReport report(dataPath);
    if (!report.LoadData()) {
        return ExitInput;
    }

    const std::vector<int> noPicks;
    // Needs at least 50 files and a terminal; in a log file the carriage returns would run the
    // counts together.
    const bool progress = files.size() >= ProgressFrom && isatty(STDERR_FILENO) != 0;
    std::vector<SurveyRow> rows;
    std::set<std::string> usedPicks;
    bool anyFailed = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Null without --picks or when none are found for this file; Score then gets the empty
        // list. PicksFor also receives usedPicks, which the check after the loop relies on.
        const std::vector<int>* own = withPicks ? PicksFor(picks, files[i], usedPicks) : nullptr;
        rows.push_back(report.Score(files[i], withPicks, own != nullptr ? *own : noPicks));
        // The problem is in the row as well; repeating it on standard error keeps it visible when
        // the report goes to a file.
        if (rows.back().status != "ok") {
            anyFailed = true;
            std::cerr << "tessaline-tool: " << files[i] << ": " << rows.back().problem << '\n';
        }
        if (progress) {
            // The carriage return lets each count overwrite the one before, so the line is ended
            // after the loop.
            std::cerr << "\rscored " << (i + 1) << " of " << files.size() << " surveys"
                      << std::flush;
        }
    }
    if (progress) {
        std::cerr << '\n';
    }
    // Points out picks that matched no survey, such as a misspelt file name. It is a warning and
    // does not change the exit code.
    for (const auto& [file, lines] : picks) {
        if (!usedPicks.contains(file)) {
            std::cerr << "tessaline-tool: " << p->values.at("--picks") << ": " << file
                      << " is not among the surveys reported\n";
        }
    }

    const std::string text =
        p->flags.contains("--json") ? Json(dataPath, rows) : Csv(rows, withPicks);
    if (p->values.contains("-o")) {
        const std::string& out = p->values.at("-o");
        if (const auto e = WriteFileAtomically(out, text); e != Err::None) {
            return Fail(ExitInput, out + ": cannot be written: " + StandardDescription(e));
        }
    } else {
        std::cout << text << std::flush;
    }
    // The report is complete even now; the exit code tells a script that at least one row is not
    // ok.
    return anyFailed ? ExitInput : ExitOk;
}

} // namespace tessaline::tool
