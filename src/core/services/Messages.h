#pragma once
// Everything that asks the person something goes through this interface; the window layer puts
// a real message box behind it and tests script the answers.

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaline {

// Message-box styles and results, as their numbers.
namespace Mb {
inline constexpr std::int16_t Ok = 0;
inline constexpr std::int16_t OkCancel = 1;
inline constexpr std::int16_t AbortRetryIgnore = 2;
inline constexpr std::int16_t YesNoCancel = 3;
inline constexpr std::int16_t YesNo = 4;
inline constexpr std::int16_t RetryCancel = 5;
inline constexpr std::int16_t IconStop = 16;
inline constexpr std::int16_t IconQuestion = 32;
inline constexpr std::int16_t IconExclamation = 48;
inline constexpr std::int16_t IconInformation = 64;
inline constexpr std::int16_t DefaultButton2 = 256;
inline constexpr std::int16_t DefaultButton3 = 512;
inline constexpr std::int16_t SystemModal = 4096;
} // namespace Mb

namespace MbResult {
inline constexpr std::int16_t Ok = 1;
inline constexpr std::int16_t Cancel = 2;
inline constexpr std::int16_t Abort = 3;
inline constexpr std::int16_t Retry = 4;
inline constexpr std::int16_t Ignore = 5;
inline constexpr std::int16_t Yes = 6;
inline constexpr std::int16_t No = 7;
} // namespace MbResult

enum class MessageIcon { None, Stop, Question, Exclamation, Information };

// A style taken apart: the icon, the buttons in screen order, the default and the Escape answer.
struct MessageStyle {
    MessageIcon icon = MessageIcon::None;
    std::int16_t buttonSet = Mb::Ok;
    std::int16_t buttons[3] = {MbResult::Ok, 0, 0};
    int buttonCount = 1;
    std::int16_t defaultResult = MbResult::Ok;
    std::int16_t escapeResult = MbResult::Ok; // Cancel, or No where there is no Cancel
};

MessageStyle DecodeStyle(std::int16_t style);

class Messages {
public:
    virtual ~Messages() = default;
    // Returns the button pressed. An empty title stands for the default message title.
    virtual std::int16_t AskMessage(std::string_view text, std::int16_t style,
                                    std::string_view title) = 0;
    void ShowMessage(std::string_view text, std::int16_t style, std::string_view title) {
        (void)AskMessage(text, style, title);
    }
};

} // namespace tessaline
