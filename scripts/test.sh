#!/usr/bin/env bash
# Installs what Kestrin needs, checks that the C and C++ files are formatted,
# builds it and runs every test: the suite on the release build, the suite
# again under AddressSanitizer and UBSan, and half a minute of each fuzz target
# (six targets; longer runs by hand: fuzz/run_fuzzers.sh SECONDS).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh

# The desktop tests need a display; xvfb-run starts a private one.
run_with_display() {
  xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" "$@"
}

bash scripts/build.sh release
run_with_display ctest --preset release --parallel "$(nproc)"

bash scripts/build.sh sanitize
run_with_display ctest --preset sanitize --parallel "$(nproc)"

bash scripts/build.sh fuzz
bash fuzz/run_fuzzers.sh "${KESTRIN_FUZZ_SECONDS:-30}"
