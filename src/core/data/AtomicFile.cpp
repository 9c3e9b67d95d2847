// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/AtomicFile.h"

#include "core/data/ByteIo.h"
#include "core/services/OpenFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaline {

namespace {

// When this program started, as the clock of file times counts: only a temporary written before
// then can be a leftover, never one that another save of this run is writing.
const timespec ProgramStart = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

std::string NameHash(const std::string& target) {
    // FNV-1a: short and stable; it only tells one file's temporaries from another's.
    std::uint32_t h = 2166136261U;
    for (const unsigned char c : std::filesystem::path(target).filename().string()) {
        h = (h ^ c) * 16777619U;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", h);
    return hex;
}

std::string Beside(const std::string& target, const std::string& name) {
    return (std::filesystem::path(target).parent_path() / name).string();
}

constexpr std::size_t UniqueLength = 6; // the XXXXXX of mkostemp

std::error_code LastError() {
    return {errno, std::generic_category()};
}

bool IsErrno(const std::error_code& ec) {
    return ec.category() == std::generic_category() || ec.category() == std::system_category();
}

// The temporary, closed and removed unless it took the target's name. Registered with OpenFiles
// so that a fatal error removes it too.
class Temporary {
public:
    explicit Temporary(FileWriter& writer) : writer_(writer) {}
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
        if (fd_ >= 0) {
            OpenFiles::Remove(fd_);
            (void)writer_.Close(fd_);
        }
        if (!path_.empty()) {
            writer_.Remove(path_);
            OpenFiles::RemoveTemporary(path_);
        }
    }
    std::error_code Create(const std::string& target) {
        int fd = -1;
        std::string path;
        if (const auto ec = writer_.CreateTemporary(target, fd, path)) {
            return ec;
        }
        fd_ = fd;
        path_ = std::move(path);
        OpenFiles::Add(fd_);
        OpenFiles::AddTemporary(path_);
        return {};
    }
    std::error_code CloseFile() {
        OpenFiles::Remove(fd_);
        const int fd = fd_;
        fd_ = -1;
        return writer_.Close(fd);
    }
    void Kept() {
        OpenFiles::RemoveTemporary(path_);
        path_.clear();
    }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

private:
    FileWriter& writer_;
    int fd_ = -1;
    std::string path_;
};

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

} // namespace

std::string TemporaryPrefix(const std::string& target) {
    return ".tsl-" + NameHash(target) + "-";
}

std::string CopyPrefix(const std::string& target) {
    return ".tsc-" + NameHash(target) + "-";
}

void RemoveLeftoverTemporaries(const std::string& target) {
    const std::string prefix = TemporaryPrefix(target);
    const std::string folder = std::filesystem::path(target).parent_path().string();
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() != prefix.size() + UniqueLength || !name.starts_with(prefix)) {
            continue;
        }
        const std::string path = Beside(target, std::string(name));
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            continue;
        }
        const bool older =
            st.st_mtim.tv_sec < ProgramStart.tv_sec ||
            (st.st_mtim.tv_sec == ProgramStart.tv_sec && st.st_mtim.tv_nsec < ProgramStart.tv_nsec);
        if (older) {
            ::unlink(path.c_str());
        }
    }
    ::closedir(dir);
}

std::error_code PosixFileWriter::CreateTemporary(const std::string& target, int& fd,
                                                 std::string& path) {
    std::string pattern = Beside(target, TemporaryPrefix(target) + std::string(UniqueLength, 'X'));
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return LastError();
    }
    path = std::move(pattern);
    return {};
}

std::error_code PosixFileWriter::Write(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code PosixFileWriter::Rewind(int fd, std::int64_t size) {
    if (::lseek(fd, 0, SEEK_SET) != 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        return LastError();
    }
    return {};
}

std::error_code PosixFileWriter::SetMode(int fd, unsigned mode) {
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0 ? std::error_code() : LastError();
}

std::error_code PosixFileWriter::Sync(int fd) {
    return ::fsync(fd) == 0 ? std::error_code() : LastError();
}

std::error_code PosixFileWriter::Close(int fd) {
    return ::close(fd) == 0 ? std::error_code() : LastError();
}

std::error_code PosixFileWriter::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
}

void PosixFileWriter::SyncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return; // not every file system lets a folder be opened; the rename stands
    }
    ::fsync(fd);
    ::close(fd);
}

void PosixFileWriter::Remove(const std::string& path) {
    ::unlink(path.c_str());
}

FileWriter& SystemFileWriter() {
    static PosixFileWriter writer;
    return writer;
}

namespace {

// Follows a chain of links to the name that holds the file, which may not exist yet.
std::error_code ResolveLinks(std::filesystem::path& target) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(target, ec)) {
            return {};
        }
        const auto next = std::filesystem::read_symlink(target, ec);
        if (ec) {
            return ec;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

// Written in place, since replacing it would take it from its owner or from its other names.
bool KeepsItsInode(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_uid != ::geteuid() || st.st_nlink > 1);
}

// The old file rewritten through its own descriptor, after a copy of it is safe beside it. If
// the new bytes fail, the old ones are put back; if even that fails, the copy stays.
std::error_code WriteInPlace(FileWriter& writer, const std::string& target, int fd,
                             std::string_view oldBytes, std::string_view content) {
    Temporary copy(writer);
    if (const auto e = copy.Create(target)) {
        return e;
    }
    if (const auto e = writer.Write(copy.fd(), oldBytes)) {
        return e;
    }
    if (const auto e = writer.Sync(copy.fd())) {
        return e;
    }
    if (const auto e = copy.CloseFile()) {
        return e;
    }
    // Renamed so that the clean-up of leftover temporaries never takes the only good copy.
    const std::string kept = copy.path();
    const std::string copyPath =
        Beside(target, CopyPrefix(target) + std::filesystem::path(kept).filename().string().substr(
                                                TemporaryPrefix(target).size()));
    if (const auto e = writer.Rename(kept, copyPath)) {
        return e;
    }
    copy.Kept();
    auto put = [&](std::string_view bytes) {
        if (const auto e = writer.Rewind(fd, 0)) {
            return e;
        }
        if (const auto e = writer.Write(fd, bytes)) {
            return e;
        }
        return writer.Sync(fd);
    };
    if (const auto e = put(content)) {
        if (!put(oldBytes)) {
            writer.Remove(copyPath);
        }
        return e;
    }
    writer.Remove(copyPath);
    return {};
}

} // namespace

ErrorCode WriteFileAtomically(const std::string& path, std::string_view image,
                              const AtomicWriteOptions& options, std::error_code* cause) {
    std::error_code unused;
    std::error_code& why = cause != nullptr ? *cause : unused;
    why.clear();
    auto fail = [&](const std::error_code& ec) {
        why = ec;
        return CodeFromError(ec);
    };
    if (path.empty()) {
        return Err::BadFileName;
    }
    FileWriter& writer = options.Writer != nullptr ? *options.Writer : SystemFileWriter();

    // Write through a link to the file it names, so the link stays a link.
    std::filesystem::path target(path);
    if (const auto e = ResolveLinks(target)) {
        why = e;
        return CodeFromError(e);
    }

    // The existing file: its permissions carried over and, when asked, locked and its tail kept.
    // A file written in place is always locked and read whole, for its copy.
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        why = LastError();
        return CodeForOpenFailure(target.string(), why.value());
    }
    if (exists && S_ISDIR(st.st_mode)) {
        why = std::make_error_code(std::errc::is_a_directory);
        return Err::PathFileAccess;
    }
    const bool inPlace = exists && KeepsItsInode(st);
    File old;
    std::string oldBytes;
    mode_t mode = 0;
    bool hadOld = false;
    if (options.LockOld || options.KeepOldTail || inPlace) {
        const auto how =
            options.LockOld || inPlace ? File::Mode::ReadWriteLocked : File::Mode::Read;
        if (const auto e = old.Open(target.string(), how); e != Err::None) {
            if (e != Err::FileNotFound) {
                return e;
            }
        } else {
            hadOld = true;
            if (::fstat(old.fd(), &st) != 0) {
                return fail(LastError());
            }
            mode = st.st_mode & 07777;
            if (options.KeepOldTail || inPlace) {
                if (const auto readFailed = old.ReadAll(oldBytes); readFailed != Err::None) {
                    return readFailed;
                }
            }
        }
    } else if (exists) {
        hadOld = true;
        mode = st.st_mode & 07777;
    }
    if (!hadOld) {
        mode = NewFileMode();
    }
    std::string withTail;
    std::string_view content = image;
    if (options.KeepOldTail && oldBytes.size() > image.size()) {
        withTail.reserve(oldBytes.size());
        withTail.append(image);
        withTail.append(oldBytes, image.size());
        content = withTail;
    }

    RemoveLeftoverTemporaries(target.string());
    if (inPlace && hadOld) {
        if (const auto e = WriteInPlace(writer, target.string(), old.fd(), oldBytes, content)) {
            return fail(e);
        }
        return Err::None;
    }

    Temporary tmp(writer);
    if (const auto e = tmp.Create(target.string())) {
        why = e;
        return IsErrno(e) ? CodeForOpenFailure(target.string(), e.value()) : CodeFromError(e);
    }
    if (const auto e = writer.Write(tmp.fd(), content)) {
        return fail(e);
    }
    // A new file may sit where modes cannot be set; an old file's must carry over.
    if (const auto e = writer.SetMode(tmp.fd(), mode); e && hadOld) {
        return fail(e);
    }
    if (const auto e = writer.Sync(tmp.fd())) {
        return fail(e);
    }
    if (const auto e = tmp.CloseFile()) {
        return fail(e);
    }
    if (const auto e = writer.Rename(tmp.path(), target.string())) {
        return fail(e);
    }
    tmp.Kept();
    writer.SyncFolder(target.parent_path().string());
    return Err::None;
}

} // namespace tessaline
