#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, checks the C++ layout with clang-format, builds, and runs every test;
# then builds everything once more with AddressSanitizer and UndefinedBehaviorSanitizer (clang,
# with the fuzz targets) and runs every test again, windows and end-to-end runs included.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages

# The same clang-format release everywhere: another release lays out some lines differently.
CLANG_FORMAT="${CLANG_FORMAT:-clang-format-14}"
say "Checking the C++ layout with $CLANG_FORMAT"
(cd "$ROOT" && find src tools tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 "$CLANG_FORMAT" --dry-run -Werror) || {
    echo "Some C++ files are not formatted; run $CLANG_FORMAT -i on them." >&2
    exit 1
}

say "Building in $BUILD_DIR"
configure_and_build "$BUILD_DIR"
say "Running the tests"
(cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

SAN_DIR="${BUILD_DIR}-sanitize"
say "Building with AddressSanitizer and UndefinedBehaviorSanitizer in $SAN_DIR"
# CORE_TESTS_ONLY is set OFF outright: a build folder of an older run may still hold ON.
CC=clang CXX=clang++ BUILD_TYPE=Debug configure_and_build "$SAN_DIR" \
    -DTESSALINE_SANITIZE=ON -DTESSALINE_CORE_TESTS_ONLY=OFF -DTESSALINE_FUZZ=ON
say "Running every test under the sanitizers, and a short fuzzing run"
(cd "$SAN_DIR" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS="suppressions=$ROOT/tests/lsan-suppressions.txt:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
say "All tests passed"
