#!/usr/bin/env bash
# Times `kestrin-cli prepare` on spreadsheet lists (100,000 rows of .xlsx,
# 65,535 rows of .xls) next to openpyxl (read-only) and xlsx2csv reading the
# same .xlsx and xlrd reading the same .xls, then the .xls next to an .xlsx of
# the same 65,535 rows, and reports peak memory.
#   bench/sheets_bench.sh [XLSX_ROWS]     (build first: scripts/build.sh release)
# KESTRIN_CLI=path times another build of kestrin-cli (e.g. an older one).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_bench[@]}"
rows="${1:-100000}"
cli="${KESTRIN_CLI:-$PWD/build/release/cli/kestrin-cli}"
[ -x "$cli" ] || { echo "build first: scripts/build.sh release" >&2; exit 1; }
# Debian's python3, which holds openpyxl, xlsxwriter, xlwt and xlrd.
py=/usr/bin/python3

data="$PWD/bench/data/sheets"
mkdir -p "$data"
[ -f "$data/payees-$rows.xlsx" ] || $py bench/gen_sheet_lists.py "$rows" "$data/payees-$rows.xlsx"
[ -f "$data/payees-65535.xls" ] || $py bench/gen_sheet_lists.py 65535 "$data/payees-65535.xls"
[ -f "$data/payees-65535.xlsx" ] || $py bench/gen_sheet_lists.py 65535 "$data/payees-65535.xlsx"
xlsx="$data/payees-$rows.xlsx"
xls="$data/payees-65535.xls"
xls_twin="$data/payees-65535.xlsx"

hyperfine --warmup 2 --runs 10 --export-json "$data/results.json" --export-markdown "$data/results.md" \
  -n "kestrin-cli prepare .xlsx" "$cli prepare $xlsx" \
  -n "openpyxl read-only .xlsx" "$py bench/openpyxl_read.py $xlsx" \
  -n "xlsx2csv .xlsx" "xlsx2csv $xlsx /dev/null" \
  -n "kestrin-cli prepare .xls" "$cli prepare $xls" \
  -n "xlrd .xls" "$py bench/xlrd_read.py $xls" \
  -n "kestrin-cli prepare .xlsx of the .xls cells" "$cli prepare $xls_twin"

$py - "$data/results.json" <<'PY'
import json, sys
results = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
ours = results["kestrin-cli prepare .xlsx"]
yardstick = min(results["openpyxl read-only .xlsx"], results["xlsx2csv .xlsx"])
print()
print("kestrin-cli .xlsx: %.3f s; faster of openpyxl and xlsx2csv: %.3f s; ratio %.1fx (target 5x)"
      % (ours, yardstick, yardstick / ours))
xls = results["kestrin-cli prepare .xls"]
xlrd = results["xlrd .xls"]
twin = results["kestrin-cli prepare .xlsx of the .xls cells"]
print("kestrin-cli .xls: %.3f s; xlrd reading it: %.3f s; ratio %.1fx (target 5x)"
      % (xls, xlrd, xlrd / xls))
print("kestrin-cli .xls %.3f s against the same cells as .xlsx %.3f s: %.2fx (target within 2x)"
      % (xls, twin, max(xls, twin) / min(xls, twin)))
PY

for list in "$xlsx" "$xls" "$xls_twin"; do
  rss=$(/usr/bin/time -f "%M" "$cli" prepare "$list" 2>&1 >/dev/null | tail -n 1)
  echo "peak RSS, $(basename "$list"): $((rss / 1024)) MiB ($rss KiB) (target under 200 MB)"
done
