// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/DataFile.h"

#include "core/data/AnsiText.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tessaline {
namespace {

// Data-file positions count from 1.
bool PositionInFile(std::int32_t pos, std::int64_t fileSize) {
    return pos >= 1 && pos <= fileSize;
}

std::int32_t LoadI32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
        (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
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

ErrorCode ParseDataFile(ByteSource& source, std::int64_t fileSize, DataFileContents& out) {
    ByteReader in(source);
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
    // Each entry takes at least four bytes, so a short file cannot make us reserve much.
    data.Activities.reserve(static_cast<std::size_t>(
        std::min<std::int64_t>(data.ActivityCount, std::max<std::int64_t>(fileSize / 4, 1))));
    data.TextArena = std::make_shared<std::pmr::monotonic_buffer_resource>(
        static_cast<std::size_t>(std::clamp<std::int64_t>(fileSize, 1024, 64 << 20)));
    std::string_view raw;
    // A file cut short is told as such, before any position that points past its end.
    std::int32_t lowestRef = std::numeric_limits<std::int32_t>::max();
    std::int32_t highestRef = 1;
    for (int k = 0; k < data.ActivityCount; ++k) {
        ActivityRecord& a = data.Activities.emplace_back(data.TextArena.get());
        if (const auto e = in.ReadStringView(raw); e != Err::None) {
            return e;
        }
        AnsiToUtf8(raw, a.Text);
        if (const auto e = in.ReadI16(a.LinkCount); e != Err::None) {
            return e;
        }
        if (a.LinkCount < 0 || a.LinkCount > MaxLinks) {
            return Err::Subscript;
        }
        std::string_view refs;
        if (const auto e = in.ReadView(4 * static_cast<std::size_t>(a.LinkCount), refs);
            e != Err::None) {
            return e;
        }
        // Checked while copied: reading back what was just stored stalls the processor.
        for (int j = 0; j < a.LinkCount; ++j) {
            const auto ref = LoadI32(refs.data() + 4 * j);
            a.JobRef[static_cast<std::size_t>(j)] = ref;
            lowestRef = std::min(lowestRef, ref);
            highestRef = std::max(highestRef, ref);
        }
    }
    bool positionsInFile = lowestRef >= 1 && highestRef <= fileSize;
    if (data.JobGroupCount > 0 && !PositionInFile(data.JobGroupTablePos, fileSize)) {
        positionsInFile = false;
    }
    if (!positionsInFile) {
        return Err::BadRecordNumber;
    }
    out = std::move(data);
    return Err::None;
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

ErrorCode JobTextFile::Open(const std::string& path) {
    in_.reset();
    source_.reset();
    if (const auto e = file_.Open(path, File::Mode::Read); e != Err::None) {
        return e;
    }
    source_ = std::make_unique<FileSource>(file_);
    // Job texts are short and asked for in no particular order: each read fetches little more
    // than one text (the buffer grows for a longer one), as a single read does.
    in_ = std::make_unique<ByteReader>(*source_, 512);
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
