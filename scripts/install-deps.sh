#!/usr/bin/env bash
# Installs every Debian package Kestrin needs to build and to run its tests.
# The benchmarks, the screenshots and the fixture scripts install what they
# use themselves. Safe to run again: only missing packages are installed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_build_cli[@]}" "${kestrin_build_app[@]}" "${kestrin_test[@]}"
