// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Raw little-endian reading and writing for the stored formats, and the file handles behind them.
// Every failure is an error code; nothing here throws or reads past the data.

#include "core/services/ErrorCodes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

// The code for a failed open: a missing folder is told apart from a missing file.
ErrorCode CodeForOpenFailure(const std::string& path, int errnoValue);

// An open file, closed when the object goes. Registered with OpenFiles while open.
class File {
public:
    enum class Mode {
        Read,            // read only, shared
        ReadWriteLocked, // read and write, locked against every other writer
        ReadShared,      // read only, refused while another program holds the write lock
    };

    // The file may be read but the system refuses to let it be written.
    static bool ReadableNotWritable(const std::string& path);

    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    File& operator=(File&& other) noexcept;
    ~File() { Close(); }

    ErrorCode Open(const std::string& path, Mode mode);
    void Close();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    ErrorCode Size(std::int64_t& size) const;
    // Reads up to n bytes at offset; got < n only at the end of the file.
    ErrorCode ReadAt(std::int64_t offset, void* buffer, std::size_t n, std::size_t& got) const;
    ErrorCode ReadAll(std::string& bytes) const;

private:
    int fd_ = -1;
};

// Where a ByteReader gets its bytes.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual ErrorCode ReadAt(std::int64_t offset, void* buffer, std::size_t n,
                             std::size_t& got) = 0;
};

class FileSource final : public ByteSource {
public:
    explicit FileSource(const File& file) : file_(file) {}
    ErrorCode ReadAt(std::int64_t offset, void* buffer, std::size_t n, std::size_t& got) override {
        return file_.ReadAt(offset, buffer, n, got);
    }

private:
    const File& file_;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    ErrorCode ReadAt(std::int64_t offset, void* buffer, std::size_t n, std::size_t& got) override;

private:
    std::span<const std::uint8_t> bytes_;
};

// Buffered sequential reader with seeking. Offsets count from 0.
class ByteReader {
public:
    // The buffer grows when a read needs more; a small one suits a single job text.
    explicit ByteReader(ByteSource& source, std::size_t bufferSize = 64 * 1024)
        : source_(source), buffer_(bufferSize) {}

    ErrorCode Seek(std::int64_t offset);
    std::int64_t Tell() const { return bufferStart_ + static_cast<std::int64_t>(pos_); }

    ErrorCode ReadI16(std::int16_t& value) {
        if (end_ - pos_ < 2) {
            if (const auto e = Fill(2); e != Err::None) {
                return e;
            }
        }
        value = static_cast<std::int16_t>(LoadLe(buffer_.data() + pos_, 2));
        pos_ += 2;
        return Err::None;
    }
    ErrorCode ReadI32(std::int32_t& value) {
        if (end_ - pos_ < 4) {
            if (const auto e = Fill(4); e != Err::None) {
                return e;
            }
        }
        value = static_cast<std::int32_t>(LoadLe(buffer_.data() + pos_, 4));
        pos_ += 4;
        return Err::None;
    }
    // n bytes as a view into the reader's buffer that holds until the next read.
    ErrorCode ReadView(std::size_t n, std::string_view& bytes) {
        if (end_ - pos_ < n) {
            if (const auto e = Fill(n); e != Err::None) {
                return e;
            }
        }
        bytes = std::string_view(reinterpret_cast<const char*>(buffer_.data() + pos_), n);
        pos_ += n;
        return Err::None;
    }
    // Reads a stored string (int16 length + bytes) as its raw bytes.
    ErrorCode ReadString(std::string& bytes);
    // The same, as a view into the reader's buffer that holds until the next read.
    ErrorCode ReadStringView(std::string_view& bytes) {
        std::int16_t length = 0;
        if (const auto e = ReadI16(length); e != Err::None) {
            return e;
        }
        if (length < 0) {
            return Err::BadRecordLength;
        }
        return ReadView(static_cast<std::size_t>(length), bytes);
    }
    ErrorCode ReadBytes(std::size_t n, std::string& bytes);

private:
    static std::uint32_t LoadLe(const std::uint8_t* p, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) {
            v = (v << 8) | p[i];
        }
        return v;
    }
    ErrorCode Fill(std::size_t need);

    ByteSource& source_;
    std::vector<std::uint8_t> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::int64_t bufferStart_ = 0;
};

// Appends little-endian values and stored strings to a byte image.
class ByteWriter {
public:
    void WriteI16(std::int16_t value);
    void WriteI32(std::int32_t value);
    // A stored string; fails with Err::TextTooLong (writing nothing) above 32767 bytes.
    ErrorCode WriteString(std::string_view bytes);
    std::string& bytes() { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::string bytes_;
};

} // namespace tessaline
