#!/usr/bin/env bash
# Times `kestrin-cli prepare` on a payee list exported with its columns
# anywhere (two title rows, a header row of twenty columns, the TIN in M and
# the name in C) next to the same payees in two columns, and shows what
# reading only the columns the header row names saves: the sheet reader alone
# (kestrin-load-sheet) as a run reads, keeping every column, and keeping A and B.
#   bench/exports_bench.sh [ROWS]     (builds the bench preset's two programs)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_bench[@]}"
rows="${1:-100000}"
cmake --preset bench >/dev/null
cmake --build --preset bench --parallel 2 --target kestrin-load-sheet kestrin-cli >/dev/null
load="$PWD/build/bench/bench/kestrin-load-sheet"
cli="${KESTRIN_CLI:-$PWD/build/bench/cli/kestrin-cli}"
py=/usr/bin/python3

data="$PWD/bench/data/exports"
mkdir -p "$data"
for list in "export-$rows.xlsx" "export-$rows.csv" "styled-$rows.xlsx:--styled" \
            "payees-$rows.xlsx" "payees-$rows.csv"; do
  name="${list%%:*}"
  [ -f "$data/$name" ] && continue
  case "$name" in
    payees-*) $py bench/gen_sheet_lists.py "$rows" "$data/$name" ;;
    *) $py bench/gen_exports.py "$rows" "$data/$name" ${list#*:} ;;
  esac
done

hyperfine --warmup 1 --runs 8 --export-markdown "$data/times.md" \
  -n "prepare export .xlsx" "$cli prepare $data/export-$rows.xlsx" \
  -n "prepare two columns .xlsx" "$cli prepare $data/payees-$rows.xlsx" \
  -n "prepare export .csv" "$cli prepare $data/export-$rows.csv" \
  -n "prepare two columns .csv" "$cli prepare $data/payees-$rows.csv"

measure() {  # label, command...
  local label="$1"
  shift
  /usr/bin/time -v "$@" 2>"$data/time.txt" >/dev/null
  awk -v label="$label" -F': ' '
    /User time/ { user = $2 } /System time/ { sys = $2 }
    /Maximum resident/ { rss = $2 }
    END { printf "%-48s CPU %.2f s, peak RSS %.1f MB\n", label, user + sys, rss / 1024 }
  ' "$data/time.txt"
}

for name in "export-$rows.xlsx" "styled-$rows.xlsx" "export-$rows.csv"; do
  measure "read $name, the header's columns" "$load" "$data/$name"
  measure "read $name, every column" "$load" --every-column "$data/$name"
  measure "read $name, A and B" "$load" --columns-a-b "$data/$name"
  measure "prepare $name" "$cli" prepare "$data/$name"
done
measure "prepare payees-$rows.xlsx (two columns)" "$cli" prepare "$data/payees-$rows.xlsx"
