#!/usr/bin/env bash
# Times `kestrin-cli convert` against Python XlsxWriter (constant_memory)
# building the same workbook from the same results file, for 100,000 and
# 1,000,000 lines, and measures each one's peak RSS. Data and outputs go to
# bench/data/ (not committed). Usage: bench/results_bench.sh [LINES...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_bench[@]}"

python=/usr/bin/python3  # Debian's, with python3-xlsxwriter
cmake --preset bench >/dev/null
cmake --build --preset bench -j2 >/dev/null
cli="$PWD/build/bench/cli/kestrin-cli"

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)

for lines in "${sizes[@]}"; do
  dir="bench/data/results-$lines"
  mkdir -p "$dir"
  [ -f "$dir/results.txt" ] || "$python" bench/generate_results.py "$lines" "$dir/results.txt"
  echo "== $lines lines ($(du -h "$dir/results.txt" | cut -f1) results file)"

  runs=5
  [ "$lines" -lt 1000000 ] || runs=3
  hyperfine --warmup 1 --runs "$runs" --export-markdown "$dir/times.md" \
    -n kestrin-cli "$cli convert $dir/results.txt" \
    -n xlsxwriter "$python bench/xlsxwriter_results.py $dir/results.txt $dir/xlsxwriter.xlsx"

  for who in kestrin-cli xlsxwriter; do
    if [ "$who" = kestrin-cli ]; then
      command=("$cli" convert "$dir/results.txt")
    else
      command=("$python" bench/xlsxwriter_results.py "$dir/results.txt" "$dir/xlsxwriter.xlsx")
    fi
    rss=$(/usr/bin/time -v "${command[@]}" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2}')
    echo "$who peak RSS: $rss KiB"
  done
  ls -l "$dir"/*.xlsx
done
