// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/AtomicFile.h"

#include "core/data/ByteIo.h"
#include "core/services/OpenFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaline {

namespace {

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

std::error_code PosixFileWriter::CreateTemporary(const std::string& target, int& fd,
                                                 std::string& path) {
    const std::filesystem::path t(target);
    std::string pattern = (t.parent_path() / ("." + t.filename().string() + ".XXXXXX")).string();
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
    std::error_code ec;
    if (std::filesystem::is_symlink(target, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec) {
            target = resolved;
        }
    }

    // The existing file: its permissions carried over and, when asked, locked and its tail kept.
    File old;
    std::string oldBytes;
    mode_t mode = 0;
    bool hadOld = false;
    if (options.LockOld || options.KeepOldTail) {
        const auto how = options.LockOld ? File::Mode::ReadWriteLocked : File::Mode::Read;
        if (const auto e = old.Open(target.string(), how); e != Err::None) {
            if (e != Err::FileNotFound) {
                return e;
            }
        } else {
            hadOld = true;
            struct stat st {};
            if (::fstat(old.fd(), &st) != 0) {
                return fail(LastError());
            }
            mode = st.st_mode & 07777;
            if (options.KeepOldTail) {
                if (const auto readFailed = old.ReadAll(oldBytes); readFailed != Err::None) {
                    return readFailed;
                }
            }
        }
    } else {
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) {
                why = std::make_error_code(std::errc::is_a_directory);
                return Err::PathFileAccess;
            }
            hadOld = true;
            mode = st.st_mode & 07777;
        } else if (errno != ENOENT) {
            why = LastError();
            return CodeForOpenFailure(target.string(), why.value());
        }
    }
    if (!hadOld) {
        mode = NewFileMode();
    }
    std::string withTail;
    std::string_view content = image;
    if (oldBytes.size() > image.size()) {
        withTail.reserve(oldBytes.size());
        withTail.append(image);
        withTail.append(oldBytes, image.size());
        content = withTail;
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
