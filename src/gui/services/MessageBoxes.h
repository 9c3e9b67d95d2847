// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real message boxes: a style becomes its icon, buttons and default button; Escape answers
// Cancel, or No where there is no Cancel; the normal pointer shows while a box is up.

#include "core/services/Messages.h"

#include <QString>
#include <string>

class QMessageBox;
class QWidget;

namespace tessaline {

class MessageBoxes final : public Messages {
public:
    void SetDefaultTitle(std::string title) { defaultTitle_ = std::move(title); }
    const std::string& DefaultTitle() const { return defaultTitle_; }

    MessageResult AskMessage(std::string_view text, MessageStyle style,
                             std::string_view title) override;

    // The box for a style, ready to be shown; its buttons carry their results as the property
    // "messageResult". For tests of the box itself.
    static void Configure(QMessageBox& box, std::string_view text, MessageStyle style,
                          const QString& title);

private:
    std::string defaultTitle_;
};

inline constexpr const char* MessageResultProperty = "messageResult";

} // namespace tessaline
