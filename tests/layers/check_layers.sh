#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of src/: core/ is standard C++ (with SQLite and POSIX) and never includes Qt or
# gui/; the tool reaches gui/ only for its print command; and no folder includes a folder that
# includes it back, directly or round a longer loop.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
cd "$root"
status=0

qt_in_core=$(grep -rnE '^\s*#\s*include\s*[<"]Q' src/core || true)
if [[ -n "$qt_in_core" ]]; then
    echo "Qt included in the core:" >&2
    echo "$qt_in_core" >&2
    status=1
fi
gui_in_core=$(grep -rnE '^\s*#\s*include\s*"gui/' src/core || true)
if [[ -n "$gui_in_core" ]]; then
    echo "gui/ included in the core:" >&2
    echo "$gui_in_core" >&2
    status=1
fi
gui_in_tool=$(grep -rnE '^\s*#\s*include\s*"gui/' tools --exclude=PrintCommand.cpp || true)
if [[ -n "$gui_in_tool" ]]; then
    echo "gui/ included by the tool outside its print command:" >&2
    echo "$gui_in_tool" >&2
    status=1
fi

# One edge "from to" per folder that includes a header of another folder.
edges=$(
    grep -rEo '^\s*#\s*include\s*"(core|gui)/[^"]+"' src --include='*.h' --include='*.cpp' |
        sed -E 's|^src/([^:]*)/[^/:]*:\s*#\s*include\s*"([^"]*)/[^/"]*"$|\1 \2|' |
        awk '$1 != $2' | sort -u
)
if [[ -n "$edges" ]]; then
    # tsort names the folders of a loop on standard error.
    if ! loops=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null) || [[ -n "$loops" ]]; then
        echo "Folders include each other in a loop:" >&2
        echo "$loops" >&2
        status=1
    fi
fi
[[ $status -eq 0 ]] && echo "layers: $(printf '%s\n' "$edges" | wc -l) folder dependencies, no loop"
exit $status
