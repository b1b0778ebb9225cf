#!/usr/bin/env bash
# Differential test: kestrin-cli and the plain Python run in tests/reference/
# must write the same bytes for generated lists that have every kind of fault:
# text lists of 20,000 rows and of 125,000, whose upload goes into several
# files, and .csv exports of 20,000 rows read by the columns their headers
# name (title rows, a type column; a name in parts).
#   matches_reference.sh KESTRIN_CLI SOURCE_DIR VERSION
set -euo pipefail
cli="$1"
src="$2"
version="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

compare() {
  local rows="$1" list="${2:-payees.txt}"
  shift 2 || shift
  rm -rf "$work/cli" "$work/python"
  mkdir -p "$work/cli" "$work/python"
  python3 "$src/tests/reference/gen_payees.py" "$rows" "$work/cli/$list" "$@"
  cp "$work/cli/$list" "$work/python/$list"
  "$cli" prepare "$work/cli/$list" >/dev/null
  python3 "$src/tests/reference/prepare_reference.py" "$work/python/$list" "$version" >/dev/null
  # The same files, and the same bytes in each upload file.
  diff <(cd "$work/cli" && ls) <(cd "$work/python" && ls)
  for upload in "$work/cli/Ready for TIN Match"*; do
    cmp "$upload" "$work/python/$(basename "$upload")"
  done
  # The reports differ only in the folder they name.
  cmp <(sed "s#$work/cli#LIST#" "$work/cli/Potential Errors.txt") \
      <(sed "s#$work/python#LIST#" "$work/python/Potential Errors.txt")
  echo "kestrin-cli and the Python reference agree on $(wc -l <"$work/cli/$list") lines of $list"
}

compare 20000
compare 125000
compare 20000 vendors.csv --export vendors
compare 20000 people.csv --export people
