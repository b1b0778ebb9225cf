#!/usr/bin/env bash
# Times two builds of `kestrin-cli prepare` against each other, their runs
# interleaved so that the machine's load falls on both alike, on the lists of
# a million rows of prepare_bench.sh (plain names, and every kind of fault),
# and checks that both write the same report and upload files. Prints the
# medians of CPU (user + system), user, system and wall time and of peak RSS,
# the means of CPU, each list's ratio new / old, and the load average.
#   bench/prepare_compare.sh OLD_KESTRIN_CLI [RUNS]   (build first: scripts/build.sh release)
# KESTRIN_CLI=path times another build in place of this tree's.
set -euo pipefail
cd "$(dirname "$0")/.."
old="${1:?usage: bench/prepare_compare.sh OLD_KESTRIN_CLI [RUNS]}"
runs="${2:-21}"
new="${KESTRIN_CLI:-$PWD/build/release/cli/kestrin-cli}"
[ -x "$new" ] || { echo "build first: scripts/build.sh release" >&2; exit 1; }

gen=tests/reference/gen_payees.py
data="$PWD/bench/data/prepare-compare"
mkdir -p "$data"
[ -f "$data/plain.txt" ] || python3 "$gen" 1000000 "$data/plain.txt" --plain
[ -f "$data/faults.txt" ] || python3 "$gen" 1000000 "$data/faults.txt"

python3 - "$old" "$new" "$data" "$runs" <<'PY'
import os, shutil, statistics, subprocess, sys, time

old, new, data, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
builds = {"old": old, "new": new}

def run(build, folder, name):
    """CPU, user, system and wall seconds and peak RSS (MiB) of one run."""
    start = time.perf_counter()
    child = subprocess.Popen([build, "--quiet", "prepare", name], cwd=folder,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{build} failed on {name}")
    return (usage.ru_utime + usage.ru_stime, usage.ru_utime, usage.ru_stime, wall,
            usage.ru_maxrss / 1024)

def outputs(folder):
    return sorted(f for f in os.listdir(folder) if f.endswith(".txt") and f != "list.txt")

loads = [os.getloadavg()[0]]
print(f"{'(medians; cpu mean in brackets)':36}{'cpu':>16}{'user':>8}{'system':>8}{'wall':>8}{'peak RSS':>11}")
for name in ("plain", "faults"):
    folders = {}
    for which, build in builds.items():
        folder = os.path.join(data, which)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        shutil.copy(os.path.join(data, name + ".txt"), os.path.join(folder, "list.txt"))
        folders[which] = folder
    times = {which: [] for which in builds}
    for round in range(runs + 1):  # the first round warms the caches
        for which, build in builds.items():
            figures = run(build, folders[which], "list.txt")
            if round > 0:
                times[which].append(figures)
    # The same files, byte for byte, but for the report's line naming the list's folder.
    def content(which, f):
        with open(os.path.join(folders[which], f), "rb") as file:
            return [line for line in file if not line.startswith(b"File being reviewed: ")]
    made = [outputs(folders[which]) for which in builds]
    same = made[0] == made[1] and all(content("old", f) == content("new", f) for f in made[0])
    loads.append(os.getloadavg()[0])
    medians = {}
    for which in builds:
        columns = list(zip(*times[which]))
        medians[which] = [statistics.median(column) for column in columns]
        cpu_mean = statistics.mean(columns[0])
        cpu, user, system, wall, rss = medians[which]
        label = f"{which}, 1,000,000 rows, {'plain names' if name == 'plain' else 'every fault'}"
        print(f"{label:36}{cpu * 1000:7.1f} ({cpu_mean * 1000:5.1f})ms{user * 1000:6.1f}ms"
              f"{system * 1000:6.1f}ms{wall * 1000:6.1f}ms{rss:8.1f} MiB")
    ratio = [n / o for n, o in zip(medians["new"], medians["old"])]
    print(f"{'  new / old':36}{ratio[0]:12.2f}{ratio[1]:10.2f}{ratio[2]:8.2f}{ratio[3]:8.2f}"
          f"{ratio[4]:11.2f}   upload files {'the same' if same else 'DIFFER'}")
print(f"load average (1 min) {min(loads):.1f} to {max(loads):.1f}")
PY
