#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package: installs what is missing, builds, and runs CPack into
# build/package/ (or $TESSALINE_BUILD_DIR/package/).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages
say "Building in $BUILD_DIR"
configure_and_build "$BUILD_DIR"
say "Packaging into $BUILD_DIR/package"
cpack --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$BUILD_DIR/package"
deb="$(ls -t "$BUILD_DIR"/package/*.deb | head -n1)"
say "Built $deb"
say "Install it with: sudo apt-get install $deb"
