// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/services/ErrorCodes.h"

#include "core/services/Messages.h"
#include "core/services/OpenFiles.h"

#include <cerrno>
#include <cstdlib>

namespace tessaline {

std::string StandardDescription(ErrorCode code) {
    switch (code) {
    case Err::InvalidCall:
        return "The program asked for something it cannot do with the values it was given.";
    case Err::Overflow:
        return "A number grew too large.";
    case Err::OutOfMemory:
        return "There is not enough memory.";
    case Err::Subscript:
        return "The data holds more entries than the program can keep, or refers to an entry "
               "that does not exist.";
    case Err::TypeMismatch:
        return "A value is not of the kind that was expected.";
    case Err::OutOfStringSpace:
        return "There is no room left for more text.";
    case Err::DeviceTimeout:
        return "The device did not answer in time.";
    case Err::DeviceFault:
        return "The device reported a fault.";
    case Err::BadFileNameOrNumber:
        return "The file name is not valid, or the file is not open.";
    case Err::FileNotFound:
        return "The file cannot be found.";
    case Err::BadFileMode:
        return "The file cannot be used that way.";
    case Err::FileAlreadyOpen:
        return "The file is already open.";
    case Err::DeviceIo:
        return "The disk or device could not be read or written.";
    case Err::FileExistsAlready:
        return "A file with that name already exists.";
    case Err::BadRecordLength:
        return "The file holds a text of impossible length; it is damaged or not of the "
               "expected kind.";
    case Err::DiskFull:
        return "The disk is full.";
    case Err::InputPastEnd:
        return "The file ends before all of its data could be read; it is damaged or not of "
               "the expected kind.";
    case Err::BadRecordNumber:
        return "The file refers to a place outside itself; it is damaged or not of the "
               "expected kind.";
    case Err::BadFileName:
        return "The file name is not valid.";
    case Err::TooManyFiles:
        return "Too many files are open.";
    case Err::DeviceUnavailable:
        return "The device is not available.";
    case Err::PermissionDenied:
        return "Permission to use the file was refused.";
    case Err::DiskNotReady:
        return "The disk is not ready.";
    case Err::DiskMedia:
        return "The disk is damaged.";
    case Err::CrossDeviceRename:
        return "A file cannot be moved to another disk this way.";
    case Err::PathFileAccess:
        return "The file or folder cannot be used.";
    case Err::PathNotFound:
        return "The folder cannot be found.";
    case Err::FormUnloadedDuringLoad:
        return "A window closed itself while it was opening.";
    case Err::NoMemoryForImage:
        return "There is not enough memory to draw a window.";
    case Err::PrinterError:
        return "The printer reported an error.";
    case Err::TextTooLong:
        return "A text is too long to be stored; shorten it to at most 32,767 bytes and "
               "try again.";
    case Err::BadTitle:
        return "The help or job information file is damaged, or it is not a Tessaline title.";
    case Err::DialogCancelled:
        return "The dialog was cancelled.";
    default:
        return "An unexpected error occurred (error " + std::to_string(static_cast<int>(code)) +
               ").";
    }
}

ErrorMessage MessageForCode(ErrorCode code) {
    auto ok = [](const char* text, ErrorAction action) {
        return ErrorMessage{text, false, action};
    };
    auto retry = [](std::string text) {
        return ErrorMessage{std::move(text), true, ErrorAction::Retry};
    };
    switch (code) {
    case Err::Overflow:
        return ok("A calculation has exceeded the maximum allowable amount.  I cannot continue "
                  "with this process.",
                  ErrorAction::Abandon);
    case Err::OutOfMemory:
        return retry("Not enough memory available.  Close any other applications and click "
                     "'Retry'.");
    case Err::OutOfStringSpace:
        return ok("Not enough memory available.", ErrorAction::Abandon);
    case Err::NoMemoryForImage:
        return retry("Not enough memory or system resources available.  Close any other "
                     "applications and click 'Retry'.");
    case Err::DeviceTimeout:
    case Err::DeviceFault:
        return retry("Device is not responding");
    case Err::DeviceIo:
    case Err::DiskMedia:
        return retry("Error reading/writing the disk");
    case Err::DiskFull:
        return ok("Disk is too full to continue", ErrorAction::Abandon);
    case Err::BadFileName:
        return ok("That is an illegal file name.", ErrorAction::CheckInput);
    case Err::TooManyFiles:
        return ok("Too many open files.  Increase your FILES statement in your CONFIG.SYS file.  "
                  "See your DOS manual for details.",
                  ErrorAction::Fatal);
    case Err::DeviceUnavailable:
        return ok("That device is unavailable", ErrorAction::CheckInput);
    case Err::PermissionDenied:
        return ok("Permission denied.  That file may already be opened by another program, or "
                  "the disk is write protected.",
                  ErrorAction::Abandon);
    case Err::DiskNotReady:
        return retry("The disk drive is not ready.  Make sure a disk is inserted properly and "
                     "the drive door is closed.");
    case Err::PathFileAccess:
        return ok("I am unable to access that file.  Please check that the path is correct, and "
                  "if saving, that the file is not set to Read Only.  For more information "
                  "about Read Only files, please see ATTRIB in your DOS manual.",
                  ErrorAction::CheckInput);
    case Err::PathNotFound:
        return ok("Path or drive not found", ErrorAction::CheckInput);
    default:
        return retry(StandardDescription(code));
    }
}

ErrorCode CodeFromErrno(int e) {
    switch (e) {
    case 0:
        return Err::None;
    case ENOENT:
        return Err::FileNotFound;
    case ENOTDIR:
    case ELOOP:
        return Err::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK:
        return Err::PermissionDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return Err::DiskFull;
    case EIO:
        return Err::DeviceIo;
    case EMFILE:
    case ENFILE:
        return Err::TooManyFiles;
    case ENAMETOOLONG:
    case EILSEQ:
        return Err::BadFileName;
    case EISDIR:
        return Err::PathFileAccess;
    case ENOMEM:
        return Err::OutOfMemory;
    case ENXIO:
    case ENODEV:
        return Err::DeviceUnavailable;
    case ETIMEDOUT:
        return Err::DeviceTimeout;
    case EEXIST:
        return Err::FileExistsAlready;
    case EXDEV:
        return Err::CrossDeviceRename;
#ifdef ENOMEDIUM
    case ENOMEDIUM:
        return Err::DiskNotReady;
#endif
    case EINVAL:
        return Err::InvalidCall;
    default:
        return Err::DeviceIo;
    }
}

ErrorCode CodeFromError(const std::error_code& ec) {
    if (!ec) {
        return Err::None;
    }
    if (ec.category() == std::generic_category() || ec.category() == std::system_category()) {
        return CodeFromErrno(ec.value());
    }
    return Err::DeviceIo;
}

void ExitProgramEnd::EndProgram() {
    OpenFiles::CloseAll();
    std::_Exit(EXIT_FAILURE);
}

ErrorAction ErrorReporter::ReportError(ErrorCode code) {
    const ErrorMessage message = MessageForCode(code);
    ErrorAction action = message.retryCancel ? ErrorAction::Retry : message.fixedAction;
    const MessageButtons buttons =
        message.retryCancel ? MessageButtons::RetryCancel : MessageButtons::Ok;
    const MessageResult pressed =
        messages_.AskMessage(message.text, {buttons, MessageIcon::Exclamation}, "");
    if ((pressed == MessageResult::Cancel || pressed == MessageResult::No) &&
        (action == ErrorAction::Retry || action == ErrorAction::CheckInput)) {
        action = ErrorAction::Abandon;
    }
    if (action == ErrorAction::Fatal) {
        OpenFiles::CloseAll();
        end_.EndProgram();
    }
    return action;
}

} // namespace tessaline
