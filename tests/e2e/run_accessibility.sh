#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program on a virtual X display with a session bus and the accessibility bus of
# its own, and reads it as a screen reader does (accessibility.py): the grid's boxes named by
# column and statement, the menus with their states and shortcuts, the buttons by name, a box
# ticked through the bus, and keys typed as a person types them (Down and Up, F10, Alt+H, Ctrl+O,
# Alt+S, Enter, Escape) with the focus and windows a screen reader then reports.
#
# Usage: run_accessibility.sh PATH/TO/tessaline PATH/TO/tessaline-tool
# Exit status 0 when every check held, 1 when one did not, 77 when the tools are missing
# (outside CI only).
set -euo pipefail

program="${1:?usage: run_accessibility.sh PATH/TO/tessaline PATH/TO/tessaline-tool}"
tool="${2:?usage: run_accessibility.sh PATH/TO/tessaline PATH/TO/tessaline-tool}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
session_name=a11y
source "$here/xsession.sh"
require_tools dbus-run-session dbus-send /usr/bin/python3
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || {
    step "no pyatspi for /usr/bin/python3 (scripts/packages.txt lists python3-pyatspi)"
    [[ -n "${CI:-}" ]] && exit 1
    exit 77
}

# A private session bus for the whole run; the accessibility bus is started on it.
if [[ -z "${TESSALINE_OWN_BUS:-}" ]]; then
    export TESSALINE_OWN_BUS=1
    exec dbus-run-session -- "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
fi

start_session
# The program looks for the accessibility bus when it starts and does not start it itself.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null || fail "the accessibility bus does not start"
data="$(dirname "$program")/Wendlar.DAT"
"$tool" dump-data "$data" --json >"$work/statements.json" || fail "cannot read $data"

step "start the program with accessibility on"
cd "$work"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/program.log" 2>&1 &
session_pids+=($!)
wait_for 20 "a window titled \"Tessaline\"" shown_count_is 1
/usr/bin/python3 "$here/accessibility.py" "$work/statements.json" || fail "the accessibility tree"
step "PASSED"
