// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading "Wendlar.DAT": the header and activity table at start-up, job texts and the job-group
// table on demand. Each call opens and closes the file; a failure is an error code, and the
// reporting variants run it through the retry protocol.

#include "core/data/ByteIo.h"
#include "core/data/DataModel.h"
#include "core/services/ErrorCodes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

inline constexpr std::string_view DataFileName = "Wendlar.DAT";

// One attempt each; `out` is only written on success.
ErrorCode ReadDataFile(const std::string& path, DataFileContents& out);
ErrorCode ParseDataFile(ByteSource& source, std::int64_t fileSize, DataFileContents& out);
ErrorCode ReadJobTextAt(const std::string& path, std::int32_t jobRef, std::string& text);
ErrorCode ReadJobGroupTable(const std::string& path, std::int32_t tablePos, std::int16_t count,
                            std::vector<JobGroupEntry>& groups);
ErrorCode ReadGroupJobs(const std::string& path, std::int32_t posAfterName,
                        std::vector<RelatedJob>& jobs);
// The same on any source (tests and the fuzz targets).
ErrorCode ParseJobGroupTable(ByteSource& source, std::int32_t tablePos, std::int16_t count,
                             std::vector<JobGroupEntry>& groups);
ErrorCode ParseGroupJobs(ByteSource& source, std::int32_t posAfterName,
                         std::vector<RelatedJob>& jobs);
ErrorCode ParseJobText(ByteSource& source, std::int32_t jobRef, std::string& text);

// With the retry protocol; false (and nothing written) when the person gives up.
bool LoadDataFile(ErrorReporter& reporter, const std::string& path, DataFileContents& out);
// The empty string when the text cannot be read.
std::string ReadJobText(ErrorReporter& reporter, const std::string& path, std::int32_t jobRef);
bool LoadJobGroups(ErrorReporter& reporter, const std::string& path, std::int32_t tablePos,
                   std::int16_t count, std::vector<JobGroupEntry>& groups);
bool LoadGroupJobs(ErrorReporter& reporter, const std::string& path, std::int32_t posAfterName,
                   std::vector<RelatedJob>& jobs);

// Job texts read one after another through one open file, for a caller that wants many of them.
class JobTextFile {
public:
    // Texts read one by one in no particular order want a small buffer; many read in file order
    // want a large one, which then serves several from one read.
    ErrorCode Open(const std::string& path, std::size_t bufferSize = 512);
    ErrorCode Read(std::int32_t jobRef, std::string& text);

private:
    File file_;
    std::unique_ptr<FileSource> source_;
    std::unique_ptr<ByteReader> in_;
};

// The first bar ends the title, the second ends the topic; the rest is the group.
JobTextFields SplitJobText(std::string_view text);

} // namespace tessaline
