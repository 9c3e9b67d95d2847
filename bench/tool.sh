#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tool as a script waits for it, whole processes against floors written for the purpose:
# `score` at 32,767 statements of 20 links against bench_tool_floor reading both files and adding
# every answer to its job, and `help` against an empty C++ program. Each pair runs in turn, RUNS
# times; prints the median of each and the ratio of the medians. Run by hand.
#
# Usage: bench/tool.sh [BUILD_DIR] [RUNS]   (defaults: build, 51)
set -euo pipefail
build="${1:-build}"
runs="${2:-51}"
for file in tessaline-tool bench_tool_floor bench_empty; do
    [[ -x "$build/$file" ]] || { echo "tool.sh: build $build/$file first" >&2; exit 2; }
done
work="$(mktemp -d "${TMPDIR:-/tmp}/tessaline-tool-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$build/bench_tool_floor" make "$work"

python3 - "$build" "$work" "$runs" <<'PY'
import statistics, subprocess, sys, time

build, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
data, survey = work + "/Wendlar.DAT", work + "/survey.ITC"
pairs = [
    ("score at 32,767 statements", "goal: at most 3.0",
     [build + "/tessaline-tool", "score", "--data", data, "--survey", survey],
     [build + "/bench_tool_floor", "sum", data, survey]),
    ("help", "goal: at most 2.0",
     [build + "/tessaline-tool", "help"],
     [build + "/bench_empty"]),
]

def once(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - start) * 1000

for name, goal, measured, floor in pairs:
    once(measured), once(floor)  # the files and programs in the page cache
    ours, floors = [], []
    for _ in range(runs):
        floors.append(once(floor))
        ours.append(once(measured))
    m, f = statistics.median(ours), statistics.median(floors)
    print("%s: tool %.2f ms, floor %.2f ms, ratio %.2f (%s; medians of %d runs)"
          % (name, m, f, m / f, goal, runs))
PY
