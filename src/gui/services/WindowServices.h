// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The services every window reaches, and the folder of the files beside the program.

#include <functional>
#include <string>

class QWidget;

namespace tessaline {

class Busy;
class ErrorReporter;
class FileDialogs;
class Help;
class Messages;

struct WindowServices {
    ErrorReporter& reporter;
    Messages& messages;
    FileDialogs& fileDialogs;
    Help& help;
    Busy& busy;
    // With a trailing separator.
    std::string programFolder;
};

// Opens the job information of the result with that item number over parent.
using JobInformationOpener = std::function<void(QWidget* parent, int itemNumber)>;

} // namespace tessaline
