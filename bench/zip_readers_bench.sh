#!/usr/bin/env bash
# The .xlsx and .ods readers against their floor and a yardstick: the sheet
# reader alone (kestrin-load-sheet) against inflating the same package's parts
# (kestrin-inflate-parts), for a 100,000-row .xlsx and .ods; xlsx2csv against
# the whole `kestrin-cli prepare` of the .xlsx; and the peak RSS of both
# programs on a 1,000,000-row .xlsx. The commands of each pair take turns,
# run after run, so that a change in the machine's load falls on both; the
# figures are medians, the ratios the medians of each pair's ratio.
#   bench/zip_readers_bench.sh [RUNS]     (default 21 runs of each)
# KESTRIN_BENCH_BUILD=folder times another bench build.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_bench[@]}"
runs="${1:-21}"
build="${KESTRIN_BENCH_BUILD:-$PWD/build/bench}"
if [ -z "${KESTRIN_BENCH_BUILD:-}" ]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench --parallel "$(nproc)" >/dev/null
fi
# Debian's python3, which holds xlsxwriter.
py=/usr/bin/python3

data="$PWD/bench/data/zip-readers"
mkdir -p "$data"
for list in payees-100000.xlsx payees-100000.ods payees-1000000.xlsx; do
  rows="${list#payees-}"
  rows="${rows%%.*}"
  [ -f "$data/$list" ] || $py bench/gen_sheet_lists.py "$rows" "$data/$list"
done

$py - "$runs" "$build" "$data" <<'PY'
import os, statistics, subprocess, sys, time

runs, build, data = int(sys.argv[1]), sys.argv[2], sys.argv[3]
load = os.path.join(build, "bench", "kestrin-load-sheet")
inflate = os.path.join(build, "bench", "kestrin-inflate-parts")
cli = os.path.join(build, "cli", "kestrin-cli")

def run(command):
    """Wall and CPU seconds and peak RSS (KiB) of one run of the whole process."""
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(command))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss

def pair(name_a, a, name_b, b, target=None):
    run(a), run(b)  # warm-up
    times = {name_a: [], name_b: []}
    ratios = []
    for _ in range(runs):
        ra, rb = run(a), run(b)
        times[name_a].append(ra)
        times[name_b].append(rb)
        ratios.append(ra[1] / rb[1])
    for name, results in times.items():
        print("  %-44s wall %7.1f ms, CPU %7.1f ms (median of %d)"
              % (name, 1000 * statistics.median(r[0] for r in results),
                 1000 * statistics.median(r[1] for r in results), runs))
    ratio = statistics.median(ratios)
    print("  %s / %s, CPU: %.2f%s" % (name_a, name_b, ratio,
                                     "" if target is None else " (target %s)" % target))
    return ratio

print("load average: %.1f %.1f %.1f" % os.getloadavg())
for kind in ("xlsx", "ods"):
    package = os.path.join(data, "payees-100000." + kind)
    print("100,000-row .%s: the reader alone against inflating its parts" % kind)
    pair("kestrin-load-sheet ." + kind, [load, package],
         "inflating the parts", [inflate, package], "at most 2")
xlsx = os.path.join(data, "payees-100000.xlsx")
print("100,000-row .xlsx: xlsx2csv against the whole preparation run")
ratio = pair("xlsx2csv", ["xlsx2csv", xlsx, os.devnull],
             "kestrin-cli prepare", [cli, "prepare", xlsx], "at least 10")
big = os.path.join(data, "payees-1000000.xlsx")
print("1,000,000-row .xlsx: peak RSS (median of 3 runs)")
for name, command in (("kestrin-cli prepare", [cli, "prepare", big]),
                      ("kestrin-load-sheet", [load, big])):
    results = [run(command) for _ in range(3)]
    print("  %-44s %6.1f MiB, wall %.2f s, CPU %.2f s%s"
          % (name, statistics.median(r[2] for r in results) / 1024,
             statistics.median(r[0] for r in results), statistics.median(r[1] for r in results),
             " (target at most 100 MiB)" if name == "kestrin-cli prepare" else ""))
print("load average: %.1f %.1f %.1f" % os.getloadavg())
PY
