// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file saves that never leave half a file: the new bytes go to a temporary beside the
// target, reach the disk, and only then take the target's name. A file of another owner, or one
// with more than one name, is written in place instead (a copy of it beside it first), so it
// keeps its owner and its links. Every step goes through a FileWriter, so a test can make any
// one of them fail.

#include "core/services/ErrorCodes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace tessaline {

// The file operations a save is made of; each reports the system's error.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    // A new, empty file beside target, open for writing and readable by its owner alone, under
    // a short hidden name (TemporaryPrefix) that fits beside any legal file name.
    virtual std::error_code CreateTemporary(const std::string& target, int& fd,
                                            std::string& path) = 0;
    // Writes at the file's current place.
    virtual std::error_code Write(int fd, std::string_view bytes) = 0;
    // Moves to the start of the file and cuts it to size bytes (a file written in place).
    virtual std::error_code Rewind(int fd, std::int64_t size) = 0;
    virtual std::error_code SetMode(int fd, unsigned mode) = 0;
    virtual std::error_code Sync(int fd) = 0;
    virtual std::error_code Close(int fd) = 0;
    virtual std::error_code Rename(const std::string& from, const std::string& to) = 0;
    // Makes a rename in the folder last; a folder that cannot be opened is left as it is.
    virtual void SyncFolder(const std::string& folder) = 0;
    virtual void Remove(const std::string& path) = 0;
};

// The real file system. Not final: a test overrides the step it wants to fail.
class PosixFileWriter : public FileWriter {
public:
    std::error_code CreateTemporary(const std::string& target, int& fd, std::string& path) override;
    std::error_code Write(int fd, std::string_view bytes) override;
    std::error_code Rewind(int fd, std::int64_t size) override;
    std::error_code SetMode(int fd, unsigned mode) override;
    std::error_code Sync(int fd) override;
    std::error_code Close(int fd) override;
    std::error_code Rename(const std::string& from, const std::string& to) override;
    void SyncFolder(const std::string& folder) override;
    void Remove(const std::string& path) override;
};

FileWriter& SystemFileWriter();

// The hidden name a save's temporaries of target start with: ".tsl-" and eight hex digits of the
// target's file name, then "-" and six characters of its own. A copy kept while a file is
// written in place starts with ".tsc-" instead, so that the clean-up never takes it.
std::string TemporaryPrefix(const std::string& target);
std::string CopyPrefix(const std::string& target);

// Removes the temporaries of target that a crash left behind: files of this user named by
// TemporaryPrefix and last written before this program started. Called by every save.
void RemoveLeftoverTemporaries(const std::string& target);

struct AtomicWriteOptions {
    // The existing file is locked against every other writer from the start to the end.
    bool LockOld = false;
    // The old bytes beyond the end of the new image stay, so the file never gets shorter.
    bool KeepOldTail = false;
    FileWriter* Writer = nullptr; // the system's when null
};

// Writes image as the whole content of path, through a link to the file it names (a link to
// nothing creates its target and stays a link). The result keeps the old file's permissions (a
// new one gets 0666 less the umask). On failure the old file is as it was, no temporary is left,
// and cause (when given) holds the system's error behind the code if there was one. When a file
// written in place cannot be put back after a failed write, its copy stays beside it.
ErrorCode WriteFileAtomically(const std::string& path, std::string_view image,
                              const AtomicWriteOptions& options = {},
                              std::error_code* cause = nullptr);

} // namespace tessaline
