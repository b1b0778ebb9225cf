#!/usr/bin/env bash
# Times `kestrin-cli prepare` on a .csv list of ROWS rows (1,000,000 unless
# told) against the same rows as a "TYPE;TIN;NAME;" text list, and against
# Python's csv module merely reading the .csv (bench/csv_read.py), in
# interleaved runs; prints the medians of wall time and peak RSS and the
# ratios: .csv / text list (RSS and wall) and Python / .csv (wall); and the
# .csv reader alone (kestrin-load-sheet, the rows read without the passes)
# against Python's reading.
#   bench/csv_stream_bench.sh [ROWS] [RUNS]     (build first: scripts/build.sh release)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_bench[@]}"
rows="${1:-1000000}"
runs="${2:-11}"
cli="${KESTRIN_CLI:-$PWD/build/release/cli/kestrin-cli}"
load="${KESTRIN_LOAD_SHEET:-$PWD/build/release/bench/kestrin-load-sheet}"
[ -x "$cli" ] && [ -x "$load" ] || { echo "build first: scripts/build.sh release" >&2; exit 1; }
py=/usr/bin/python3

data="$PWD/bench/data/csv-stream"
mkdir -p "$data/csv" "$data/txt"
csv="$data/csv/payees-$rows.csv"
txt="$data/txt/payees-$rows.txt"
[ -f "$csv" ] || $py bench/gen_sheet_lists.py "$rows" "$csv"
[ -f "$txt" ] || $py bench/gen_sheet_lists.py "$rows" "$txt"

$py - "$cli" "$load" "$csv" "$txt" "$runs" <<'PY'
import os, statistics, subprocess, sys, time

cli, load, csv, txt, runs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
commands = {
    ".csv": [cli, "--quiet", "prepare", csv],
    "text list": [cli, "--quiet", "prepare", txt],
    "python csv": ["/usr/bin/python3", "bench/csv_read.py", csv],
    "csv reader": [load, csv],
}

def run(command):
    """Wall seconds and peak RSS (KiB) of one run, from the child's own rusage."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit("failed: " + " ".join(command))
    return wall, usage.ru_maxrss

for command in commands.values():  # warm the page cache and the lists' folders
    run(command)
load_before = os.getloadavg()
times = {name: [] for name in commands}
rss = {name: [] for name in commands}
for _ in range(runs):  # interleaved, so that the machine's load falls on all alike
    for name, command in commands.items():
        wall, peak = run(command)
        times[name].append(wall)
        rss[name].append(peak)
load_after = os.getloadavg()

med = {name: statistics.median(times[name]) for name in commands}
mem = {name: statistics.median(rss[name]) / 1024 for name in commands}
print("%d interleaved runs each, %s cores, load average %.1f before and %.1f after"
      % (runs, os.cpu_count(), load_before[0], load_after[0]))
for name in commands:
    print("  %-11s wall %.3f s (min %.3f), peak RSS %.1f MiB"
          % (name, med[name], min(times[name]), mem[name]))
print(".csv / text list, peak RSS: %.2fx (goal at most 1.2x)" % (mem[".csv"] / mem["text list"]))
print(".csv / text list, wall:     %.2fx (goal at most 1.3x)" % (med[".csv"] / med["text list"]))
print("python csv / .csv, wall:    %.2fx (goal at least 1.2x)" % (med["python csv"] / med[".csv"]))
print("python csv / the .csv reader alone, wall: %.2fx" % (med["python csv"] / med["csv reader"]))
PY
