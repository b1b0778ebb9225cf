#!/usr/bin/env bash
# Times `kestrin-cli prepare` next to a plain Python run of the same job and
# prints the ratios the preparation run is held to, a profile summary
# (start-up, user, system) and peak memory.
#   bench/prepare_bench.sh [ROWS]     (build first: scripts/build.sh release)
# KESTRIN_CLI=path times another build of kestrin-cli (e.g. an older one).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_bench[@]}"
rows="${1:-100000}"
cli="${KESTRIN_CLI:-$PWD/build/release/cli/kestrin-cli}"
[ -x "$cli" ] || { echo "build first: scripts/build.sh release" >&2; exit 1; }

data="$PWD/bench/data/prepare"
mkdir -p "$data/mixed" "$data/same" "$data/large" "$data/python"
python3 bench/gen_payees.py "$rows" "$data/mixed/payees.txt"
python3 bench/gen_payees.py "$rows" "$data/same/payees.txt" --same-tin
python3 bench/gen_payees.py "$((rows * 10))" "$data/large/payees.txt"
cp "$data/mixed/payees.txt" "$data/python/payees.txt"
# The smallest C++ program: the floor for a process's start-up on this machine.
printf 'int main() { return 0; }\n' >"$data/empty.cpp"
c++ -O2 "$data/empty.cpp" -o "$data/empty"

# -N: no shell in between, so start-up is the program's own.
hyperfine -N --warmup 3 --runs 20 --export-json "$data/times.json" \
  --export-markdown "$data/results.md" \
  -n "mixed" "$cli prepare $data/mixed/payees.txt" \
  -n "same" "$cli prepare $data/same/payees.txt" \
  -n "large" "$cli prepare $data/large/payees.txt" \
  -n "python" "python3 bench/prepare_reference.py $data/python/payees.txt" \
  -n "version" "$cli --version" \
  -n "empty" "$data/empty"

echo
python3 - "$data/times.json" "$rows" <<'EOF'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
rows = int(sys.argv[2])
ms = lambda name, key="median": runs[name][key] * 1000
print(f"{'(wall: median; user, system: mean)':44}{'wall':>10}{'user':>9}{'system':>9}")
for name, what in [("mixed", f"kestrin-cli, {rows:,} mixed rows"),
                   ("same", f"kestrin-cli, {rows:,} rows, one TIN"),
                   ("large", f"kestrin-cli, {rows * 10:,} rows"),
                   ("python", f"python reference, {rows:,} mixed rows"),
                   ("version", "kestrin-cli --version (start-up)"),
                   ("empty", "empty C++ program")]:
    print(f"{what:44}{ms(name):8.1f}ms{ms(name, 'user'):7.1f}ms{ms(name, 'system'):7.1f}ms")
print()
checks = [("python reference / kestrin-cli, mixed", ms("python") / ms("mixed"), ">=", 20),
          ("one TIN / mixed", ms("same") / ms("mixed"), "<=", 1.0),
          (f"{rows * 10:,} rows / {rows:,} rows", ms("large") / ms("mixed"), "<=", 1.5),
          ("--version / empty C++ program", ms("version") / ms("empty"), "<=", 5.0)]
for what, ratio, sense, target in checks:
    met = ratio >= target if sense == ">=" else ratio <= target
    print(f"{what:44}{ratio:8.2f}x   target {sense} {target}  {'met' if met else 'NOT met'}")
EOF

echo
for list in mixed same large; do
  rss=$(/usr/bin/time -f "%M" "$cli" prepare "$data/$list/payees.txt" 2>&1 >/dev/null | tail -n 1)
  echo "peak RSS, $list list: $((rss / 1024)) MiB ($rss KiB; target under 40 MiB)"
done
