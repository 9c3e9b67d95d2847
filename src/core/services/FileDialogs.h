// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The standard Open and Save As dialogs behind an interface: the window layer shows the real
// ones and tests script the person's choice.

#include "core/services/ErrorCodes.h"

#include <cstdint>
#include <string>

namespace tessaline {

namespace FileDialogFlag {
inline constexpr int OverwritePrompt = 2;
inline constexpr int HideReadOnly = 4;
inline constexpr int NoChangeDir = 8;
inline constexpr int PathMustExist = 2048;
inline constexpr int FileMustExist = 4096;
} // namespace FileDialogFlag

struct FileDialogRequest {
    std::string Title;
    std::string Filter; // "description|pattern"
    int FilterIndex = 1;
    std::string DefaultExt;
    std::string FileName;
    std::string InitialDir;
    int Flags = 0;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen full path in fileName; Err::DialogCancelled when the person cancels.
    virtual ErrorCode ShowOpen(const FileDialogRequest& request, std::string& fileName) = 0;
    virtual ErrorCode ShowSave(const FileDialogRequest& request, std::string& fileName) = 0;
};

} // namespace tessaline
