#!/usr/bin/env bash
# Differential test: kestrin-cli and the plain Python run in tests/reference/ must write
# the same bytes for a generated list that has every kind of fault.
#   matches_reference.sh KESTRIN_CLI SOURCE_DIR
set -euo pipefail
cli="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cli" "$work/python"
python3 "$src/tests/reference/gen_payees.py" 20000 "$work/cli/payees.txt"
cp "$work/cli/payees.txt" "$work/python/payees.txt"
"$cli" prepare "$work/cli/payees.txt" >/dev/null
python3 "$src/tests/reference/prepare_reference.py" "$work/python/payees.txt" >/dev/null
cmp "$work/cli/Ready for TIN Match.txt" "$work/python/Ready for TIN Match.txt"
# The reports differ only in the folder they name.
cmp <(sed "s#$work/cli#LIST#" "$work/cli/Potential Errors.txt") \
    <(sed "s#$work/python#LIST#" "$work/python/Potential Errors.txt")
echo "kestrin-cli and the Python reference agree on $(wc -l <"$work/cli/payees.txt") rows"
