#!/usr/bin/env bash
# Peak memory and time of reading an .xlsx whose formatting reaches row
# 1,048,576: the sheet reader alone (kestrin-load-sheet) and the whole
# preparation run (kestrin-cli prepare), on rows styled without cells and on a
# formatted blank cell in every row.
#   bench/styled_rows_bench.sh           (builds the bench preset's two programs)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_bench[@]}"
cmake --preset bench >/dev/null
cmake --build --preset bench --parallel 2 --target kestrin-load-sheet kestrin-cli >/dev/null
load="$PWD/build/bench/bench/kestrin-load-sheet"
cli="$PWD/build/bench/cli/kestrin-cli"

data="$PWD/bench/data/styled"
mkdir -p "$data"
for kind in rows cells; do
  [ -f "$data/$kind.xlsx" ] || /usr/bin/python3 bench/gen_styled_rows.py "$kind" "$data/$kind.xlsx"
done

measure() {  # label, command...
  local label="$1"
  shift
  /usr/bin/time -v "$@" 2>"$data/time.txt" >/dev/null
  awk -v label="$label" -F': ' '
    /User time/ { user = $2 } /System time/ { sys = $2 } /Elapsed/ { wall = $2 }
    /Maximum resident/ { rss = $2 }
    END { printf "%-34s CPU %.2f s, wall %s, peak RSS %.1f MB\n", label, user + sys, wall, rss / 1024 }
  ' "$data/time.txt"
}

for kind in rows cells; do
  measure "read, $kind" "$load" "$data/$kind.xlsx"
  measure "prepare, $kind" "$cli" prepare "$data/$kind.xlsx"
done
