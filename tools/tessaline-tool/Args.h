// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small argument parser the tool's commands share.

#include "Commands.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessaline::tool {

struct Parsed {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
};

// A command taking any number of positional arguments.
inline constexpr std::size_t AnyCount = static_cast<std::size_t>(-1);

// Options taking a value and plain flags; anything else starting with "-" is bad usage.
inline std::optional<Parsed> ParseArgs(const Args& args, const std::set<std::string>& valueOptions,
                                       const std::set<std::string>& flagOptions,
                                       std::size_t positionalCount, const char* usage) {
    Parsed p;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& a = args[i];
        if (valueOptions.contains(a)) {
            if (i + 1 >= args.size()) {
                Fail(ExitUsage, a + " needs a value\nusage: " + usage);
                return std::nullopt;
            }
            p.values[a] = args[++i];
        } else if (flagOptions.contains(a)) {
            p.flags.insert(a);
        } else if (a.size() > 1 && a[0] == '-') {
            Fail(ExitUsage, "unknown option \"" + a + "\"\nusage: " + usage);
            return std::nullopt;
        } else {
            p.positional.push_back(a);
        }
    }
    if (positionalCount != AnyCount && p.positional.size() != positionalCount) {
        Fail(ExitUsage, std::string("usage: ") + usage);
        return std::nullopt;
    }
    return p;
}

} // namespace tessaline::tool
