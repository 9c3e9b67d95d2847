// SPDX-License-Identifier: GPL-3.0-or-later
// tessaline-print: the tool's print command, which `tessaline-tool print` runs with its
// arguments unchanged.

#include "Commands.h"

int main(int argc, char** argv) {
    return tessaline::tool::Print(tessaline::tool::Args(argv + 1, argv + argc));
}
