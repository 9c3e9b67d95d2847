// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the core's table of capitals at build time: every code point that Qt's full Unicode
// upper-casing changes, with what it becomes (one or more code points, as UTF-8). The core uses
// no Qt, yet its capitals are the ones the windows would make.

#include <cstdio>
#include <QByteArray>
#include <QString>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.inc\n", argv[0]);
        return 2;
    }
    const std::string target = argv[1];
    const std::string scratch = target + ".part";
    std::FILE* out = std::fopen(scratch.c_str(), "w");
    if (out == nullptr) {
        std::perror(scratch.c_str());
        return 1;
    }
    std::fprintf(out, "// Made by GenerateCaseTable from Qt %s; do not edit.\n", qVersion());
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        const QString one = QString::fromUcs4(&cp, 1);
        const QString upper = one.toUpper();
        if (upper == one) {
            continue;
        }
        std::fprintf(out, "{0x%X, \"", static_cast<unsigned>(cp));
        for (const char byte : upper.toUtf8()) {
            std::fprintf(out, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
        }
        std::fprintf(out, "\"},\n");
    }
    if (std::fclose(out) != 0 || std::rename(scratch.c_str(), target.c_str()) != 0) {
        std::perror(target.c_str());
        std::remove(scratch.c_str());
        return 1;
    }
    return 0;
}
