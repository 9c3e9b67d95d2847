// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/Program.h"

// The program's entry point hands its arguments to tessaline::Main and returns its result.
int main(int argc, char** argv) {
    return tessaline::Main(argc, argv);
}
