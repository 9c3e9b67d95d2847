// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/services/Paths.h"

#include "core/services/ErrorCodes.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <filesystem>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaline {
namespace {

constexpr char PlatformSeparator = '/';

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Holds the text from SetProgramPathHint; empty until that is called.
std::string& ProgramPathHint() {
    static std::string hint;
    return hint;
}

} // namespace

// A plain name is answered by one stat call; a name with wildcards needs its folder listed and
// each entry tested. Wildcards work in the last part of the path only, since the folder part is
// opened as it stands.
std::int16_t FileExists(const std::string& path) {
    if (path.empty()) {
        return 0;
    }
    std::string dir;
    std::string pattern;
    SplitPath(path, dir, pattern);
    // A path that ends in a separator names a folder, which never counts as a file.
    if (pattern.empty()) {
        return 0;
    }
    const bool wild = pattern.find_first_of("*?") != std::string::npos;
    if (!wild) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            return S_ISDIR(st.st_mode) ? 0 : -1;
        }
        // A missing file or folder is an ordinary "no"; other failures, such as a denied
        // permission, are passed on as a code.
        return (errno == ENOENT || errno == ENOTDIR)
                   ? 0
                   : static_cast<std::int16_t>(CodeFromErrno(errno));
    }
    // A bare pattern such as "*.txt" has no folder part and is looked for in the current folder.
    const std::string folder = dir.empty() ? "." : dir;
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) {
        return errno == ENOENT ? 0 : static_cast<std::int16_t>(CodeFromErrno(errno));
    }
    std::int16_t result = 0;
    while (const dirent* entry = ::readdir(d)) {
        if (::fnmatch(pattern.c_str(), entry->d_name,
                      0 /* a leading dot matches too: hidden files count */) != 0) {
            continue;
        }
        // The listing gives bare names, so the folder is put back in front before stat. Because
        // stat follows links, a link to a folder, or one whose target is gone, is passed over.
        const std::string full = folder + "/" + entry->d_name;
        struct stat st {};
        if (::stat(full.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            result = -1;
            break;
        }
    }
    ::closedir(d);
    return result;
}

void AddBackslash(std::string& path) {
    if (path.empty() || IsSeparator(path.back())) {
        return;
    }
    // "C:\data" gets a backslash; "data" and "a\b/c" get the platform's separator.
    const bool backslashes =
        path.find('\\') != std::string::npos && path.find('/') == std::string::npos;
    path.push_back(backslashes ? '\\' : PlatformSeparator);
}

// Cuts at the last separator, which goes into neither part except for a root. With no separator, a
// drive colon is the cut: "C:a.txt" gives "C:" and "a.txt".
void SplitPath(std::string_view fullPath, std::string& directory, std::string& fileName) {
    const auto last = fullPath.find_last_of("\\/");
    if (last == std::string_view::npos) {
        const auto colon = fullPath.find(':');
        if (colon == std::string_view::npos) {
            directory.clear();
            fileName = std::string(fullPath);
        } else {
            directory = std::string(fullPath.substr(0, colon + 1));
            fileName = std::string(fullPath.substr(colon + 1));
        }
        return;
    }
    directory = std::string(fullPath.substr(0, last));
    fileName = std::string(fullPath.substr(last + 1));
    // "C:\a.txt" is first cut to "C:", which would mean the current folder of that drive, so the
    // separator is put back to give "C:\".
    if (directory.size() == 2 && directory[1] == ':') {
        directory.push_back(fullPath[last]);
    } else if (directory.empty() && fullPath[last] == '/') {
        directory.assign(1, '/'); // the root of a POSIX path keeps its separator
    }
}

void SetProgramPathHint(std::string_view argv0) {
    ProgramPathHint() = std::string(argv0);
}

std::string_view ProgramVersion() {
    return TESSALINE_VERSION;
}

// Tries the system's link to the running program, then the hint, then the current folder when
// neither yields a folder part.
std::string AppDirectory() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        exe = std::filesystem::weakly_canonical(ProgramPathHint(), ec);
    }
    std::string dir = exe.parent_path().string();
    if (dir.empty()) {
        dir = std::filesystem::current_path(ec).string();
    }
    AddBackslash(dir);
    return dir;
}

// A non-empty text restarts the scan; an empty one continues from position_. With "a,,b" and ",",
// the calls give "a", then "b", then an empty string, which marks the end. The delimiters are not
// remembered and may differ from call to call.
std::string Tokenizer::NextToken(std::string_view text, std::string_view delimiters) {
    if (!text.empty()) {
        buffer_ = std::string(text);
        position_ = 0;
    } else if (buffer_.empty()) {
        return {};
    }
    std::size_t i = position_;
    const std::size_t n = buffer_.size();
    while (i < n && delimiters.find(buffer_[i]) != std::string_view::npos) {
        ++i;
    }
    if (i >= n) {
        return {};
    }
    std::size_t j = i;
    while (j < n && delimiters.find(buffer_[j]) == std::string_view::npos) {
        ++j;
    }
    // Stops on the delimiter itself; the next call skips it with the rest of its run.
    position_ = j;
    return buffer_.substr(i, j - i);
}

} // namespace tessaline
