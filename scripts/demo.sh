#!/usr/bin/env bash
# Installs what Kestrin needs, builds it and prepares the bundled example list.
# The outputs land in build/demo/, beside a copy of the list.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release

mkdir -p build/demo
cp examples/payees.txt build/demo/payees.txt
./build/release/cli/kestrin-cli prepare build/demo/payees.txt
echo
echo "---- build/demo/Potential Errors.txt ----"
cat "build/demo/Potential Errors.txt"
echo "---- build/demo/Ready for TIN Match.txt ----"
cat "build/demo/Ready for TIN Match.txt"
