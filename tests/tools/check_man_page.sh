#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page keeps up with the tool: every command and option of `tessaline-tool help` has
# its entry with an example, and man formats the page without a warning.
#
# Usage: check_man_page.sh PATH/TO/tessaline-tool PATH/TO/tessaline-tool.1
set -euo pipefail

tool="${1:?usage: check_man_page.sh TOOL PAGE}"
page="${2:?usage: check_man_page.sh TOOL PAGE}"
problems=0
problem() {
    printf 'check_man_page: %s\n' "$*" >&2
    problems=$((problems + 1))
}

usage="$("$tool" help)"
# A command's line in the help text: two spaces, the name, then its arguments.
mapfile -t commands < <(sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\{0,1\}$/\1/p' <<<"$usage")
[[ ${#commands[@]} -ge 5 ]] || problem "found only ${#commands[@]} commands in the help text"

# The page's entries: each starts with a .TP line and its .B/.BI heading, up to the next .TP
# or section. Roff writes a hyphen as \-; the comparison is on plain text.
plain_page="$(sed 's/\\-/-/g; s/\\f[BIRP]//g' "$page")"
entry_of() {
    awk -v name="$1" '
        /^\.(SH|TP)/ { if (inside) exit; heading = ($0 ~ /^\.TP/); next }
        heading && /^\.BI? / {
            line = $0; sub(/^\.BI? +"?/, "", line)
            split(line, words, /[ "]/)
            inside = (words[1] == name)
            heading = 0
        }
        inside { print }
    ' <<<"$plain_page"
}

for command in "${commands[@]}"; do
    entry="$(entry_of "$command")"
    if [[ -z "$entry" ]]; then
        problem "no entry for \"$command\""
        continue
    fi
    grep -q '^Example' <<<"$entry" || problem "the entry for \"$command\" has no example"
    grep -q "tessaline-tool $command\\b" <<<"$entry" ||
        problem "the example for \"$command\" does not run it"
    # The command's options: its help line and the indented lines that continue it.
    options="$(awk -v name="$command" '
        $0 ~ "^  " name "( |$)" { inside = 1; print; next }
        inside && /^        / { print; next }
        { inside = 0 }
    ' <<<"$usage" | grep -o -- '--[a-z-]*' | sort -u || true)"
    for option in $options; do
        grep -q -- "$option" <<<"$entry" || problem "the entry for \"$command\" lacks $option"
    done
done

if command -v man >/dev/null; then
    warnings="$(MANWIDTH=80 man --warnings=w -l "$page" 2>&1 >/dev/null |
        grep -v '^QStandardPaths' || true)"
    [[ -z "$warnings" ]] || problem "man warns: $warnings"
fi

if [[ $problems -gt 0 ]]; then
    printf 'check_man_page: %d problem(s) in %s\n' "$problems" "$page" >&2
    exit 1
fi
printf 'check_man_page: %d commands, each with its entry and an example\n' "${#commands[@]}"
