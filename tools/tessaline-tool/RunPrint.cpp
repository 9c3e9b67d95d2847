// SPDX-License-Identifier: GPL-3.0-or-later
// The print command lives in its own executable, so that every other command starts without
// loading Qt's widget, printing and network libraries.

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

constexpr const char* PrintProgram = "tessaline-print";

void ExecFrom(const std::filesystem::path& folder, std::vector<char*>& argv) {
    const std::string program = (folder / PrintProgram).string();
    if (::access(program.c_str(), X_OK) == 0) {
        argv[0] = const_cast<char*>(program.c_str());
        ::execv(program.c_str(), argv.data());
    }
}

} // namespace

int RunPrint(const char* toolPath, char** printArgs) {
    std::vector<char*> argv{const_cast<char*>(PrintProgram)};
    for (char** a = printArgs; *a != nullptr; ++a) {
        argv.push_back(*a);
    }
    argv.push_back(nullptr);
    // Beside the tool itself first, then beside the name it was started by (a link), then PATH.
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        ExecFrom(self.parent_path(), argv);
    }
    const std::string_view started = toolPath;
    if (started.find('/') != std::string_view::npos) {
        ExecFrom(std::filesystem::path(started).parent_path(), argv);
    }
    argv[0] = const_cast<char*>(PrintProgram);
    ::execvp(PrintProgram, argv.data());
    const int error = errno;
    return Fail(ExitUsage, std::string("the print command needs ") + PrintProgram +
                               ", which cannot be started: " + std::strerror(error));
}

} // namespace tessaline::tool
