// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/services/OpenFiles.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace tessaline::OpenFiles {
namespace {

// One lock guards both lists, so CloseAll sees them in step.
struct Registry {
    std::mutex lock;
    std::vector<int> fds;
    std::vector<std::string> temporaries;
};

// Built on first use, so registration works even during static initialisation.
Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

void Add(int fd) {
    auto& r = registry();
    const std::scoped_lock guard(r.lock);
    r.fds.push_back(fd);
}

// To be called once the file is closed: the system reuses descriptor numbers, and a stale entry
// would make CloseAll close some other file. An unregistered number changes nothing.
void Remove(int fd) {
    auto& r = registry();
    const std::scoped_lock guard(r.lock);
    std::erase(r.fds, fd);
}

void AddTemporary(const std::string& path) {
    auto& r = registry();
    const std::scoped_lock guard(r.lock);
    r.temporaries.push_back(path);
}

void RemoveTemporary(const std::string& path) {
    auto& r = registry();
    const std::scoped_lock guard(r.lock);
    std::erase(r.temporaries, path);
}

void CloseAll() {
    auto& r = registry();
    const std::scoped_lock guard(r.lock);
    for (const int fd : r.fds) {
        ::close(fd);
    }
    // Emptying the lists makes a second call find nothing to close or delete.
    r.fds.clear();
    for (const auto& path : r.temporaries) {
        std::remove(path.c_str());
    }
    r.temporaries.clear();
    std::fflush(nullptr);
}

// Descriptors and temporaries are added up, so a temporary registered both ways counts twice.
int Count() {
    auto& r = registry();
    const std::scoped_lock guard(r.lock);
    return static_cast<int>(r.fds.size() + r.temporaries.size());
}

} // namespace tessaline::OpenFiles
