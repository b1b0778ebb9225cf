#!/usr/bin/env bash
# Counts, with strace, how often `kestrin-cli prepare` opens a list and how
# many of its bytes it reads, for one list of each kind: a text list, a .csv,
# an .xls, an .xlsx, an .ods, a web page saved as .xls, and a
# password-protected .xlsx and .xls (the tests' fixtures, password "kestrin").
# A list is opened once and each byte read once: to tell what it is, to read
# it and to hash it for the report, so "read" should equal "size".
#   bench/list_reads.sh [ROWS]     (build first: scripts/build.sh release)
# KESTRIN_CLI names another kestrin-cli to count, an older build say.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_bench[@]}"
rows="${1:-20000}"
cli="${KESTRIN_CLI:-$PWD/build/release/cli/kestrin-cli}"
[ -x "$cli" ] || { echo "build first: scripts/build.sh release" >&2; exit 1; }
py=/usr/bin/python3

data="$PWD/bench/data/reads"
mkdir -p "$data"
[ -f "$data/payees.txt" ] || $py tests/reference/gen_payees.py "$rows" "$data/payees.txt"
for kind in csv xls xlsx ods; do
  # An .xls holds at most 65,535 rows below its header.
  count=$rows
  [ "$kind" = xls ] && [ "$count" -gt 65535 ] && count=65535
  [ -f "$data/payees.$kind" ] || $py bench/gen_sheet_lists.py "$count" "$data/payees.$kind"
done
if [ ! -f "$data/page.xls" ]; then
  $py - "$rows" "$data/page.xls" <<'PY'
import sys
rows, out = int(sys.argv[1]), sys.argv[2]
with open(out, "w", encoding="utf-8") as page:
    page.write("<html><body><table>\n<tr><th>TIN</th><th>Name</th></tr>\n")
    for i in range(rows):
        page.write("<tr><td>%09d</td><td>PAYEE %d</td></tr>\n" % (101010101 + i, i))
    page.write("</table></body></html>\n")
PY
fi
cp tests/fixtures/sheets/encrypted-agile.xlsx "$data/protected.xlsx"
cp tests/fixtures/sheets/encrypted.xls "$data/protected.xls"
printf 'kestrin\n' >"$data/password.txt"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-14s %10s %6s %10s\n' list size opens read
for list in payees.txt payees.csv payees.xls payees.xlsx payees.ods page.xls protected.xlsx \
  protected.xls; do
  path="$data/$list"
  strace -f -y -qq -e trace=open,openat,read,pread64,readv,preadv,preadv2 -o "$work/log" \
    "$cli" prepare -q --password-file "$data/password.txt" -o "$work" "$path" >/dev/null
  opens=$(grep -cE "open(at)?\(.*\"$path\"" "$work/log" || true)
  read=$(grep -E "(read|pread64|readv|preadv2?)\([0-9]+<$path>" "$work/log" |
    sed -E 's/.*= ([0-9-]+).*/\1/' | awk '$1 > 0 { s += $1 } END { print s + 0 }')
  printf '%-14s %10d %6d %10d\n' "$list" "$(stat -c %s "$path")" "$opens" "$read"
done
