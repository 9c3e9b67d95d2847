#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up as a person waits for it: from exec to the last frame that changes the screen, for the
# built program and for a bare Qt window with the same menus (bench_startup_floor), taken in turn
# on Xvfb with openbox. The screen is read from Xvfb's framebuffer file, so nothing in either
# program is told it is watched. Prints each pair and the median of the ratios. Run by hand.
#
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]   (defaults: build, 11)
# With STARTUP_FRAMES=1 each run also lists the times at which the screen changed.
set -euo pipefail
build="${1:-build}"
runs="${2:-11}"
program="$build/tessaline"
floor="$build/bench_startup_floor"
for tool in Xvfb openbox xprop python3; do
    command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing" >&2; exit 77; }
done
for file in "$program" "$floor"; do
    [[ -x "$file" ]] || { echo "startup.sh: build $file first" >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/tessaline-startup.XXXXXX")"
# A desktop session's runtime folder is a tmpfs (/run/user/UID), where the single-instance lock
# costs no wait on the disk; so are the ones given here, wherever the machine has one.
runtimes="$work"
if [[ -d /dev/shm && -w /dev/shm ]]; then
    runtimes="$(mktemp -d /dev/shm/tessaline-startup.XXXXXX)"
fi
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work" "$runtimes"
}
trap cleanup EXIT
mkdir -p "$work/fb" "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_SESSION_TYPE=x11
unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS

# No cursor, so that a busy pointer is no change of the screen.
Xvfb -displayfd 3 -nocursor -fbdir "$work/fb" -nolisten tcp -noreset \
    -screen 0 1024x768x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 150); do grep -q '^[0-9]' "$work/display" 2>/dev/null && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 150); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done

python3 - "$work/fb/Xvfb_screen0" "$runs" "$runtimes" "$program" "$floor" <<'PY'
import mmap, os, statistics, subprocess, sys, time

fb_path, runs, runtimes, program, floor = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
fb = mmap.mmap(os.open(fb_path, os.O_RDONLY), 0, access=mmap.ACCESS_READ)
SETTLE = 1.5   # seconds without a change that end a start-up
LIMIT = 30.0

def quiet(seconds):
    # Waits until the screen has not changed for `seconds`.
    prev, since = fb[:], time.monotonic()
    while time.monotonic() - since < seconds:
        time.sleep(0.005)
        cur = fb[:]
        if cur != prev:
            prev, since = cur, time.monotonic()

def last_frame(cmd, run):
    env = dict(os.environ)
    runtime = os.path.join(runtimes, "runtime-%d" % run)
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env["XDG_RUNTIME_DIR"] = runtime
    quiet(0.3)
    prev = fb[:]
    last = None
    changes = []
    start = time.monotonic()
    child = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while True:
        now = time.monotonic()
        if (last is not None and now - last > SETTLE) or now - start > LIMIT:
            break
        cur = fb[:]
        if cur != prev:
            last, prev = now, cur
            changes.append((now - start) * 1000)
        time.sleep(0.0005)
    child.terminate()
    child.wait()
    if last is None:
        sys.exit("startup.sh: %s changed nothing on the screen" % cmd[0])
    if os.environ.get("STARTUP_FRAMES"):
        print("  %s: changes at %s ms" % (os.path.basename(cmd[0]),
                                         ", ".join("%.0f" % c for c in changes)))
    return (last - start) * 1000

ratios, ours, floors = [], [], []
for run in range(runs):
    t_floor = last_frame([floor], 2 * run)
    t_program = last_frame([program], 2 * run + 1)
    floors.append(t_floor)
    ours.append(t_program)
    ratios.append(t_program / t_floor)
    print("run %2d: program %7.1f ms, bare window %7.1f ms, ratio %.2f"
          % (run + 1, t_program, t_floor, t_program / t_floor), flush=True)
print("median: program %.1f ms, bare window %.1f ms; median ratio %.2f (%d runs)"
      % (statistics.median(ours), statistics.median(floors), statistics.median(ratios), runs))
PY
