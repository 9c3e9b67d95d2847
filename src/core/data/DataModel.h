// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plain records of the checklist that the data file fills and the application state holds.

#include "core/data/Answer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <vector>

namespace tessaline {

inline constexpr int MaxLinks = 20;

// Statement texts of a loaded data file live in one arena that the contents own, so loading
// 32,767 statements is not 32,767 allocations. Copies of a text use the ordinary heap.
using StoredText = std::pmr::string;

// One activity statement. JobRef and LinkScore are 0-based here: element 0 is link 1.
struct ActivityRecord {
    ActivityRecord() = default;
    explicit ActivityRecord(std::pmr::memory_resource* textArena) : Text(textArena) {}

    StoredText Text; // UTF-8
    std::int16_t LinkCount = 0;
    std::array<std::int32_t, MaxLinks> JobRef{};
    std::array<float, MaxLinks> LinkScore{};
    float Marked = 0.0F;
};

// What LoadDataFile reads: the header and the activity table.
struct DataFileContents {
    std::int32_t JobGroupTablePos = 0;
    std::int16_t JobGroupCount = 0;
    std::int16_t JobCount = 0;
    std::int16_t ActivityCount = 0;
    // Declared before the activities, so it outlives their texts.
    std::shared_ptr<std::pmr::memory_resource> TextArena;
    std::vector<ActivityRecord> Activities; // element 0 is activity 1
};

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
