// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything that asks the person something goes through this interface; the window layer puts
// a real message box behind it and tests script the answers.

#include <array>
#include <string>
#include <string_view>

namespace tessaline {

enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

enum class MessageIcon { None, Stop, Question, Exclamation, Information };

// In screen order; a default past the last button of its set falls back to the first.
enum class DefaultButton { First, Second, Third };

// Window: over the active window only, so a help window beside it stays usable.
enum class MessageModality { Window, Application };

// The numbers are the ones a message box has always answered with.
enum class MessageResult { Ok = 1, Cancel, Abort, Retry, Ignore, Yes, No };

struct MessageStyle {
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    DefaultButton defaultButton = DefaultButton::First;
    MessageModality modality = MessageModality::Window;

    friend bool operator==(const MessageStyle&, const MessageStyle&) = default;
};

// A style taken apart: the buttons in screen order, the default and the Escape answer.
struct MessageLayout {
    std::array<MessageResult, 3> buttons{MessageResult::Ok, MessageResult::Ok, MessageResult::Ok};
    int buttonCount = 1;
    MessageResult defaultResult = MessageResult::Ok;
    MessageResult escapeResult = MessageResult::Ok; // Cancel, or No where there is no Cancel
};

MessageLayout LayoutOf(MessageStyle style);

class Messages {
public:
    virtual ~Messages() = default;
    // Returns the button pressed. An empty title stands for the default message title.
    virtual MessageResult AskMessage(std::string_view text, MessageStyle style,
                                     std::string_view title) = 0;
    void ShowMessage(std::string_view text, MessageStyle style, std::string_view title) {
        (void)AskMessage(text, style, title);
    }
};

} // namespace tessaline
