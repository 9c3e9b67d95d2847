#pragma once
// The program's error codes, the message table behind ReportError, and the retry protocol that
// every fallible step runs through.

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace tessaline {

class Messages;

using ErrorCode = std::int16_t;

namespace Err {
inline constexpr ErrorCode None = 0;
inline constexpr ErrorCode InvalidCall = 5;
inline constexpr ErrorCode Overflow = 6;
inline constexpr ErrorCode OutOfMemory = 7;
inline constexpr ErrorCode Subscript = 9;
inline constexpr ErrorCode TypeMismatch = 13;
inline constexpr ErrorCode OutOfStringSpace = 14;
inline constexpr ErrorCode DeviceTimeout = 24;
inline constexpr ErrorCode DeviceFault = 25;
inline constexpr ErrorCode BadFileNameOrNumber = 52;
inline constexpr ErrorCode FileNotFound = 53;
inline constexpr ErrorCode BadFileMode = 54;
inline constexpr ErrorCode FileAlreadyOpen = 55;
inline constexpr ErrorCode DeviceIo = 57;
inline constexpr ErrorCode FileExistsAlready = 58;
inline constexpr ErrorCode BadRecordLength = 59;
inline constexpr ErrorCode DiskFull = 61;
inline constexpr ErrorCode InputPastEnd = 62;
inline constexpr ErrorCode BadRecordNumber = 63;
inline constexpr ErrorCode BadFileName = 64;
inline constexpr ErrorCode TooManyFiles = 67;
inline constexpr ErrorCode DeviceUnavailable = 68;
inline constexpr ErrorCode PermissionDenied = 70;
inline constexpr ErrorCode DiskNotReady = 71;
inline constexpr ErrorCode DiskMedia = 72;
inline constexpr ErrorCode CrossDeviceRename = 74;
inline constexpr ErrorCode PathFileAccess = 75;
inline constexpr ErrorCode PathNotFound = 76;
inline constexpr ErrorCode FormUnloadedDuringLoad = 364;
inline constexpr ErrorCode NoMemoryForImage = 480;
inline constexpr ErrorCode PrinterError = 482;
// Our own: a text longer than a stored string's 16-bit length allows.
inline constexpr ErrorCode TextTooLong = 20001;
// A hypertext title that is damaged or not of our format.
inline constexpr ErrorCode BadTitle = 20002;
inline constexpr ErrorCode DialogCancelled = 32755;
} // namespace Err

// ReportError's result.
inline constexpr std::int16_t ErrorActionRetry = -1;
inline constexpr std::int16_t ErrorActionCheckInput = 1;
inline constexpr std::int16_t ErrorActionAbandon = 2;
inline constexpr std::int16_t ErrorActionFatal = 3;

// One row of the message table (or the standard row for a code the table does not name).
struct ErrorMessage {
    std::string text;
    bool retryCancel = false;     // Retry and Cancel buttons; otherwise OK alone
    std::int16_t fixedAction = 0; // the action of an OK-only row
};

ErrorMessage MessageForCode(ErrorCode code);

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
    std::int16_t ReportError(ErrorCode code, bool unused = false);

    Messages& messages() { return messages_; }

private:
    Messages& messages_;
    ProgramEnd& end_;
};

// The retry protocol: runs the step; on a failure asks ReportError and, on Retry, runs the same
// step again with the state as it is. Returns true once the step succeeds, false when the person
// gives up. A step returns Err::None on success or its error code.
// When cancelSilent is set, Err::DialogCancelled ends the routine quietly (dialog callers).
template <typename Step>
bool RunWithRetry(ErrorReporter& reporter, Step&& step, bool cancelSilent = false) {
    for (;;) {
        const ErrorCode code = step();
        if (code == Err::None) {
            return true;
        }
        if (cancelSilent && code == Err::DialogCancelled) {
            return false;
        }
        if (reporter.ReportError(code, false) != ErrorActionRetry) {
            return false;
        }
    }
}

} // namespace tessaline
