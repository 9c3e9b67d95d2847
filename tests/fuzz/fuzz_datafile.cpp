// SPDX-License-Identifier: GPL-3.0-or-later
// The data-file readers on arbitrary bytes: the header and activity table, every job text the
// activities refer to, and the job-group table with each group's jobs.

#include "core/data/DataFile.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaline;
    MemorySource source(std::span(data, size));
    DataFileContents contents;
    if (ParseDataFile(source, static_cast<std::int64_t>(size), contents) != Err::None) {
        return 0;
    }
    std::string text;
    for (std::size_t k = 0; k < contents.Count(); ++k) {
        (void)contents.Text(k);
        for (std::size_t j = 0; j < contents.Links(k).size(); ++j) {
            (void)ParseJobText(source, contents.JobRef(k, j), text);
        }
    }
    std::vector<JobGroupEntry> groups;
    if (ParseJobGroupTable(source, contents.JobGroupTablePos, contents.JobGroupCount, groups) ==
        Err::None) {
        for (const auto& g : groups) {
            std::vector<RelatedJob> jobs;
            (void)ParseGroupJobs(source, g.PosAfterName, jobs);
        }
    }
    return 0;
}
