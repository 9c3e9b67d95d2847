#!/usr/bin/env bash
# Sets up what is missing, builds, and starts Tessaline (on a virtual display when there is none).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages
configure_and_build "$BUILD_DIR"

if [[ ! -x "$BUILD_DIR/tessaline" ]]; then
    say "Built in $BUILD_DIR:"
    for f in tessaline-tool Wendlar.DAT; do
        [[ -e "$BUILD_DIR/$f" ]] && say "  $f"
    done
    say "The main window is not part of this build yet; try: $BUILD_DIR/tessaline-tool dump-data $BUILD_DIR/Wendlar.DAT"
    exit 0
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    say "No display found: starting Tessaline on a virtual X display (xvfb-run)"
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/tessaline" "$@"
fi
exec "$BUILD_DIR/tessaline" "$@"
