#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tool's commands that draw nothing start without Qt, SQLite or md4c: tessaline-tool loads none
# of those libraries, and its companions beside it (tessaline-print for the print command,
# tessaline-content for the content commands) are found and handed their arguments.
#
# Usage: check_tool_libraries.sh PATH/TO/tessaline-tool
set -u
tool="${1:?usage: check_tool_libraries.sh PATH/TO/tessaline-tool}"
problems=0
problem() {
    printf 'check_tool_libraries: %s\n' "$*" >&2
    problems=$((problems + 1))
}

loaded="$(ldd "$tool" | grep -oE 'libQt6[A-Za-z]*|libsqlite3|libmd4c[a-z-]*' | sort -u | paste -sd' ')"
[[ -z "$loaded" ]] || problem "tessaline-tool loads $loaded"
for companion in tessaline-print tessaline-content; do
    [[ -x "$(dirname "$tool")/$companion" ]] || problem "no $companion beside the tool"
done

# Without its required options the print command answers with its own usage line, which shows
# it was started and read the arguments given after "print".
err="$("$tool" print --mode survey 2>&1 >/dev/null)"
code=$?
[[ $code -eq 2 && "$err" == *"usage: tessaline-tool print"* ]] ||
    problem "print without --data: exit $code, \"$err\""
err="$("$tool" print --bogus 2>&1 >/dev/null)"
[[ "$err" == *'unknown option "--bogus"'* ]] || problem "print --bogus: \"$err\""
# The same for a content command, which also needs its name handed on.
err="$("$tool" dump-title --bogus 2>&1 >/dev/null)"
code=$?
[[ $code -eq 2 && "$err" == *'unknown option "--bogus"'*"usage: tessaline-tool dump-title"* ]] ||
    problem "dump-title --bogus: exit $code, \"$err\""

((problems == 0)) || exit 1
printf 'check_tool_libraries: the tool loads no Qt, SQLite or md4c library and runs its companions\n'
