// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/services/SystemInfo.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

namespace tessaline {
namespace {

// Both files are a few hundred bytes; anything far larger is not one of them.
constexpr std::size_t MaxBytesRead = 64 * 1024;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Narrows the view without copying, so the result lives only as long as the text behind it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Reads lines until the end or the byte cap; stops when visit returns false.
template <typename Visit> bool ForEachLine(const std::string& path, Visit visit) {
    // False means the file could not be opened; a visit that stops early still gives true.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::size_t total = 0;
    std::string line;
    while (total < MaxBytesRead && std::getline(in, line)) {
        // The extra 1 stands for the line break, so empty lines count towards the cap too.
        total += line.size() + 1;
        if (!visit(std::string_view(line))) {
            break;
        }
    }
    return true;
}

// The value of a shell-style assignment as the shell would see it: quotes removed, backslash
// escapes resolved (inside double quotes only the ones the shell honours there).
std::string ShellValue(std::string_view raw) {
    // Walks the text once, with quote holding the open quote character, or 0 outside quotes.
    // Quotes may open and close within one value: ab"c d"'e' gives abc de.
    std::string out;
    char quote = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // Tested before the backslash, because nothing is an escape inside single quotes.
        if (quote == '\'') {
            if (c == '\'') {
                quote = 0;
            } else {
                out += c;
            }
            continue;
        }
        if (c == '\\' && i + 1 < raw.size()) {
            const char next = raw[i + 1];
            // Outside quotes a backslash escapes whatever follows. Inside double quotes, \" gives
            // a plain quote, while \n keeps both its characters.
            const bool escapes =
                quote == 0 || next == '"' || next == '\\' || next == '$' || next == '`';
            if (escapes) {
                out += next;
                ++i;
                continue;
            }
            out += c;
            continue;
        }
        if (c == '\\') {
            continue; // a lone backslash at the end continues nothing
        }
        if (quote == '"') {
            if (c == '"') {
                quote = 0;
            } else {
                out += c;
            }
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        out += c;
    }
    // The result goes on one label line.
    std::string clean;
    for (const char c : out) {
        // Bytes of UTF-8 letters are negative where char is signed and would fail the test below;
        // as unsigned values they are 0x80 or more and are kept. Control characters are dropped.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            clean += c;
        }
    }
    return std::string(Trim(clean));
}

// "MemAvailable:   2048 kB" loses its key and blanks, leaving 2048 and the unit "kB", which gives
// 2097152 bytes.
std::optional<std::int64_t> ParseMemAvailable(std::string_view line) {
    constexpr std::string_view Key = "MemAvailable:";
    if (!line.starts_with(Key)) {
        return std::nullopt;
    }
    line.remove_prefix(Key.size());
    // from_chars does not skip leading blanks, so they must go first. Reading into an unsigned
    // type also rejects a minus sign.
    line = Trim(line);
    std::uint64_t amount = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), amount);
    if (ec != std::errc{} || end == line.data()) {
        return std::nullopt;
    }
    const std::string_view unit = Trim(line.substr(static_cast<std::size_t>(end - line.data())));
    std::uint64_t scale = 0;
    if (unit == "kB") {
        scale = 1024;
    } else if (unit.empty()) {
        scale = 1;
    } else {
        // An unknown unit gives no figure rather than one of the wrong size. It also means scale
        // is never 0 in the division below.
        return std::nullopt;
    }
    constexpr auto Max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Compared by division, because the product itself could wrap round. With kB the largest
    // amount accepted is 9007199254740991.
    if (amount > Max / scale) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(amount * scale);
}

std::string KernelNameAndRelease() {
    struct utsname names {};
    if (::uname(&names) != 0) {
        return {};
    }
    return std::string(names.sysname) + " " + names.release;
}

} // namespace

// Lines without "=" and other names are skipped, and reading goes on to the end of the file or the
// byte cap.
std::optional<std::string> ReadPrettyName(const std::string& osReleasePath) {
    std::optional<std::string> pretty;
    ForEachLine(osReleasePath, [&pretty](std::string_view line) {
        line = Trim(line);
        if (line.empty() || line.front() == '#') {
            return true;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || Trim(line.substr(0, equals)) != "PRETTY_NAME") {
            return true;
        }
        // A later assignment overrides an earlier one, as when the file is sourced.
        pretty = ShellValue(line.substr(equals + 1));
        return true;
    });
    // An empty name counts as none, so ReadOsVersion moves on to its next source.
    if (pretty && pretty->empty()) {
        return std::nullopt;
    }
    return pretty;
}

std::string ReadOsVersion(const std::string& osReleasePath, const std::string& fallbackPath) {
    if (auto name = ReadPrettyName(osReleasePath)) {
        return *std::move(name);
    }
    if (auto name = ReadPrettyName(fallbackPath)) {
        return *std::move(name);
    }
    // The last resort; empty if the kernel does not answer either.
    return KernelNameAndRelease();
}

std::string ReadOsVersion() {
    return ReadOsVersion("/etc/os-release", "/usr/lib/os-release");
}

std::optional<std::int64_t> ReadAvailableMemory(const std::string& meminfoPath) {
    std::optional<std::int64_t> available;
    ForEachLine(meminfoPath, [&available](std::string_view line) {
        if (!line.starts_with("MemAvailable:")) {
            return true;
        }
        // The first matching line settles it: if it cannot be parsed, the result is empty and the
        // caller without a path turns to sysinfo.
        available = ParseMemAvailable(line);
        return false;
    });
    return available;
}

std::int64_t ReadAvailableMemory() {
    if (const auto available = ReadAvailableMemory("/proc/meminfo")) {
        return *available;
    }
    // Kernels before 3.14 have no MemAvailable line.
    struct sysinfo figures {};
    if (::sysinfo(&figures) != 0) {
        return 0;
    }
    // freeram is counted in blocks of mem_unit bytes. A unit of 0 is taken as 1, which also keeps
    // the division below valid.
    const auto unit = static_cast<std::uint64_t>(figures.mem_unit == 0 ? 1 : figures.mem_unit);
    const auto free = static_cast<std::uint64_t>(figures.freeram);
    constexpr auto Max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Too large a product is held at the largest 64-bit value instead of wrapping to a negative
    // one.
    return free > Max / unit ? std::numeric_limits<std::int64_t>::max()
                             : static_cast<std::int64_t>(free * unit);
}

// Mode and FreeResources keep their initial values, which ModeLine and ResourcesLine show as no
// mode and "N/A".
SystemInfo GetSystemInfo() {
    SystemInfo info;
    info.Version = ReadOsVersion();
    info.FreeMemory = ReadAvailableMemory();
    return info;
}

std::string ModeLine(std::string_view version, std::int16_t mode) {
    std::string line(version);
    // Without a mode the version stands alone: no separator left hanging after it.
    if (mode == ModeStandard) {
        line += ", Standard Mode";
    } else if (mode == ModeEnhanced) {
        line += ", 386 Enhanced Mode";
    }
    return line;
}

// 1234567890 bytes are 1205632 whole kilobytes, shown as "1,205,632 KB Free".
std::string MemoryLine(std::int64_t freeBytes) {
    const std::int64_t kilobytes = freeBytes > 0 ? freeBytes / 1024 : 0;
    std::string grouped;
    if (kilobytes > 0) {
        const std::string digits = std::to_string(kilobytes);
        for (std::size_t i = 0; i < digits.size(); ++i) {
            // A comma goes in where the digits still to come form whole groups of three: for
            // 1205632, before the 2 with six left and before the 6 with three left. The test on i
            // prevents a leading comma for lengths such as 6.
            if (i > 0 && (digits.size() - i) % 3 == 0) {
                grouped += ',';
            }
            grouped += digits[i];
        }
    }
    return grouped + " KB Free";
}

std::string ResourcesLine(std::int16_t percent) {
    // Zero is a real figure and shows as "0% Free".
    if (percent <= -1) {
        return "N/A";
    }
    return std::to_string(percent) + "% Free";
}

// Writes three decimals, then strips spare zeros. Rounding to three hides the float's inexactness:
// 3.11 is stored slightly low but still comes out as "3.110", then "3.11". to_chars ignores the
// locale, so the decimal mark is a point everywhere.
std::string FormatVersionNumber(float version) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer,
                                         static_cast<double>(version), std::chars_format::fixed, 3);
    if (ec != std::errc{}) {
        return {};
    }
    std::string text(buffer, end);
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        return text; // not a finite number
    }
    // The limit of point + 2 keeps one digit after the point, so "3.000" ends as "3.0".
    while (text.size() > point + 2 && text.back() == '0') {
        text.pop_back();
    }
    return text;
}

} // namespace tessaline
