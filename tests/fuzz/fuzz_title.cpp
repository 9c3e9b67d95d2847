// SPDX-License-Identifier: GPL-3.0-or-later
// The title reader on arbitrary bytes: open, read every topic, its sections and contexts, and
// search. SQLite reads from a file, so each input goes to a temporary file first.

#include "core/title/TitleEngine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaline;
    // In memory where the system offers it: a disk-backed file costs most of each run.
    static const std::string path = [] {
        std::string p = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                        "/tessaline_fuzz_title_" + std::to_string(::getpid());
        // Gone with the run, so replays leave nothing behind.
        static const std::string kept = p;
        std::atexit([] { std::remove(kept.c_str()); });
        return p;
    }();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    TitleEngine title;
    if (title.Open(path) == Err::None) {
        for (int n = 1; n <= title.TopicCount() && n <= 200; ++n) {
            (void)title.TopicByNumber(n);
        }
        (void)title.TopicById("contents");
        (void)title.TopicByContext(240);
        (void)title.Contexts();
        (void)title.Search("job work");
    }
    return 0;
}
