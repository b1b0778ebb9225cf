#!/usr/bin/env bash
# Uses the Windows programs as a user would, under Wine, on the X display that
# DISPLAY names (scripts/build-windows.sh gives it a private one):
#   bash scripts/windows-smoke.sh BUILD_DIR [SCREENSHOT.png]
# - kestrin-cli.exe prepares the example list as C:\daten\prüfung.txt and
#   converts a results file made from its upload file (C:\daten\résultats.txt);
#   every output must be byte for byte what the Linux kestrin-cli writes (the
#   lines naming the files aside, and the workbook's creation time and the
#   summary's rows of the results file's path and times);
# - the same in a folder whose path is 300 characters long, past Windows'
#   classic limit, without a word of the spreadsheet library's own;
# - a run into a read-only folder, and a run whose earlier upload file another
#   program holds open (as Excel holds a workbook it shows), fail with a
#   message naming the file and the reason in Windows' words, and leave the
#   folder as it was;
# - Ctrl-C during a run of eleven upload files, all of them pending, leaves
#   the folder as it was, with no hidden file;
# - an earlier upload file and workbook marked read-only are replaced, and
#   leave no hidden file with their payees behind;
# - kestrin.exe opens its window; a Run on a small list typed into it shows
#   the success box ("File is ready.") and makes the files; the window then
#   closes by its close box with exit status 0. With SCREENSHOT.png, a picture
#   of the window is saved there first (ImageMagick's import).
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
# The Windows side works in C:\daten, Wine's drive C: being the prefix's drive_c.
drive_c=${WINEPREFIX:-$PWD/build/wine}/drive_c
windows_folder=$drive_c/daten
rm -rf "$windows_folder"
mkdir -p "$work/linux" "$windows_folder"
list="prüfung.txt"
cp examples/payees.txt "$work/linux/$list"
cp examples/payees.txt "$windows_folder/$list"
ln -s "$windows_folder" "$work/windows"

# --- kestrin-cli.exe ---
"$linux_cli" prepare "$work/linux/$list" >"$work/linux.prepare.out"
wine_run "$build/cli/kestrin-cli.exe" prepare 'C:\daten\'"$list" \
  >"$work/windows.prepare.out" || fail "kestrin-cli.exe prepare ended with status $?"
# The report names the list, and the summary the outputs, by their paths; the
# Windows program ends its lines on the console with CRLF, as Windows programs do.
same_but_paths() { # same_but_paths LINUX_FILE WINDOWS_FILE: they agree, paths aside
  if ! diff <(grep -v -F -e "$work/linux" "$1" | tr -d '\r') \
    <(grep -v -F -e 'C:\daten' "$2" | tr -d '\r') >&2; then
    fail "$(basename "$1") differs between Linux and Windows"
  fi
}
cmp "$work/linux/Ready for TIN Match.txt" "$windows_folder/Ready for TIN Match.txt" ||
  fail "the upload files differ between Linux and Windows"
same_but_paths "$work/linux/Potential Errors.txt" "$windows_folder/Potential Errors.txt"
same_but_paths "$work/linux.prepare.out" "$work/windows.prepare.out"
say "kestrin-cli.exe prepare C:\\daten\\$list: the same files as on Linux"

# A results file as the service sends it: each upload line with a result code.
for folder in "$work/linux" "$windows_folder"; do
  awk -F';' '{ printf "%s;%s;%s;%d\r\n", $1, $2, $3, NR % 9 }' \
    "$folder/Ready for TIN Match.txt" >"$folder/résultats.txt"
done
"$linux_cli" convert "$work/linux/résultats.txt" >"$work/linux.convert.out"
wine_run "$build/cli/kestrin-cli.exe" convert 'C:\daten\résultats.txt' \
  >"$work/windows.convert.out" || fail "kestrin-cli.exe convert ended with status $?"
same_but_paths "$work/linux.convert.out" "$work/windows.convert.out"
for side in linux windows; do
  mkdir -p "$work/xlsx-$side"
  unzip -q -o "$work/$side/Tin Match Results.xlsx" -d "$work/xlsx-$side"
  # The time the workbook was made, and the summary's facts that differ from
  # copy to copy: the results file's path (row 16), when it was written (19)
  # and when it was converted (20).
  rm "$work/xlsx-$side/docProps/core.xml"
  perl -0pi -e 's#<row r="(16|19|20)"[^>]*>.*?</row>##gs' "$work/xlsx-$side/xl/worksheets/sheet3.xml"
done
diff -r "$work/xlsx-linux" "$work/xlsx-windows" >&2 ||
  fail "the workbooks differ between Linux and Windows"
say "kestrin-cli.exe convert: the same workbook as on Linux"

# --- A folder of 300 characters ---
# Past 260 characters a path (248 a folder's) Windows opens a file only by its \\?\ form: Kestrin
# gives it that, and so does the spreadsheet library, patched (scripts/mingw-patches/), whose
# fixed buffer failed the workbook from a folder of 218 characters on.
long_folder_runs() {
  local folder='C:\lang' linux part n=1
  while [ $((${#folder} + 48)) -lt 300 ]; do
    folder+="\\Lohnbuchhaltung 2026, Bulk TIN Matching, Teil $n"
    n=$((n + 1))
  done
  part="Abgleiche der Lieferanten und Mitarbeiter, alle Standorte"
  folder+="\\${part:0:$((300 - ${#folder} - 1))}"
  [ "${#folder}" -eq 300 ] || fail "the long folder has ${#folder} characters"
  linux=$drive_c/${folder#C:\\}
  linux=${linux//\\//}
  rm -rf "$drive_c/lang"
  mkdir -p "$linux"
  cp examples/payees.txt "$linux/$list"
  wine_run "$build/cli/kestrin-cli.exe" prepare "$folder\\$list" >"$work/long.prepare.out" \
    2>"$work/long.prepare.err" || fail "kestrin-cli.exe prepare in the long folder: $(cat "$work/long.prepare.err")"
  cmp "$work/linux/Ready for TIN Match.txt" "$linux/Ready for TIN Match.txt" ||
    fail "the upload file in the long folder differs from Linux's"
  cp "$windows_folder/résultats.txt" "$linux/"
  wine_run "$build/cli/kestrin-cli.exe" convert "$folder\\résultats.txt" >"$work/long.convert.out" \
    2>"$work/long.convert.err" || fail "kestrin-cli.exe convert in the long folder: $(cat "$work/long.convert.err")"
  ! grep -F -e '[ERROR]' -e '[WARNING]' "$work"/long.*.out "$work"/long.*.err >&2 ||
    fail "the spreadsheet library's own messages were shown"
  mkdir -p "$work/xlsx-long"
  unzip -q -o "$linux/Tin Match Results.xlsx" -d "$work/xlsx-long"
  rm "$work/xlsx-long/docProps/core.xml"
  perl -0pi -e 's#<row r="(16|19|20)"[^>]*>.*?</row>##gs' "$work/xlsx-long/xl/worksheets/sheet3.xml"
  diff -r "$work/xlsx-linux" "$work/xlsx-long" >&2 || fail "the workbook in the long folder differs from Linux's"
  # Nothing beside the outputs: no temporary left.
  [ "$(cd "$linux" && LC_ALL=C ls -A | tr '\n' '|')" = \
    "Potential Errors.txt|Ready for TIN Match.txt|Tin Match Results.xlsx|$list|résultats.txt|" ] ||
    fail "the long folder holds: $(ls -A "$linux")"
  say "kestrin-cli.exe in a folder of 300 characters: the same files as on Linux"
}
long_folder_runs

# --- Nothing lost: a read-only folder, an output held open ---
listing() { (cd "$1" && find . -type f -printf '%p %s\n' | sort && cat -- *.txt | md5sum); }

# A folder nobody may write into. Root writes anywhere all the same, so as root
# the run goes without the capability that lets it (a mount namespace would do
# too, but not in a chroot or a container); Wine's server, which opens the
# files, is started afresh under the same limit.
readonly_folder=$work/nur-lesen
mkdir -p "$readonly_folder"
cp examples/payees.txt "$readonly_folder/$list"
chmod a-w "$readonly_folder"
before=$(listing "$readonly_folder")
limited=()
if [ "$(id -u)" -eq 0 ] && setpriv --bounding-set=-dac_override,-dac_read_search true 2>/dev/null; then
  limited=(setpriv --bounding-set=-dac_override,-dac_read_search)
fi
wineserver -k >/dev/null 2>&1 || true
status=0
"${limited[@]}" bash -c '
  touch "$1/.writable" 2>/dev/null && rm -f "$1/.writable" && exit 99
  shift
  "$@"
  status=$?
  wineserver -k >/dev/null 2>&1
  exit $status' _ "$readonly_folder" env KESTRIN_WINE_TIMEOUT=120 bash scripts/wine-run.sh \
  "$build/cli/kestrin-cli.exe" prepare "$(windows_path "$readonly_folder/$list")" \
  >"$work/readonly.out" 2>"$work/readonly.err" || status=$?
if [ "$status" -eq 99 ]; then
  say "read-only folder: not tried (this user may write into any folder here)"
else
  [ "$status" -ne 0 ] || fail "a run into a read-only folder ended with status 0"
  grep -q -F "$(windows_path "$readonly_folder")" "$work/readonly.err" ||
    fail "the read-only folder's failure does not name the file: $(cat "$work/readonly.err")"
  # Windows refuses the new file as "access denied"; the reason must say so in its own
  # words, not that some file is missing.
  grep -q -F 'Access is denied' "$work/readonly.err" ||
    fail "the read-only folder's failure gives the wrong reason: $(cat "$work/readonly.err")"
  [ "$(listing "$readonly_folder")" = "$before" ] || fail "the read-only folder changed"
  say "read-only folder: $(tr -d '\r' <"$work/readonly.err" | head -n 1)"
fi
chmod u+w "$readonly_folder"

# Another program holds the upload file open as Excel would; the list has
# changed since, so the run would replace both outputs.
before=$(listing "$windows_folder")
cp "$windows_folder/$list" "$work/list.earlier"
sed -i '2d' "$windows_folder/$list"
before_run=$(listing "$windows_folder")
mkfifo "$work/hold.in"
wine_run "$build/tests/support/hold_file.exe" 'C:\daten\Ready for TIN Match.txt' \
  <"$work/hold.in" >"$work/hold.out" &
holder=$!
exec 7>"$work/hold.in"
for _ in $(seq 1 600); do
  grep -q held "$work/hold.out" 2>/dev/null && break
  kill -0 "$holder" 2>/dev/null || fail "hold_file.exe did not hold the upload file"
  sleep 0.1
done
status=0
wine_run "$build/cli/kestrin-cli.exe" prepare 'C:\daten\'"$list" \
  >"$work/held.out" 2>"$work/held.err" || status=$?
exec 7>&-
wait "$holder" || fail "hold_file.exe ended with status $?"
[ "$status" -ne 0 ] || fail "a run over an output held open ended with status 0"
grep -q -F 'the file is open in another program' "$work/held.err" ||
  fail "the held output's failure does not say so: $(cat "$work/held.err")"
grep -q -F 'C:\daten\' "$work/held.err" ||
  fail "the held output's failure does not name the file: $(cat "$work/held.err")"
[ "$(listing "$windows_folder")" = "$before_run" ] ||
  fail "a run over an output held open changed the folder"
cp "$work/list.earlier" "$windows_folder/$list"
[ "$(listing "$windows_folder")" = "$before" ] || fail "the folder is not as it was"
say "an output held open: $(tr -d '\r' <"$work/held.err" | head -n 1)"

# --- Nothing left behind: Ctrl-C, read-only earlier outputs ---
hidden_in() { find "$1" -maxdepth 1 -name '.*' ! -name . -printf '%f\n'; }

# The process whose parent is PID (the Windows program under the `timeout` of a
# `bash scripts/wine-run.sh` started in the background), from /proc: a minimal root
# has no procps.
child_process() { # child_process PID
  local parent=$1 stat fields ppid
  for stat in /proc/[0-9]*/stat; do
    { read -r fields <"$stat"; } 2>/dev/null || continue
    fields=${fields##*) } # after the name, which may hold spaces: state, parent, ...
    read -r _ ppid _ <<<"$fields"
    if [ "$ppid" = "$parent" ]; then
      stat=${stat#/proc/}
      printf '%s\n' "${stat%/stat}"
      return 0
    fi
  done
  return 1
}

# Ctrl-C while a list of 1,100,000 rows is written into eleven upload files: the run
# is stopped (SIGSTOP) once more than eight of them are pending under hidden names,
# then interrupted as a console's Ctrl-C is (Wine turns SIGINT into one) and let go
# on. Every pending file must go, the earlier outputs stay, and the run must not say
# "File is ready.". A run that ends before it is caught is tried again.
interrupted_run_leaves_nothing() {
  local folder=$drive_c/unterbrochen attempt pending runner process before
  rm -rf "$folder" "$work/unterbrochen"
  mkdir -p "$folder"
  cp examples/payees.txt "$folder/payees.txt"
  wine_run "$build/cli/kestrin-cli.exe" prepare 'C:\unterbrochen\payees.txt' >/dev/null ||
    fail "kestrin-cli.exe could not prepare C:\unterbrochen\payees.txt"
  awk 'BEGIN { for (i = 0; i < 1100000; i++) printf "1;%09d;PAYEE NUMBER %d;\n", 300000000 + i, i }' \
    >"$folder/payees.txt"
  cp -a "$folder" "$work/unterbrochen"
  before=$(listing "$folder")
  for attempt in 1 2 3; do
    KESTRIN_WINE_TIMEOUT=120 bash scripts/wine-run.sh "$build/cli/kestrin-cli.exe" prepare \
      'C:\unterbrochen\payees.txt' >"$work/interrupted.out" 2>&1 &
    runner=$!
    process=""
    while [ -z "$process" ] && kill -0 "$runner" 2>/dev/null; do
      process=$(child_process "$runner") || process=""
    done
    pending=0
    while [ -n "$process" ] && kill -STOP "$process" 2>/dev/null; do
      pending=$(find "$folder" -maxdepth 1 -name '.Ready for TIN Match (* of 11).txt.kestrin-*' |
        wc -l)
      [ "$pending" -gt 8 ] && [ ! -e "$folder/Ready for TIN Match (1 of 11).txt" ] && break
      pending=0
      kill -CONT "$process"
      sleep 0.01
    done
    if [ "$pending" -gt 8 ]; then
      kill -INT "$process"
      kill -CONT "$process"
    fi
    wait "$runner" || true
    [ "$pending" -gt 8 ] && break
    say "Ctrl-C: the run of eleven upload files ended before it was caught (try $attempt)"
    rm -rf "$folder"
    cp -a "$work/unterbrochen" "$folder"
  done
  [ "$pending" -gt 8 ] || fail "Ctrl-C: the run could not be caught with its files pending"
  ! grep -q -F 'File is ready.' "$work/interrupted.out" ||
    fail "Ctrl-C: the interrupted run said it was ready"
  [ -z "$(hidden_in "$folder")" ] ||
    fail "Ctrl-C left hidden files: $(hidden_in "$folder" | tr '\n' ' ')"
  [ "$(listing "$folder")" = "$before" ] || fail "Ctrl-C: the folder is not as it was"
  say "Ctrl-C with $pending upload files pending: nothing left, the earlier files kept"
}

# Earlier outputs marked read-only (attrib +r, as files from a CD or some mail
# programs come): the next run replaces them as on Linux, and their payees stay in no
# hidden file set aside.
read_only_earlier_outputs_are_replaced() {
  local folder=$drive_c/schreibgeschuetzt
  rm -rf "$folder" "$work/linux-readonly"
  mkdir -p "$folder" "$work/linux-readonly"
  cp examples/payees.txt "$folder/payees.txt"
  wine_run "$build/cli/kestrin-cli.exe" prepare 'C:\schreibgeschuetzt\payees.txt' >/dev/null ||
    fail "kestrin-cli.exe could not prepare C:\schreibgeschuetzt\payees.txt"
  awk -F';' '{ printf "%s;%s;%s;%d\r\n", $1, $2, $3, NR % 9 }' \
    "$folder/Ready for TIN Match.txt" >"$folder/results.txt"
  wine_run "$build/cli/kestrin-cli.exe" convert 'C:\schreibgeschuetzt\results.txt' >/dev/null ||
    fail "kestrin-cli.exe could not convert C:\schreibgeschuetzt\results.txt"
  local name
  for name in 'Ready for TIN Match.txt' 'Tin Match Results.xlsx'; do
    wine_run cmd /c attrib +r "C:\\schreibgeschuetzt\\$name" >/dev/null
    # Wine keeps the attribute as the file's lack of write permission.
    [ -z "$(find "$folder/$name" -perm /222)" ] || fail "attrib +r did not mark $name read-only"
  done
  # A changed list and results file, so that every output is replaced.
  sed -i '2d' "$folder/payees.txt"
  sed -i '1d' "$folder/results.txt"
  wine_run "$build/cli/kestrin-cli.exe" prepare 'C:\schreibgeschuetzt\payees.txt' \
    >"$work/readonly-upload.out" || fail "a run over a read-only upload file ended with status $?"
  wine_run "$build/cli/kestrin-cli.exe" convert 'C:\schreibgeschuetzt\results.txt' \
    >"$work/readonly-workbook.out" || fail "a run over a read-only workbook ended with status $?"
  cp "$folder/payees.txt" "$work/linux-readonly/payees.txt"
  "$linux_cli" prepare "$work/linux-readonly/payees.txt" >/dev/null
  cmp "$work/linux-readonly/Ready for TIN Match.txt" "$folder/Ready for TIN Match.txt" ||
    fail "the read-only upload file was not replaced by the new one"
  [ -z "$(hidden_in "$folder")" ] ||
    fail "read-only earlier outputs left hidden files: $(hidden_in "$folder" | tr '\n' ' ')"
  say "read-only earlier upload file and workbook: replaced, nothing hidden left"
}

interrupted_run_leaves_nothing
read_only_earlier_outputs_are_replaced

# --- kestrin.exe ---
small="C:\\fenster\\klein.txt"
small_folder=$drive_c/fenster
rm -rf "$small_folder"
mkdir -p "$small_folder"
head -n 6 examples/payees.txt >"$small_folder/klein.txt"
wine_run "$build/app/kestrin.exe" &
program=$!
window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Kestrin$' | head -n 1) ||
  fail "no Kestrin window appeared"
sleep 2 # the first paint
if [ -n "$shot" ]; then
  import -frame -window "$window" "png:$shot"
  say "screenshot: $shot"
fi
# As a user at the keyboard: the payee list's box has the focus; type the
# list's path, Tab past the box's folder button to Run and press it.
xdotool windowactivate --sync "$window"
xdotool type --delay 20 "$small"
xdotool key Tab Tab space
# The success box is a second window titled "Kestrin"; an error would be one too,
# but leaves no upload file.
box=""
for _ in $(seq 1 600); do
  box=$(xdotool search --onlyvisible --name '^Kestrin$' | grep -v -x -F "$window" | head -n 1) &&
    [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no message box followed the Run"
sleep 1
# Its picture, to see its words ("File is ready.") in the build's folder.
import -window root "png:$work/success-box.png"
[ -f "$small_folder/Ready for TIN Match.txt" ] || fail "the Run made no upload file"
mkdir -p "$work/linux-small"
head -n 6 examples/payees.txt >"$work/linux-small/klein.txt"
"$linux_cli" prepare "$work/linux-small/klein.txt" >/dev/null
cmp "$work/linux-small/Ready for TIN Match.txt" "$small_folder/Ready for TIN Match.txt" ||
  fail "the window's Run did not write what kestrin-cli writes (the box says so: see the log)"
xdotool windowactivate --sync "$box" key Return
say "kestrin.exe: a Run on $small showed its success box and made the files"
# The close box, as the window manager sends it.
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "kestrin.exe ended with status $status"
say "kestrin.exe: the window opened and closed with status 0"
