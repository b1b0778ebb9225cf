#!/usr/bin/env bash
# Times `kestrin-cli prepare` next to a plain Python run of the same job, and on
# lists of a million rows, and prints the targets the preparation run is held
# to, a profile summary (user, system) and peak memory.
#   bench/prepare_bench.sh [ROWS]     (build first: scripts/build.sh release)
# KESTRIN_CLI=path times another build of kestrin-cli (e.g. an older one).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_bench[@]}"
rows="${1:-100000}"
cli="${KESTRIN_CLI:-$PWD/build/release/cli/kestrin-cli}"
[ -x "$cli" ] || { echo "build first: scripts/build.sh release" >&2; exit 1; }

gen=tests/reference/gen_payees.py
data="$PWD/bench/data/prepare"
mkdir -p "$data/mixed" "$data/same" "$data/million" "$data/plain" "$data/repeated" "$data/python"
python3 "$gen" "$rows" "$data/mixed/payees.txt"
python3 "$gen" "$rows" "$data/same/payees.txt" --same-tin
python3 "$gen" 1000000 "$data/million/payees.txt"
python3 "$gen" 1000000 "$data/plain/payees.txt" --plain
python3 "$gen" 1000000 "$data/repeated/payees.txt" --plain-repeated
cp "$data/mixed/payees.txt" "$data/python/payees.txt"
# The smallest C++ program: the floor for a process's start-up on this machine.
printf 'int main() { return 0; }\n' >"$data/empty.cpp"
c++ -O2 "$data/empty.cpp" -o "$data/empty"

# -N: no shell in between, so start-up is the program's own. The Python run
# and kestrin-cli alternate with the other commands, so a change in the
# machine's load falls on all of them.
hyperfine -N --warmup 3 --runs 20 --export-json "$data/times.json" \
  -n "mixed" "$cli prepare $data/mixed/payees.txt" \
  -n "same" "$cli prepare $data/same/payees.txt" \
  -n "python" "python3 tests/reference/prepare_reference.py $data/python/payees.txt 0" \
  -n "version" "$cli --version" \
  -n "empty" "$data/empty"
hyperfine -N --warmup 1 --runs 10 --export-json "$data/million.json" \
  -n "plain" "$cli prepare $data/plain/payees.txt" \
  -n "repeated" "$cli prepare $data/repeated/payees.txt" \
  -n "million" "$cli prepare $data/million/payees.txt"

# Peak RSS in KiB, from /usr/bin/time.
peak() { /usr/bin/time -f "%M" "$cli" prepare "$1" 2>&1 >/dev/null | tail -n 1; }
plain_rss=$(peak "$data/plain/payees.txt")
repeated_rss=$(peak "$data/repeated/payees.txt")
million_rss=$(peak "$data/million/payees.txt")
mixed_rss=$(peak "$data/mixed/payees.txt")
same_rss=$(peak "$data/same/payees.txt")

echo
python3 - "$data/times.json" "$data/million.json" "$rows" "$plain_rss" "$repeated_rss" \
  "$million_rss" "$mixed_rss" "$same_rss" <<'PY'
import json, sys
runs = {}
for path in sys.argv[1:3]:
    runs.update({r["command"]: r for r in json.load(open(path))["results"]})
rows = int(sys.argv[3])
rss = dict(zip(["plain", "repeated", "million", "mixed", "same"],
               (int(k) / 1024 for k in sys.argv[4:9])))
ms = lambda name, key="median": runs[name][key] * 1000
# CPU time (user + system, means): what the run itself cost, whatever else the
# machine was doing.
cpu = lambda name: (runs[name]["user"] + runs[name]["system"]) * 1000
print(f"{'(wall: median; cpu, user, system: means)':48}{'wall':>10}{'cpu':>10}{'user':>9}{'system':>9}{'peak RSS':>11}")
for name, what in [("plain", "kestrin-cli, 1,000,000 plain rows"),
                   ("repeated", "kestrin-cli, 1,000,000 rows, repeated names"),
                   ("million", "kestrin-cli, 1,000,000 rows, every fault"),
                   ("mixed", f"kestrin-cli, {rows:,} rows, every fault"),
                   ("same", f"kestrin-cli, {rows:,} rows, one TIN"),
                   ("python", f"python reference, {rows:,} rows, every fault"),
                   ("version", "kestrin-cli --version (start-up)"),
                   ("empty", "empty C++ program")]:
    peak = f"{rss[name]:8.1f} MiB" if name in rss else ""
    print(f"{what:48}{ms(name):8.1f}ms{cpu(name):8.1f}ms{ms(name, 'user'):7.1f}ms"
          f"{ms(name, 'system'):7.1f}ms{peak:>11}")
print()
checks = [("1,000,000 plain rows, CPU (s)", cpu("plain") / 1000, "<=", 0.2),
          ("1,000,000 plain rows, wall (ms)", ms("plain"), "<", 1000),
          ("1,000,000 plain rows, peak RSS (MiB)", rss["plain"], "<", 100),
          ("1,000,000 rows of every fault, peak RSS (MiB)", rss["million"], "<", 100),
          ("python reference / kestrin-cli, CPU", cpu("python") / cpu("mixed"), ">=", 20),
          ("python reference / kestrin-cli, wall", ms("python") / ms("mixed"), ">=", 20),
          ("one TIN / every fault", ms("same") / ms("mixed"), "<=", 1.0),
          ("--version / empty C++ program", ms("version") / ms("empty"), "<=", 5.0)]
for what, value, sense, target in checks:
    met = {"<": value < target, "<=": value <= target, ">=": value >= target}[sense]
    print(f"{what:48}{value:9.2f}   target {sense} {target}  {'met' if met else 'NOT met'}")
print(f"{'1,000,000 rows of repeated names, CPU (s)':48}{cpu('repeated') / 1000:9.2f}"
      "   (the plain list of earlier rounds; no target)")
PY
