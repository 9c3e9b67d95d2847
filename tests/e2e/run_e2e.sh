#!/usr/bin/env bash
# Starts the built program on a virtual X display of its own, under a small window manager, and
# drives it with the keyboard as a person would: start, a second copy, an answer, Exit with the
# save question answered Cancel and then No.
#
# Usage: run_e2e.sh PATH/TO/tessaline
# Exit status 0 when every step held, 1 on the first step that did not, 77 when the X tools are
# missing (outside CI only). A failure leaves e2e-failure.png and the program's output in the
# directory the script was started from.
set -euo pipefail

program="${1:?usage: run_e2e.sh PATH/TO/tessaline}"
program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"
program_dir="$(dirname "$program")"
report_dir="$PWD"
screen_width=1024
screen_height=768

step() { printf '[e2e] %s\n' "$*"; }

missing=()
for tool in Xvfb xauth mcookie openbox xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    step "missing tools: ${missing[*]} (scripts/packages.txt lists their packages)"
    [[ -n "${CI:-}" ]] && exit 1
    exit 77
fi
[[ -x "$program" ]] || {
    step "no program at $program"
    exit 1
}

work="$(mktemp -d "${TMPDIR:-/tmp}/tessaline-e2e.XXXXXX")"
xvfb_pid=""
wm_pid=""
first_pid=""
second_pid=""

stop() {
    local pid
    for pid in "$second_pid" "$first_pid" "$wm_pid" "$xvfb_pid"; do
        [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
    done
    for pid in "$second_pid" "$first_pid" "$wm_pid" "$xvfb_pid"; do
        [[ -n "$pid" ]] && wait "$pid" 2>/dev/null || true
    done
}

cleanup() {
    stop
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    step "FAILED: $*"
    if [[ -n "${DISPLAY:-}" ]] && command -v import >/dev/null; then
        import -window root "$report_dir/e2e-failure.png" 2>/dev/null &&
            step "screenshot: $report_dir/e2e-failure.png"
    fi
    local log
    for log in "$work"/*.log; do
        [[ -s "$log" ]] || continue
        cp "$log" "$report_dir/e2e-$(basename "$log")"
        step "--- $(basename "$log")"
        sed 's/^/    /' "$log"
    done
    exit 1
}

# wait_for SECONDS DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
wait_for() {
    local seconds="$1" what="$2"
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || fail "$what did not happen within ${seconds} s"
        sleep 0.1
    done
}

# The person's environment: a home, a runtime directory nobody else uses, and only this display,
# so that neither a user's running copy nor a user's desktop settings are met.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_SESSION_TYPE=x11
export XAUTHORITY="$work/Xauthority"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER DISPLAY

# The display number is not known before the server picks it, so the cookie matches any display.
(umask 077 && : >"$XAUTHORITY")
printf 'ffff 0000 0000 0012 %s 0010 %s\n' \
    "$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')" "$(mcookie)" |
    xauth -q -f "$XAUTHORITY" nmerge -

step "starting Xvfb ${screen_width}x${screen_height}"
Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -noreset \
    -screen 0 "${screen_width}x${screen_height}x24" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_known() { grep -q '^[0-9]' "$work/display"; }
wait_for 15 "Xvfb start" display_known
export DISPLAY=":$(head -n1 "$work/display")"
step "display $DISPLAY"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 15 "window manager start" wm_running

# Top-level windows titled "Tessaline" a person can see; menus and other override-redirect
# popups carry the title too and are left out.
shown_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Tessaline$' 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: no' && echo "$id"
    done
    return 0
}
count_shown() { shown_windows | wc -l; }
shown_count_is() { [[ "$(count_shown)" -eq "$1" ]]; }

menu_open() {
    local id
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_MENU' && return 0
    done
    return 1
}

running() { kill -0 "$1" 2>/dev/null; }
ended() { ! running "$1"; }

active_is() { [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]]; }

# The window's frame, as the window manager drew it, covers the whole screen, and the window
# manager holds it maximised both ways.
check_maximised() {
    local id="$1" info x y w h extents left=0 right=0 top=0 bottom=0 state
    info="$(xwininfo -id "$id")"
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
    extents="$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')"
    if [[ -n "$extents" ]]; then
        IFS=, read -r left right top bottom <<<"$extents"
    fi
    local fx=$((x - left)) fy=$((y - top)) fw=$((w + left + right)) fh=$((h + top + bottom))
    step "window ${w}x${h}+${x}+${y}, frame ${fw}x${fh}+${fx}+${fy}"
    ((fx <= 0 && fy <= 0 && fx + fw >= screen_width && fy + fh >= screen_height)) ||
        fail "the window does not cover the ${screen_width}x${screen_height} screen"
    state="$(xprop -id "$id" _NET_WM_STATE)"
    [[ "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] ||
        fail "the window is not maximised: $state"
    [[ "$state" != *_NET_WM_STATE_HIDDEN* ]] || fail "the window is minimised: $state"
}

# The one shown window other than the main window: the message box, which must belong to the
# main window and be smaller than the screen.
question_window() {
    shown_windows | grep -vx "$main_window" | head -n1
}
check_question() {
    local box="$1" info w h
    xprop -id "$box" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$main_window")" ||
        fail "the second window does not belong to the main window"
    info="$(xwininfo -id "$box")"
    w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
    ((w < screen_width / 2 && h < screen_height / 2)) ||
        fail "the second window (${w}x${h}) is not a message box"
    step "save question shown (${w}x${h})"
}

open_exit_and_wait_for_question() {
    xdotool key --clearmodifiers alt+f
    wait_for 5 "File menu opening" menu_open
    xdotool key --clearmodifiers x
    wait_for 5 "the save question" shown_count_is 2
    question="$(question_window)"
    check_question "$question"
    wait_for 5 "the save question taking the focus" active_is "$question"
}

touch "$work/start-mark"
cd "$work"

step "1. start the program"
"$program" >"$work/first.log" 2>&1 &
first_pid=$!
wait_for 20 "a window titled \"Tessaline\"" shown_count_is 1
main_window="$(shown_windows)"
wait_for 5 "the window being maximised" \
    bash -c "xprop -id $main_window _NET_WM_STATE | grep -q MAXIMIZED_HORZ"
check_maximised "$main_window"
running "$first_pid" || fail "the program ended after start"

step "2. minimise it and start a second copy"
xdotool windowminimize --sync "$main_window"
[[ "$(count_shown)" -eq 0 ]] || fail "the window is still shown after minimising"
second_start=$SECONDS
"$program" >"$work/second.log" 2>&1 &
second_pid=$!
wait_for 5 "the second copy ending" ended "$second_pid"
second_status=0
wait "$second_pid" || second_status=$?
second_pid=""
[[ "$second_status" -eq 0 ]] || fail "the second copy ended with status $second_status"
step "second copy ended with status 0 after $((SECONDS - second_start)) s"
wait_for 5 "the first copy coming forward" shown_count_is 1
[[ "$(shown_windows)" == "$main_window" ]] || fail "the shown window is not the first copy's"
wait_for 5 "the first copy becoming active" active_is "$main_window"
check_maximised "$main_window"

step "3. answer row 0 Like with the keyboard"
xdotool windowactivate --sync "$main_window"
xdotool windowfocus --sync "$main_window"
xdotool key --clearmodifiers space

step "4. File > Exit, answer Cancel (Escape)"
open_exit_and_wait_for_question
xdotool key --clearmodifiers Escape
wait_for 5 "the save question closing" shown_count_is 1
sleep 0.5
running "$first_pid" || fail "the program ended although the question was cancelled"
[[ "$(shown_windows)" == "$main_window" ]] || fail "the main window is gone after Cancel"
wait_for 5 "the main window getting the focus back" active_is "$main_window"
step "still running"

step "5. File > Exit again, answer No"
open_exit_and_wait_for_question
xdotool key --clearmodifiers n
wait_for 10 "the program ending" ended "$first_pid"
first_status=0
wait "$first_pid" || first_status=$?
first_pid=""
[[ "$first_status" -eq 0 ]] || fail "the program ended with status $first_status"
[[ "$(count_shown)" -eq 0 ]] || fail "a \"Tessaline\" window is still shown"
step "program ended with status 0"

written="$(find "$HOME" "$work" "$program_dir" -maxdepth 3 -newer "$work/start-mark" \
    -type f -iname '*.itc' 2>/dev/null || true)"
[[ -z "$written" ]] || fail "a survey file was written: $written"
step "no survey file written"

step "PASSED"
