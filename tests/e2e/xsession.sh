# SPDX-License-Identifier: GPL-3.0-or-later
# A virtual X display of its own with a small window manager, for the scripts that start the real
# program: the end-to-end tests and the screenshots. Source it, then call start_session.
# shellcheck shell=bash

report_dir="$PWD"
screen_width="${screen_width:-1024}"
screen_height="${screen_height:-768}"
session_name="${session_name:-e2e}"
work=""
seen=""
session_pids=()

step() { printf '[%s] %s\n' "$session_name" "$*"; }

# require_tools TOOL...: exits 77 (1 in CI) when one is missing, so a machine without the X tools
# skips rather than fails outside CI.
require_tools() {
    local missing=() tool
    for tool in Xvfb xauth mcookie openbox xdotool xprop xwininfo "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    if [[ ${#missing[@]} -gt 0 ]]; then
        step "missing tools: ${missing[*]} (scripts/packages.txt lists their packages)"
        [[ -n "${CI:-}" ]] && exit 1
        exit 77
    fi
    return 0
}

# Programs started by the script are ended before the display goes.
stop_session() {
    local pids=() i
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        running "${session_pids[i]}" && pids+=("${session_pids[i]}")
    done
    session_pids=()
    [[ ${#pids[@]} -eq 0 ]] && return 0
    kill "${pids[@]}" 2>/dev/null || true
    wait "${pids[@]}" 2>/dev/null || true
}

cleanup_session() {
    stop_session
    [[ -n "$work" ]] && rm -rf "$work"
    return 0
}

fail() {
    step "FAILED: $*"
    if [[ -n "${DISPLAY:-}" ]]; then
        if command -v import >/dev/null &&
            import -window root "$report_dir/$session_name-failure.png" 2>/dev/null; then
            step "screenshot: $report_dir/$session_name-failure.png"
        elif command -v xwd >/dev/null &&
            xwd -root -silent -out "$report_dir/$session_name-failure.xwd" 2>/dev/null; then
            step "screenshot: $report_dir/$session_name-failure.xwd"
        fi
    fi
    local log
    for log in "$work"/*.log; do
        [[ -s "$log" ]] || continue
        cp "$log" "$report_dir/$session_name-$(basename "$log")"
        step "--- $(basename "$log")"
        sed 's/^/    /' "$log"
    done
    exit 1
}

# wait_for SECONDS DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
# A check may leave what it last saw in $seen for the failure message.
wait_for() {
    local seconds="$1" what="$2"
    shift 2
    local deadline=$((SECONDS + seconds))
    seen=""
    until "$@"; do
        ((SECONDS < deadline)) || fail "waited ${seconds} s in vain for ${what}${seen:+ (saw: $seen)}"
        sleep 0.1
    done
}

running() { kill -0 "$1" 2>/dev/null; }
ended() { ! running "$1"; }

# new_work: the scratch folder ($work), removed with everything the script started on exit.
new_work() {
    [[ -n "$work" ]] && return 0
    work="$(mktemp -d "${TMPDIR:-/tmp}/tessaline-$session_name.XXXXXX")"
    trap cleanup_session EXIT
    trap "exit 1" INT TERM HUP
}

# start_session: a fresh home and runtime folder in $work, Xvfb and openbox.
start_session() {
    new_work

    # The person's environment: a home, a runtime directory nobody else uses, and only this
    # display, so that neither a user's running copy nor a user's desktop settings are met.
    mkdir -p "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    export HOME="$work/home"
    export XDG_RUNTIME_DIR="$work/runtime"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache" XDG_SESSION_TYPE=x11
    export XAUTHORITY="$work/Xauthority"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER DISPLAY
    # A session bus is the caller's choice (the accessibility test starts one); never the user's.
    [[ -n "${TESSALINE_OWN_BUS:-}" ]] || unset DBUS_SESSION_BUS_ADDRESS

    # The display number is not known before the server picks it, so the cookie matches any
    # display.
    (umask 077 && : >"$XAUTHORITY")
    printf 'ffff 0000 0000 0012 %s 0010 %s\n' \
        "$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')" "$(mcookie)" |
        xauth -q -f "$XAUTHORITY" nmerge -

    step "starting Xvfb ${screen_width}x${screen_height}"
    Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -noreset \
        -screen 0 "${screen_width}x${screen_height}x24" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    session_pids+=($!)
    wait_for 15 "Xvfb to start" display_known
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    step "display $DISPLAY"

    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    session_pids+=($!)
    wait_for 15 "the window manager to start" wm_running
}
display_known() { grep -q '^[0-9]' "$work/display"; }
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep "window id" >/dev/null; }

# Window ids on standard input, each with its override-redirect state (popups such as menus).
with_override() {
    local id
    while read -r id; do
        xwininfo -id "$id" 2>/dev/null | sed -n "s/.*Override Redirect State: /$id /p"
    done
    return 0
}
# Top-level windows of the program that a person can see and switch to, titled by the pattern
# (default: "Tessaline").
shown_windows() {
    # The main window's title may name its survey and carry the modified mark.
    { xdotool search --onlyvisible --name "${1:-^Tessaline( — .+)?[*]?$}" 2>/dev/null || true; } |
        with_override | awk '$2 == "no" {print $1}'
}
# Every top-level window of the program that a person can see, whatever its title.
program_windows() {
    { xdotool search --onlyvisible --classname '^tessaline$' 2>/dev/null || true; } |
        with_override | awk '$2 == "no" {print $1}'
}
count_shown() { shown_windows "$@" | wc -l; }
shown_count_is() { [[ "$(count_shown)" -eq "$1" ]]; }
menu_open() {
    { xdotool search --onlyvisible --classname '^tessaline$' 2>/dev/null || true; } |
        with_override | grep ' yes$' >/dev/null
}
active_is() { [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]]; }
