#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a configured and built tree, checks what it holds, unpacks it
# into a scratch root with dpkg -x and starts the unpacked program on a virtual X display: the
# main window must come up alone (no error box) and help must open, so the program found the
# files beside it. Lintian must find nothing to warn about, the desktop entry and the metadata
# must validate, and the survey type must be known once the scratch root's MIME database is built.
#
# Usage: run_package.sh BUILD_DIR
# Exit status 0 when every step held, 1 on the first that did not, 77 when the X or packaging
# tools are missing (outside CI only).
set -euo pipefail

build_dir="${1:?usage: run_package.sh BUILD_DIR}"
build_dir="$(cd "$build_dir" && pwd)"
session_name=package
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
require_tools cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian \
    update-mime-database xdg-mime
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
[[ "$(field Version)" =~ ^[0-9]+\.[0-9]+\.[0-9]+-[0-9]+$ ]] ||
    fail "version without a Debian revision: $(field Version)"
depends="$(field Depends)"
for library in libqt6widgets6 libqt6svg6 libqt6printsupport6 libsqlite3-0 libmd4c-html0; do
    [[ "$depends" == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
# The single-instance socket is plain POSIX; Qt Network would cost every start its loading.
[[ "$depends" != *libqt6network6* ]] || fail "Depends names libqt6network6: $depends"
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
    [[ ! -e "$work/control/$script" ]] || fail "the package runs a $script script"
done

step "3. lintian"
# Anything lintian calls an error or a warning fails; its notes are shown, not judged.
lintian_status=0
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
sed 's/^/    /' "$work/lintian.log"
[[ "$lintian_status" -eq 0 ]] || fail "lintian found errors or warnings"
! grep -qE '^[EW]: ' "$work/lintian.log" || fail "lintian found errors or warnings"

step "4. unpack into a scratch root"
root="$work/root"
dpkg -x "$deb" "$root"
outside="$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)"
[[ -z "$outside" ]] || fail "files outside /usr: $outside"
id=org.tessaline.Tessaline
expected=(
    usr/lib/tessaline/tessaline usr/lib/tessaline/Wendlar.DAT usr/lib/tessaline/Wendlar.Hlp
    usr/lib/tessaline/Varnelo.mvb usr/bin/tessaline usr/bin/tessaline-tool usr/bin/tessaline-print
    usr/bin/tessaline-content usr/share/man/man1/tessaline-content.1.gz
    "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg" usr/share/man/man1/tessaline-tool.1.gz
    usr/share/man/man1/tessaline-print.1.gz
    usr/share/man/man1/tessaline.1.gz "usr/share/mime/packages/$id.xml"
    usr/share/doc/tessaline/copyright usr/share/doc/tessaline/changelog.Debian.gz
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
[[ "$exec_line" == *" %f" ]] || fail "the desktop entry takes no file: \"$exec_line\""
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || fail "appstreamcli validate: $(cat "$work/appstream.log")"
appstreamcli validate-tree --no-net "$root" >>"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate-tree"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$root/usr/share/doc/tessaline/copyright" || fail "the copyright file is not machine-readable"
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
    "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the metadata names no licence"
man_warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/tessaline.1.gz" 2>&1 >/dev/null)"
[[ -z "$man_warnings" ]] || fail "man warns about tessaline(1): $man_warnings"

# The survey type, as a file manager sees it: from the scratch root's own MIME database, with no
# desktop's own tools in the way.
survey_type=application/x-tessaline-survey
sed -n 's/^MimeType=//p' "$root/usr/share/applications/$id.desktop" | tr ';' '\n' |
    grep -qx "$survey_type" || fail "the desktop entry does not open $survey_type"
update-mime-database "$root/usr/share/mime" >"$work/mime.log" 2>&1 ||
    fail "update-mime-database: $(cat "$work/mime.log")"
mkdir -p "$work/files"
printf '\x02\x00\x01\x00\x03\x00' >"$work/files/Pupil.ITC"
printf '\x02\x00\x01\x00\x03\x00' >"$work/files/lower.itc"
for survey in "$work/files/Pupil.ITC" "$work/files/lower.itc"; do
    found="$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION \
        -u GNOME_DESKTOP_SESSION_ID XDG_DATA_DIRS="$root/usr/share" \
        XDG_DATA_HOME="$work/home/.local/share" xdg-mime query filetype "$survey" 2>&1)"
    [[ "$found" == "$survey_type" ]] ||
        fail "xdg-mime takes $(basename "$survey") for \"$found\", not $survey_type"
done
step "$(basename "$work/files/Pupil.ITC") is $survey_type"
tool="$root/usr/bin/tessaline-tool"
"$tool" dump-data "$root/usr/lib/tessaline/Wendlar.DAT" >/dev/null || fail "the data file"
"$tool" dump-title "$root/usr/lib/tessaline/Wendlar.Hlp" >/dev/null || fail "the help title"
"$tool" dump-title "$root/usr/lib/tessaline/Varnelo.mvb" >/dev/null || fail "the job title"
! ldd "$tool" | grep -q libQt6 || fail "tessaline-tool loads Qt: $(ldd "$tool" | grep -o 'libQt6[A-Za-z]*' | paste -sd' ')"
print_err="$(PATH=/nonexistent "$tool" print 2>&1)" || true
[[ "$print_err" == *"usage: tessaline-tool print"* ]] || fail "the print command: $print_err"
# One version everywhere: the package, the program, its manual page and its metadata.
upstream="$(field Version)"
upstream="${upstream%-*}"
[[ "$("$root/usr/bin/tessaline" --version)" == "Tessaline $upstream" ]] ||
    fail "the program says \"$("$root/usr/bin/tessaline" --version)\", the package $upstream"
zcat "$root/usr/share/man/man1/tessaline.1.gz" | grep -q "\"Tessaline $upstream\"" ||
    fail "the manual page names another version"
grep -q "<release version=\"$upstream\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metadata names another release"
# Printing needs no window: run as from cron, with no display and no runtime folder, the tool
# prints without a word about either.
count="$("$tool" dump-data "$root/usr/lib/tessaline/Wendlar.DAT" --json |
    python3 -c 'import json, sys; print(len(json.load(sys.stdin)["activities"]))')"
python3 -c "import json; print(json.dumps({'answers': [1] * $count, 'personalInfo': ['Ann', '', '', '']}))" |
    "$tool" write-survey -o "$work/files/Ann.ITC" || fail "write-survey"
env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tool" print \
    --data "$root/usr/lib/tessaline/Wendlar.DAT" --survey "$work/files/Ann.ITC" --mode survey \
    -o "$work/files/Ann.pdf" >/dev/null 2>"$work/print.log" || fail "print: $(cat "$work/print.log")"
[[ ! -s "$work/print.log" ]] || fail "print said: $(cat "$work/print.log")"
step "$(cd "$root" && find . ! -type d | wc -l) files, all under /usr"

step "5. start the unpacked program"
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

step "6. a survey opened from the file manager goes to the running copy"
# As a file manager runs the desktop entry's Exec line for a double-clicked survey.
"$root/usr/bin/${exec_line%% *}" "$work/files/Ann.ITC" >"$work/second.log" 2>&1 &
second_pid=$!
session_pids+=("$second_pid")
wait_for 10 "the second copy to hand over and end" ended "$second_pid"
second_status=0
wait "$second_pid" || second_status=$?
[[ "$second_status" -eq 0 ]] || fail "the second copy ended with status $second_status"
titled() { [[ "$(xdotool getwindowname "$main_window")" == "Tessaline — Ann.ITC" ]]; }
wait_for 10 "the main window to hold Ann.ITC" titled
[[ "$(program_windows)" == "$main_window" ]] || fail "opening the survey showed another window"
step "\"$(xdotool getwindowname "$main_window")\""

step "7. help opens (F1)"
xdotool windowactivate --sync "$main_window"
xdotool key --clearmodifiers F1
help_shown() { [[ "$(program_windows | grep -vcx "$main_window")" -ge 1 ]]; }
wait_for 10 "the help window" help_shown
help_window="$(program_windows | grep -vx "$main_window" | head -n1)"
help_title="$(xdotool getwindowname "$help_window")"
large "$help_window" || fail "the window \"$help_title\" ($seen) is no help window"
step "help window \"$help_title\" ($seen)"

step "8. close help and leave through File > Exit"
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
