#!/usr/bin/env bash
# Installs what Kestrin needs, builds it and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
# The desktop tests need a display; xvfb-run starts a private one.
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
  ctest --preset release --parallel "$(nproc)"
