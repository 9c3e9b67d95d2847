// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/DataFile.h"

#include "core/data/AnsiText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>

namespace tessaline {
namespace {

// Data-file positions count from 1.
bool PositionInFile(std::int32_t pos, std::int64_t fileSize) {
    return pos >= 1 && pos <= fileSize;
}

std::int32_t LoadI32(const char* p) {
    if constexpr (std::endian::native == std::endian::little) {
        // One load the compiler can widen over a run of links.
        std::int32_t v = 0;
        std::memcpy(&v, p, sizeof v);
        return v;
    } else {
        const auto* b = reinterpret_cast<const unsigned char*>(p);
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
            (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    }
}

template <typename Parse> ErrorCode WithDataFile(const std::string& path, Parse&& parse) {
    File file;
    if (const auto e = file.Open(path, File::Mode::Read); e != Err::None) {
        return e;
    }
    FileSource source(file);
    return parse(source, file);
}

} // namespace

namespace {

// Dense job numbers in the order the references are first met, from an open-addressed table of
// reference and number. References are file positions, and the links of neighbouring statements
// name neighbouring jobs, so the table is laid out in the order of the references over the span
// they cover: a lookup then mostly lands next to the one before, and the few lines in use stay in
// the cache while the file is read. The span grows towards references outside it, never past the
// file, where no job can lie; a run of references that crowds the table switches it to a mixing
// hash. References within the file are at least 1, so an empty slot holds 0.
class JobNumbering {
public:
    struct Slot {
        std::int32_t Ref = 0;
        std::uint32_t Number = 0;
    };
    // What a lookup needs, copied out so that it stays in registers over a statement's links.
    struct Layout {
        const Slot* Slots = nullptr;
        std::size_t Mask = 0;
        std::uint64_t Scale = 0;
        std::int64_t Lowest = 0;
        std::uint64_t Span = 0; // references from Lowest on, none while nothing is met
        int Shift = 0;
        bool Ordered = true;

        std::uint64_t Offset(std::int32_t ref) const {
            return static_cast<std::uint64_t>(std::int64_t{ref} - Lowest);
        }
        std::size_t HomeAt(std::uint64_t offset) const {
            if (Ordered) {
                return static_cast<std::size_t>((offset * Scale) >> 32) & Mask;
            }
            return static_cast<std::size_t>((offset * 0x9E3779B97F4A7C15ULL) >> Shift);
        }
        std::size_t Home(std::int32_t ref) const { return HomeAt(Offset(ref)); }
    };

    JobNumbering(std::size_t expected, std::int64_t fileSize)
        : bits_(std::bit_width(std::max<std::size_t>(expected, 8) * 2 - 1)),
          top_(static_cast<std::int32_t>(
              std::clamp<std::int64_t>(fileSize, 1, std::numeric_limits<std::int32_t>::max()))) {
        refOf_.reserve(std::max<std::size_t>(expected, 8));
    }

    const Layout& Current() const { return layout_; }
    bool Empty() const { return slots_.empty(); }

    // Makes the span take in [lowest, highest] as far as it lies within the file; references
    // outside the file fail the load, so where they land does not matter.
    void Cover(std::int32_t lowest, std::int32_t highest) {
        lowest = std::clamp(lowest, 1, top_);
        highest = std::clamp(highest, 1, top_);
        if (slots_.empty()) {
            lowest_ = lowest;
            highest_ = highest;
            Rehash(bits_);
            return;
        }
        if (lowest >= lowest_ && highest <= highest_) {
            return;
        }
        // Half the span again past the reference, so it grows a few times at most.
        const std::int64_t half = (std::int64_t{highest_} - lowest_ + 1) / 2;
        if (lowest < lowest_) {
            lowest_ = static_cast<std::int32_t>(std::max<std::int64_t>(lowest - half, 1));
        }
        if (highest > highest_) {
            highest_ = static_cast<std::int32_t>(std::min<std::int64_t>(highest + half, top_));
        }
        Rehash(bits_);
    }

    // A reference outside the span: it is taken in when it lies within the file.
    std::uint32_t NumberOutside(std::int32_t ref) {
        Cover(ref, ref);
        return NumberAt(ref, layout_.Home(ref));
    }

    // `home` is where the layout puts `ref`.
    std::uint32_t NumberAt(std::int32_t ref, std::size_t home) {
        const Layout& l = layout_;
        for (std::size_t at = home;; at = (at + 1) & l.Mask) {
            const Slot s = l.Slots[at];
            if (s.Ref == ref) {
                return s.Number;
            }
            if (s.Ref == 0) {
                return Add(ref, at, (at - home) & l.Mask);
            }
        }
    }

    std::vector<std::int32_t> TakeRefs() { return std::move(refOf_); }

private:
    static constexpr int MaxProbes = 16;

    std::uint32_t Add(std::int32_t ref, std::size_t at, std::size_t probes) {
        if (ref == 0) {
            return 0; // outside the file, so the whole load fails
        }
        const auto number = static_cast<std::uint32_t>(refOf_.size());
        slots_[at] = {ref, number};
        refOf_.push_back(ref);
        if (refOf_.size() * 2 > slots_.size()) {
            Rehash(bits_ + 1);
        } else if (probes > MaxProbes && layout_.Ordered) {
            layout_.Ordered = false;
            Rehash(bits_);
        }
        return number;
    }

    // Every reference met is put back in from the list of them, in the order they were met.
    void Rehash(int bits) {
        bits_ = bits;
        slots_.assign(std::size_t{1} << bits, Slot{});
        const auto span = static_cast<std::uint64_t>(std::int64_t{highest_} - lowest_ + 1);
        layout_.Slots = slots_.data();
        layout_.Mask = slots_.size() - 1;
        layout_.Scale = (std::uint64_t{slots_.size()} << 32) / span;
        layout_.Lowest = lowest_;
        layout_.Span = span;
        layout_.Shift = 64 - bits;
        for (std::size_t number = 0; number < refOf_.size(); ++number) {
            const std::int32_t ref = refOf_[number];
            std::size_t at = layout_.Home(ref);
            while (slots_[at].Ref != 0) {
                at = (at + 1) & layout_.Mask;
            }
            slots_[at] = {ref, static_cast<std::uint32_t>(number)};
        }
    }

    std::vector<Slot> slots_;
    std::vector<std::int32_t> refOf_;
    Layout layout_;
    int bits_ = 0;
    std::int32_t top_ = 1;
    std::int32_t lowest_ = 1;
    std::int32_t highest_ = 1;
};

} // namespace

ErrorCode ParseDataFile(ByteSource& source, std::int64_t fileSize, DataFileContents& out) {
    // Read in large pieces; each statement's text is kept, its references numbered at once.
    ByteReader in(source, 256 * 1024);
    DataFileContents data;
    std::int16_t reserved = 0;
    if (const auto e = in.ReadI32(data.JobGroupTablePos); e != Err::None) {
        return e;
    }
    for (std::int16_t* field :
         {&data.JobGroupCount, &reserved, &data.JobCount, &data.ActivityCount}) {
        if (const auto e = in.ReadI16(*field); e != Err::None) {
            return e;
        }
    }
    if (data.ActivityCount < 1 || data.JobCount < 0 || data.JobGroupCount < 0) {
        return Err::Subscript;
    }
    const auto count = static_cast<std::size_t>(data.ActivityCount);
    // Each entry takes at least four bytes, so a short file cannot make us reserve much; what is
    // reserved and not used is never touched.
    const auto room = static_cast<std::size_t>(
        std::min<std::int64_t>(data.ActivityCount, std::max<std::int64_t>(fileSize / 4, 1)));
    data.Statements.reserve(room);
    data.LinkJob.reserve(room * MaxLinks);
    data.Texts.reserve(static_cast<std::size_t>(
        std::min<std::int64_t>(std::max<std::int64_t>(fileSize, 0), std::int64_t{256} * 32767)));
    JobNumbering jobs(static_cast<std::size_t>(data.JobCount), fileSize);
    const auto limit = static_cast<std::uint64_t>(std::max<std::int64_t>(fileSize, 0));
    // A file cut short is told as such, before any position that points past its end.
    bool outside = false;
    std::string_view raw;
    for (std::size_t k = 0; k < count; ++k) {
        StatementEntry& entry = data.Statements.emplace_back();
        if (const auto e = in.ReadStringView(raw); e != Err::None) {
            return e;
        }
        entry.TextAt = static_cast<std::uint32_t>(data.Texts.size());
        if (std::string_view utf8; StoredAsUtf8(raw, utf8)) {
            data.Texts.append(utf8);
        } else {
            data.Texts.append(AnsiToUtf8(raw));
        }
        entry.TextSize = static_cast<std::uint32_t>(data.Texts.size() - entry.TextAt);
        std::int16_t links = 0;
        if (const auto e = in.ReadI16(links); e != Err::None) {
            return e;
        }
        if (links < 0 || links > MaxLinks) {
            return Err::Subscript;
        }
        const auto linkCount = static_cast<std::size_t>(links);
        std::string_view stored;
        if (const auto e = in.ReadView(4 * linkCount, stored); e != Err::None) {
            return e;
        }
        entry.FirstLink = static_cast<std::uint32_t>(data.LinkJob.size());
        entry.LinkCount = static_cast<std::uint32_t>(linkCount);
        if (linkCount == 0) {
            continue;
        }
        // The first statement with links lays the span out; later ones widen it when they
        // reach past it, which is also where a reference outside the file shows.
        if (jobs.Empty()) {
            std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
            std::int32_t highest = std::numeric_limits<std::int32_t>::min();
            for (std::size_t j = 0; j < linkCount; ++j) {
                lowest = std::min(lowest, LoadI32(stored.data() + 4 * j));
                highest = std::max(highest, LoadI32(stored.data() + 4 * j));
            }
            jobs.Cover(lowest, highest);
        }
        std::array<std::uint32_t, MaxLinks> numbers{};
        std::uint32_t widest = 0;
        JobNumbering::Layout layout = jobs.Current();
        for (std::size_t j = 0; j < linkCount; ++j) {
            const std::int32_t ref = LoadI32(stored.data() + 4 * j);
            if (const std::uint64_t offset = layout.Offset(ref); offset < layout.Span) [[likely]] {
                const std::size_t home = layout.HomeAt(offset);
                if (const JobNumbering::Slot s = layout.Slots[home]; s.Ref == ref) [[likely]] {
                    numbers[j] = s.Number;
                } else {
                    numbers[j] = jobs.NumberAt(ref, home);
                    layout = jobs.Current();
                }
            } else {
                outside |= static_cast<std::uint64_t>(std::int64_t{ref} - 1) >= limit;
                numbers[j] = jobs.NumberOutside(ref);
                layout = jobs.Current();
            }
            widest |= numbers[j];
        }
        if (widest <= 0xFFFF && data.LinkJobHigh.empty()) [[likely]] {
            data.LinkJob.insert(data.LinkJob.end(), numbers.begin(),
                                numbers.begin() + static_cast<std::ptrdiff_t>(linkCount));
        } else {
            for (std::size_t j = 0; j < linkCount; ++j) {
                data.AddLinkJob(numbers[j]);
            }
        }
    }
    data.JobRefOf = jobs.TakeRefs();
    if (outside || (data.JobGroupCount > 0 && !PositionInFile(data.JobGroupTablePos, fileSize))) {
        return Err::BadRecordNumber;
    }
    data.Answers.assign(count, AnswerNone);
    out = std::move(data);
    return Err::None;
}

void AddStatement(DataFileContents& data, std::string_view text,
                  std::span<const std::int32_t> jobRefs) {
    StatementEntry& entry = data.Statements.emplace_back();
    entry.TextAt = static_cast<std::uint32_t>(data.Texts.size());
    entry.TextSize = static_cast<std::uint32_t>(text.size());
    data.Texts += text;
    entry.FirstLink = static_cast<std::uint32_t>(data.LinkJob.size());
    entry.LinkCount = static_cast<std::uint32_t>(jobRefs.size());
    for (const std::int32_t ref : jobRefs) {
        // Made by hand, so small: a search does.
        const auto known = std::find(data.JobRefOf.begin(), data.JobRefOf.end(), ref);
        data.AddLinkJob(static_cast<std::uint32_t>(known - data.JobRefOf.begin()));
        if (known == data.JobRefOf.end()) {
            data.JobRefOf.push_back(ref);
        }
    }
    data.Answers.push_back(AnswerNone);
    data.ActivityCount = static_cast<std::int16_t>(data.Statements.size());
}

ActivityRecord StatementRecord(const DataFileContents& data, std::size_t k) {
    ActivityRecord a;
    a.Text = std::string(data.Text(k));
    const auto links = data.Links(k);
    a.LinkCount = static_cast<std::int16_t>(links.size());
    for (std::size_t j = 0; j < links.size() && j < MaxLinks; ++j) {
        a.JobRef[j] = data.JobRefOf[links[j]];
        a.LinkScore[j] = data.Answers[k];
    }
    return a;
}

ErrorCode ReadDataFile(const std::string& path, DataFileContents& out) {
    return WithDataFile(path, [&](ByteSource& source, const File& file) {
        std::int64_t size = 0;
        if (const auto e = file.Size(size); e != Err::None) {
            return e;
        }
        return ParseDataFile(source, size, out);
    });
}

namespace {

ErrorCode ReadJobTextWith(ByteReader& in, std::int32_t jobRef, std::string& text) {
    if (jobRef < 1) {
        return Err::BadRecordNumber;
    }
    std::string_view raw;
    if (const auto e = in.Seek(jobRef - 1); e != Err::None) {
        return e;
    }
    if (const auto e = in.ReadStringView(raw); e != Err::None) {
        return e;
    }
    text = AnsiToUtf8(raw);
    return Err::None;
}

} // namespace

ErrorCode ParseJobText(ByteSource& source, std::int32_t jobRef, std::string& text) {
    ByteReader in(source, 512);
    return ReadJobTextWith(in, jobRef, text);
}

ErrorCode ReadJobTextAt(const std::string& path, std::int32_t jobRef, std::string& text) {
    return WithDataFile(
        path, [&](ByteSource& source, const File&) { return ParseJobText(source, jobRef, text); });
}

ErrorCode JobTextFile::Open(const std::string& path, std::size_t bufferSize) {
    in_.reset();
    source_.reset();
    if (const auto e = file_.Open(path, File::Mode::Read); e != Err::None) {
        return e;
    }
    source_ = std::make_unique<FileSource>(file_);
    // A text longer than the buffer grows it.
    in_ = std::make_unique<ByteReader>(*source_, bufferSize);
    return Err::None;
}

ErrorCode JobTextFile::Read(std::int32_t jobRef, std::string& text) {
    if (!in_) {
        return Err::BadFileNameOrNumber;
    }
    return ReadJobTextWith(*in_, jobRef, text);
}

ErrorCode ParseJobGroupTable(ByteSource& source, std::int32_t tablePos, std::int16_t count,
                             std::vector<JobGroupEntry>& groups) {
    if (count < 0) {
        return Err::Subscript;
    }
    std::vector<JobGroupEntry> result;
    if (count == 0) {
        groups = std::move(result);
        return Err::None;
    }
    if (tablePos < 1) {
        return Err::BadRecordNumber;
    }
    ByteReader in(source);
    if (const auto e = in.Seek(tablePos - 1); e != Err::None) {
        return e;
    }
    std::string raw;
    for (int g = 0; g < count; ++g) {
        JobGroupEntry entry;
        std::int16_t jobs = 0;
        if (const auto e = in.ReadI16(entry.Number); e != Err::None) {
            return e;
        }
        if (const auto e = in.ReadString(raw); e != Err::None) {
            return e;
        }
        entry.Name = AnsiToUtf8(raw);
        entry.PosAfterName = static_cast<std::int32_t>(in.Tell() + 1);
        if (const auto e = in.ReadI16(jobs); e != Err::None) {
            return e;
        }
        if (jobs < 0) {
            return Err::Subscript;
        }
        if (const auto e = in.Seek(in.Tell() + 4 * static_cast<std::int64_t>(jobs));
            e != Err::None) {
            return e;
        }
        result.push_back(std::move(entry));
    }
    groups = std::move(result);
    return Err::None;
}

ErrorCode ReadJobGroupTable(const std::string& path, std::int32_t tablePos, std::int16_t count,
                            std::vector<JobGroupEntry>& groups) {
    return WithDataFile(path, [&](ByteSource& source, const File&) {
        return ParseJobGroupTable(source, tablePos, count, groups);
    });
}

ErrorCode ParseGroupJobs(ByteSource& source, std::int32_t posAfterName,
                         std::vector<RelatedJob>& jobs) {
    if (posAfterName < 1) {
        return Err::BadRecordNumber;
    }
    ByteReader in(source);
    if (const auto e = in.Seek(posAfterName - 1); e != Err::None) {
        return e;
    }
    std::int16_t count = 0;
    if (const auto e = in.ReadI16(count); e != Err::None) {
        return e;
    }
    if (count < 0) {
        return Err::Subscript;
    }
    std::vector<RelatedJob> result(static_cast<std::size_t>(count));
    for (auto& job : result) {
        if (const auto e = in.ReadI32(job.JobRef); e != Err::None) {
            return e;
        }
    }
    for (auto& job : result) {
        if (const auto e = ReadJobTextWith(in, job.JobRef, job.Text); e != Err::None) {
            return e;
        }
        job.Fields = SplitJobText(job.Text);
    }
    jobs = std::move(result);
    return Err::None;
}

ErrorCode ReadGroupJobs(const std::string& path, std::int32_t posAfterName,
                        std::vector<RelatedJob>& jobs) {
    return WithDataFile(path, [&](ByteSource& source, const File&) {
        return ParseGroupJobs(source, posAfterName, jobs);
    });
}

bool LoadDataFile(ErrorReporter& reporter, const std::string& path, DataFileContents& out) {
    return RunWithRetry(
        reporter, [&] { return ReadDataFile(path, out); }, false, path);
}

std::string ReadJobText(ErrorReporter& reporter, const std::string& path, std::int32_t jobRef) {
    std::string text;
    RunWithRetry(
        reporter, [&] { return ReadJobTextAt(path, jobRef, text); }, false, path);
    return text;
}

bool LoadJobGroups(ErrorReporter& reporter, const std::string& path, std::int32_t tablePos,
                   std::int16_t count, std::vector<JobGroupEntry>& groups) {
    return RunWithRetry(
        reporter, [&] { return ReadJobGroupTable(path, tablePos, count, groups); }, false, path);
}

bool LoadGroupJobs(ErrorReporter& reporter, const std::string& path, std::int32_t posAfterName,
                   std::vector<RelatedJob>& jobs) {
    return RunWithRetry(
        reporter, [&] { return ReadGroupJobs(path, posAfterName, jobs); }, false, path);
}

JobTextFields SplitJobText(std::string_view text) {
    JobTextFields f;
    const auto first = text.find('|');
    if (first == std::string_view::npos) {
        f.Title = std::string(text);
        return f;
    }
    f.Title = std::string(text.substr(0, first));
    const auto rest = text.substr(first + 1);
    const auto second = rest.find('|');
    if (second == std::string_view::npos) {
        f.Topic = std::string(rest);
        return f;
    }
    f.Topic = std::string(rest.substr(0, second));
    f.Group = std::string(rest.substr(second + 1));
    return f;
}

} // namespace tessaline
