// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data the benchmarks score at the format's limit, shared by the tool's floor and the
// program's memory figures.

#include "core/data/ByteIo.h"
#include "core/data/SurveyFile.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// A data file image of `count` statements and `count` jobs, all texts distinct; statement a
// links jobs (a + 1637 l) mod count for l = 0..19, so every job is linked by exactly 20.
inline std::string ChecklistImage(int count) {
    using namespace tessaline;
    char text[64];
    std::int64_t tableEnd = 12;
    for (int a = 0; a < count; ++a) {
        tableEnd += 2 +
                    std::snprintf(text, sizeof text, "Repair bicycles and small engines, %05d", a) +
                    2 + 4 * 20;
    }
    std::vector<std::int32_t> jobPos(static_cast<std::size_t>(count));
    std::int64_t at = tableEnd + 1;
    for (int j = 0; j < count; ++j) {
        jobPos[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(at);
        at +=
            2 + std::snprintf(text, sizeof text, "Small Engine Mechanic %05d|engine-%05d|5", j, j);
    }
    ByteWriter w;
    w.WriteI32(static_cast<std::int32_t>(at));
    w.WriteI16(0);
    w.WriteI16(0);
    w.WriteI16(static_cast<std::int16_t>(count));
    w.WriteI16(static_cast<std::int16_t>(count));
    for (int a = 0; a < count; ++a) {
        std::snprintf(text, sizeof text, "Repair bicycles and small engines, %05d", a);
        (void)w.WriteString(text);
        w.WriteI16(20);
        for (int l = 0; l < 20; ++l) {
            w.WriteI32(jobPos[static_cast<std::size_t>((a + l * 1637) % count)]);
        }
    }
    for (int j = 0; j < count; ++j) {
        std::snprintf(text, sizeof text, "Small Engine Mechanic %05d|engine-%05d|5", j, j);
        (void)w.WriteString(text);
    }
    return std::move(w.bytes());
}

// The image at the format's limit (32,767 statements of 20 links) and a survey answering every
// statement, written into `dir`.
inline bool WriteLimitData(const std::string& dir) {
    using namespace tessaline;
    constexpr int count = 32767;
    const std::string image = ChecklistImage(count);
    std::ofstream(dir + "/Wendlar.DAT", std::ios::binary)
        .write(image.data(), static_cast<std::streamsize>(image.size()));
    // Like, Like, Unsure, Dislike, ...
    std::vector<std::int16_t> codes(count);
    constexpr std::int16_t Pattern[] = {1, 1, 2, 3};
    for (std::size_t a = 0; a < codes.size(); ++a) {
        codes[a] = Pattern[(a * 7 / 3) % 4];
    }
    return WriteSurveyFile(dir + "/survey.ITC", codes, {"Bench", "", "", ""}) == Err::None;
}

} // namespace bench
