// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/services/ErrorCodes.h"

#include "core/services/Messages.h"
#include "core/services/OpenFiles.h"
#include "core/services/Translatable.h"

#include <cerrno>
#include <cstdlib>

namespace tessaline {

// Turns a failure into what the person reads and what the failed step does next. An operating
// system error becomes an ErrorCode through CodeFromError and CodeFromErrno; ReportError then
// looks the code up with MessageForCode, adds the file name, shows the message and turns the
// pressed button into an ErrorAction. StandardDescription supplies the sentence for codes that
// have no row in MessageForCode. RunWithRetry acts on the result and runs the step again only on
// Retry. A Fatal row does not come back to the caller: open files are closed and ProgramEnd ends
// the process.
std::string StandardDescription(ErrorCode code) {
    switch (code) {
    case Err::InvalidCall:
        return TESSALINE_TRANSLATABLE(
            "Messages",
            "The program asked for something it cannot do with the values it was given.");
    case Err::Overflow:
        return TESSALINE_TRANSLATABLE("Messages", "A number grew too large.");
    case Err::OutOfMemory:
        return TESSALINE_TRANSLATABLE("Messages", "There is not enough memory.");
    case Err::Subscript:
        return TESSALINE_TRANSLATABLE(
            "Messages",
            "The data holds more entries than the program can keep, or refers to an entry "
            "that does not exist.");
    case Err::TypeMismatch:
        return TESSALINE_TRANSLATABLE("Messages", "A value is not of the kind that was expected.");
    case Err::OutOfStringSpace:
        return TESSALINE_TRANSLATABLE("Messages", "There is no room left for more text.");
    case Err::DeviceTimeout:
        return TESSALINE_TRANSLATABLE("Messages", "The device did not answer in time.");
    case Err::DeviceFault:
        return TESSALINE_TRANSLATABLE("Messages", "The device reported a fault.");
    case Err::BadFileNameOrNumber:
        return TESSALINE_TRANSLATABLE("Messages",
                                      "The file name is not valid, or the file is not open.");
    case Err::FileNotFound:
        return TESSALINE_TRANSLATABLE("Messages", "The file cannot be found.");
    case Err::BadFileMode:
        return TESSALINE_TRANSLATABLE("Messages", "The file cannot be used that way.");
    case Err::FileAlreadyOpen:
        return TESSALINE_TRANSLATABLE("Messages", "The file is already open.");
    case Err::DeviceIo:
        return TESSALINE_TRANSLATABLE("Messages",
                                      "The disk or device could not be read or written.");
    case Err::FileExistsAlready:
        return TESSALINE_TRANSLATABLE("Messages", "A file with that name already exists.");
    case Err::BadRecordLength:
        return TESSALINE_TRANSLATABLE(
            "Messages", "The file holds a text of impossible length; it is damaged or not of the "
                        "expected kind.");
    case Err::DiskFull:
        return TESSALINE_TRANSLATABLE("Messages", "The disk is full.");
    case Err::InputPastEnd:
        return TESSALINE_TRANSLATABLE(
            "Messages",
            "The file ends before all of its data could be read; it is damaged or not of "
            "the expected kind.");
    case Err::BadRecordNumber:
        return TESSALINE_TRANSLATABLE(
            "Messages", "The file refers to a place outside itself; it is damaged or not of the "
                        "expected kind.");
    case Err::BadFileName:
        return TESSALINE_TRANSLATABLE("Messages", "The file name is not valid.");
    case Err::TooManyFiles:
        return TESSALINE_TRANSLATABLE("Messages", "Too many files are open.");
    case Err::DeviceUnavailable:
        return TESSALINE_TRANSLATABLE("Messages", "The device is not available.");
    case Err::PermissionDenied:
        return TESSALINE_TRANSLATABLE("Messages", "Permission to use the file was refused.");
    case Err::DiskNotReady:
        return TESSALINE_TRANSLATABLE("Messages", "The disk is not ready.");
    case Err::DiskMedia:
        return TESSALINE_TRANSLATABLE("Messages", "The disk is damaged.");
    case Err::CrossDeviceRename:
        return TESSALINE_TRANSLATABLE("Messages",
                                      "A file cannot be moved to another disk this way.");
    case Err::PathFileAccess:
        return TESSALINE_TRANSLATABLE("Messages", "The file or folder cannot be used.");
    case Err::PathNotFound:
        return TESSALINE_TRANSLATABLE("Messages", "The folder cannot be found.");
    case Err::FormUnloadedDuringLoad:
        return TESSALINE_TRANSLATABLE("Messages", "A window closed itself while it was opening.");
    case Err::NoMemoryForImage:
        return TESSALINE_TRANSLATABLE("Messages", "There is not enough memory to draw a window.");
    case Err::PrinterError:
        return TESSALINE_TRANSLATABLE("Messages", "The printer reported an error.");
    case Err::TextTooLong:
        return TESSALINE_TRANSLATABLE(
            "Messages", "A text is too long to be stored; shorten it to at most 32,767 bytes and "
                        "try again.");
    case Err::BadTitle:
        return TESSALINE_TRANSLATABLE(
            "Messages",
            "The help or job information file is damaged, or it is not a Tessaline title.");
    case Err::DialogCancelled:
        return TESSALINE_TRANSLATABLE("Messages", "The dialog was cancelled.");
    // A number without a sentence still gives a usable message: code 11 reads "An unexpected error
    // occurred (error 11)."
    default:
        return "An unexpected error occurred (error " + std::to_string(static_cast<int>(code)) +
               ").";
    }
}

// Picks the wording and the choice offered for a code. A row made by `ok` carries its own action,
// because a lone OK button says nothing about what to do next; a row made by `retry` leaves that
// to the person.
ErrorMessage MessageForCode(ErrorCode code) {
    auto ok = [](const char* text, ErrorAction action) {
        return ErrorMessage{text, false, action};
    };
    // Takes a std::string rather than a literal because the default row passes text built by
    // StandardDescription.
    auto retry = [](std::string text) {
        return ErrorMessage{std::move(text), true, ErrorAction::Retry};
    };
    switch (code) {
    case Err::Overflow:
        return ok(TESSALINE_TRANSLATABLE(
                      "Messages",
                      "A calculation has exceeded the maximum allowable amount.  I cannot continue "
                      "with this process."),
                  ErrorAction::Abandon);
    case Err::OutOfMemory:
        return retry(TESSALINE_TRANSLATABLE(
            "Messages", "Not enough memory available.  Close any other applications and click "
                        "'Retry'."));
    case Err::OutOfStringSpace:
        return ok(TESSALINE_TRANSLATABLE("Messages", "Not enough memory available."),
                  ErrorAction::Abandon);
    case Err::NoMemoryForImage:
        return retry(TESSALINE_TRANSLATABLE(
            "Messages", "Not enough memory or system resources available.  Close any other "
                        "applications and click 'Retry'."));
    case Err::DeviceTimeout:
    case Err::DeviceFault:
        return retry(TESSALINE_TRANSLATABLE("Messages", "Device is not responding"));
    case Err::DeviceIo:
    case Err::DiskMedia:
        return retry(TESSALINE_TRANSLATABLE("Messages", "Error reading/writing the disk"));
    // Offers no Retry, so a step that fills the disk is given up as soon as the message is closed.
    case Err::DiskFull:
        return ok(TESSALINE_TRANSLATABLE("Messages", "Disk is too full to continue"),
                  ErrorAction::Abandon);
    // CheckInput tells a direct caller of ReportError that other input may help. RunWithRetry
    // makes no such distinction: it returns false for anything but Retry.
    case Err::BadFileName:
        return ok(TESSALINE_TRANSLATABLE("Messages", "That is an illegal file name."),
                  ErrorAction::CheckInput);
    // The one row that ends the program: ReportError does not return after showing it.
    case Err::TooManyFiles:
        return ok(
            TESSALINE_TRANSLATABLE(
                "Messages",
                "Too many open files.  Increase your FILES statement in your CONFIG.SYS file.  "
                "See your DOS manual for details."),
            ErrorAction::Fatal);
    case Err::DeviceUnavailable:
        return ok(TESSALINE_TRANSLATABLE("Messages", "That device is unavailable"),
                  ErrorAction::CheckInput);
    case Err::PermissionDenied:
        return ok(TESSALINE_TRANSLATABLE(
                      "Messages",
                      "Permission denied.  That file may already be opened by another program, or "
                      "the disk is write protected."),
                  ErrorAction::Abandon);
    case Err::DiskNotReady:
        return retry(TESSALINE_TRANSLATABLE(
            "Messages", "The disk drive is not ready.  Make sure a disk is inserted properly and "
                        "the drive door is closed."));
    case Err::PathFileAccess:
        return ok(
            TESSALINE_TRANSLATABLE(
                "Messages",
                "I am unable to access that file.  Please check that the path is correct, and "
                "if saving, that the file is not set to Read Only.  For more information "
                "about Read Only files, please see ATTRIB in your DOS manual."),
            ErrorAction::CheckInput);
    case Err::PathNotFound:
        return ok(TESSALINE_TRANSLATABLE("Messages", "Path or drive not found"),
                  ErrorAction::CheckInput);
    // Codes without a row can be retried. FileNotFound, for example, shows "The file cannot be
    // found." with Retry and Cancel.
    default:
        return retry(StandardDescription(code));
    }
}

// Several errno values share one code, so the choice here also decides which buttons and action
// the person gets from MessageForCode.
ErrorCode CodeFromErrno(int e) {
    switch (e) {
    case 0:
        return Err::None;
    // The system also gives ENOENT when a folder along the path is missing, so that case is
    // reported as a missing file too.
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
    // A lock held elsewhere can be reported this way, which fits the PermissionDenied sentence
    // about a file opened by another program.
    case EWOULDBLOCK:
        return Err::PermissionDenied;
    // A used-up quota and a file over the size limit count as a full disk: in each case the write
    // cannot go on. EDQUOT is guarded because not every platform defines it.
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return Err::DiskFull;
    case EIO:
        return Err::DeviceIo;
    // Reaching either the process's or the whole system's limit on open files becomes
    // TooManyFiles, whose row is Fatal, so reporting it ends the program.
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
    // An unlisted value must still be a failure. Returning None here would make RunWithRetry take
    // the failed step as done.
    default:
        return Err::DeviceIo;
    }
}

ErrorCode CodeFromError(const std::error_code& ec) {
    if (!ec) {
        return Err::None;
    }
    // Values of these two categories are read as errno numbers. Another category numbers its
    // errors in its own way, so its value must not reach CodeFromErrno and becomes the general
    // DeviceIo.
    if (ec.category() == std::generic_category() || ec.category() == std::system_category()) {
        return CodeFromErrno(ec.value());
    }
    return Err::DeviceIo;
}

void ExitProgramEnd::EndProgram() {
    // Has to come first: _Exit runs no destructors or atexit handlers, so nothing after it would
    // close the files.
    OpenFiles::CloseAll();
    std::_Exit(EXIT_FAILURE);
}

std::string WithFileLine(const std::string& text, std::string_view fileName) {
    // Without a name the text stays as it is, so no empty lines trail the message.
    if (fileName.empty()) {
        return text;
    }
    std::string shown = text;
    // Two line breaks leave a blank line between the sentence and the name.
    shown += "\n\n";
    shown += fileName;
    return shown;
}

// Shows one message and returns Retry, CheckInput or Abandon; it does not loop itself, so running
// the step again is up to the caller.
ErrorAction ErrorReporter::ReportError(ErrorCode code, std::string_view fileName) {
    const ErrorMessage message = MessageForCode(code);
    // Starts from the answer that holds unless the person declines: Retry for a two-button row,
    // otherwise the row's own action.
    ErrorAction action = message.retryCancel ? ErrorAction::Retry : message.fixedAction;
    const MessageButtons buttons =
        message.retryCancel ? MessageButtons::RetryCancel : MessageButtons::Ok;
    const MessageResult pressed = messages_.AskMessage(WithFileLine(message.text, fileName),
                                                       {buttons, MessageIcon::Exclamation}, "");
    // Declining turns Retry or CheckInput into Abandon. Fatal is left out of the test, so
    // dismissing that message cannot keep the program running.
    if ((pressed == MessageResult::Cancel || pressed == MessageResult::No) &&
        (action == ErrorAction::Retry || action == ErrorAction::CheckInput)) {
        action = ErrorAction::Abandon;
    }
    if (action == ErrorAction::Fatal) {
        // Files are closed here as well as in ExitProgramEnd, so they are closed whichever
        // ProgramEnd was passed in.
        OpenFiles::CloseAll();
        end_.EndProgram();
    }
    // Not reached with Fatal, since EndProgram is declared noreturn.
    return action;
}

} // namespace tessaline
