#include "Commands.h"

namespace tessaline::tool {

int CheckContent(const Args&) {
    return Fail(ExitUsage, "check-content is not available yet");
}

} // namespace tessaline::tool
