// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help routines every window calls: the help title's topics by context number, its
// contents, and closing the help window. The window layer puts the real help window behind it;
// tests record the calls.

#include <cstdint>
#include <string>

namespace tessaline {

// The property that names the help topic of a control, window or menu item (an integer).
inline constexpr const char* HelpContextProperty = "helpContext";

class Help {
public:
    virtual ~Help() = default;
    // Remembers the help title; the help key of every window opens it from then on.
    virtual void InitHelp(const std::string& helpFile) = 0;
    virtual void ShowHelpTopic(std::int32_t contextNumber) = 0;
    virtual void ShowHelpContents() = 0;
    virtual void CloseHelp() = 0;
};

} // namespace tessaline
