// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/DataFile.h"

#include "core/data/AnsiText.h"

#include <algorithm>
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

// The file's bytes from its start, read into the kept table a piece at a time as the parse
// reaches them, so the job texts after the table are mostly left unread. Offsets, not pointers,
// name what was read, since the table moves when it grows.
class TableReader {
public:
    TableReader(ByteSource& source, std::int64_t fileSize)
        : source_(source),
          fileSize_(static_cast<std::size_t>(std::max<std::int64_t>(fileSize, 0))) {}

    // Room for the whole table, when the file is as large as `expected` says.
    void Expect(std::int64_t expected) {
        Grow(std::min(static_cast<std::size_t>(std::max<std::int64_t>(expected, 0)), fileSize_));
    }

    ErrorCode Need(std::size_t n) {
        if (size_ - pos_ >= n) {
            return Err::None;
        }
        const std::size_t want = pos_ + n;
        if (want > capacity_) {
            Grow(std::max(want, std::min(capacity_ * 2, fileSize_)));
        }
        const std::size_t target = std::min(capacity_, std::max(want, size_ + Piece));
        while (size_ < want) {
            std::size_t got = 0;
            if (const auto e = source_.ReadAt(static_cast<std::int64_t>(size_),
                                              bytes_.get() + size_, target - size_, got);
                e != Err::None) {
                return e;
            }
            if (got == 0) {
                return Err::InputPastEnd;
            }
            size_ += got;
        }
        return Err::None;
    }
    std::size_t Pos() const { return pos_; }
    const char* Take(std::size_t n) {
        const char* p = bytes_.get() + pos_;
        pos_ += n;
        return p;
    }
    std::int16_t TakeI16() {
        const auto* b = reinterpret_cast<const unsigned char*>(Take(2));
        return static_cast<std::int16_t>(b[0] | (b[1] << 8));
    }
    std::shared_ptr<const char[]> Bytes() const { return bytes_; }

private:
    static constexpr std::size_t Piece = 256 * 1024;

    void Grow(std::size_t capacity) {
        if (capacity <= capacity_) {
            return;
        }
        // Not cleared: every byte is read before it is looked at.
        auto grown = std::make_shared_for_overwrite<char[]>(capacity);
        if (size_ > 0) {
            std::memcpy(grown.get(), bytes_.get(), size_);
        }
        bytes_ = std::move(grown);
        capacity_ = capacity;
    }

    ByteSource& source_;
    std::size_t fileSize_;
    std::shared_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
};

// Dense job numbers in the order the references are first met, from an open-addressed table of
// reference and number. References are file positions, and the links of neighbouring statements
// name neighbouring jobs, so the table is addressed in the order of the references: a lookup
// then mostly lands next to the one before. A run of references that crowds the table switches it
// to a mixing hash.
class JobNumbering {
public:
    JobNumbering(std::int32_t lowest, std::int32_t highest, std::size_t expected)
        : lowest_(lowest),
          range_(static_cast<std::uint64_t>(static_cast<std::int64_t>(highest) - lowest) + 1) {
        Rehash(std::bit_width(std::max<std::size_t>(expected, 8) * 2 - 1));
    }

    // Numbers the references of each statement, read where its FirstLink points into the table,
    // into the pool; FirstLink then counts links. False when a reference lies outside
    // [1, fileSize]. An empty slot holds reference 0, which no reference within bounds matches.
    bool NumberAll(const char* table, std::span<StatementEntry> statements, std::uint32_t* pool,
                   std::int64_t fileSize, std::vector<std::int32_t>& refOf) {
        const auto limit = static_cast<std::uint64_t>(std::max<std::int64_t>(fileSize, 0));
        std::uint64_t outside = 0;
        std::uint32_t first = 0;
        const Slot* slots = nullptr;
        std::uint64_t scale = 0;
        std::size_t mask = 0;
        int shift = 0;
        bool ordered = true;
        // Kept in locals for the loop, and taken again whenever a new job changes the table.
        const auto take = [&] {
            slots = slots_.data();
            scale = scale_;
            mask = mask_;
            shift = 64 - bits_;
            ordered = ordered_;
        };
        take();
        for (StatementEntry& entry : statements) {
            const char* refs = table + entry.FirstLink;
            entry.FirstLink = first;
            for (std::uint32_t j = 0; j < entry.LinkCount; ++j) {
                const std::int32_t ref = LoadI32(refs + 4 * j);
                const auto offset = static_cast<std::uint64_t>(std::int64_t{ref} - lowest_);
                outside |= static_cast<std::uint64_t>(std::int64_t{ref} - 1) >= limit ? 1U : 0U;
                const std::size_t home =
                    ordered ? static_cast<std::size_t>((offset * scale) >> 32) & mask
                            : static_cast<std::size_t>((offset * 0x9E3779B97F4A7C15ULL) >> shift);
                const Slot s = slots[home];
                if (s.Ref == ref && ref != 0) [[likely]] {
                    pool[first + j] = s.Number;
                } else {
                    pool[first + j] = Probe(ref, home, refOf);
                    take();
                }
            }
            first += entry.LinkCount;
        }
        return outside == 0;
    }

private:
    static constexpr int MaxProbes = 16;
    struct Slot {
        std::int32_t Ref = 0;
        std::uint32_t Number = 0;
    };

    std::uint32_t Probe(std::int32_t ref, std::size_t home, std::vector<std::int32_t>& refOf) {
        if (ref == 0) {
            return 0; // outside the file, so the whole load fails
        }
        int probes = 0;
        for (std::size_t at = home;; at = (at + 1) & mask_) {
            Slot& s = slots_[at];
            if (s.Ref == 0) {
                s = {ref, static_cast<std::uint32_t>(refOf.size())};
                refOf.push_back(ref);
                if (refOf.size() * 2 > slots_.size()) {
                    Rehash(bits_ + 1);
                } else if (probes > MaxProbes && ordered_) {
                    ordered_ = false;
                    Rehash(bits_);
                }
                return static_cast<std::uint32_t>(refOf.size() - 1);
            }
            if (s.Ref == ref) {
                return s.Number;
            }
            ++probes;
        }
    }

    std::size_t Home(std::int32_t ref) const {
        const auto offset = static_cast<std::uint64_t>(std::int64_t{ref} - lowest_);
        if (ordered_) {
            return static_cast<std::size_t>((offset * scale_) >> 32) & mask_;
        }
        return static_cast<std::size_t>((offset * 0x9E3779B97F4A7C15ULL) >> (64 - bits_));
    }

    void Rehash(int bits) {
        std::vector<Slot> old = std::move(slots_);
        bits_ = bits;
        slots_.assign(std::size_t{1} << bits, Slot{});
        mask_ = slots_.size() - 1;
        scale_ = (std::uint64_t{slots_.size()} << 32) / range_;
        for (const Slot& s : old) {
            if (s.Ref != 0) {
                std::size_t at = Home(s.Ref);
                while (slots_[at].Ref != 0) {
                    at = (at + 1) & mask_;
                }
                slots_[at] = s;
            }
        }
    }

    std::int64_t lowest_;
    std::uint64_t range_;
    std::uint64_t scale_ = 0;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int bits_ = 0;
    bool ordered_ = true;
};

// Where a statement's text stands: in the table when it is UTF-8 already, else converted.
void PlaceText(DataFileContents& data, std::size_t at, std::string_view stored,
               StatementEntry& entry) {
    if (std::string_view utf8; StoredAsUtf8(stored, utf8)) {
        entry.TextAt =
            static_cast<std::uint32_t>(at + static_cast<std::size_t>(utf8.data() - stored.data()));
        entry.TextSize = static_cast<std::uint32_t>(utf8.size());
        return;
    }
    const std::string utf8 = AnsiToUtf8(stored);
    entry.TextAt = static_cast<std::uint32_t>(data.Converted.size());
    entry.TextSize = static_cast<std::uint32_t>(utf8.size()) | StatementEntry::Converted;
    data.Converted += utf8;
}

} // namespace

ErrorCode ParseDataFile(ByteSource& source, std::int64_t fileSize, DataFileContents& out) {
    DataFileContents data;
    TableReader in(source, fileSize);
    // Statements of a few hundred bytes: a whole table, and rarely more, comes in one read.
    constexpr std::int64_t TypicalEntry = 2 + 256 + 2 + 4 * MaxLinks;
    if (const auto e = in.Need(12); e != Err::None) {
        return e;
    }
    data.JobGroupTablePos = LoadI32(in.Take(4));
    data.JobGroupCount = in.TakeI16();
    (void)in.TakeI16(); // reserved
    data.JobCount = in.TakeI16();
    data.ActivityCount = in.TakeI16();
    if (data.ActivityCount < 1 || data.JobCount < 0 || data.JobGroupCount < 0) {
        return Err::Subscript;
    }
    const auto count = static_cast<std::size_t>(data.ActivityCount);
    in.Expect(12 + static_cast<std::int64_t>(count) * TypicalEntry);
    // Each entry takes at least four bytes, so a short file cannot make us reserve much.
    const auto room = static_cast<std::size_t>(
        std::min<std::int64_t>(data.ActivityCount, std::max<std::int64_t>(fileSize / 4, 1)));
    data.Statements.reserve(room);
    // A file cut short is told as such, before any position that points past its end.
    std::int32_t lowestRef = std::numeric_limits<std::int32_t>::max();
    std::int32_t highestRef = std::numeric_limits<std::int32_t>::min();
    std::size_t totalLinks = 0;
    // First the statements, each link's reference left where it stands in the table.
    for (std::size_t k = 0; k < count; ++k) {
        StatementEntry& entry = data.Statements.emplace_back();
        if (const auto e = in.Need(2); e != Err::None) {
            return e;
        }
        const std::int16_t length = in.TakeI16();
        if (length < 0) {
            return Err::BadRecordLength;
        }
        const auto textSize = static_cast<std::size_t>(length);
        if (const auto e = in.Need(textSize + 2); e != Err::None) {
            return e;
        }
        const std::size_t at = in.Pos();
        PlaceText(data, at, std::string_view(in.Take(textSize), textSize), entry);
        const std::int16_t links = in.TakeI16();
        if (links < 0 || links > MaxLinks) {
            return Err::Subscript;
        }
        const auto linkCount = static_cast<std::size_t>(links);
        if (const auto e = in.Need(4 * linkCount); e != Err::None) {
            return e;
        }
        entry.FirstLink = static_cast<std::uint32_t>(in.Pos());
        entry.LinkCount = static_cast<std::uint32_t>(links);
        // The first links span the jobs well enough to lay out the numbering's table.
        if (linkCount > 0) {
            const auto ref = LoadI32(in.Take(4 * linkCount));
            lowestRef = std::min(lowestRef, ref);
            highestRef = std::max(highestRef, ref);
        }
        totalLinks += linkCount;
    }
    if (data.JobGroupCount > 0 && !PositionInFile(data.JobGroupTablePos, fileSize)) {
        return Err::BadRecordNumber;
    }
    data.Table = in.Bytes();
    data.TableSize = in.Pos();
    // Then the links numbered into one pool, each position checked on the way.
    data.LinkJob.resize(totalLinks);
    if (totalLinks > 0) {
        JobNumbering jobs(std::clamp<std::int32_t>(lowestRef, 1, highestRef),
                          std::max(highestRef, 1), static_cast<std::size_t>(data.JobCount));
        if (!jobs.NumberAll(data.Table.get(), data.Statements, data.LinkJob.data(), fileSize,
                            data.JobRefOf)) {
            return Err::BadRecordNumber;
        }
    } else {
        for (StatementEntry& entry : data.Statements) {
            entry.FirstLink = 0;
        }
    }
    data.Answers.assign(count, AnswerNone);
    out = std::move(data);
    return Err::None;
}

void AddStatement(DataFileContents& data, std::string_view text,
                  std::span<const std::int32_t> jobRefs) {
    StatementEntry& entry = data.Statements.emplace_back();
    entry.TextAt = static_cast<std::uint32_t>(data.Converted.size());
    entry.TextSize = static_cast<std::uint32_t>(text.size()) | StatementEntry::Converted;
    data.Converted += text;
    entry.FirstLink = static_cast<std::uint32_t>(data.LinkJob.size());
    entry.LinkCount = static_cast<std::uint32_t>(jobRefs.size());
    for (const std::int32_t ref : jobRefs) {
        // Made by hand, so small: a search does.
        const auto known = std::find(data.JobRefOf.begin(), data.JobRefOf.end(), ref);
        data.LinkJob.push_back(static_cast<std::uint32_t>(known - data.JobRefOf.begin()));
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
