#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program on a virtual X display of its own, under a small window manager, and
# drives it with the keyboard as a person would: start, a second copy, an answer, Exit with the
# save question answered Cancel and then No.
#
# Usage: run_e2e.sh PATH/TO/tessaline
# Exit status 0 when every step held, 1 on the first step that did not, 77 when the X tools are
# missing (outside CI only). A failure leaves a screenshot (e2e-failure.png, or .xwd without
# ImageMagick) and the logs in the directory the script was started from.
set -euo pipefail

program="${1:?usage: run_e2e.sh PATH/TO/tessaline}"
program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"
program_dir="$(dirname "$program")"
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
require_tools
[[ -x "$program" ]] || {
    step "no program at $program"
    exit 1
}
start_session

# The window's frame, as the window manager drew it, covers the whole screen, the window manager
# holds it maximised both ways and not minimised. Leaves what it saw in $seen.
maximised() {
    local id="$1" info x y w h extents left=0 right=0 top=0 bottom=0 state
    info="$(xwininfo -id "$id" 2>/dev/null)" || return 1
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
    extents="$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')"
    if [[ -n "$extents" ]]; then
        IFS=, read -r left right top bottom <<<"$extents"
    fi
    local fx=$((x - left)) fy=$((y - top)) fw=$((w + left + right)) fh=$((h + top + bottom))
    state="$(xprop -id "$id" _NET_WM_STATE 2>/dev/null | sed -n 's/.*= *//p')"
    seen="window ${w}x${h}+${x}+${y}, frame ${fw}x${fh}+${fx}+${fy}, state ${state:-none}"
    ((fx <= 0 && fy <= 0 && fx + fw >= screen_width && fy + fh >= screen_height)) &&
        [[ "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* ]] &&
        [[ "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] &&
        [[ "$state" != *_NET_WM_STATE_HIDDEN* ]]
}

# Restoring passes through a normal frame on its way back to maximised, so this waits.
check_maximised() {
    wait_for 5 "the window to be maximised over the ${screen_width}x${screen_height} screen" \
        maximised "$1"
    step "$seen"
}

# The one shown window other than the main window: the message box, which must belong to the
# main window and be smaller than the screen.
question_window() {
    shown_windows | grep -vx "$main_window" | head -n1
}
check_question() {
    local box="$1" info w h
    local owner
    owner="$(xprop -id "$box" WM_TRANSIENT_FOR)"
    [[ "$owner" == *"$(printf '0x%x' "$main_window")" ]] ||
        fail "the second window does not belong to the main window: $owner"
    info="$(xwininfo -id "$box")"
    w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
    ((w < screen_width / 2 && h < screen_height / 2)) ||
        fail "the second window (${w}x${h}) is not a message box"
    step "save question shown (${w}x${h})"
}

open_exit_and_wait_for_question() {
    xdotool key --clearmodifiers alt+f
    wait_for 5 "the File menu to open" menu_open
    xdotool key --clearmodifiers x
    wait_for 5 "the save question" shown_count_is 2
    question="$(question_window)"
    check_question "$question"
    wait_for 5 "the save question to take the focus" active_is "$question"
}

touch "$work/start-mark"
cd "$work"

step "1. start the program"
"$program" >"$work/first.log" 2>&1 &
first_pid=$!
session_pids+=("$first_pid")
wait_for 20 "a window titled \"Tessaline\"" shown_count_is 1
main_window="$(shown_windows)"
check_maximised "$main_window"
running "$first_pid" || fail "the program ended after start"

step "2. minimise it and start a second copy"
xdotool windowminimize --sync "$main_window"
[[ "$(count_shown)" -eq 0 ]] || fail "the window is still shown after minimising"
second_start=$(date +%s%3N)
"$program" >"$work/second.log" 2>&1 &
second_pid=$!
session_pids+=("$second_pid")
wait_for 5 "the second copy to end" ended "$second_pid"
second_status=0
wait "$second_pid" || second_status=$?
[[ "$second_status" -eq 0 ]] || fail "the second copy ended with status $second_status"
step "second copy ended with status 0 after $(($(date +%s%3N) - second_start)) ms"
wait_for 5 "the first copy to come forward" shown_count_is 1
[[ "$(shown_windows)" == "$main_window" ]] || fail "the shown window is not the first copy's"
wait_for 5 "the first copy to become active" active_is "$main_window"
check_maximised "$main_window"

# The answer shows itself in the next step: only a changed survey brings the save question.
step "3. answer row 0 Like with the keyboard"
xdotool windowactivate --sync "$main_window"
xdotool windowfocus --sync "$main_window"
xdotool key --clearmodifiers space

step "4. File > Exit, answer Cancel (Escape)"
open_exit_and_wait_for_question
xdotool key --clearmodifiers Escape
wait_for 5 "the save question to close" shown_count_is 1
# Time enough for a program that took Cancel for No to end.
sleep 0.5
running "$first_pid" || fail "the program ended although the question was cancelled"
[[ "$(shown_windows)" == "$main_window" ]] || fail "the main window is gone after Cancel"
wait_for 5 "the main window to get the focus back" active_is "$main_window"
step "still running"

step "5. File > Exit again, answer No"
open_exit_and_wait_for_question
xdotool key --clearmodifiers n
wait_for 10 "the program to end" ended "$first_pid"
first_status=0
wait "$first_pid" || first_status=$?
[[ "$first_status" -eq 0 ]] || fail "the program ended with status $first_status"
[[ "$(count_shown)" -eq 0 ]] || fail "a \"Tessaline\" window is still shown"
step "program ended with status 0"

written="$(find "$HOME" "$work" "$program_dir" -maxdepth 3 -newer "$work/start-mark" \
    -type f -iname '*.itc' 2>/dev/null || true)"
[[ -z "$written" ]] || fail "a survey file was written: $written"
step "no survey file written"

step "PASSED"
