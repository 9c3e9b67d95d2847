// SPDX-License-Identifier: GPL-3.0-or-later
// tessaline-content: the tool's commands that build and check content, which `tessaline-tool`
// runs with the command name and its arguments unchanged.

#include "Commands.h"

#include <iterator>
#include <string>
#include <string_view>

namespace {

using namespace tessaline::tool;

struct Command {
    std::string_view name;
    int (*run)(const Args&);
};

constexpr Command Table[] = {{"build-data", BuildData},
                             {"build-title", BuildTitle},
                             {"dump-title", DumpTitle},
                             {"search-title", SearchTitle},
                             {"check-content", CheckContent}};

// The tool hands on exactly the commands of ContentCommands; a name it sends that is not here
// would be a bad-usage error no one asked for.
constexpr bool SameCommands() {
    if (std::size(Table) != std::size(ContentCommands)) {
        return false;
    }
    for (std::size_t k = 0; k < std::size(Table); ++k) {
        if (Table[k].name != ContentCommands[k]) {
            return false;
        }
    }
    return true;
}
static_assert(SameCommands());

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Fail(ExitUsage, "no command given; see tessaline-tool help");
    }
    const std::string_view command = argv[1];
    for (const auto& c : Table) {
        if (c.name == command) {
            return c.run(Args(argv + 2, argv + argc));
        }
    }
    return Fail(ExitUsage,
                "unknown command \"" + std::string(command) + "\"; see tessaline-tool help");
}
