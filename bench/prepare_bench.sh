#!/usr/bin/env bash
# Times `kestrin-cli prepare` on 100,000-row lists next to a plain Python run
# of the same job, and reports peak memory.
#   bench/prepare_bench.sh [ROWS]     (build first: scripts/build.sh release)
set -euo pipefail
cd "$(dirname "$0")/.."
rows="${1:-100000}"
cli="$PWD/build/release/cli/kestrin-cli"
[ -x "$cli" ] || { echo "build first: scripts/build.sh release" >&2; exit 1; }

data="$PWD/bench/data/prepare"
mkdir -p "$data/mixed" "$data/same" "$data/python"
python3 bench/gen_payees.py "$rows" "$data/mixed/payees.txt"
python3 bench/gen_payees.py "$rows" "$data/same/payees.txt" --same-tin
cp "$data/mixed/payees.txt" "$data/python/payees.txt"

hyperfine --warmup 3 --runs 20 --export-markdown "$data/results.md" \
  -n "kestrin-cli, mixed list" "$cli prepare $data/mixed/payees.txt" \
  -n "kestrin-cli, one TIN repeated" "$cli prepare $data/same/payees.txt" \
  -n "python reference, mixed list" "python3 bench/prepare_reference.py $data/python/payees.txt"

echo
for list in mixed same; do
  rss=$(/usr/bin/time -f "%M" "$cli" prepare "$data/$list/payees.txt" 2>&1 >/dev/null | tail -n 1)
  echo "peak RSS, $list list: $((rss / 1024)) MiB ($rss KiB)"
done
