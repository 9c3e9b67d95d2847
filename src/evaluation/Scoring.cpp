/*
 * Adds up the answers stored with the activities into a score per job, then turns those scores
 * into a summary the user picks from and a list of result rows. The job tallies come first, the
 * summary turns them round into one entry per distinct activity text, and the results collect the
 * jobs behind the checked selection rows. The AppState overloads run the same steps on shared
 * state, so each step reads what the one before it left there. Activity numbers in tallies and
 * selection rows count from 1, while vectors and index slots count from 0.
 */
#include "evaluation/Scoring.h"

#include "app/AppState.h"
#include "data/AnsiText.h"
#include "data/DataFile.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace tessaline {
namespace {

// A full record is a subscript error; the check is the step that Retry repeats, so giving up
// leaves every record within its capacity.
bool RoomFor(ErrorReporter& reporter, const std::int16_t& used, int capacity) {
    return RunWithRetry(reporter, [&] { return used < capacity ? Err::None : Err::Subscript; });
}

bool RoomFor(ErrorReporter& reporter, const std::size_t& used, std::size_t capacity) {
    return RunWithRetry(reporter, [&] { return used < capacity ? Err::None : Err::Subscript; });
}

// Entries are reused, so links, scores and mark of an earlier summary must go before new ones are
// added. Text is left alone because the caller assigns it straight afterwards.
void ResetEntry(ActivityRecord& entry) {
    entry.LinkCount = 0;
    entry.JobRef.fill(0);
    entry.LinkScore.fill(0.0F);
    entry.Marked = 0.0F;
}

// Steps 3 to 5 of the summary: one selection row per entry, the marked ones first in order.
bool FinishSummary(std::span<const ActivityRecord> summaryActivities,
                   std::vector<SummarySelectionRow>& selection, int& markedCount) {
    // Rows past the marked ones keep their default value. With five entries of which 2 and 4 are
    // marked, the first two rows name 2 and 4, markedCount is 2 and three default rows follow.
    selection.assign(summaryActivities.size(), SummarySelectionRow{});
    markedCount = 0;
    for (std::size_t i = 0; i < summaryActivities.size(); ++i) {
        if (summaryActivities[i].Marked != 0.0F) {
            selection[static_cast<std::size_t>(markedCount)].Activity =
                static_cast<std::int16_t>(i + 1);
            ++markedCount;
        }
    }
    return markedCount > 0;
}

// An index made for another table is not trusted; the step then numbers this one itself.
bool Fits(const ScoringIndex& index, std::span<const ActivityRecord> activities) {
    // Compares sizes only, so a caller must not pass an index built from other activities that
    // happen to be equally many.
    return index.ActivityCount == activities.size() &&
           index.LinkJob.size() == activities.size() * MaxLinks &&
           index.TextNumber.size() == activities.size();
}

} // namespace

// Gives each distinct job and each distinct text a small number in order of first meeting, so
// later steps can use plain vectors instead of hashing. If the first activity links jobs 70 and 30
// and the second links 30, LinkJob holds 0 and 1 for the first, 1 for the second, and JobCount is
// 2.
ScoringIndex IndexActivities(std::span<const ActivityRecord> activities) {
    ScoringIndex index;
    index.ActivityCount = activities.size();
    // Every activity has MaxLinks places, so link j of activity k is at k * MaxLinks + j; places
    // beyond its link count stay -1.
    index.LinkJob.assign(activities.size() * MaxLinks, -1);
    index.TextNumber.resize(activities.size());
    std::unordered_map<std::int32_t, std::int32_t> jobs;
    // The keys are views of the activities' own text, which works because the map ends with this
    // function.
    std::unordered_map<std::string_view, std::int32_t> texts;
    jobs.reserve(activities.size());
    texts.reserve(activities.size());
    for (std::size_t k = 0; k < activities.size(); ++k) {
        const ActivityRecord& a = activities[k];
        // The clamp keeps an out-of-range count from reaching past the link arrays.
        const int links = std::clamp<int>(a.LinkCount, 0, MaxLinks);
        for (int j = 0; j < links; ++j) {
            const auto [it, added] =
                jobs.try_emplace(a.JobRef[static_cast<std::size_t>(j)], index.JobCount);
            index.JobCount += added ? 1 : 0;
            index.LinkJob[k * MaxLinks + static_cast<std::size_t>(j)] = it->second;
        }
        // try_emplace leaves a known text with its old number; only a new one takes the current
        // count and moves it on.
        const auto [it, added] = texts.try_emplace(std::string_view(a.Text), index.TextCount);
        index.TextCount += added ? 1 : 0;
        index.TextNumber[k] = it->second;
    }
    return index;
}

// The null test matters: without it, an index with no live source would match data that has no
// text arena.
bool IndexCovers(const ScoringIndex& index, const DataFileContents& data) {
    return data.TextArena != nullptr && index.Source.lock() == data.TextArena &&
           index.ActivityCount == data.Activities.size();
}

// Sums the answers per job, with tallies in the order the jobs are first met. If activity 1
// answers 2 for a job and activity 3 answers 1, the tally has score 3 and contributors 1 and 3. On
// false, the tallies built so far remain, without the answer that found no room.
bool BuildJobTallies(ErrorReporter& reporter, std::span<const ActivityRecord> activities,
                     const ScoringIndex& given, std::vector<JobTally>& tallies) {
    const ScoringIndex local =
        Fits(given, activities) ? ScoringIndex{} : IndexActivities(activities);
    // Refers to one of the two without copying, so local has to live as long as index is used.
    const ScoringIndex& index = Fits(given, activities) ? given : local;
    tallies.clear();
    // Where each job's tally stands, or -1 before the job is first met.
    std::vector<std::int32_t> slot(static_cast<std::size_t>(index.JobCount), -1);
    for (std::size_t i = 0; i < activities.size(); ++i) {
        const ActivityRecord& a = activities[i];
        const std::int32_t* jobs = index.LinkJob.data() + i * MaxLinks;
        const auto number = static_cast<std::int16_t>(i + 1);
        const int links = std::clamp<int>(a.LinkCount, 0, MaxLinks);
        for (int j = 0; j < links; ++j) {
            const float answer = a.LinkScore[static_cast<std::size_t>(j)];
            // Skipped before the slot is touched, so a job with no answer at all gets no tally.
            if (answer == AnswerNone) {
                continue;
            }
            // A reference, so setting it below records where the tally stands for later links to
            // the same job.
            std::int32_t& s = slot[static_cast<std::size_t>(jobs[j])];
            if (s < 0) {
                s = static_cast<std::int32_t>(tallies.size());
                JobTally& t = tallies.emplace_back();
                t.JobRef = a.JobRef[static_cast<std::size_t>(j)];
                t.Score = answer;
                t.Contributors[0] = number;
                t.ContributorCount = 1;
                continue;
            }
            JobTally& t = tallies[static_cast<std::size_t>(s)];
            if (t.ContributorCount >= MaxContributors &&
                !RoomFor(reporter, t.ContributorCount, MaxContributors)) {
                return false;
            }
            t.Contributors[static_cast<std::size_t>(t.ContributorCount++)] = number;
            t.Score += answer;
        }
    }
    return true;
}

// Walks the tallies and files each one under the text of every contributing activity; activities
// with the same text share an entry. An entry's link score is the job's whole tally, not that
// activity's own answer. When room runs out, the entries made so far are kept and still get their
// selection rows.
SummaryOutcome BuildSummaryContent(ErrorReporter& reporter,
                                   std::span<const ActivityRecord> activities,
                                   const ScoringIndex& given, std::span<const JobTally> tallies,
                                   std::vector<ActivityRecord>& summaryActivities,
                                   std::vector<SummarySelectionRow>& selection, int& markedCount) {
    const ScoringIndex local =
        Fits(given, activities) ? ScoringIndex{} : IndexActivities(activities);
    const ScoringIndex& index = Fits(given, activities) ? given : local;
    // Entries are reused from the last summary, so asking again allocates nothing new.
    std::size_t n = 0;
    std::vector<std::int32_t> slot(static_cast<std::size_t>(index.TextCount), -1);
    bool gaveUp = false;
    for (std::size_t t = 0; t < tallies.size() && !gaveUp; ++t) {
        const JobTally& tally = tallies[t];
        for (int m = 0; m < tally.ContributorCount; ++m) {
            // A contributor number of 0 becomes -1 and wraps to a huge index, so the range check
            // below skips it too.
            const auto k =
                static_cast<std::size_t>(tally.Contributors[static_cast<std::size_t>(m)] - 1);
            if (k >= activities.size()) {
                continue;
            }
            std::int32_t& s = slot[static_cast<std::size_t>(index.TextNumber[k])];
            if (s < 0) {
                s = static_cast<std::int32_t>(n);
                if (n == summaryActivities.size()) {
                    summaryActivities.emplace_back();
                }
                ActivityRecord& entry = summaryActivities[n++];
                ResetEntry(entry);
                entry.Text.assign(activities[k].Text);
            }
            // Fetched again through the slot, so new and known texts take the same path.
            ActivityRecord& entry = summaryActivities[static_cast<std::size_t>(s)];
            if (entry.LinkCount >= MaxLinks && !RoomFor(reporter, entry.LinkCount, MaxLinks)) {
                gaveUp = true;
                break;
            }
            entry.JobRef[static_cast<std::size_t>(entry.LinkCount)] = tally.JobRef;
            entry.LinkScore[static_cast<std::size_t>(entry.LinkCount)] = tally.Score;
            ++entry.LinkCount;
            // One job above the limit is enough to mark the entry, and later lower scores don't
            // clear it. FinishSummary tests only for a value other than zero.
            if (tally.Score > ListedAbove) {
                entry.Marked = -1.0F;
            }
        }
    }
    // Drops entries left from a longer earlier summary; this must come before FinishSummary, which
    // makes a row for every entry.
    summaryActivities.resize(n);
    const bool any = FinishSummary(summaryActivities, selection, markedCount);
    if (gaveUp) {
        return SummaryOutcome::GaveUp;
    }
    return any ? SummaryOutcome::Offered : SummaryOutcome::NothingQualifies;
}

// Collects each job of the checked entries once, in the order met. Two checked entries that both
// hold job 30 with score 3 give one tally of 3, not 6, because the score is already the job's
// total. Returns true if at least one nonzero score was taken, also when it stops early for lack
// of room.
bool ComputeResults(ErrorReporter& reporter, std::span<const ActivityRecord> summaryActivities,
                    std::span<const SummarySelectionRow> selection, std::size_t capacity,
                    std::vector<JobTally>& resultTallies) {
    resultTallies.clear();
    std::unordered_map<std::int32_t, std::size_t> seen;
    bool result = false;
    for (const SummarySelectionRow& row : selection) {
        // A row past the offered lines names no activity.
        if (row.Checked == 0 || row.Activity < 1 ||
            static_cast<std::size_t>(row.Activity) > summaryActivities.size()) {
            continue;
        }
        const ActivityRecord& s = summaryActivities[static_cast<std::size_t>(row.Activity - 1)];
        for (int j = 0; j < s.LinkCount; ++j) {
            const float score = s.LinkScore[static_cast<std::size_t>(j)];
            // A job whose answers cancel out to zero is left out and does not count as a result.
            if (score == 0.0F) {
                continue;
            }
            const std::int32_t job = s.JobRef[static_cast<std::size_t>(j)];
            if (!seen.contains(job)) {
                const std::size_t used = resultTallies.size();
                if (used >= capacity && !RoomFor(reporter, used, capacity)) {
                    return result;
                }
                seen.emplace(job, used);
                JobTally& t = resultTallies.emplace_back();
                t.JobRef = job;
                t.Score = score;
            }
            result = true;
        }
    }
    return result;
}

// Unlisted jobs and jobs without text are dropped, so a row's position need not match its tally's
// position.
std::vector<JobTextFields> ListResults(std::span<const JobTally> resultTallies,
                                       const JobTextReader& readJobText) {
    std::vector<JobTextFields> rows;
    for (const JobTally& tally : resultTallies) {
        if (!IsListed(tally)) {
            continue;
        }
        std::string text = readJobText(tally.JobRef);
        if (text.empty()) {
            continue;
        }
        // Done before the split, so all fields of the row come out in capitals.
        if (InCapitals(tally)) {
            text = UpperCase(text);
        }
        rows.push_back(SplitJobText(text));
    }
    return rows;
}

// Returns row numbers from 1 in title order, ignoring case. Titles "beta", "Alpha", "alpha" give
// 2, 3, 1: equal keys keep their row order because the sort is stable. The rows themselves are not
// moved.
std::vector<int> ListingOrder(std::span<const JobTextFields> rows) {
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const JobTextFields& row : rows) {
        keys.push_back(UpperCase(row.Title));
    }
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return keys[static_cast<std::size_t>(a - 1)] < keys[static_cast<std::size_t>(b - 1)];
    });
    return order;
}

// Numbers the activities again only when the loaded data has changed. Source is set last because
// IndexActivities returns an index without one.
void IndexLoadedData(AppState& state) {
    if (IndexCovers(state.Scoring, state.Data)) {
        return;
    }
    state.Scoring = IndexActivities(state.Data.Activities);
    state.Scoring.Source = state.Data.TextArena;
}

bool BuildJobTallies(ErrorReporter& reporter, AppState& state) {
    IndexLoadedData(state);
    const bool done =
        BuildJobTallies(reporter, state.Activities(), state.Scoring, state.JobTallies);
    // Updated even after giving up, so the count matches the tallies that were kept.
    state.TallyCount = static_cast<int>(state.JobTallies.size());
    return done;
}

// Uses the tallies in the state, so BuildJobTallies has to run first.
SummaryOutcome BuildSummaryContent(ErrorReporter& reporter, AppState& state) {
    IndexLoadedData(state);
    return BuildSummaryContent(reporter, state.Activities(), state.Scoring, state.JobTallies,
                               state.SummaryActivities, state.SummarySelection, state.MarkedCount);
}

bool ComputeResults(ErrorReporter& reporter, AppState& state) {
    const bool result =
        ComputeResults(reporter, state.SummaryActivities, state.SummarySelection,
                       static_cast<std::size_t>(state.ActivityCount()), state.ResultTallies);
    // From here TallyCount counts the result tallies, no longer the job tallies that
    // BuildJobTallies counted.
    state.TallyCount = static_cast<int>(state.ResultTallies.size());
    return result;
}

// Replaces the rows of an earlier listing and relies on ComputeResults having filled
// ResultTallies.
void ListResults(AppState& state, const JobTextReader& readJobText) {
    state.ResultRows = ListResults(state.ResultTallies, readJobText);
    state.ResultCount = static_cast<int>(state.ResultRows.size());
}

} // namespace tessaline
