#!/usr/bin/env bash
# Times the kestrin window's start-up against the least wxWidgets dialog
# (bench/minimal_dialog.cpp): each program from its start until its first
# window is on the screen (bench/first_window.c), on a private Xvfb display
# with no window manager. The programs take turns, run after run, so that a
# change in the machine's load falls on both; the medians and their ratio are
# printed. The window should start within 1.3 times the minimal dialog's time.
#   bench/ui_startup.sh [build-dir] [runs] [other kestrin...]
set -euo pipefail
source "$(dirname "$0")/../scripts/packages.sh"
install_packages xvfb xauth python3
build=$(realpath "${1:-build/release}")
runs=${2:-40}
shift $(($# > 2 ? 2 : $#))
for program in app/kestrin bench/kestrin-minimal-dialog bench/kestrin-first-window; do
  [ -x "$build/$program" ] || { echo "ui_startup: no $build/$program (build first)" >&2; exit 1; }
done
driver=$(mktemp)
trap 'rm -f "$driver"' EXIT
cat >"$driver" <<'PY'
import statistics, subprocess, sys, time
first, runs, programs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
times = {program: [] for program in programs}
for turn in range(runs + 3):  # the first three warm the disk cache
    for program in programs:
        start = time.perf_counter()
        subprocess.run([first, program], check=True)
        if turn >= 3:
            times[program].append(time.perf_counter() - start)
minimal = statistics.median(times[programs[0]])
for program in programs:
    median = statistics.median(times[program])
    quartiles = statistics.quantiles(times[program], n=4)
    print(f"{program}: median {median * 1000:.1f} ms (quartiles {quartiles[0] * 1000:.1f}"
          f"-{quartiles[2] * 1000:.1f}), {median / minimal:.2f} x the minimal dialog")
print("target: the kestrin window within 1.30 x the minimal dialog")
PY
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
  python3 "$driver" "$build/bench/kestrin-first-window" "$runs" \
  "$build/bench/kestrin-minimal-dialog" "$build/app/kestrin" "$@"
