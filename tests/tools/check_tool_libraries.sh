#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tool's commands that draw nothing start without Qt: tessaline-tool loads no Qt library, and
# its print command, in tessaline-print beside it, is found and handed its arguments.
#
# Usage: check_tool_libraries.sh PATH/TO/tessaline-tool
set -u
tool="${1:?usage: check_tool_libraries.sh PATH/TO/tessaline-tool}"
problems=0
problem() {
    printf 'check_tool_libraries: %s\n' "$*" >&2
    problems=$((problems + 1))
}

qt="$(ldd "$tool" | grep -o 'libQt6[A-Za-z]*' | sort -u | paste -sd' ')"
[[ -z "$qt" ]] || problem "tessaline-tool loads $qt"
[[ -x "$(dirname "$tool")/tessaline-print" ]] || problem "no tessaline-print beside the tool"

# Without its required options the print command answers with its own usage line, which shows
# it was started and read the arguments given after "print".
err="$("$tool" print --mode survey 2>&1 >/dev/null)"
code=$?
[[ $code -eq 2 && "$err" == *"usage: tessaline-tool print"* ]] ||
    problem "print without --data: exit $code, \"$err\""
err="$("$tool" print --bogus 2>&1 >/dev/null)"
[[ "$err" == *'unknown option "--bogus"'* ]] || problem "print --bogus: \"$err\""

((problems == 0)) || exit 1
printf 'check_tool_libraries: the tool loads no Qt library and runs tessaline-print\n'
