// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's error codes, the message table behind ReportError, and the retry protocol that
// every fallible step runs through.

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace tessaline {

class Messages;

// The numbers stay fixed: a message names a code it has no text for by its number.
enum class ErrorCode : std::int16_t {
    None = 0,
    InvalidCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    Subscript = 9,
    TypeMismatch = 13,
    OutOfStringSpace = 14,
    DeviceTimeout = 24,
    DeviceFault = 25,
    BadFileNameOrNumber = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    DeviceIo = 57,
    FileExistsAlready = 58,
    BadRecordLength = 59,
    DiskFull = 61,
    InputPastEnd = 62,
    BadRecordNumber = 63,
    BadFileName = 64,
    TooManyFiles = 67,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    DiskMedia = 72,
    CrossDeviceRename = 74,
    PathFileAccess = 75,
    PathNotFound = 76,
    FormUnloadedDuringLoad = 364,
    NoMemoryForImage = 480,
    PrinterError = 482,
    // Our own: a text longer than a stored string's 16-bit length allows.
    TextTooLong = 20001,
    // A hypertext title that is damaged or not of our format.
    BadTitle = 20002,
    DialogCancelled = 32755,
};

// The short spelling callers use: Err::FileNotFound.
namespace Err {
using enum ErrorCode;
} // namespace Err

// ReportError's result: what the step that failed does next.
enum class ErrorAction : std::int16_t { Retry = -1, CheckInput = 1, Abandon = 2, Fatal = 3 };

// One row of the message table (or the standard row for a code the table does not name).
struct ErrorMessage {
    std::string text;
    bool retryCancel = false;                     // Retry and Cancel buttons; otherwise OK alone
    ErrorAction fixedAction = ErrorAction::Retry; // the action of an OK-only row
};

ErrorMessage MessageForCode(ErrorCode code);
// The table's sentence, then the file on a line of its own when there is one.
std::string WithFileLine(const std::string& text, std::string_view fileName);

// The error system's own description of a code (also used for codes the table names).
std::string StandardDescription(ErrorCode code);

// From the operating system's errors to ours.
ErrorCode CodeFromErrno(int errnoValue);
ErrorCode CodeFromError(const std::error_code& ec);

// How the program ends on a fatal error. The real one closes every file and leaves the event
// loop; tests put their own in place.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    [[noreturn]] virtual void EndProgram() = 0;
};

// Closes every open file and exits the process at once.
class ExitProgramEnd final : public ProgramEnd {
public:
    [[noreturn]] void EndProgram() override;
};

class ErrorReporter {
public:
    ErrorReporter(Messages& messages, ProgramEnd& end) : messages_(messages), end_(end) {}

    // Shows the message for the code and returns the action; never returns the fatal action.
    // A failure with a file names that file on a line of its own under the table's sentence.
    ErrorAction ReportError(ErrorCode code, std::string_view fileName = {});

    Messages& messages() { return messages_; }

private:
    Messages& messages_;
    ProgramEnd& end_;
};

// The retry protocol: runs the step; on a failure asks ReportError and, on Retry, runs the same
// step again with the state as it is. Returns true once the step succeeds, false when the person
// gives up. A step returns Err::None on success or its error code.
// When cancelSilent is set, Err::DialogCancelled ends the routine quietly (dialog callers).
// fileName: the file the step works on, named in its messages.
template <typename Step>
bool RunWithRetry(ErrorReporter& reporter, Step&& step, bool cancelSilent = false,
                  std::string_view fileName = {}) {
    for (;;) {
        const ErrorCode code = step();
        if (code == Err::None) {
            return true;
        }
        if (cancelSilent && code == Err::DialogCancelled) {
            return false;
        }
        if (reporter.ReportError(code, fileName) != ErrorAction::Retry) {
            return false;
        }
    }
}

} // namespace tessaline
