// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the About window reports about the system the program runs on, and the three lines it shows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaline {

inline constexpr std::int16_t ModeStandard = 0x10, ModeEnhanced = 0x20;

struct SystemInfo {
    // The system's name and version as a person knows it, e.g. "Debian GNU/Linux 12 (bookworm)".
    std::string Version;
    // Neither ModeStandard nor ModeEnhanced exists here, so this stays 0.
    std::int16_t Mode = 0;
    std::int64_t FreeMemory = 0; // bytes
    // Percent; the system keeps no such figure, so -1.
    std::int16_t FreeResources = -1;
};

// Read afresh on every call.
SystemInfo GetSystemInfo();

// "<version>, Standard Mode", "<version>, 386 Enhanced Mode", or "<version>" alone for any other
// mode.
std::string ModeLine(std::string_view version, std::int16_t mode);
// Whole kilobytes with comma thousands separators and " KB Free"; under one kilobyte (or a
// negative figure) the number is left out.
std::string MemoryLine(std::int64_t freeBytes);
// "57% Free", or "N/A" when the figure is -1 or lower.
std::string ResourcesLine(std::int16_t percent);
// One to three decimals: 3.1, 3.11, 3.0.
std::string FormatVersionNumber(float version);

// The readers behind GetSystemInfo, open so that they can run on files other than the system's.

// The unquoted, unescaped PRETTY_NAME of an os-release file; nothing when the file cannot be read
// or names no PRETTY_NAME (or an empty one).
std::optional<std::string> ReadPrettyName(const std::string& osReleasePath);
// PRETTY_NAME from the first file, else from the second, else the kernel's name and release.
std::string ReadOsVersion(const std::string& osReleasePath, const std::string& fallbackPath);
std::string ReadOsVersion();

// MemAvailable of a meminfo file, in bytes; nothing when the file or the line is missing or bad.
std::optional<std::int64_t> ReadAvailableMemory(const std::string& meminfoPath);
// From /proc/meminfo, else the kernel's free-memory figure; 0 when neither can be read.
std::int64_t ReadAvailableMemory();

} // namespace tessaline
