// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/ByteIo.h"

#include "core/services/OpenFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaline {

// Opens, locks and reads files through descriptors, and turns little-endian bytes into values and
// back. File owns one descriptor, which OpenFiles knows of from a successful Open until Close.
// ByteReader pulls bytes from a ByteSource, a file or a span in memory, into one buffer that Fill
// tops up and Seek moves within or empties. ByteWriter does the reverse, appending to a string. An
// open that fails with ENOENT gives PathNotFound only when the path names a parent that is not a
// folder, so a bare file name goes to CodeFromErrno.
ErrorCode CodeForOpenFailure(const std::string& path, int e) {
    if (e == ENOENT) {
        std::error_code ec;
        const auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
            return Err::PathNotFound;
        }
    }
    return CodeFromErrno(e);
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // Give up the held descriptor first, or it would leak; other then gets -1 so that its
        // destructor does not close the one taken over.
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

ErrorCode File::Open(const std::string& path, Mode mode) {
    // The old file goes first, so after a failed Open the object is closed.
    Close();
    if (path.empty()) {
        return Err::BadFileName;
    }
    const int flags = (mode == Mode::ReadWriteLocked ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return CodeForOpenFailure(path, errno);
    }
    struct stat st {};
    // A folder can be opened read-only without an error, so it has to be turned away here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Err::PathFileAccess;
    }
    // LOCK_NB makes a held lock an immediate PermissionDenied instead of a wait. Mode::Read takes
    // no lock, so it opens a file that is locked.
    if (mode != Mode::Read &&
        ::flock(fd, (mode == Mode::ReadWriteLocked ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        // Saved because close may change errno.
        const int e = errno;
        ::close(fd);
        return e == EWOULDBLOCK ? Err::PermissionDenied : CodeFromErrno(e);
    }
    fd_ = fd;
    OpenFiles::Add(fd_);
    return Err::None;
}

// errno is that of the W_OK check, the last call made; a file that is missing fails the R_OK check
// and gives false.
bool File::ReadableNotWritable(const std::string& path) {
    // As the effective user, who opens the file.
    return ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0 &&
           ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EROFS || errno == EPERM);
}

void File::Close() {
    if (fd_ >= 0) {
        // Deregistered before the close, since the system may hand the same number to another open
        // right after it.
        OpenFiles::Remove(fd_);
        ::close(fd_);
        fd_ = -1;
    }
}

ErrorCode File::Size(std::int64_t& size) const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        return CodeFromErrno(errno);
    }
    size = st.st_size;
    return Err::None;
}

// pread may return less than asked: with n = 100 and 60 bytes read, the next turn asks for 40 at
// offset + 60. The descriptor's own position does not move.
ErrorCode File::ReadAt(std::int64_t offset, void* buffer, std::size_t n, std::size_t& got) const {
    got = 0;
    auto* out = static_cast<char*>(buffer);
    while (got < n) {
        const ssize_t r =
            ::pread(fd_, out + got, n - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            return CodeFromErrno(errno);
        }
        if (r == 0) {
            break;
        }
        got += static_cast<std::size_t>(r);
    }
    return Err::None;
}

ErrorCode File::ReadAll(std::string& bytes) const {
    std::int64_t size = 0;
    if (const auto e = Size(size); e != Err::None) {
        return e;
    }
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    if (const auto e = ReadAt(0, bytes.data(), bytes.size(), got); e != Err::None) {
        return e;
    }
    // Cuts off the unread end if the file shrank after Size; bytes added since then are not read.
    bytes.resize(got);
    return Err::None;
}

ErrorCode MemorySource::ReadAt(std::int64_t offset, void* buffer, std::size_t n, std::size_t& got) {
    got = 0;
    if (offset < 0) {
        return Err::BadRecordNumber;
    }
    // At or past the end is success with got 0, as for a file, and the subtraction below cannot
    // wrap.
    if (static_cast<std::uint64_t>(offset) >= bytes_.size()) {
        return Err::None;
    }
    got = std::min(n, bytes_.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, bytes_.data() + offset, got);
    return Err::None;
}

ErrorCode ByteReader::Seek(std::int64_t offset) {
    if (offset < 0) {
        return Err::BadRecordNumber;
    }
    // With bufferStart_ 100 and end_ 50, offsets 100 to 150 only move pos_; 151 empties the
    // buffer. Nothing is read here, so a seek past the end shows up at the next read.
    if (offset >= bufferStart_ && offset <= bufferStart_ + static_cast<std::int64_t>(end_)) {
        pos_ = static_cast<std::size_t>(offset - bufferStart_);
        return Err::None;
    }
    bufferStart_ = offset;
    pos_ = 0;
    end_ = 0;
    return Err::None;
}

// With pos_ 98, end_ 100 and need 4, two bytes move to the front and bufferStart_ grows by 98, so
// Tell stays the same. Views handed out earlier no longer hold.
ErrorCode ByteReader::Fill(std::size_t need) {
    // Keep the unread bytes, then top the buffer up from the source.
    const std::size_t left = end_ - pos_;
    if (need > buffer_.size()) {
        buffer_.resize(need);
    }
    std::memmove(buffer_.data(), buffer_.data() + pos_, left);
    bufferStart_ += static_cast<std::int64_t>(pos_);
    pos_ = 0;
    end_ = left;
    while (end_ < need) {
        std::size_t got = 0;
        // Asks for all the free room, not just need, so that later small reads are served from the
        // buffer.
        if (const auto e = source_.ReadAt(bufferStart_ + static_cast<std::int64_t>(end_),
                                          buffer_.data() + end_, buffer_.size() - end_, got);
            e != Err::None) {
            return e;
        }
        if (got == 0) {
            return Err::InputPastEnd;
        }
        end_ += got;
    }
    return Err::None;
}

ErrorCode ByteReader::ReadString(std::string& bytes) {
    std::string_view view;
    if (const auto e = ReadStringView(view); e != Err::None) {
        return e;
    }
    // A copy, so it outlasts the next read; on failure bytes is left as it was.
    bytes.assign(view);
    return Err::None;
}

void ByteWriter::WriteI16(std::int16_t value) {
    // Unsigned, so a negative value shifts in no sign bits: -2 is stored as FE FF.
    const auto u = static_cast<std::uint16_t>(value);
    bytes_.push_back(static_cast<char>(u & 0xFF));
    bytes_.push_back(static_cast<char>(u >> 8));
}

void ByteWriter::WriteI32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes_.push_back(static_cast<char>((u >> shift) & 0xFF));
    }
}

ErrorCode ByteWriter::WriteString(std::string_view bytes) {
    // The length is stored as an int16, whose largest value is 32767.
    if (bytes.size() > 32767) {
        return Err::TextTooLong;
    }
    WriteI16(static_cast<std::int16_t>(bytes.size()));
    bytes_.append(bytes);
    return Err::None;
}

} // namespace tessaline
