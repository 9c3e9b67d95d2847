#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a configured and built tree, checks what it holds, unpacks it
# into a scratch root with dpkg -x and starts the unpacked program on a virtual X display: the
# main window must come up alone (no error box) and help must open, so the program found the
# files beside it.
#
# Usage: run_package.sh BUILD_DIR
# Exit status 0 when every step held, 1 on the first that did not, 77 when the X or packaging
# tools are missing (outside CI only).
set -euo pipefail

build_dir="${1:?usage: run_package.sh BUILD_DIR}"
build_dir="$(cd "$build_dir" && pwd)"
session_name=package
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
require_tools cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli
[[ -f "$build_dir/CPackConfig.cmake" ]] || {
    step "no CPackConfig.cmake in $build_dir"
    exit 1
}
new_work

step "1. build the package"
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed"
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made ${#debs[@]} packages"
deb="${debs[0]}"
step "$(basename "$deb"), $(($(stat -c %s "$deb") / 1024)) KiB"

step "2. the package's fields"
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == tessaline ]] || fail "package name: $(field Package)"
[[ "$(field Section)" == education ]] || fail "section: $(field Section)"
[[ "$(field Maintainer)" == *@* ]] || fail "maintainer: $(field Maintainer)"
[[ -n "$(field Description)" ]] || fail "no description"
depends="$(field Depends)"
for library in libqt6widgets6 libqt6svg6 libqt6printsupport6 libqt6network6 libsqlite3-0 \
    libmd4c-html0; do
    [[ "$depends" == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
    [[ ! -e "$work/control/$script" ]] || fail "the package runs a $script script"
done

step "3. unpack into a scratch root"
root="$work/root"
dpkg -x "$deb" "$root"
outside="$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)"
[[ -z "$outside" ]] || fail "files outside /usr: $outside"
id=org.tessaline.Tessaline
expected=(
    usr/lib/tessaline/tessaline usr/lib/tessaline/Wendlar.DAT usr/lib/tessaline/Wendlar.Hlp
    usr/lib/tessaline/Varnelo.mvb usr/bin/tessaline usr/bin/tessaline-tool usr/bin/tessaline-print
    "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg" usr/share/man/man1/tessaline-tool.1.gz
    usr/share/man/man1/tessaline-print.1.gz
)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
    [[ -e "$root/$file" ]] || fail "the package lacks /$file"
done
for size in 16 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    # Width and height sit at bytes 16..23 of a PNG.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [[ "$w" -eq "$size" && "$h" -eq "$size" ]] || fail "the ${size}x${size} icon is ${w}x${h}"
done
[[ -L "$root/usr/bin/tessaline" ]] || fail "/usr/bin/tessaline is not a link"
[[ "$(readlink -f "$root/usr/bin/tessaline")" == "$(readlink -f "$root/usr/lib/tessaline/tessaline")" ]] ||
    fail "/usr/bin/tessaline points to $(readlink "$root/usr/bin/tessaline")"
exec_line="$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop")"
[[ -x "$root/usr/bin/${exec_line%% *}" ]] || fail "the desktop entry starts \"$exec_line\""
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate-tree"
tool="$root/usr/bin/tessaline-tool"
"$tool" dump-data "$root/usr/lib/tessaline/Wendlar.DAT" >/dev/null || fail "the data file"
"$tool" dump-title "$root/usr/lib/tessaline/Wendlar.Hlp" >/dev/null || fail "the help title"
"$tool" dump-title "$root/usr/lib/tessaline/Varnelo.mvb" >/dev/null || fail "the job title"
! ldd "$tool" | grep -q libQt6 || fail "tessaline-tool loads Qt: $(ldd "$tool" | grep -o 'libQt6[A-Za-z]*' | paste -sd' ')"
print_err="$(PATH=/nonexistent "$tool" print 2>&1)" || true
[[ "$print_err" == *"usage: tessaline-tool print"* ]] || fail "the print command: $print_err"
step "$(cd "$root" && find . ! -type d | wc -l) files, all under /usr"

step "4. start the unpacked program"
start_session
# Started from elsewhere through the link in bin, as a desktop starts it.
cd "$work/home"
"$root/usr/bin/tessaline" >"$work/program.log" 2>&1 &
program_pid=$!
session_pids+=("$program_pid")
wait_for 20 "a window titled \"Tessaline\"" shown_count_is 1
main_window="$(shown_windows)"
# A message box would be a second window, or the only one when the files were not found; the
# main window covers most of the screen.
large() {
    local w h
    w=$(xwininfo -id "$1" | awk '/^ *Width:/ {print $NF}')
    h=$(xwininfo -id "$1" | awk '/^ *Height:/ {print $NF}')
    seen="${w}x${h}"
    ((w > screen_width / 2 && h > screen_height / 2))
}
wait_for 5 "the main window to fill the screen" large "$main_window"
sleep 0.5
windows="$(program_windows)"
[[ "$windows" == "$main_window" ]] ||
    fail "the program shows other windows: $(for w in $windows; do xdotool getwindowname "$w"; done | paste -sd,)"
running "$program_pid" || fail "the program ended after start"
step "main window alone, $seen"

step "5. help opens (F1)"
xdotool windowactivate --sync "$main_window"
xdotool key --clearmodifiers F1
help_shown() { [[ "$(program_windows | grep -vcx "$main_window")" -ge 1 ]]; }
wait_for 10 "the help window" help_shown
help_window="$(program_windows | grep -vx "$main_window" | head -n1)"
help_title="$(xdotool getwindowname "$help_window")"
large "$help_window" || fail "the window \"$help_title\" ($seen) is no help window"
step "help window \"$help_title\" ($seen)"

step "6. close help and leave through File > Exit"
xdotool windowclose "$help_window"
help_closed() { ! program_windows | grep -qx "$help_window"; }
wait_for 5 "the help window to close" help_closed
xdotool windowactivate --sync "$main_window"
xdotool key --clearmodifiers alt+f
wait_for 5 "the File menu to open" menu_open
xdotool key --clearmodifiers x
wait_for 10 "the program to end" ended "$program_pid"
status=0
wait "$program_pid" || status=$?
[[ "$status" -eq 0 ]] || fail "the program ended with status $status"
step "PASSED"
