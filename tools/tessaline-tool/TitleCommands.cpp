#include "Commands.h"

namespace tessaline::tool {

int BuildTitle(const Args&) {
    return Fail(ExitUsage, "build-title is not available yet");
}
int DumpTitle(const Args&) {
    return Fail(ExitUsage, "dump-title is not available yet");
}
int SearchTitle(const Args&) {
    return Fail(ExitUsage, "search-title is not available yet");
}

} // namespace tessaline::tool
