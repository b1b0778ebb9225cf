#!/usr/bin/env bash
# Times `kestrin-cli prepare` on 100,000-row .ods and .csv lists next to a plain
# Python reader of the same cells (zipfile + xml.etree for .ods, the csv module
# for .csv), and reports peak memory.
#   bench/inputs_bench.sh [ROWS]     (build first: scripts/build.sh release)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_bench[@]}"
rows="${1:-100000}"
cli="$PWD/build/release/cli/kestrin-cli"
[ -x "$cli" ] || { echo "build first: scripts/build.sh release" >&2; exit 1; }
py=/usr/bin/python3

data="$PWD/bench/data/sheets"
mkdir -p "$data"
ods="$data/payees-$rows.ods"
csv="$data/payees-$rows.csv"
[ -f "$ods" ] || $py bench/gen_sheet_lists.py "$rows" "$ods"
[ -f "$csv" ] || $py bench/gen_sheet_lists.py "$rows" "$csv"

hyperfine --warmup 2 --runs 10 --export-json "$data/inputs.json" --export-markdown "$data/inputs.md" \
  -n "kestrin-cli prepare .ods" "$cli prepare $ods" \
  -n "python zipfile + xml.etree .ods" "$py bench/ods_read.py $ods" \
  -n "kestrin-cli prepare .csv" "$cli prepare $csv" \
  -n "python csv module .csv" "$py bench/csv_read.py $csv"

$py - "$data/inputs.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
def line(kind, python, target):
    ours = results["kestrin-cli prepare " + kind]
    theirs = results[python]
    # User + system CPU as well as wall time: on a shared machine the wall
    # time of either side can stretch while it waits for a core.
    cpu = lambda r: r["user"] + r["system"]
    print("%s: kestrin-cli %.3f s (CPU %.3f s), %s %.3f s (CPU %.3f s): ratio %.1fx wall, %.1fx CPU%s"
          % (kind, ours["mean"], cpu(ours), python, theirs["mean"], cpu(theirs),
             theirs["mean"] / ours["mean"], cpu(theirs) / cpu(ours), target))
print()
line(".ods", "python zipfile + xml.etree .ods", " (target 5x)")
line(".csv", "python csv module .csv", "")
PY

for list in "$ods" "$csv"; do
  rss=$(/usr/bin/time -f "%M" "$cli" prepare "$list" 2>&1 >/dev/null | tail -n 1)
  echo "peak RSS, $(basename "$list"): $((rss / 1024)) MiB ($rss KiB)"
done
