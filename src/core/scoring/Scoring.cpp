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

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace tessaline {
namespace {

// A link's rank is a bit of a 32-bit mask.
static_assert(MaxLinks <= (1 << ScoringIndex::RankBits) && MaxLinks <= 32);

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

int LinksOf(const ActivityRecord& a) {
    return std::clamp<int>(a.LinkCount, 0, MaxLinks);
}

// An index made for another table is not trusted; the step then numbers this one itself.
bool Fits(const ScoringIndex& index, std::span<const ActivityRecord> activities) {
    const std::size_t count = activities.size();
    const auto jobs = static_cast<std::size_t>(index.JobCount);
    const auto texts = static_cast<std::size_t>(index.TextCount);
    return index.ActivityCount == count && index.LinkJob.size() == count * MaxLinks &&
           index.TextNumber.size() == count && index.LinkRank.size() == count * MaxLinks &&
           index.RankJob.size() == count * MaxLinks && index.JobRefOf.size() == jobs &&
           index.JobLinkStart.size() == jobs + 1 && index.TextActivityStart.size() == texts + 1 &&
           index.TextActivities.size() == count && index.TextStart.size() == texts + 1 &&
           (!index.Narrow || (index.LinkJob16.size() == count * MaxLinks &&
                              index.RankJob16.size() == count * MaxLinks));
}

// The job numbers in the narrowest form the index holds, so the passes read less.
template <typename Job> const Job* LinkJobs(const ScoringIndex& index) {
    if constexpr (sizeof(Job) == sizeof(std::uint16_t)) {
        return index.LinkJob16.data();
    } else {
        return index.LinkJob.data();
    }
}

template <typename Job> const Job* RankJobs(const ScoringIndex& index) {
    if constexpr (sizeof(Job) == sizeof(std::uint16_t)) {
        return index.RankJob16.data();
    } else {
        return index.RankJob.data();
    }
}

// Fetched ahead when reading records in an order no prefetcher can guess.
void Prefetch(const void* address) {
    __builtin_prefetch(address);
}

// The links of an activity that hold an answer, a bit per link.
std::uint32_t AnsweredLinks(const ActivityRecord& a, int links) {
    std::uint32_t mask = 0;
#if defined(__SSE2__)
    static_assert(MaxLinks % 4 == 0);
    const __m128 none = _mm_set1_ps(AnswerNone);
    for (int j = 0; j < MaxLinks; j += 4) {
        // Not-equal holds for NaN too, as the scalar comparison does.
        const __m128 four = _mm_loadu_ps(a.LinkScore.data() + j);
        mask |= static_cast<std::uint32_t>(_mm_movemask_ps(_mm_cmpneq_ps(four, none))) << j;
    }
#else
    for (int j = 0; j < MaxLinks; ++j) {
        mask |= static_cast<std::uint32_t>(a.LinkScore[static_cast<std::size_t>(j)] != AnswerNone)
                << j;
    }
#endif
    return mask & ((1U << links) - 1U);
}

// The answers summed per job in checklist order, with which links of each activity were
// answered and the first tally each reached. False when a job collects more answers than a tally
// holds.
template <typename Job>
bool SumByJob(std::span<const ActivityRecord> activities, const ScoringIndex& index,
              ScoringWork& work) {
    work.HaveBuilt = false;
    work.Sums.assign(static_cast<std::size_t>(index.JobCount), ScoringWork::JobSum{});
    work.JobOfTally.resize(static_cast<std::size_t>(index.JobCount));
    work.Answered.resize(activities.size());
    work.FirstTally.resize(activities.size());
    ScoringWork::JobSum* const sums = work.Sums.data();
    std::int32_t* const jobOfTally = work.JobOfTally.data();
    const std::int32_t* const jobRefOf = index.JobRefOf.data();
    std::int32_t n = 0;
    std::int32_t lastJob = -1;
    bool inJobOrder = true;
    for (std::size_t i = 0; i < activities.size(); ++i) {
        const ActivityRecord& a = activities[i];
        const Job* jobs = LinkJobs<Job>(index) + i * MaxLinks;
        const int links = LinksOf(a);
        const std::uint32_t all = (1U << links) - 1U;
        const std::uint32_t answeredLinks = AnsweredLinks(a, links);
        std::int32_t first = std::numeric_limits<std::int32_t>::max();
        const auto take = [&](int j) {
            const auto job = static_cast<std::int32_t>(jobs[j]);
            ScoringWork::JobSum& sum = sums[job];
            if (sum.Tally < 0) [[unlikely]] {
                sum.Tally = n;
                sum.JobRef = jobRefOf[job];
                jobOfTally[n++] = job;
                inJobOrder = inJobOrder && job > lastJob;
                lastJob = job;
            }
            // 0 + answer is the answer itself: the first answer needs no case of its own.
            sum.Score += a.LinkScore[static_cast<std::size_t>(j)];
            ++sum.Count;
            first = std::min(first, sum.Tally);
        };
        std::uint32_t answered = 0;
        if (answeredLinks == all) {
            // Ranks order the links, so all links answered is all ranks answered.
            answered = all;
            for (int j = 0; j < links; ++j) {
                take(j);
            }
        } else {
            const std::uint8_t* ranks = index.LinkRank.data() + i * MaxLinks;
            for (std::uint32_t marks = answeredLinks; marks != 0; marks &= marks - 1) {
                const int j = std::countr_zero(marks);
                answered |= 1U << ranks[j];
                take(j);
            }
        }
        work.Answered[i] = answered;
        work.FirstTally[i] = first;
    }
    const auto count = static_cast<std::size_t>(n);
    work.TallyCount = count;
    work.InJobOrder = inJobOrder;
    for (std::size_t k = 0; k < count; ++k) {
        if (sums[jobOfTally[k]].Count > MaxContributors) {
            return false;
        }
    }
    return true;
}

// Each tally written whole, in tally order, from the links of its job.
void WriteTalliesFrom(const ScoringIndex& index, const ScoringWork& work,
                      std::vector<JobTally>& tallies) {
    const std::size_t count = work.TallyCount;
    tallies.resize(count);
    const ScoringWork::JobSum* const sums = work.Sums.data();
    const std::uint32_t* const jobLinks = index.JobLinks.data();
    const std::int32_t* const linkStart = index.JobLinkStart.data();
    const bool numbered = index.JobContributors.size() == index.JobLinks.size();
    for (std::size_t k = 0; k < count; ++k) {
        const auto job = static_cast<std::size_t>(work.JobOfTally[k]);
        const ScoringWork::JobSum& sum = sums[job];
        JobTally& t = tallies[k];
        t.Contributors.fill(0);
        const auto from = static_cast<std::size_t>(linkStart[job]);
        const auto to = static_cast<std::size_t>(linkStart[job + 1]);
        if (numbered && to - from == static_cast<std::size_t>(sum.Count)) {
            // Every link of the job answered: its contributors are its links' activities.
            std::copy_n(index.JobContributors.data() + from, to - from, t.Contributors.begin());
        } else {
            std::size_t c = 0;
            for (std::size_t q = from; q < to && c < MaxContributors; ++q) {
                const std::uint32_t at = jobLinks[q];
                const std::uint32_t i = at >> ScoringIndex::RankBits;
                if (((work.Answered[i] >> (at & ScoringIndex::RankMask)) & 1U) != 0) {
                    t.Contributors[c++] = static_cast<std::int16_t>(i + 1);
                }
            }
        }
        t.ContributorCount = static_cast<std::int16_t>(sum.Count);
        t.JobRef = sum.JobRef;
        t.Score = sum.Score;
    }
}

// The tallies in two passes: the sums per job in checklist order, then each tally written whole.
// Filling tallies in the order of the checklist would touch them all over for every activity.
// False when a job collects more answers than a tally holds; the link-by-link path then starts
// again and reports it.
template <typename Job>
bool TallyByJob(std::span<const ActivityRecord> activities, const ScoringIndex& index,
                std::vector<JobTally>& tallies) {
    ScoringWork& work = index.Work;
    if (!SumByJob<Job>(activities, index, work)) {
        return false;
    }
    WriteTalliesFrom(index, work, tallies);
    work.HaveBuilt = true;
    return true;
}

// Tally numbers by first meeting, one link at a time; the path that reports a full tally.
bool TallyByLink(ErrorReporter& reporter, std::span<const ActivityRecord> activities,
                 const ScoringIndex& index, std::vector<JobTally>& tallies) {
    tallies.clear();
    // Where each job's tally stands, or -1 before the job is first met.
    std::vector<std::int32_t> slot(static_cast<std::size_t>(index.JobCount), -1);
    for (std::size_t i = 0; i < activities.size(); ++i) {
        const ActivityRecord& a = activities[i];
        const std::int32_t* jobs = index.LinkJob.data() + i * MaxLinks;
        const auto number = static_cast<std::int16_t>(i + 1);
        const int links = LinksOf(a);
        for (int j = 0; j < links; ++j) {
            const float answer = a.LinkScore[static_cast<std::size_t>(j)];
            if (answer == AnswerNone) {
                continue;
            }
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

// Into the room a reused entry already has, without the general replace.
void CopyText(StoredText& to, std::string_view from) {
    if (to.size() == from.size()) {
        std::memcpy(to.data(), from.data(), from.size());
    } else {
        to.assign(from);
    }
}

// The places past an entry's c jobs cleared and its count and mark set.
void FinishEntry(ActivityRecord& entry, std::size_t c, bool marked) {
    std::fill(entry.JobRef.begin() + static_cast<std::ptrdiff_t>(c), entry.JobRef.end(), 0);
    std::fill(entry.LinkScore.begin() + static_cast<std::ptrdiff_t>(c), entry.LinkScore.end(),
              0.0F);
    entry.LinkCount = static_cast<std::int16_t>(c);
    entry.Marked = marked ? -1.0F : 0.0F;
}

// Whether these are the tallies the last tally pass built with this index, in every field the
// summary reads; spare contributor places do not count.
bool SameAsBuilt(const ScoringIndex& index, std::span<const JobTally> tallies) {
    const ScoringWork& work = index.Work;
    if (!work.HaveBuilt || work.TallyCount != tallies.size()) {
        return false;
    }
    const bool numbered = index.JobContributors.size() == index.JobLinks.size();
    for (std::size_t k = 0; k < tallies.size(); ++k) {
        const JobTally& t = tallies[k];
        const auto job = static_cast<std::size_t>(work.JobOfTally[k]);
        const ScoringWork::JobSum& sum = work.Sums[job];
        if (t.JobRef != sum.JobRef ||
            std::bit_cast<std::uint32_t>(t.Score) != std::bit_cast<std::uint32_t>(sum.Score) ||
            t.ContributorCount != sum.Count) {
            return false;
        }
        const auto from = static_cast<std::size_t>(index.JobLinkStart[job]);
        const auto to = static_cast<std::size_t>(index.JobLinkStart[job + 1]);
        const auto used = static_cast<std::size_t>(sum.Count);
        if (numbered && to - from == used) {
            if (std::memcmp(t.Contributors.data(), index.JobContributors.data() + from,
                            used * sizeof(std::int16_t)) != 0) {
                return false;
            }
            continue;
        }
        std::size_t c = 0;
        for (std::size_t q = from; q < to; ++q) {
            const std::uint32_t at = index.JobLinks[q];
            const std::uint32_t i = at >> ScoringIndex::RankBits;
            if (((work.Answered[i] >> (at & ScoringIndex::RankMask)) & 1U) != 0 &&
                t.Contributors[c++] != static_cast<std::int16_t>(i + 1)) {
                return false;
            }
        }
    }
    return true;
}

// The summary lines in order, from what the sum pass left behind: which links of each activity
// were answered and the first tally each activity reached. The texts' first tallies give the
// order, counted into place; a second pass in checklist order marks the activities with a listed
// job. False, with nothing written, when a line would collect more jobs than it holds.
template <typename Job>
bool OrderLines(const ScoringIndex& index, ScoringWork& work,
                std::vector<SummarySelectionRow>& selection, int& markedCount) {
    const std::size_t count = work.Answered.size();
    const bool sharedTexts = static_cast<std::size_t>(index.TextCount) < count;
    // An entry's key: the first tally that reaches its text, then the first activity of the
    // text in that tally. Only a shared text can collect more jobs than an entry holds.
    if (sharedTexts) {
        const auto texts = static_cast<std::size_t>(index.TextCount);
        work.TextFirst.assign(texts, -1);
        work.TextLinks.assign(texts, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t answered = work.Answered[i];
            if (answered == 0) {
                continue;
            }
            const auto text = static_cast<std::size_t>(index.TextNumber[i]);
            work.TextLinks[text] += std::popcount(answered);
            if (work.TextLinks[text] > MaxLinks) {
                return false;
            }
            std::int32_t& first = work.TextFirst[text];
            if (first < 0 ||
                work.FirstTally[i] < work.FirstTally[static_cast<std::size_t>(first)]) {
                first = static_cast<std::int32_t>(i);
            }
        }
    }
    const auto isEntry = [&](std::size_t i) {
        return work.Answered[i] != 0 &&
               (!sharedTexts || work.TextFirst[static_cast<std::size_t>(index.TextNumber[i])] ==
                                    static_cast<std::int32_t>(i));
    };
    // Counted into place by first tally; activities are visited in order, which settles ties.
    work.Place.assign(work.TallyCount + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (isEntry(i)) {
            ++work.Place[static_cast<std::size_t>(work.FirstTally[i]) + 1];
        }
    }
    std::partial_sum(work.Place.begin(), work.Place.end(), work.Place.begin());
    const auto entries = static_cast<std::size_t>(work.Place.back());
    work.EntryFirst.resize(entries);
    for (std::size_t i = 0; i < count; ++i) {
        if (isEntry(i)) {
            work.EntryFirst[static_cast<std::size_t>(
                work.Place[static_cast<std::size_t>(work.FirstTally[i])]++)] =
                static_cast<std::int32_t>(i);
        }
    }

    const Job* const rankJob = RankJobs<Job>(index);
    const ScoringWork::JobSum* const sums = work.Sums.data();
    work.Marked.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Job* byRank = rankJob + i * MaxLinks;
        bool marked = false;
        for (std::uint32_t marks = work.Answered[i]; marks != 0; marks &= marks - 1) {
            marked |= sums[byRank[std::countr_zero(marks)]].Score > ListedAbove;
        }
        work.Marked[i] = marked ? 1 : 0;
    }
    selection.assign(entries, SummarySelectionRow{});
    markedCount = 0;
    for (std::size_t e = 0; e < entries; ++e) {
        const auto first = static_cast<std::size_t>(work.EntryFirst[e]);
        bool marked = work.Marked[first] != 0;
        if (sharedTexts && !marked) {
            const auto text = static_cast<std::size_t>(index.TextNumber[first]);
            const auto from = static_cast<std::size_t>(index.TextActivityStart[text]);
            const auto to = static_cast<std::size_t>(index.TextActivityStart[text + 1]);
            for (std::size_t x = from; x < to && !marked; ++x) {
                marked = work.Marked[static_cast<std::size_t>(index.TextActivities[x])] != 0;
            }
        }
        if (marked) {
            selection[static_cast<std::size_t>(markedCount++)].Activity =
                static_cast<std::int16_t>(e + 1);
        }
    }
    return true;
}

// One ordered line written whole from its activities' answered links, which the index keeps in
// job order.
template <typename Job>
void GatherLine(const ScoringIndex& index, const ScoringWork& work, std::size_t e,
                ActivityRecord& entry) {
    const bool sharedTexts = static_cast<std::size_t>(index.TextCount) < work.Answered.size();
    const Job* const rankJob = RankJobs<Job>(index);
    const ScoringWork::JobSum* const sums = work.Sums.data();
    const auto first = static_cast<std::size_t>(work.EntryFirst[e]);
    const auto text = static_cast<std::size_t>(index.TextNumber[first]);
    CopyText(entry.Text,
             std::string_view(index.TextChars)
                 .substr(index.TextStart[text], index.TextStart[text + 1] - index.TextStart[text]));
    std::size_t c = 0;
    std::array<std::int32_t, MaxLinks> jobs{};
    const auto gather = [&](std::size_t i) {
        const Job* byRank = rankJob + i * MaxLinks;
        for (std::uint32_t marks = work.Answered[i]; marks != 0 && c < MaxLinks;
             marks &= marks - 1) {
            jobs[c++] = static_cast<std::int32_t>(byRank[std::countr_zero(marks)]);
        }
    };
    // Jobs taken in job order are in tally order too when the tallies are.
    bool sorted = work.InJobOrder;
    if (!sharedTexts) {
        gather(first);
    } else {
        const auto from = static_cast<std::size_t>(index.TextActivityStart[text]);
        const auto to = static_cast<std::size_t>(index.TextActivityStart[text + 1]);
        for (std::size_t x = from; x < to; ++x) {
            gather(static_cast<std::size_t>(index.TextActivities[x]));
        }
        sorted = sorted && to - from == 1;
    }
    const auto tallyOf = [&](std::int32_t job) {
        return sums[static_cast<std::size_t>(job)].Tally;
    };
    if (!sorted) {
        // At most twenty, mostly in order already.
        for (std::size_t x = 1; x < c; ++x) {
            const std::int32_t job = jobs[x];
            std::size_t y = x;
            for (; y > 0 && tallyOf(jobs[y - 1]) > tallyOf(job); --y) {
                jobs[y] = jobs[y - 1];
            }
            jobs[y] = job;
        }
    }
    bool marked = false;
    for (std::size_t x = 0; x < c; ++x) {
        const ScoringWork::JobSum& sum = sums[static_cast<std::size_t>(jobs[x])];
        entry.JobRef[x] = sum.JobRef;
        entry.LinkScore[x] = sum.Score;
        marked |= sum.Score > ListedAbove;
    }
    FinishEntry(entry, c, marked);
}

// The summary line by line from what the tally passes left behind. False, with nothing written,
// when the tallies are not exactly the ones last built with this index or a line would collect
// more jobs than it holds; the tally-by-tally path then takes over.
template <typename Job>
bool SummaryByEntry(std::span<const ActivityRecord> activities, const ScoringIndex& index,
                    std::span<const JobTally> tallies,
                    std::vector<ActivityRecord>& summaryActivities,
                    std::vector<SummarySelectionRow>& selection, int& markedCount) {
    ScoringWork& work = index.Work;
    if (work.Answered.size() != activities.size() || !SameAsBuilt(index, tallies) ||
        !OrderLines<Job>(index, work, selection, markedCount)) {
        return false;
    }
    const std::size_t entries = work.EntryFirst.size();
    if (summaryActivities.size() < entries) {
        summaryActivities.resize(entries);
    }
    // Each entry's activity, its text and its jobs lie anywhere in tables larger than the caches.
    constexpr std::size_t Ahead = 48;
    const Job* rankJob = RankJobs<Job>(index);
    for (std::size_t e = 0; e < entries; ++e) {
        if (e + Ahead < entries) {
            const auto i = static_cast<std::size_t>(work.EntryFirst[e + Ahead]);
            const auto text = static_cast<std::size_t>(index.TextNumber[i]);
            Prefetch(index.TextChars.data() + index.TextStart[text]);
            Prefetch(rankJob + i * MaxLinks);
            Prefetch(rankJob + i * MaxLinks + MaxLinks - 1);
        }
        GatherLine<Job>(index, work, e, summaryActivities[e]);
    }
    summaryActivities.resize(entries);
    return true;
}

std::uint64_t HashText(std::string_view text) {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, text.data() + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    }
    std::uint64_t w = 0;
    std::memcpy(&w, text.data() + i, text.size() - i);
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 29);
}

// Dense job numbers in the order the job references are first met, from an open-addressed
// table of reference and number: a lookup is one probe into a small array mostly, where a
// node-based map misses the cache on every link.
class JobNumbers {
public:
    explicit JobNumbers(std::size_t expected) {
        Rehash(std::bit_width(std::max<std::size_t>(expected, 8) * 2 - 1));
    }

    // The number of `ref`, appended to `refOf` when new.
    std::int32_t NumberOf(std::int32_t ref, std::vector<std::int32_t>& refOf) {
        for (std::size_t at = Home(ref);; at = (at + 1) & mask_) {
            Slot& s = slots_[at];
            if (s.Number < 0) {
                s = {ref, static_cast<std::int32_t>(refOf.size())};
                refOf.push_back(ref);
                if (refOf.size() * 2 > slots_.size()) {
                    Rehash(bits_ + 1);
                }
                return static_cast<std::int32_t>(refOf.size() - 1);
            }
            if (s.Ref == ref) {
                return s.Number;
            }
        }
    }

private:
    struct Slot {
        std::int32_t Ref = 0;
        std::int32_t Number = -1;
    };

    std::size_t Home(std::int32_t ref) const {
        const std::uint64_t h =
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(ref)) * 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(h >> (64 - bits_));
    }

    void Rehash(int bits) {
        std::vector<Slot> old = std::move(slots_);
        bits_ = bits;
        slots_.assign(std::size_t{1} << bits, Slot{});
        mask_ = slots_.size() - 1;
        for (const Slot& s : old) {
            if (s.Number >= 0) {
                std::size_t at = Home(s.Ref);
                while (slots_[at].Number >= 0) {
                    at = (at + 1) & mask_;
                }
                slots_[at] = s;
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int bits_ = 0;
};

} // namespace

ScoringIndex IndexActivities(std::span<const ActivityRecord> activities) {
    ScoringIndex index;
    const std::size_t count = activities.size();
    index.ActivityCount = count;
    index.LinkJob.assign(count * MaxLinks, -1);
    index.TextNumber.resize(count);
    JobNumbers jobs(count);
    index.JobRefOf.reserve(count);
    // Open addressing by a text's hash; a slot holds the text's number, read through the
    // activity that brought it in.
    const int textBits = std::bit_width(std::max<std::size_t>(count, 8) * 2 - 1);
    std::vector<std::int32_t> textSlots(std::size_t{1} << textBits, -1);
    std::vector<std::int32_t> textActivity;
    textActivity.reserve(count);
    const std::size_t textMask = textSlots.size() - 1;
    for (std::size_t k = 0; k < count; ++k) {
        const ActivityRecord& a = activities[k];
        std::int32_t* linkJob = index.LinkJob.data() + k * MaxLinks;
        for (int j = 0; j < LinksOf(a); ++j) {
            linkJob[j] = jobs.NumberOf(a.JobRef[static_cast<std::size_t>(j)], index.JobRefOf);
        }
        const std::string_view text(a.Text);
        std::size_t at = static_cast<std::size_t>(HashText(text) >> (64 - textBits));
        for (;; at = (at + 1) & textMask) {
            const std::int32_t t = textSlots[at];
            if (t < 0) {
                textSlots[at] = index.TextCount;
                textActivity.push_back(static_cast<std::int32_t>(k));
                index.TextNumber[k] = index.TextCount++;
                break;
            }
            if (std::string_view(
                    activities[static_cast<std::size_t>(textActivity[static_cast<std::size_t>(t)])]
                        .Text) == text) {
                index.TextNumber[k] = t;
                break;
            }
        }
    }
    index.JobCount = static_cast<std::int32_t>(index.JobRefOf.size());

    index.LinkRank.assign(count * MaxLinks, 0);
    index.RankJob.assign(count * MaxLinks, -1);
    std::vector<std::int32_t> perJob(static_cast<std::size_t>(index.JobCount) + 1, 0);
    for (std::size_t k = 0; k < count; ++k) {
        const std::int32_t* job = index.LinkJob.data() + k * MaxLinks;
        const int links = LinksOf(activities[k]);
        // At most twenty links: an insertion sort, stable, with no buffer of its own.
        std::array<std::uint8_t, MaxLinks> order{};
        for (int x = 0; x < links; ++x) {
            int y = x;
            for (; y > 0 && job[order[static_cast<std::size_t>(y - 1)]] > job[x]; --y) {
                order[static_cast<std::size_t>(y)] = order[static_cast<std::size_t>(y - 1)];
            }
            order[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(x);
        }
        for (int r = 0; r < links; ++r) {
            const std::size_t j = order[static_cast<std::size_t>(r)];
            index.LinkRank[k * MaxLinks + j] = static_cast<std::uint8_t>(r);
            index.RankJob[k * MaxLinks + static_cast<std::size_t>(r)] = job[j];
            ++perJob[static_cast<std::size_t>(job[j]) + 1];
        }
    }
    std::partial_sum(perJob.begin(), perJob.end(), perJob.begin());
    index.JobLinkStart = perJob;
    index.JobLinks.resize(static_cast<std::size_t>(perJob.back()));
    for (std::size_t k = 0; k < count; ++k) {
        for (int r = 0; r < LinksOf(activities[k]); ++r) {
            const std::int32_t job = index.RankJob[k * MaxLinks + static_cast<std::size_t>(r)];
            index.JobLinks[static_cast<std::size_t>(perJob[static_cast<std::size_t>(job)]++)] =
                static_cast<std::uint32_t>(k << ScoringIndex::RankBits |
                                           static_cast<std::size_t>(r));
        }
    }
    if (count <= static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
        index.JobContributors.resize(index.JobLinks.size());
        std::transform(index.JobLinks.begin(), index.JobLinks.end(), index.JobContributors.begin(),
                       [](std::uint32_t at) {
                           return static_cast<std::int16_t>((at >> ScoringIndex::RankBits) + 1);
                       });
    }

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

    index.TextStart.assign(static_cast<std::size_t>(index.TextCount) + 1, 0);
    for (std::size_t t = 0; t < static_cast<std::size_t>(index.TextCount); ++t) {
        const auto first = static_cast<std::size_t>(
            index.TextActivities[static_cast<std::size_t>(index.TextActivityStart[t])]);
        index.TextStart[t] = index.TextChars.size();
        index.TextChars.append(activities[first].Text);
    }
    index.TextStart.back() = index.TextChars.size();

    index.Narrow =
        static_cast<std::size_t>(index.JobCount) <= std::numeric_limits<std::uint16_t>::max() + 1U;
    if (index.Narrow) {
        const auto narrow = [](std::int32_t job) {
            // Links past an activity's count hold -1; they are never read.
            return static_cast<std::uint16_t>(std::max(job, 0));
        };
        index.LinkJob16.resize(index.LinkJob.size());
        std::transform(index.LinkJob.begin(), index.LinkJob.end(), index.LinkJob16.begin(), narrow);
        index.RankJob16.resize(index.RankJob.size());
        std::transform(index.RankJob.begin(), index.RankJob.end(), index.RankJob16.begin(), narrow);
    }
    return index;
}

bool IndexCovers(const ScoringIndex& index, const DataFileContents& data) {
    return data.TextArena != nullptr && index.Source.lock() == data.TextArena &&
           index.ActivityCount == data.Activities.size();
}

bool SumAnswers(std::span<const ActivityRecord> activities, const ScoringIndex& index,
                ScoringWork& work) {
    if (!Fits(index, activities)) {
        return false;
    }
    return index.Narrow ? SumByJob<std::uint16_t>(activities, index, work)
                        : SumByJob<std::int32_t>(activities, index, work);
}

void WriteTallies(const ScoringIndex& index, const ScoringWork& work,
                  std::vector<JobTally>& tallies) {
    WriteTalliesFrom(index, work, tallies);
}

bool OrderSummaryLines(const ScoringIndex& index, ScoringWork& work,
                       std::vector<SummarySelectionRow>& selection, int& markedCount) {
    return index.Narrow ? OrderLines<std::uint16_t>(index, work, selection, markedCount)
                        : OrderLines<std::int32_t>(index, work, selection, markedCount);
}

void GatherSummaryLine(const ScoringIndex& index, const ScoringWork& work, std::size_t line,
                       ActivityRecord& entry) {
    if (index.Narrow) {
        GatherLine<std::uint16_t>(index, work, line, entry);
    } else {
        GatherLine<std::int32_t>(index, work, line, entry);
    }
}

bool BuildJobTallies(ErrorReporter& reporter, std::span<const ActivityRecord> activities,
                     const ScoringIndex& given, std::vector<JobTally>& tallies) {
    const ScoringIndex local =
        Fits(given, activities) ? ScoringIndex{} : IndexActivities(activities);
    const ScoringIndex& index = Fits(given, activities) ? given : local;
    const bool byJob = index.Narrow ? TallyByJob<std::uint16_t>(activities, index, tallies)
                                    : TallyByJob<std::int32_t>(activities, index, tallies);
    return byJob ||

           TallyByLink(reporter, activities, index, tallies);
}

SummaryOutcome BuildSummaryContent(ErrorReporter& reporter,
                                   std::span<const ActivityRecord> activities,
                                   const ScoringIndex& given, std::span<const JobTally> tallies,
                                   std::vector<ActivityRecord>& summaryActivities,
                                   std::vector<SummarySelectionRow>& selection, int& markedCount) {
    const ScoringIndex local =
        Fits(given, activities) ? ScoringIndex{} : IndexActivities(activities);
    const ScoringIndex& index = Fits(given, activities) ? given : local;
    const bool byEntry =
        index.Narrow ? SummaryByEntry<std::uint16_t>(activities, index, tallies, summaryActivities,
                                                     selection, markedCount)
                     : SummaryByEntry<std::int32_t>(activities, index, tallies, summaryActivities,
                                                    selection, markedCount);
    if (byEntry) {
        return markedCount > 0 ? SummaryOutcome::Offered : SummaryOutcome::NothingQualifies;
    }
    // Entries are reused from the last summary, so asking again allocates nothing new.
    std::size_t n = 0;
    std::vector<std::int32_t> slot(static_cast<std::size_t>(index.TextCount), -1);
    bool gaveUp = false;
    for (std::size_t t = 0; t < tallies.size() && !gaveUp; ++t) {
        const JobTally& tally = tallies[t];
        for (int m = 0; m < tally.ContributorCount; ++m) {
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
