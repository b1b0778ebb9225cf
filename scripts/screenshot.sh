#!/usr/bin/env bash
# Takes the README's pictures of the main dialog, driven as a user would on a
# private X display with a window manager (openbox):
#   docs/kestrin-dialog.png         the dialog as it opens
#   docs/kestrin-busy.png           converting a 1,000,000-line results file
#   docs/kestrin-ready.png          the success box that follows
#   docs/kestrin-dialog-scale2.png  the dialog at GDK_SCALE=2 on 1280x1024
#   scripts/screenshot.sh [PROGRAM] [DOCS-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_screenshots[@]}"
program="$(realpath "${1:-build/release/app/kestrin}")"
docs="${2:-docs}"

if [ -z "${KESTRIN_SCREENSHOT_DISPLAY:-}" ]; then
  export KESTRIN_SCREENSHOT_DISPLAY=1
  xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" bash "$0" "$program" "$docs"
  KESTRIN_SCREENSHOT_SCALE=2 xvfb-run --auto-servernum \
    --server-args="-screen 0 1280x1024x24 -dpi 96" bash "$0" "$program" "$docs"
  exit 0
fi

mkdir -p "$docs"
scratch=$(mktemp -d)
openbox >/dev/null 2>&1 &
wm=$!
pid=""
trap 'kill $pid $wm 2>/dev/null || true; rm -rf "$scratch"' EXIT
sleep 1

# The id of the newest visible window titled "Kestrin", waiting up to 10 s
# for at least `count` of them.
kestrin_window() {
  local count=${1:-1} ids=""
  for _ in $(seq 1 100); do
    ids=$(xdotool search --onlyvisible --name '^Kestrin$' 2>/dev/null || true)
    if [ "$(printf '%s\n' "$ids" | grep -c .)" -ge "$count" ]; then
      printf '%s\n' "$ids" | tail -n 1
      return 0
    fi
    sleep 0.1
  done
  echo "screenshot: no Kestrin window appeared" >&2
  return 1
}

if [ -n "${KESTRIN_SCREENSHOT_SCALE:-}" ]; then
  GDK_SCALE="$KESTRIN_SCREENSHOT_SCALE" "$program" &
  pid=$!
  kestrin_window >/dev/null
  sleep 1.5
  import -window root "png:$docs/kestrin-dialog-scale2.png"
  echo "screenshot: wrote $docs/kestrin-dialog-scale2.png"
  exit 0
fi

"$program" &
pid=$!
dialog=$(kestrin_window)
# Let the first paint finish.
sleep 1
import -window "$dialog" "png:$docs/kestrin-dialog.png"
echo "screenshot: wrote $docs/kestrin-dialog.png"

# A results file large enough to keep the conversion busy for a while.
python3 - "$scratch/results.txt" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    for i in range(1000000):
        out.write(f"{1 + i % 2};{100000000 + i:09d};PAYEE NUMBER {i};{(0, 1, 3, 6, 7)[i % 5]}\n")
PY
# Keyboard only: Tab from the payee box past Run and Convert to the results
# box, type the path, Shift+Tab back to Convert and press Enter.
xdotool windowactivate --sync "$dialog"
xdotool key Tab Tab Tab
xdotool type --delay 5 "$scratch/results.txt"
xdotool key shift+Tab Return
sleep 2
import -window "$dialog" "png:$docs/kestrin-busy.png"
echo "screenshot: wrote $docs/kestrin-busy.png"

# The success box is the second window titled "Kestrin".
box=$(kestrin_window 2)
for _ in $(seq 1 600); do
  box=$(kestrin_window 2) && [ "$box" != "$dialog" ] && break
  sleep 0.1
done
sleep 1
import -window root "png:$docs/kestrin-ready.png"
echo "screenshot: wrote $docs/kestrin-ready.png"
xdotool key Return
