#!/usr/bin/env bash
# Times `kestrin-cli convert` against Python XlsxWriter (constant_memory)
# building the same workbook from the same results file, for 100,000 and
# 1,000,000 lines, and measures each one's peak RSS. Then the join: a
# payee list of as many rows (tests/reference/gen_payees.py --plain, and one
# with every kind of fault) is prepared, its upload files answered by
# bench/generate_joined_results.py (padded to the same number of lines),
# and `convert --list` of all the parts is timed, with its CPU time and peak
# RSS. Data and outputs go to bench/data/ (not committed).
# Usage: bench/results_bench.sh [LINES...]; KESTRIN_CLI=path times another
# build (one without --list skips the join); KESTRIN_CLI_BEFORE=path times an
# older build as well, without a list, and prints this one's time against it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_bench[@]}"

python=/usr/bin/python3  # Debian's, with python3-xlsxwriter
cmake --preset bench >/dev/null
cmake --build --preset bench -j2 >/dev/null
cli="${KESTRIN_CLI:-$PWD/build/bench/cli/kestrin-cli}"

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)

# Wall, user and system seconds and peak RSS (KiB) of one run of a command.
measure() {
  /usr/bin/time -f "%e s wall, %U s user, %S s system, %M KiB peak RSS" "$@" 2>&1 >/dev/null |
    tail -n 1
}

for lines in "${sizes[@]}"; do
  dir="bench/data/results-$lines"
  mkdir -p "$dir"
  [ -f "$dir/results.txt" ] || "$python" bench/generate_results.py "$lines" "$dir/results.txt"
  echo "== $lines lines ($(du -h "$dir/results.txt" | cut -f1) results file)"

  runs=5
  [ "$lines" -lt 1000000 ] || runs=3
  before=()
  if [ -n "${KESTRIN_CLI_BEFORE:-}" ]; then
    # In a folder of its own: its workbook does not replace this build's.
    mkdir -p "$dir/before"
    cp "$dir/results.txt" "$dir/before/results.txt"
    before=(-n before "$KESTRIN_CLI_BEFORE convert $dir/before/results.txt")
  fi
  hyperfine -N --warmup 1 --runs "$runs" --export-markdown "$dir/times.md" \
    --export-json "$dir/times.json" \
    -n kestrin-cli "$cli convert $dir/results.txt" \
    -n xlsxwriter "$python bench/xlsxwriter_results.py $dir/results.txt $dir/xlsxwriter.xlsx" \
    "${before[@]}"
  "$python" - "$dir/times.json" "$lines" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
cpu = lambda name: runs[name]["user"] + runs[name]["system"]
lines = int(sys.argv[2])
k, x = runs["kestrin-cli"], runs["xlsxwriter"]
for what, value, target in [
        (f"xlsxwriter / kestrin-cli, {lines:,} lines, wall", x["median"] / k["median"], ">= 6"),
        (f"xlsxwriter / kestrin-cli, {lines:,} lines, CPU", cpu("xlsxwriter") / cpu("kestrin-cli"),
         ">= 6")]:
    print(f"{what:52}{value:7.2f}   target {target}")
if "before" in runs:
    print(f"{f'kestrin-cli / before, {lines:,} lines, wall':52}"
          f"{k['median'] / runs['before']['median']:7.2f}   target <= 1")
    print(f"{f'kestrin-cli / before, {lines:,} lines, CPU':52}"
          f"{cpu('kestrin-cli') / cpu('before'):7.2f}   target <= 1")
PY

  for who in kestrin-cli xlsxwriter; do
    if [ "$who" = kestrin-cli ]; then
      command=("$cli" convert "$dir/results.txt")
    else
      command=("$python" bench/xlsxwriter_results.py "$dir/results.txt" "$dir/xlsxwriter.xlsx")
    fi
    echo "$who: $(measure "${command[@]}")"
  done
  ls -l "$dir"/*.xlsx

  if ! "$cli" --help | grep -q -- --list; then
    echo "(this kestrin-cli has no --list: no join)"
    continue
  fi
  for kind in plain mixed; do
    joined="bench/data/joined-$lines-$kind"
    if [ ! -d "$joined/results" ]; then
      mkdir -p "$joined"
      flag=()
      [ "$kind" = mixed ] || flag=(--plain)
      "$python" tests/reference/gen_payees.py "$lines" "$joined/payees.txt" "${flag[@]}"
      "$cli" prepare "$joined/payees.txt" >/dev/null
      "$python" bench/generate_joined_results.py "$lines" "$joined/results" \
        "$joined"/Ready\ for\ TIN\ Match*.txt
    fi
    parts=("$joined"/results/results*.txt)
    echo "== joined: $lines lines in ${#parts[@]} parts, a $lines-row $kind list" \
      "($(du -h "$joined/payees.txt" | cut -f1))"
    hyperfine --warmup 1 --runs 3 --export-markdown "$joined/times.md" \
      -n "convert --list" "$(printf '%q ' "$cli" convert --list "$joined/payees.txt" "${parts[@]}")"
    echo "convert --list: $(measure "$cli" convert --list "$joined/payees.txt" "${parts[@]}")"
    ls -l "$joined/results"/*.xlsx
  done
done
