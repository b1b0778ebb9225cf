#!/usr/bin/env bash
# Uses the Windows programs as a user would, under Wine, on the X display that
# DISPLAY names (scripts/build-windows.sh gives it a private one):
#   bash scripts/windows-smoke.sh BUILD_DIR [SCREENSHOT.png]
# - kestrin-cli.exe prepares the example list and converts a results file made
#   from its upload file, in a folder and under names that are not ASCII; every
#   output must be byte for byte what the Linux kestrin-cli writes (the lines
#   naming the files aside, and the workbook's creation time);
# - kestrin.exe opens its window, which then closes by its close box with exit
#   status 0. With SCREENSHOT.png, a picture of the window is saved there first
#   (ImageMagick's import).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
shot=${2:-}
work=$build/smoke
say() { printf 'windows-smoke: %s\n' "$*" >&2; }
fail() {
  say "FAILED: $*"
  exit 1
}
# A Linux path as Windows programs under Wine see it: drive Z: is "/".
windows_path() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s' "${path//\//\\}"
}
wine_run() { KESTRIN_WINE_TIMEOUT=120 bash scripts/wine-run.sh "$@"; }

# The Linux kestrin-cli to compare with: the release build's, else the cli preset's.
linux_cli=build/release/cli/kestrin-cli
if [ ! -x "$linux_cli" ]; then
  linux_cli=build/cli/cli/kestrin-cli
  [ -x "$linux_cli" ] || bash scripts/build.sh cli >&2
fi

rm -rf "$work"
folder="daten prüfung"
list="payées ü.txt"
for side in linux windows; do
  mkdir -p "$work/$side/$folder"
  cp examples/payees.txt "$work/$side/$folder/$list"
done

# --- kestrin-cli.exe ---
"$linux_cli" prepare "$work/linux/$folder/$list" >"$work/linux/prepare.out"
wine_run "$build/cli/kestrin-cli.exe" prepare "$(windows_path "$work/windows/$folder/$list")" \
  >"$work/windows/prepare.out" || fail "kestrin-cli.exe prepare ended with status $?"
# The report names the list, and the summary the outputs, by their paths; the
# Windows program ends its lines on the console with CRLF, as Windows programs do.
same_but_paths() { # same_but_paths FILE: the Linux and the Windows FILE agree, paths aside
  if ! diff <(grep -v -F -e "$work/linux" "$work/linux/$1" | tr -d '\r') \
    <(grep -v -F -e "$(windows_path "$work/windows")" "$work/windows/$1" | tr -d '\r') >&2; then
    fail "$1 differs between Linux and Windows"
  fi
}
cmp "$work/linux/$folder/Ready for TIN Match.txt" "$work/windows/$folder/Ready for TIN Match.txt" ||
  fail "the upload files differ between Linux and Windows"
same_but_paths "$folder/Potential Errors.txt"
same_but_paths prepare.out
say "kestrin-cli.exe prepare: the same files as on Linux"

# A results file as the service sends it: each upload line with a result code.
for side in linux windows; do
  awk -F';' '{ printf "%s;%s;%s;%d\r\n", $1, $2, $3, NR % 9 }' \
    "$work/$side/$folder/Ready for TIN Match.txt" >"$work/$side/$folder/résultats.txt"
done
"$linux_cli" convert "$work/linux/$folder/résultats.txt" >"$work/linux/convert.out"
wine_run "$build/cli/kestrin-cli.exe" convert "$(windows_path "$work/windows/$folder/résultats.txt")" \
  >"$work/windows/convert.out" || fail "kestrin-cli.exe convert ended with status $?"
same_but_paths convert.out
for side in linux windows; do
  mkdir -p "$work/$side/xlsx"
  unzip -q -o "$work/$side/$folder/Tin Match Results.xlsx" -d "$work/$side/xlsx"
  # The time the workbook was made.
  rm "$work/$side/xlsx/docProps/core.xml"
done
diff -r "$work/linux/xlsx" "$work/windows/xlsx" >&2 ||
  fail "the workbooks differ between Linux and Windows"
say "kestrin-cli.exe convert: the same workbook as on Linux"

# --- kestrin.exe ---
wine_run "$build/app/kestrin.exe" &
program=$!
window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Kestrin$' | head -n 1) ||
  fail "no Kestrin window appeared"
sleep 2 # the first paint
if [ -n "$shot" ]; then
  import -frame -window "$window" "png:$shot"
  say "screenshot: $shot"
fi
# The close box, as the window manager sends it.
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "kestrin.exe ended with status $status"
say "kestrin.exe: the window opened and closed with status 0"
