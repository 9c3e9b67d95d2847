// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The standard Open and Save As dialogs.

#include "core/services/FileDialogs.h"

class QFileDialog;

namespace tessaline {

class QtFileDialogs final : public FileDialogs {
public:
    ErrorCode ShowOpen(const FileDialogRequest& request, std::string& fileName) override;
    ErrorCode ShowSave(const FileDialogRequest& request, std::string& fileName) override;

    // Sets a dialog up as the request asks; for tests of the settings.
    static void Configure(QFileDialog& dialog, const FileDialogRequest& request, bool save);

private:
    static ErrorCode Run(const FileDialogRequest& request, bool save, std::string& fileName);
};

} // namespace tessaline
