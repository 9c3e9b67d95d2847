// SPDX-License-Identifier: GPL-3.0-or-later
// The floors of bench/tool.sh. "make DIR" writes a data file at the format's limit (32,767
// statements of 20 links, 32,767 jobs) and a survey answering every statement; "sum DATA SURVEY"
// is the least a scoring program does: both files read, every answer added to its job.

#include "core/data/ByteIo.h"
#include "core/data/SurveyFile.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace tessaline;

int Make(const std::string& dir) {
    constexpr int count = 32767;
    char text[64];
    std::int64_t tableEnd = 12;
    for (int a = 0; a < count; ++a) {
        tableEnd += 2 +
                    std::snprintf(text, sizeof text, "Repair bicycles and small engines, %05d", a) +
                    2 + 4 * 20;
    }
    std::vector<std::int32_t> jobPos(count);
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
    std::ofstream(dir + "/Wendlar.DAT", std::ios::binary)
        .write(w.bytes().data(), static_cast<std::streamsize>(w.size()));
    // Like, Like, Unsure, Dislike, ...
    std::vector<std::int16_t> codes(count);
    constexpr std::int16_t Pattern[] = {1, 1, 2, 3};
    for (std::size_t a = 0; a < codes.size(); ++a) {
        codes[a] = Pattern[(a * 7 / 3) % 4];
    }
    return WriteSurveyFile(dir + "/survey.ITC", codes, {"Bench", "", "", ""}) == Err::None ? 0 : 1;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::int32_t Le(const std::string& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    }
    return n == 2 ? static_cast<std::int16_t>(v) : static_cast<std::int32_t>(v);
}

int Sum(const std::string& dataPath, const std::string& surveyPath) {
    const std::string data = ReadAll(dataPath);
    const std::string survey = ReadAll(surveyPath);
    if (data.size() < 12 || survey.size() < 2) {
        return 1;
    }
    constexpr float Value[] = {0.0F, 1.0F, 0.5F, -1.0F, 0.0F};
    const int count = Le(data, 10, 2);
    std::unordered_map<std::int32_t, float> sums;
    std::size_t at = 12;
    for (int a = 0; a < count; ++a) {
        at += 2 + static_cast<std::size_t>(Le(data, at, 2));
        const int links = Le(data, at, 2);
        at += 2;
        const int code = Le(survey, 2 + 2 * static_cast<std::size_t>(a), 2);
        const float answer = Value[code >= 1 && code <= 4 ? code : 0];
        for (int l = 0; l < links; ++l, at += 4) {
            sums[Le(data, at, 4)] += answer;
        }
    }
    double total = 0;
    for (const auto& [job, sum] : sums) {
        total += sum;
    }
    std::printf("%zu jobs, %g in all\n", sums.size(), total);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "make") {
        return Make(argv[2]);
    }
    if (argc == 4 && std::string(argv[1]) == "sum") {
        return Sum(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: bench_tool_floor make DIR | sum DATA SURVEY\n");
    return 2;
}
