// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that need Qt's printing, SQLite or md4c live in companion executables, so that
// every other command starts without loading those libraries.

#include "Commands.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tessaline::tool {
namespace {

void ExecFrom(const std::filesystem::path& folder, const char* companion,
              std::vector<char*>& argv) {
    const std::string program = (folder / companion).string();
    if (::access(program.c_str(), X_OK) == 0) {
        argv[0] = const_cast<char*>(program.c_str());
        ::execv(program.c_str(), argv.data());
    }
}

} // namespace

int RunCompanion(const char* companion, std::string_view command, const char* toolPath,
                 char** companionArgs) {
    std::vector<char*> argv{const_cast<char*>(companion)};
    for (char** a = companionArgs; *a != nullptr; ++a) {
        argv.push_back(*a);
    }
    argv.push_back(nullptr);
    // Beside the tool itself first, then beside the name it was started by (a link), then PATH.
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        ExecFrom(self.parent_path(), companion, argv);
    }
    const std::string_view started = toolPath;
    if (started.find('/') != std::string_view::npos) {
        ExecFrom(std::filesystem::path(started).parent_path(), companion, argv);
    }
    argv[0] = const_cast<char*>(companion);
    ::execvp(companion, argv.data());
    const int error = errno;
    return Fail(ExitUsage, "the " + std::string(command) + " command needs " + companion +
                               ", which cannot be started: " + std::strerror(error));
}

} // namespace tessaline::tool
