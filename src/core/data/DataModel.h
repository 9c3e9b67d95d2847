// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plain records of the checklist that the data file fills and the application state holds.

#include "core/data/Answer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

inline constexpr int MaxLinks = 20;

// One summary line, or any statement written out whole: its text, its jobs and their scores.
// JobRef and LinkScore are 0-based here: element 0 is link 1.
struct ActivityRecord {
    std::string Text; // UTF-8
    std::int16_t LinkCount = 0;
    std::array<std::int32_t, MaxLinks> JobRef{};
    std::array<float, MaxLinks> LinkScore{};
    float Marked = 0.0F;
};

// Where one loaded statement's text and links stand.
struct StatementEntry {
    std::uint32_t TextAt = 0; // in Texts
    std::uint32_t TextSize = 0;
    std::uint32_t FirstLink = 0; // in LinkJob
    std::uint32_t LinkCount = 0;
};

// The job numbers of one statement's links. A pool holds the low sixteen bits of each number,
// and the high sixteen beside them only when there are more jobs than the low ones can count,
// so the usual pool is half the size.
class LinkJobs {
public:
    LinkJobs(const std::uint16_t* low, const std::uint16_t* high, std::size_t size)
        : low_(low), high_(high), size_(size) {}
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint32_t operator[](std::size_t j) const {
        return high_ == nullptr ? low_[j] : (std::uint32_t{high_[j]} << 16 | low_[j]);
    }

    class Iterator {
    public:
        using value_type = std::uint32_t;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const LinkJobs* links, std::size_t at) : links_(links), at_(at) {}
        std::uint32_t operator*() const { return (*links_)[at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator was = *this;
            ++at_;
            return was;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        const LinkJobs* links_ = nullptr;
        std::size_t at_ = 0;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size_}; }

private:
    const std::uint16_t* low_;
    const std::uint16_t* high_;
    std::size_t size_;
};

// What LoadDataFile reads, and the answers given since: the header, then the checklist in one
// answer per statement, its links in one pool of dense job numbers, and its texts side by side
// in one buffer, as stored when they are plain ASCII or UTF-8 already.
struct DataFileContents {
    std::int32_t JobGroupTablePos = 0;
    std::int16_t JobGroupCount = 0;
    std::int16_t JobCount = 0;
    std::int16_t ActivityCount = 0;

    std::vector<StatementEntry> Statements; // element 0 is activity 1
    // Job numbers count jobs in the order the links first name them; see LinkJobs.
    std::vector<std::uint16_t> LinkJob;
    std::vector<std::uint16_t> LinkJobHigh; // empty while every number fits sixteen bits
    std::vector<std::int32_t> JobRefOf;     // per job number: the job's JobRef
    std::vector<float> Answers;             // per statement: the answer's value
    std::string Texts;                      // UTF-8

    std::size_t Count() const { return Statements.size(); }
    // 0-based, like every index into the vectors.
    std::string_view Text(std::size_t k) const {
        const StatementEntry& s = Statements[k];
        return {Texts.data() + s.TextAt, s.TextSize};
    }
    LinkJobs Links(std::size_t k) const {
        const StatementEntry& s = Statements[k];
        return {LinkJob.data() + s.FirstLink,
                LinkJobHigh.empty() ? nullptr : LinkJobHigh.data() + s.FirstLink, s.LinkCount};
    }
    // Appends one link's job number to the pool.
    void AddLinkJob(std::uint32_t job) {
        if (job > 0xFFFF && LinkJobHigh.empty()) {
            LinkJobHigh.assign(LinkJob.size(), 0);
        }
        LinkJob.push_back(static_cast<std::uint16_t>(job));
        if (!LinkJobHigh.empty()) {
            LinkJobHigh.push_back(static_cast<std::uint16_t>(job >> 16));
        }
    }
    std::int32_t JobRef(std::size_t k, std::size_t link) const { return JobRefOf[Links(k)[link]]; }
};

// Appends a statement to contents made by hand (for tools and tests), with its job references
// numbered as loading numbers them, unanswered; ActivityCount follows.
void AddStatement(DataFileContents& data, std::string_view text,
                  std::span<const std::int32_t> jobRefs);
// The whole statement as one record: its text, links and answer.
ActivityRecord StatementRecord(const DataFileContents& data, std::size_t k);

// A job text record split at its bars: title, topic id, group number (as text).
struct JobTextFields {
    std::string Title;
    std::string Topic;
    std::string Group;
};

// One record of the job-group table, with the position just after its name.
struct JobGroupEntry {
    std::int16_t Number = 0;
    std::string Name;
    std::int32_t PosAfterName = 0; // 1-based file position
};

// One job of a group: its job text and the split fields.
struct RelatedJob {
    std::int32_t JobRef = 0;
    std::string Text;
    JobTextFields Fields;
};

} // namespace tessaline
