#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's screenshots from the real program: builds it, starts it on a virtual display
# of its own (tests/e2e/xsession.sh), answers part of the checklist with the keyboard and photographs
# each main window into docs/*.png.
#
# Usage: scripts/screenshots.sh [OUTDIR]     (default: docs/)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out_dir="$(mkdir -p "${1:-$ROOT/docs}" && cd "${1:-$ROOT/docs}" && pwd)"
ensure_packages
say "Building in $BUILD_DIR"
configure_and_build "$BUILD_DIR" >/dev/null
program="$BUILD_DIR/tessaline"

session_name=screenshots
source "$ROOT/tests/e2e/xsession.sh"
require_tools import
start_session

# shot NAME WINDOW: the window with the frame the window manager drew around it.
shot() {
    sleep 0.4 # let the last repaint land
    import -frame -window "$2" "$out_dir/$1.png"
    step "docs/$1.png ($(identify -format '%wx%h' "$out_dir/$1.png"))"
}
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
window_shown() { [[ -n "$(window_named "$1")" ]]; }
# menu LETTER ITEM: opens a menu of the main window by its access letter and picks an item.
# After a closed window or menu the menu bar may still be in its keyboard mode, which the first
# Alt only ends, so a second Alt follows when no menu opened.
menu() {
    local i
    xdotool windowactivate --sync "$main_window"
    xdotool key --clearmodifiers "alt+$1"
    for ((i = 0; i < 15; i++)); do
        menu_open && break
        sleep 0.1
    done
    menu_open || xdotool key --clearmodifiers "alt+$1"
    wait_for 5 "the menu to open" menu_open
    xdotool key --clearmodifiers "$2"
}

cd "$work/home"
"$program" >"$work/program.log" 2>&1 &
session_pids+=($!)
wait_for 20 "the main window" window_shown Tessaline
main_window="$(window_named Tessaline)"
xdotool windowactivate --sync "$main_window"

# Answers by a fixed pattern, mostly Like and Unsure, so that the summary has lines to offer.
# Tab goes box by box through the rows; a page turns by itself after its last row.
column_of() { case $((($1 * 37 + $1 / 5) % 10)) in 0 | 1 | 2 | 3) echo 0 ;; 4 | 5 | 6) echo 2 ;; *) echo 1 ;; esac }
keys=()
previous=-1
for ((row = 0; row < 320; row++)); do
    column=$(column_of "$row")
    tabs=$((previous < 0 ? column : 3 - previous + column))
    for ((i = 0; i < tabs; i++)); do keys+=(Tab); done
    keys+=(space)
    previous=$column
done
step "answering 320 statements"
xdotool key --delay 8 "${keys[@]}"
shot main-window "$main_window"

step "Personal Information"
menu v p
wait_for 5 "the Personal Information window" window_shown "Personal Information"
personal="$(window_named "Personal Information")"
xdotool type --delay 20 "Anna Berg"
xdotool key Return
xdotool type --delay 20 "12 Mill Lane, Greenfield"
shot personal-information "$personal"
xdotool key --clearmodifiers alt+c
wait_for 5 "Personal Information to close" bash -c "! xdotool search --onlyvisible --name '^Personal Information$' >/dev/null"

step "About"
menu h a
wait_for 5 "the About window" window_shown "About Tessaline"
about="$(window_named "About Tessaline")"
shot about "$about"
xdotool key --clearmodifiers Escape
wait_for 5 "About to close" bash -c "! xdotool search --onlyvisible --name '^About Tessaline$' >/dev/null"

# Without a printer the printout goes to a PDF file; the printing window shows while it is
# made, so it is caught on the way if it stays long enough.
step "Printing"
menu f p
wait_for 10 "the PDF file question" window_shown "Save Printout As PDF"
xdotool key --clearmodifiers Return
printing=""
for ((i = 0; i < 100; i++)); do
    [[ -n "$printing" ]] && break
    for id in $(program_windows); do
        name="$(xdotool getwindowname "$id" 2>/dev/null)" || continue
        [[ -z "$name" ]] && printing="$id"
    done
    [[ -n "$printing" ]] || sleep 0.05
done
if [[ -n "$printing" ]] && import -frame -window "$printing" "$out_dir/printing.png" 2>/dev/null; then
    step "docs/printing.png"
else
    step "the printing window came and went too fast for a picture"
fi
only_main() { [[ "$(program_windows)" == "$main_window" ]]; }
wait_for 30 "the printout to finish" only_main

step "Summary"
menu v s
wait_for 5 "the Summary window" window_shown Summary
summary="$(window_named Summary)"
# Five favourites: the boxes are one Tab apart.
xdotool key --delay 50 space Tab Tab space Tab space Tab Tab Tab space Tab Tab space
shot summary "$summary"

step "Results"
xdotool key --clearmodifiers alt+r
wait_for 5 "the Results window" window_shown Results
results="$(window_named Results)"
shot results "$results"

step "Why this job?"
xdotool key --clearmodifiers ctrl+y
wait_for 5 "the Why This Job? window" window_shown "Why This Job\\?"
shot why-this-job "$(window_named "Why This Job\\?")"
xdotool key --clearmodifiers Escape
wait_for 5 "Why This Job? to close" bash -c "! xdotool search --onlyvisible --name '^Why This Job\?\$' >/dev/null"

step "Job information"
xdotool key Down Return
job_shown() { [[ -n "$(xdotool search --onlyvisible --name 'Job Information' 2>/dev/null)" ]]; }
wait_for 10 "the job-information window" job_shown
sleep 1
shot job-information "$(xdotool search --onlyvisible --name 'Job Information' | head -n1)"
step "done"
