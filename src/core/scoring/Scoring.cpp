// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scoring/Scoring.h"

#include "core/data/AnsiText.h"
#include "core/data/DataFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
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

void ResetEntry(ActivityRecord& entry) {
    entry.LinkCount = 0;
    entry.JobRef.fill(0);
    entry.LinkScore.fill(0.0F);
    entry.Marked = 0.0F;
}

// Steps 3 to 5 of the summary: one selection row per entry, the marked ones first in order.
bool FinishSummary(std::span<const ActivityRecord> summaryActivities,
                   std::vector<SummarySelectionRow>& selection, int& markedCount) {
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

// An index made for other contents is not trusted; the step then numbers these itself.
bool Fits(const ScoringIndex& index, const DataFileContents& data) {
    const std::size_t count = data.Count();
    const auto texts = static_cast<std::size_t>(index.TextCount);
    return index.Data == &data && index.TextNumber.size() == count && texts <= count &&
           (!index.SharedTexts() ||
            (index.TextActivityStart.size() == texts + 1 && index.TextActivities.size() == count));
}

// Link j's job number, from the pool's two halves when it has a high one.
template <bool Wide>
std::uint32_t PoolJob(const std::uint16_t* low, const std::uint16_t* high, std::uint32_t j) {
    if constexpr (Wide) {
        return low[j] | (std::uint32_t{high[j]} << 16);
    }
    return low[j];
}

// The answers summed per job in checklist order, with the first tally each statement reached.
// False when a job collects more answers than a tally holds.
template <bool Wide> bool SumByJobIn(const DataFileContents& data, ScoringWork& work) {
    const std::size_t count = data.Count();
    const std::size_t jobs = data.JobRefOf.size();
    work.Scores.assign(jobs, 0.0F);
    work.TallyOf.assign(jobs, -1);
    work.JobOfTally.resize(jobs);
    work.Counts.assign(jobs, 0);
    work.FirstTally.resize(count);
    float* const scores = work.Scores.data();
    std::int32_t* const tallyOf = work.TallyOf.data();
    std::int32_t* const jobOfTally = work.JobOfTally.data();
    std::int32_t* const counts = work.Counts.data();
    const StatementEntry* const statements = data.Statements.data();
    const std::uint16_t* const low = data.LinkJob.data();
    const std::uint16_t* const high = data.LinkJobHigh.data();
    const float* const answers = data.Answers.data();
    std::int32_t n = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float answer = answers[i];
        std::int32_t first = ScoringWork::NoTally;
        if (answer != AnswerNone) {
            const std::uint32_t at = statements[i].FirstLink;
            const std::uint32_t linkCount = statements[i].LinkCount;
            for (std::uint32_t j = at; j < at + linkCount; ++j) {
                const std::uint32_t job = PoolJob<Wide>(low, high, j);
                std::int32_t& tally = tallyOf[job];
                if (tally < 0) [[unlikely]] {
                    tally = n;
                    jobOfTally[n++] = static_cast<std::int32_t>(job);
                }
                scores[job] += answer;
                ++counts[job];
                first = std::min(first, tally);
            }
        }
        work.FirstTally[i] = first;
    }
    const auto tallies = static_cast<std::size_t>(n);
    work.TallyCount = tallies;
    for (std::size_t k = 0; k < tallies; ++k) {
        if (counts[jobOfTally[k]] > MaxContributors) {
            return false;
        }
    }
    return true;
}

bool EveryLinkedStatementAnswered(const DataFileContents& data) {
    const StatementEntry* const statements = data.Statements.data();
    const float* const answers = data.Answers.data();
    bool every = true;
    for (std::size_t i = 0; i < data.Count(); ++i) {
        every &= statements[i].LinkCount == 0 || answers[i] != AnswerNone;
    }
    return every;
}

// With every linked statement answered, the sums meet the jobs in the order the load numbered
// them, so each job's tally is its own number and no link needs to ask whether its job is new.
// Uncounted once a count has shown that no job has more links than a tally holds.
template <bool Wide, bool Counted>
bool SumInJobOrder(const DataFileContents& data, ScoringWork& work) {
    const std::size_t count = data.Count();
    const std::size_t jobs = data.JobRefOf.size();
    work.Scores.assign(jobs, 0.0F);
    work.TallyOf.clear();
    work.JobOfTally.clear();
    if constexpr (Counted) {
        work.Counts.assign(jobs, 0);
    }
    work.FirstTally.resize(count);
    float* const scores = work.Scores.data();
    std::int32_t* const counts = work.Counts.data();
    const StatementEntry* const statements = data.Statements.data();
    const std::uint16_t* const low = data.LinkJob.data();
    const std::uint16_t* const high = data.LinkJobHigh.data();
    const float* const answers = data.Answers.data();
    std::int32_t* const firstTally = work.FirstTally.data();
    for (std::size_t i = 0; i < count; ++i) {
        const float answer = answers[i];
        std::uint32_t first = ScoringWork::NoTally;
        const std::uint32_t at = statements[i].FirstLink;
        const std::uint32_t linkCount = statements[i].LinkCount;
        for (std::uint32_t j = at; j < at + linkCount; ++j) {
            const std::uint32_t job = PoolJob<Wide>(low, high, j);
            scores[job] += answer;
            if constexpr (Counted) {
                ++counts[job];
            }
            first = std::min(first, job);
        }
        firstTally[i] = static_cast<std::int32_t>(first);
    }
    work.TallyCount = jobs;
    if constexpr (Counted) {
        return std::all_of(counts, counts + jobs,
                           [](std::int32_t links) { return links <= MaxContributors; });
    }
    return true;
}

} // namespace

bool SumAnswers(const DataFileContents& data, ScoringWork& work, const ScoringIndex* learnt) {
    const bool wide = !data.LinkJobHigh.empty();
    if (!EveryLinkedStatementAnswered(data)) {
        return wide ? SumByJobIn<true>(data, work) : SumByJobIn<false>(data, work);
    }
    if (learnt != nullptr && learnt->JobLinksFit) {
        return wide ? SumInJobOrder<true, false>(data, work)
                    : SumInJobOrder<false, false>(data, work);
    }
    // Every link answered, so each count is all the links of its job.
    const bool fit =
        wide ? SumInJobOrder<true, true>(data, work) : SumInJobOrder<false, true>(data, work);
    if (learnt != nullptr && fit) {
        learnt->JobLinksFit = true;
    }
    return fit;
}

// Each tally written whole, in tally order; the contributors come in checklist order, which is
// the order a pass over the statements meets them.
void WriteTallies(const DataFileContents& data, const ScoringWork& work,
                  std::vector<JobTally>& tallies) {
    const std::size_t count = work.TallyCount;
    tallies.assign(count, JobTally{});
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t job = work.Job(k);
        tallies[k].JobRef = data.JobRefOf[job];
        tallies[k].Score = work.Scores[job];
    }
    for (std::size_t i = 0; i < data.Count(); ++i) {
        if (work.FirstTally[i] == ScoringWork::NoTally) {
            continue;
        }
        for (const std::uint32_t job : data.Links(i)) {
            JobTally& t = tallies[static_cast<std::size_t>(work.Tally(job))];
            t.Contributors[static_cast<std::size_t>(t.ContributorCount++)] =
                static_cast<std::int16_t>(i + 1);
        }
    }
}

namespace {

// Tally numbers by first meeting, one link at a time; the path that reports a full tally.
bool TallyByLink(ErrorReporter& reporter, const DataFileContents& data,
                 std::vector<JobTally>& tallies) {
    tallies.clear();
    // Where each job's tally stands, or -1 before the job is first met.
    std::vector<std::int32_t> slot(data.JobRefOf.size(), -1);
    for (std::size_t i = 0; i < data.Count(); ++i) {
        const float answer = data.Answers[i];
        if (answer == AnswerNone) {
            continue;
        }
        const auto number = static_cast<std::int16_t>(i + 1);
        for (const std::uint32_t job : data.Links(i)) {
            std::int32_t& s = slot[job];
            if (s < 0) {
                s = static_cast<std::int32_t>(tallies.size());
                JobTally& t = tallies.emplace_back();
                t.JobRef = data.JobRefOf[job];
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

// The places past an entry's c jobs cleared and its count and mark set.
void FinishEntry(ActivityRecord& entry, std::size_t c, bool marked) {
    std::fill(entry.JobRef.begin() + static_cast<std::ptrdiff_t>(c), entry.JobRef.end(), 0);
    std::fill(entry.LinkScore.begin() + static_cast<std::ptrdiff_t>(c), entry.LinkScore.end(),
              0.0F);
    entry.LinkCount = static_cast<std::int16_t>(c);
    entry.Marked = marked ? -1.0F : 0.0F;
}

// The summary lines in order, from what the sum pass left behind: the first tally each statement
// reached. The texts' first tallies give the order, counted into place; a second pass in
// checklist order marks the statements with a listed job. False, with nothing written, when a
// line would collect more jobs than it holds.
bool OrderLines(const DataFileContents& data, const ScoringIndex& index, ScoringWork& work,
                std::vector<SummarySelectionRow>& selection, int& markedCount) {
    const std::size_t count = work.FirstTally.size();
    const std::int32_t* const firstTally = work.FirstTally.data();
    const bool sharedTexts = index.SharedTexts();
    // A line's key: the first tally that reaches its text, then the first statement of the
    // text in that tally. Only a shared text can collect more jobs than a line holds.
    if (sharedTexts) {
        const auto texts = static_cast<std::size_t>(index.TextCount);
        work.TextFirst.assign(texts, -1);
        work.TextLinks.assign(texts, 0);
        for (std::size_t i = 0; i < count; ++i) {
            if (firstTally[i] == ScoringWork::NoTally) {
                continue;
            }
            const auto text = static_cast<std::size_t>(index.TextNumber[i]);
            work.TextLinks[text] += static_cast<std::int32_t>(data.Statements[i].LinkCount);
            if (work.TextLinks[text] > MaxLinks) {
                return false;
            }
            std::int32_t& first = work.TextFirst[text];
            if (first < 0 || firstTally[i] < firstTally[static_cast<std::size_t>(first)]) {
                first = static_cast<std::int32_t>(i);
            }
        }
    }
    const auto isEntry = [&](std::size_t i) {
        return firstTally[i] != ScoringWork::NoTally &&
               (!sharedTexts || work.TextFirst[static_cast<std::size_t>(index.TextNumber[i])] ==
                                    static_cast<std::int32_t>(i));
    };
    // Counted into place by first tally; statements are visited in order, which settles ties.
    work.Place.assign(work.TallyCount + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (isEntry(i)) {
            ++work.Place[static_cast<std::size_t>(firstTally[i]) + 1];
        }
    }
    std::partial_sum(work.Place.begin(), work.Place.end(), work.Place.begin());
    const auto entries = static_cast<std::size_t>(work.Place.back());
    work.EntryFirst.resize(entries);
    for (std::size_t i = 0; i < count; ++i) {
        if (isEntry(i)) {
            work.EntryFirst[static_cast<std::size_t>(
                work.Place[static_cast<std::size_t>(firstTally[i])]++)] =
                static_cast<std::int32_t>(i);
        }
    }

    const float* const scores = work.Scores.data();
    const auto listed = [&](std::size_t i) {
        if (firstTally[i] == ScoringWork::NoTally) {
            return false;
        }
        for (const std::uint32_t job : data.Links(i)) {
            if (scores[job] > ListedAbove) {
                return true;
            }
        }
        return false;
    };
    selection.assign(entries, SummarySelectionRow{});
    markedCount = 0;
    for (std::size_t e = 0; e < entries; ++e) {
        const auto first = static_cast<std::size_t>(work.EntryFirst[e]);
        bool marked = listed(first);
        if (sharedTexts && !marked) {
            const auto text = static_cast<std::size_t>(index.TextNumber[first]);
            const auto from = static_cast<std::size_t>(index.TextActivityStart[text]);
            const auto to = static_cast<std::size_t>(index.TextActivityStart[text + 1]);
            for (std::size_t x = from; x < to && !marked; ++x) {
                marked = listed(static_cast<std::size_t>(index.TextActivities[x]));
            }
        }
        if (marked) {
            selection[static_cast<std::size_t>(markedCount++)].Activity =
                static_cast<std::int16_t>(e + 1);
        }
    }
    return true;
}

} // namespace

// One ordered line written whole from its statements' links, put in tally order.
void GatherSummaryLine(const DataFileContents& data, const ScoringIndex& index,
                       const ScoringWork& work, std::size_t e, ActivityRecord& entry) {
    const auto first = static_cast<std::size_t>(work.EntryFirst[e]);
    entry.Text.assign(data.Text(first));
    std::size_t c = 0;
    std::array<std::uint32_t, MaxLinks> jobs{};
    const auto gather = [&](std::size_t i) {
        if (work.FirstTally[i] == ScoringWork::NoTally) {
            return;
        }
        for (const std::uint32_t job : data.Links(i)) {
            if (c < MaxLinks) {
                jobs[c++] = job;
            }
        }
    };
    if (!index.SharedTexts()) {
        gather(first);
    } else {
        const auto text = static_cast<std::size_t>(index.TextNumber[first]);
        const auto from = static_cast<std::size_t>(index.TextActivityStart[text]);
        const auto to = static_cast<std::size_t>(index.TextActivityStart[text + 1]);
        for (std::size_t x = from; x < to; ++x) {
            gather(static_cast<std::size_t>(index.TextActivities[x]));
        }
    }
    // Each job's tally and score read once, all twenty loads at a time, then put in tally order:
    // at most twenty, mostly in order already; equal tallies keep their statement order.
    std::array<std::int32_t, MaxLinks> tallies{};
    std::array<float, MaxLinks> scores{};
    for (std::size_t x = 0; x < c; ++x) {
        tallies[x] = work.Tally(jobs[x]);
        scores[x] = work.Scores[jobs[x]];
    }
    for (std::size_t x = 1; x < c; ++x) {
        const std::uint32_t job = jobs[x];
        const std::int32_t tally = tallies[x];
        const float score = scores[x];
        std::size_t y = x;
        for (; y > 0 && tallies[y - 1] > tally; --y) {
            jobs[y] = jobs[y - 1];
            tallies[y] = tallies[y - 1];
            scores[y] = scores[y - 1];
        }
        jobs[y] = job;
        tallies[y] = tally;
        scores[y] = score;
    }
    bool marked = false;
    for (std::size_t x = 0; x < c; ++x) {
        entry.JobRef[x] = data.JobRefOf[jobs[x]];
        entry.LinkScore[x] = scores[x];
        marked |= scores[x] > ListedAbove;
    }
    FinishEntry(entry, c, marked);
}

namespace {

// Eight bytes of a text from `at`, as one word.
std::uint64_t Word(std::string_view text, std::size_t at) {
    std::uint64_t w = 0;
    std::memcpy(&w, text.data() + at, 8);
    return w;
}

std::uint64_t HashText(std::string_view text) {
    const auto load = [&](std::size_t at) { return Word(text, at); };
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ text.size();
    const std::size_t size = text.size();
    if (size < 8) {
        std::uint64_t w = 0;
        for (std::size_t i = 0; i < size; ++i) {
            w = w << 8 | static_cast<unsigned char>(text[i]);
        }
        h = (h ^ w) * 0xC4CEB9FE1A85EC53ULL;
        return h ^ (h >> 29);
    }
    std::size_t i = 0;
    for (; i + 8 < size; i += 8) {
        h = (h ^ load(i)) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    }
    // The last eight bytes, overlapping the ones before when the size is not a multiple of eight.
    h = (h ^ load(size - 8)) * 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 29);
}

// Its size and three eight-byte words: the first, the middle and the last.
std::uint64_t SampleText(std::string_view text) {
    const std::size_t size = text.size();
    if (size < 24) {
        return HashText(text);
    }
    const auto load = [&](std::size_t at) { return Word(text, at); };
    std::uint64_t h = (0x9E3779B97F4A7C15ULL ^ size ^ load(0)) * 0xFF51AFD7ED558CCDULL;
    h = (h ^ (h >> 32) ^ load(size / 2 - 4)) * 0xFF51AFD7ED558CCDULL;
    h = (h ^ (h >> 32) ^ load(size - 8)) * 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 29);
}

// Text numbers by open addressing on `hash`; a slot holds part of the hash and the statement
// that brought the text in, so only equal hashes compare texts. False, with the numbers to be
// made again, when a text needs more than maxProbes probes.
template <typename Hash>
bool NumberTexts(const DataFileContents& data, ScoringIndex& index, Hash hash, int maxProbes) {
    struct Slot {
        std::uint32_t Tag = 0;
        std::int32_t Statement = -1;
    };
    const std::size_t count = data.Count();
    const int bits = std::bit_width(std::max<std::size_t>(count, 8) * 2 - 1);
    std::vector<Slot> slots(std::size_t{1} << bits);
    const std::size_t mask = slots.size() - 1;
    index.TextCount = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string_view text = data.Text(k);
        const std::uint64_t h = hash(text);
        const auto tag = static_cast<std::uint32_t>(h);
        int probes = 0;
        for (auto at = static_cast<std::size_t>(h >> (64 - bits));; at = (at + 1) & mask) {
            Slot& s = slots[at];
            if (s.Statement < 0) {
                s = {tag, static_cast<std::int32_t>(k)};
                index.TextNumber[k] = index.TextCount++;
                break;
            }
            if (s.Tag == tag && data.Text(static_cast<std::size_t>(s.Statement)) == text) {
                index.TextNumber[k] = index.TextNumber[static_cast<std::size_t>(s.Statement)];
                break;
            }
            if (++probes > maxProbes) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

ScoringIndex IndexStatements(const DataFileContents& data) {
    ScoringIndex index;
    const std::size_t count = data.Count();
    index.Data = &data;
    index.TextNumber.resize(count);
    // A sample of each text is hashed first, which tells all but the most alike texts apart; a
    // table that crowds under it is numbered again by the whole text.
    if (!NumberTexts(data, index, SampleText, 64)) {
        NumberTexts(data, index, HashText, std::numeric_limits<int>::max());
    }
    if (index.SharedTexts()) {
        std::vector<std::int32_t> perText(static_cast<std::size_t>(index.TextCount) + 1, 0);
        for (const std::int32_t t : index.TextNumber) {
            ++perText[static_cast<std::size_t>(t) + 1];
        }
        std::partial_sum(perText.begin(), perText.end(), perText.begin());
        index.TextActivityStart = perText;
        index.TextActivities.resize(count);
        for (std::size_t k = 0; k < count; ++k) {
            index.TextActivities[static_cast<std::size_t>(
                perText[static_cast<std::size_t>(index.TextNumber[k])]++)] =
                static_cast<std::int32_t>(k);
        }
    }
    return index;
}

bool IndexCovers(const ScoringIndex& index, const DataFileContents& data) {
    return Fits(index, data);
}

bool OrderSummaryLines(const DataFileContents& data, const ScoringIndex& index, ScoringWork& work,
                       std::vector<SummarySelectionRow>& selection, int& markedCount) {
    return Fits(index, data) && work.FirstTally.size() == data.Count() &&
           OrderLines(data, index, work, selection, markedCount);
}

void PrefetchSummaryLine(const DataFileContents& data, const ScoringWork& work, std::size_t line) {
    // In two steps: the statement's entry first, then, half the way on, what it points to.
    if (line < work.EntryFirst.size()) {
        __builtin_prefetch(&data.Statements[static_cast<std::size_t>(work.EntryFirst[line])]);
    }
    const std::size_t nearer = line - GatherAhead / 2;
    if (line >= GatherAhead / 2 && nearer < work.EntryFirst.size()) {
        const auto first = static_cast<std::size_t>(work.EntryFirst[nearer]);
        __builtin_prefetch(data.Text(first).data());
        __builtin_prefetch(data.LinkJob.data() + data.Statements[first].FirstLink);
    }
}

bool BuildJobTallies(ErrorReporter& reporter, const DataFileContents& data,
                     std::vector<JobTally>& tallies) {
    ScoringWork work;
    if (SumAnswers(data, work)) {
        WriteTallies(data, work, tallies);
        return true;
    }
    return TallyByLink(reporter, data, tallies);
}

SummaryOutcome BuildSummaryContent(ErrorReporter& reporter, const DataFileContents& data,
                                   const ScoringIndex& given, std::span<const JobTally> tallies,
                                   std::vector<ActivityRecord>& summaryActivities,
                                   std::vector<SummarySelectionRow>& selection, int& markedCount) {
    const bool fits = Fits(given, data);
    const ScoringIndex local = fits ? ScoringIndex{} : IndexStatements(data);
    const ScoringIndex& index = fits ? given : local;
    // Entries are reused from the last summary, so asking again allocates nothing new.
    std::size_t n = 0;
    std::vector<std::int32_t> slot(static_cast<std::size_t>(index.TextCount), -1);
    bool gaveUp = false;
    for (std::size_t t = 0; t < tallies.size() && !gaveUp; ++t) {
        const JobTally& tally = tallies[t];
        for (int m = 0; m < tally.ContributorCount; ++m) {
            const auto k =
                static_cast<std::size_t>(tally.Contributors[static_cast<std::size_t>(m)] - 1);
            if (k >= data.Count()) {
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
                entry.Text.assign(data.Text(k));
            }
            ActivityRecord& entry = summaryActivities[static_cast<std::size_t>(s)];
            if (entry.LinkCount >= MaxLinks && !RoomFor(reporter, entry.LinkCount, MaxLinks)) {
                gaveUp = true;
                break;
            }
            entry.JobRef[static_cast<std::size_t>(entry.LinkCount)] = tally.JobRef;
            entry.LinkScore[static_cast<std::size_t>(entry.LinkCount)] = tally.Score;
            ++entry.LinkCount;
            if (tally.Score > ListedAbove) {
                entry.Marked = -1.0F;
            }
        }
    }
    summaryActivities.resize(n);
    const bool any = FinishSummary(summaryActivities, selection, markedCount);
    if (gaveUp) {
        return SummaryOutcome::GaveUp;
    }
    return any ? SummaryOutcome::Offered : SummaryOutcome::NothingQualifies;
}

bool ComputeResults(ErrorReporter& reporter, std::span<const ActivityRecord> summaryActivities,
                    std::span<const SummarySelectionRow> selection, std::size_t capacity,
                    std::vector<JobTally>& resultTallies) {
    return ComputeResults(
        reporter, summaryActivities.size(),
        [&](std::size_t line) -> const ActivityRecord& { return summaryActivities[line]; },
        selection, capacity, resultTallies);
}

bool ComputeResults(ErrorReporter& reporter, std::size_t lineCount, const SummaryLineAt& lineAt,
                    std::span<const SummarySelectionRow> selection, std::size_t capacity,
                    std::vector<JobTally>& resultTallies) {
    resultTallies.clear();
    std::unordered_map<std::int32_t, std::size_t> seen;
    bool result = false;
    for (const SummarySelectionRow& row : selection) {
        // A row past the offered lines names no activity.
        if (row.Checked == 0 || row.Activity < 1 ||
            static_cast<std::size_t>(row.Activity) > lineCount) {
            continue;
        }
        const ActivityRecord& s = lineAt(static_cast<std::size_t>(row.Activity - 1));
        for (int j = 0; j < s.LinkCount; ++j) {
            const float score = s.LinkScore[static_cast<std::size_t>(j)];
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

std::vector<JobTextFields> ListResults(std::span<const JobTally> resultTallies,
                                       const JobTextReader& readJobText,
                                       std::vector<std::int32_t>* rowJobs) {
    std::vector<JobTextFields> rows;
    if (rowJobs != nullptr) {
        rowJobs->clear();
    }
    for (const JobTally& tally : resultTallies) {
        if (!IsListed(tally)) {
            continue;
        }
        std::string text = readJobText(tally.JobRef);
        if (text.empty()) {
            continue;
        }
        if (InCapitals(tally)) {
            text = UpperCase(text);
        }
        rows.push_back(SplitJobText(text));
        if (rowJobs != nullptr) {
            rowJobs->push_back(tally.JobRef);
        }
    }
    return rows;
}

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

} // namespace tessaline
