#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds, and starts Tessaline (on a virtual display when there is none).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages
configure_and_build "$BUILD_DIR"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    say "No display found: starting Tessaline on a virtual X display (xvfb-run)."
    say "It runs there out of sight until it is ended (Ctrl+C)."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/tessaline" "$@"
fi
say "Starting $BUILD_DIR/tessaline"
exec "$BUILD_DIR/tessaline" "$@"
