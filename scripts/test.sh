#!/usr/bin/env bash
# Installs what Kestrin needs, checks that the C and C++ files are formatted
# and pass clang-tidy's checks (.clang-tidy), builds it and runs every test: the whole suite on the release build (the
# desktop tests on a private display), the suite again without the desktop
# app under AddressSanitizer and UBSan, and, from that same build, each fuzz
# target for KESTRIN_FUZZ_SECONDS (default 20; longer runs by hand:
# fuzz/run_fuzzers.sh SECONDS).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
cmake --preset tidy
cmake --build --preset tidy

bash scripts/build.sh release
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
  ctest --preset release --parallel "$(nproc)"

bash scripts/build.sh sanitize
ctest --preset sanitize --parallel "$(nproc)"
bash fuzz/run_fuzzers.sh "${KESTRIN_FUZZ_SECONDS:-20}"
