#!/usr/bin/env bash
# Renders the application's pictures from their SVG drawings into the PNGs
# that are committed beside them (run after changing an SVG).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages librsvg2-bin
cd app/res
for size in 16 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" kestrin.svg --output "kestrin-$size.png"
done
rsvg-convert --width 120 --height 92 tip.svg --output tip.png
