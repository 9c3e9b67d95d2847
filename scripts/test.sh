#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test; then builds the core tests once more with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang, with the fuzz targets) and runs them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages

say "Building in $BUILD_DIR"
configure_and_build "$BUILD_DIR"
say "Running the tests"
(cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

SAN_DIR="${BUILD_DIR}-sanitize"
say "Building the core tests with AddressSanitizer and UndefinedBehaviorSanitizer in $SAN_DIR"
CC=clang CXX=clang++ BUILD_TYPE=Debug configure_and_build "$SAN_DIR" \
    -DTESSALINE_SANITIZE=ON -DTESSALINE_CORE_TESTS_ONLY=ON -DTESSALINE_FUZZ=ON
say "Running the sanitized core tests and a short fuzzing run"
(cd "$SAN_DIR" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
say "All tests passed"
