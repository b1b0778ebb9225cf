#!/usr/bin/env bash
# Installs Kestrin into a temporary prefix, checks that the two programs (and
# nothing else) land in bin/ and the icons and the desktop files where
# desktops look for them, starts the installed program on the test display,
# checks the icon on its window and closes its dialog with the close box: the
# program must end with status 0.
#   installed_program_runs.sh BUILD_DIR CLOSE_WINDOW
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/close_dialog.sh"
build_dir=$1
close_window=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

app_id=org.kestrin.Kestrin
expected=(
  bin/kestrin
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/icons/hicolor/scalable/apps/kestrin.svg
)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/kestrin.png")
done
for file in "${expected[@]}"; do
  if [ ! -e "$prefix/$file" ]; then
    echo "not installed: $file" >&2
    exit 1
  fi
done

installed_programs=$(cd "$prefix/bin" && echo *)
if [ "$installed_programs" != "kestrin kestrin-cli" ]; then
  echo "bin/ holds \"$installed_programs\", not the two programs alone" >&2
  exit 1
fi

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml"
grep -qx 'X-Kestrin-ProductVersion=1.0.0.1' "$prefix/share/applications/$app_id.desktop"
grep -q '<release version="1.0.0.1"' "$prefix/share/metainfo/$app_id.metainfo.xml"
grep -q '<name>Kestrin Application</name>' "$prefix/share/metainfo/$app_id.metainfo.xml"

"$prefix/bin/kestrin" &
pid=$!

# The dialog carries the application's icon for the title bar and switcher.
# The window is looked up again on each try: the first one found can be gone
# when it is asked (X's BadWindow), as seen once under the sanitizers.
icons=""
for _ in $(seq 1 50); do
  window=$("$close_window" --find "$pid" Kestrin 20 || true)
  icons=$(xprop -id "${window:-0}" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u || true)
  [ -n "$icons" ] && break
  sleep 0.2
done
for size in 16 32 48; do
  if ! grep -q "Icon ($size x $size)" <<<"$icons"; then
    echo "the Kestrin window has no ${size}x${size} icon" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
  fi
done
close_dialog_and_expect_success "$close_window" "$pid"
echo "installed kestrin started and ended with status 0"
