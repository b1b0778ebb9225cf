#!/usr/bin/env bash
# Installs what kestrin-cli needs, builds it alone and prepares the bundled
# example list. The outputs land in build/demo/, beside a copy of the list.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_build_cli[@]}"
bash scripts/build.sh cli

mkdir -p build/demo
cp examples/payees.txt build/demo/payees.txt
./build/cli/cli/kestrin-cli prepare build/demo/payees.txt
echo
echo "---- build/demo/Potential Errors.txt ----"
cat "build/demo/Potential Errors.txt"
echo "---- build/demo/Ready for TIN Match.txt ----"
cat "build/demo/Ready for TIN Match.txt"
