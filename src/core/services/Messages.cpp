// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/services/Messages.h"

#include <initializer_list>

namespace tessaline {

// Splits a style into what a message box needs. The switch picks the button set and its Escape
// answer, then the default is looked up by position in that set.
MessageLayout LayoutOf(MessageStyle style) {
    MessageLayout layout;
    using enum MessageResult;
    // Restarts the count at 0 because a fresh layout already counts one Ok button. Slots past
    // buttonCount keep their initial Ok.
    auto set = [&layout](std::initializer_list<MessageResult> results, MessageResult escape) {
        layout.buttonCount = 0;
        for (const auto result : results) {
            layout.buttons[static_cast<std::size_t>(layout.buttonCount++)] = result;
        }
        layout.escapeResult = escape;
    };
    switch (style.buttons) {
    case MessageButtons::OkCancel:
        set({Ok, Cancel}, Cancel);
        break;
    case MessageButtons::AbortRetryIgnore:
        set({Abort, Retry, Ignore}, Abort);
        break;
    case MessageButtons::YesNoCancel:
        set({Yes, No, Cancel}, Cancel);
        break;
    case MessageButtons::YesNo:
        set({Yes, No}, No);
        break;
    case MessageButtons::RetryCancel:
        set({Retry, Cancel}, Cancel);
        break;
    case MessageButtons::Ok:
        set({Ok}, Ok);
        break;
    }
    int index = static_cast<int>(style.defaultButton);
    // YesNo with DefaultButton::Third gives index 2 against 2 buttons, so the default becomes Yes.
    if (index >= layout.buttonCount) {
        index = 0;
    }
    layout.defaultResult = layout.buttons[static_cast<std::size_t>(index)];
    return layout;
}

} // namespace tessaline
