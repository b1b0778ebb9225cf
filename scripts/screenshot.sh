#!/usr/bin/env bash
# Takes the README's pictures of the main dialog, driven as a user would on a
# private X display (Xvfb) with a window manager (openbox):
#   docs/kestrin-dialog.png          the dialog as it opens, 1280x1024
#   docs/kestrin-dialog-1024x768.png the whole screen at 1024x768
#   docs/kestrin-dialog-scale2.png   the whole screen at GDK_SCALE=2 on 1280x1024
#   docs/kestrin-dialog-dpi15.png    the whole screen at GDK_DPI_SCALE=1.5 on 1024x768
#   docs/kestrin-dialog-dark.png     the dialog in a dark theme (Adwaita:dark)
#   docs/kestrin-dialog-contrast.png the dialog in a high-contrast one (HighContrastInverse)
#   docs/kestrin-busy.png            converting a 1,000,000-line results file
#   docs/kestrin-cancelled.png       the box after Escape stopped that conversion
#   docs/kestrin-ready.png           the box after preparing a 250,000-row list
#   docs/kestrin-ready-2m.png        the whole screen at 1024x768 after a 2,000,000-row list
#   docs/kestrin-read-only.png       the box for a list in a folder that cannot be written to
#   scripts/screenshot.sh [PROGRAM] [DOCS-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_screenshots[@]}"
program="$(realpath "${1:-build/release/app/kestrin}")"
docs="$(realpath -m "${2:-docs}")"

# Each sitting on its own display: "SCREEN NAME [VARIABLE=VALUE]".
if [ -z "${KESTRIN_SCREENSHOT_SITTING:-}" ]; then
  mkdir -p "$docs"
  for sitting in "1280x1024 dialog" "1024x768 dialog-1024x768" \
    "1280x1024 dialog-scale2 GDK_SCALE=2" "1024x768 dialog-dpi15 GDK_DPI_SCALE=1.5" \
    "1280x1024 dialog-dark GTK_THEME=Adwaita:dark" \
    "1280x1024 dialog-contrast GTK_THEME=HighContrastInverse" "1024x768 ready-2m" \
    "1280x1024 read-only"; do
    read -r screen _ <<<"$sitting"
    KESTRIN_SCREENSHOT_SITTING="$sitting" xvfb-run --auto-servernum \
      --server-args="-screen 0 ${screen}x24 -dpi 96" bash "$0" "$program" "$docs"
  done
  exit 0
fi

read -r screen name setting <<<"$KESTRIN_SCREENSHOT_SITTING"
scratch=$(mktemp -d)
openbox >/dev/null 2>&1 &
wm=$!
pid=""
trap 'kill $pid $wm 2>/dev/null || true; rm -rf "$scratch"' EXIT
sleep 1

# The id of the newest visible window titled "Kestrin", waiting up to 60 s
# for at least `count` of them.
kestrin_window() {
  local count=${1:-1} ids=""
  for _ in $(seq 1 600); do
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

# Waits until only the dialog is left (a box was closed).
boxes_closed() {
  for _ in $(seq 1 600); do
    [ "$(xdotool search --onlyvisible --name '^Kestrin$' 2>/dev/null | grep -c .)" -le 1 ] && return 0
    sleep 0.1
  done
}

shoot() {  # WINDOW-OR-root FILE
  if [ "$1" = root ]; then
    import -window root "png:$docs/$2"
  else
    import -window "$1" "png:$docs/$2"
  fi
  echo "screenshot: wrote $docs/$2"
}

# As root the program could write anywhere: a folder that cannot be written
# to needs it without the capability to override file permissions.
run=(env ${setting:+"$setting"})
[ "$name" = read-only ] && [ "$(id -u)" -eq 0 ] && run=(setpriv --bounding-set=-dac_override "${run[@]}")
"${run[@]}" "$program" &
pid=$!
dialog=$(kestrin_window)
# Let the first paint finish.
sleep 1.5
case "$name" in
  dialog) ;;
  dialog-dark | dialog-contrast)
    shoot "$dialog" "kestrin-$name.png"
    exit 0
    ;;
  ready-2m)
    # Twenty upload files: the box still fits the screen.
    python3 tests/reference/gen_payees.py 2000000 "$scratch/payees.txt" >/dev/null
    xdotool windowactivate --sync "$dialog"
    xdotool type --delay 5 "$scratch/payees.txt"
    xdotool key Return
    kestrin_window 2 >/dev/null
    sleep 1
    shoot root "kestrin-$name.png"
    exit 0
    ;;
  read-only)
    mkdir "$scratch/locked"
    python3 tests/reference/gen_payees.py 1000 "$scratch/locked/payees.txt" >/dev/null
    chmod 555 "$scratch/locked"
    xdotool windowactivate --sync "$dialog"
    xdotool type --delay 5 "$scratch/locked/payees.txt"
    xdotool key Return
    kestrin_window 2 >/dev/null
    sleep 1
    shoot root "kestrin-$name.png"
    chmod 755 "$scratch/locked"
    exit 0
    ;;
  *)
    # At other sizes and scales the whole screen shows how the dialog fits it.
    shoot root "kestrin-$name.png"
    exit 0
    ;;
esac
shoot "$dialog" kestrin-dialog.png

# A results file large enough to keep the conversion busy for a while.
python3 - "$scratch/results.txt" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    for i in range(1000000):
        out.write(f"{1 + i % 2};{100000000 + i:09d};PAYEE NUMBER {i};{(0, 1, 3, 6, 7)[i % 5]}\n")
PY
# Keyboard only: Tab from the payee box past its button and Run to the
# results box, type the path and press Enter there, which runs Convert.
xdotool windowactivate --sync "$dialog"
xdotool key Tab Tab Tab
xdotool type --delay 5 "$scratch/results.txt"
xdotool key Return
sleep 1
shoot "$dialog" kestrin-busy.png

# Escape stops the conversion; a box says it was cancelled.
xdotool key Escape
kestrin_window 2 >/dev/null
sleep 1
shoot root kestrin-cancelled.png
xdotool key Return
boxes_closed

# A list of 250,000 rows with every kind of fault: three upload files. The
# keyboard is back on Convert: Shift+Tab past the results box and its
# button, Run and the payee box's button to the payee box, type the path and
# press Enter there, which runs Run.
python3 tests/reference/gen_payees.py 250000 "$scratch/payees.txt" >/dev/null
xdotool windowactivate --sync "$dialog"
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
xdotool key ctrl+a
xdotool type --delay 5 "$scratch/payees.txt"
xdotool key Return
kestrin_window 2 >/dev/null
sleep 1
shoot root kestrin-ready.png
xdotool key Return
