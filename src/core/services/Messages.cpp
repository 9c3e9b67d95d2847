#include "core/services/Messages.h"

namespace tessaline {

MessageStyle DecodeStyle(std::int16_t style) {
    MessageStyle s;
    switch (style & 0x70) {
    case Mb::IconStop:
        s.icon = MessageIcon::Stop;
        break;
    case Mb::IconQuestion:
        s.icon = MessageIcon::Question;
        break;
    case Mb::IconExclamation:
        s.icon = MessageIcon::Exclamation;
        break;
    case Mb::IconInformation:
        s.icon = MessageIcon::Information;
        break;
    default:
        break;
    }
    s.buttonSet = static_cast<std::int16_t>(style & 0x0F);
    using namespace MbResult;
    auto set = [&s](std::initializer_list<std::int16_t> ids, std::int16_t escape) {
        s.buttonCount = 0;
        for (const auto id : ids) {
            s.buttons[s.buttonCount++] = id;
        }
        s.escapeResult = escape;
    };
    switch (s.buttonSet) {
    case Mb::OkCancel:
        set({Ok, Cancel}, Cancel);
        break;
    case Mb::AbortRetryIgnore:
        set({Abort, Retry, Ignore}, Abort);
        break;
    case Mb::YesNoCancel:
        set({Yes, No, Cancel}, Cancel);
        break;
    case Mb::YesNo:
        set({Yes, No}, No);
        break;
    case Mb::RetryCancel:
        set({Retry, Cancel}, Cancel);
        break;
    default:
        s.buttonSet = Mb::Ok;
        set({Ok}, Ok);
        break;
    }
    int index = (style & 0x0F00) >> 8;
    if (index >= s.buttonCount) {
        index = 0;
    }
    s.defaultResult = s.buttons[index];
    return s;
}

} // namespace tessaline
