// SPDX-License-Identifier: GPL-3.0-or-later
// The floors of bench/tool.sh. "make DIR" writes a data file at the format's limit (32,767
// statements of 20 links, 32,767 jobs) and a survey answering every statement; "sum DATA SURVEY"
// is the least a scoring program does: both files read, every answer added to its job.

#include "core/data/ByteIo.h"
#include "SyntheticData.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace tessaline;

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
        return bench::WriteLimitData(argv[2]) ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "sum") {
        return Sum(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: bench_tool_floor make DIR | sum DATA SURVEY\n");
    return 2;
}
