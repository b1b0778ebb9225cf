#!/usr/bin/env bash
# Takes the README's picture of the main dialog: starts kestrin on a private X
# display, waits for its window, grabs it and ends the program.
#   scripts/screenshot.sh [PROGRAM] [PICTURE]
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-build/release/bin/kestrin}"
picture="${2:-docs/kestrin-dialog.png}"

if [ -z "${KESTRIN_SCREENSHOT_DISPLAY:-}" ]; then
  export KESTRIN_SCREENSHOT_DISPLAY=1
  exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" bash "$0" "$program" "$picture"
fi

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 1 100); do
  window=$(xwininfo -root -tree 2>/dev/null | awk '/"Kestrin": \(/ { print $1; exit }')
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "screenshot: no Kestrin window appeared" >&2
  exit 1
fi
# Let the first paint finish.
sleep 1
mkdir -p "$(dirname "$picture")"
import -window "$window" "png:$picture"
echo "screenshot: wrote $picture"
