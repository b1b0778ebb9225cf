#!/usr/bin/env bash
# Tests the Windows packages as an office deploys them, under Wine, on the X display that
# DISPLAY names (scripts/build-windows.sh gives it a private one):
#   bash scripts/windows-package-test.sh BUILD_DIR
# The installer, kestrin-<version>-windows-x64.msi:
# - asks for no administrator rights and installs for the user alone;
# - installed after two older Kestrins, 0.9.0.0 and then 0.9.0.1 (another in the fourth part
#   of the version alone), made from the same zip, it replaces them, as each replaced the one
#   before: one Kestrin is installed, this one; an older one then refuses to install;
# - puts the zip's files, byte for byte, into %LOCALAPPDATA%\Programs\Kestrin, the shortcut
#   "Kestrin" into the Start menu, an uninstall entry with the version, the publisher and the
#   folder, and kestrin-cli.exe on the user's PATH (a new Command Prompt runs it) and into App
#   Paths; kestrin.exe started from the shortcut opens its window, which closes with status 0;
# - uninstalled, leaves nothing of Kestrin: no file, no registry entry.
# Signing (scripts/sign-windows.sh), with a throw-away certificate made here: the zip's
# programs and the installer come out signed by it and still run, the certificate's password
# is in none of the output; without a certificate nothing is signed; a certificate without its
# password file is refused.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
work=$build/package-test
export WINEPREFIX=${WINEPREFIX:-$PWD/build/wine}
say() { printf 'windows-package-test: %s\n' "$*" >&2; }
fail() {
  say "FAILED: $*"
  exit 1
}
wine_run() { KESTRIN_WINE_TIMEOUT=120 bash scripts/wine-run.sh "$@"; }
# A Linux path as Windows programs under Wine see it (drive Z: is "/"), and a path on drive C:
# as a Linux path.
windows_path() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s' "${path//\//\\}"
}
unix_path() {
  local path=${1#[Cc]:\\}
  printf '%s/drive_c/%s' "$WINEPREFIX" "${path//\\//}"
}
property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v name="$2" '$1 == name { print $2 }'; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=kestrin-$version-windows-x64
zip=$build/$name.zip
msi=$build/$name.msi
rm -rf "$work"
mkdir -p "$work"
unzip -q "$zip" -d "$work/zip"

# --- The installer ---
# Per user, no elevation: the summary's word count has bit 8 ("no administrator rights"), and
# no ALLUSERS makes it install for all users.
source_flags=$(msiinfo suminfo "$msi" | awk '/^Source:/ { print $2 }')
((source_flags & 8)) || fail "the installer asks for administrator rights (word count $source_flags)"
[ -z "$(property "$msi" ALLUSERS)" ] || fail "the installer installs for all users"
upgrade_code=$(property "$msi" UpgradeCode)
code=$(property "$msi" ProductCode)

# GUIDs as the installer keeps them in the registry: each part reversed, the last two pairwise.
packed() {
  local hex=${1//[\{\}-]/} out="" i
  for part in "${hex:0:8}" "${hex:8:4}" "${hex:12:4}"; do out+=$(rev <<<"$part"); done
  for ((i = 16; i < 32; i += 2)); do out+=${hex:i+1:1}${hex:i:1}; done
  printf '%s' "$out"
}
# What of Kestrin the prefix holds: its files (outside windows\, where the installer keeps its
# own cache) and the registry's lines that name Kestrin or one of its codes.
snapshot() {
  local codes=("$upgrade_code" "$@") patterns=(-e kestrin) c
  for c in "${codes[@]}"; do patterns+=(-e "${c//[\{\}]/}" -e "$(packed "$c")"); done
  wineserver -w # the registry is in its files once the server has ended
  # The installer's folder for the icons of what it installed is its own too.
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print |
    grep -v -x './users/[^/]*/AppData/Roaming/Microsoft/Installer' | sort)
  { grep -h -i -F "${patterns[@]}" "$WINEPREFIX"/*.reg || true; } | sort
}
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The product codes of the Kestrins installed (Wine keeps their uninstall entries in HKLM,
# Windows a per-user install's in HKCU).
installed() {
  local root
  for root in HKCU HKLM; do wine_run reg query "$root\\$uninstall_key" /s 2>/dev/null || true; done |
    tr -d '\r' | awk '/^HKEY_/ { key = $0 } $1 == "DisplayName" && $3 == "Kestrin" {
      sub(/.*\\/, "", key); print key }' | sort -u
}
entry() { # entry CODE NAME: a value of the product's uninstall entry
  local root
  for root in HKCU HKLM; do wine_run reg query "$root\\$uninstall_key\\$1" /v "$2" 2>/dev/null || true; done |
    tr -d '\r' | awk -v name="$2" '$1 == name { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print; exit }'
}
msiexec() { wine_run msiexec "$@" /qn; }

older=()
for old in 0.9.0.0 0.9.0.1; do
  bash scripts/make-msi.sh "$zip" "$build/kestrin.wxs" "$work/kestrin-$old.msi" "$old"
  older+=("$(property "$work/kestrin-$old.msi" ProductCode)")
done
before=$(snapshot "$code" "${older[@]}")

for i in 0 1; do
  msiexec /i "$(windows_path "$work/kestrin-0.9.0.$i.msi")" ||
    fail "kestrin-0.9.0.$i.msi did not install (status $?)"
  [ "$(installed)" = "${older[i]}" ] || fail "after 0.9.0.$i, installed: $(installed | tr '\n' ' ')"
done
msiexec /i "$(windows_path "$msi")" || fail "$name.msi did not install (status $?)"
[ "$(installed)" = "$code" ] || fail "after $name.msi, installed: $(installed | tr '\n' ' ')"
say "installed over 0.9.0.0 and 0.9.0.1, which it replaced"

local_app_data=$(wine_run cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
app_data=$(wine_run cmd /c 'echo %APPDATA%' | tr -d '\r')
folder="$local_app_data\\Programs\\Kestrin"
diff -r "$work/zip/$name" "$(unix_path "$folder")" >&2 || fail "$folder does not hold the zip's files"
shortcut="$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Kestrin.lnk"
[ -f "$(unix_path "$shortcut")" ] || fail "no shortcut $shortcut"
[ "$(entry "$code" DisplayVersion)" = "$version" ] || fail "the uninstall entry's version: $(entry "$code" DisplayVersion)"
[ "$(entry "$code" Publisher)" = "The Kestrin developers" ] || fail "the uninstall entry's publisher: $(entry "$code" Publisher)"
[ "$(entry "$code" InstallLocation)" = "$folder\\" ] || fail "the uninstall entry's folder: $(entry "$code" InstallLocation)"
app_path=$(wine_run reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\App Paths\kestrin-cli.exe' /ve |
  tr -d '\r' | awk '$2 == "REG_SZ" { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }')
[ "$app_path" = "$folder\\kestrin-cli.exe" ] || fail "App Paths names \"$app_path\""
say "$folder holds the zip's files; the shortcut, the uninstall entry (version $version) and App Paths are there"

# A Command Prompt started after the install (the server ended, so that the new PATH is read),
# in a folder without kestrin-cli.exe.
wineserver -w
answer=$(wine_run cmd /c 'cd /d C:\ && kestrin-cli --version' | tr -d '\r') ||
  fail "kestrin-cli is not on the PATH of a new Command Prompt"
[ "$answer" = "kestrin-cli $version" ] || fail "kestrin-cli --version answered \"$answer\""
say "a new Command Prompt runs kestrin-cli: $answer"

# The Start menu's shortcut, as a click on it starts it.
wine_run start /wait "$shortcut" &
program=$!
window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Kestrin$' | head -n 1) ||
  fail "the shortcut opened no Kestrin window"
started=$(tr '\0' ' ' <"/proc/$(xdotool getwindowpid "$window")/cmdline")
[[ "$started" == *"$folder\\kestrin.exe"* ]] || fail "the shortcut started $started"
sleep 1 # the first paint
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "kestrin.exe from the shortcut ended with status $status"
say "the shortcut started $folder\\kestrin.exe, whose window closed with status 0"

status=0
msiexec /i "$(windows_path "$work/kestrin-0.9.0.0.msi")" || status=$?
[ "$status" -ne 0 ] || fail "0.9.0.0 installed over $version"
[ "$(installed)" = "$code" ] || fail "after a refused 0.9.0.0, installed: $(installed | tr '\n' ' ')"
say "an older Kestrin refuses to install over it"

msiexec /x "$code" || fail "the uninstall ended with status $?"
[ -z "$(installed)" ] || fail "still installed after the uninstall: $(installed | tr '\n' ' ')"
after=$(snapshot "$code" "${older[@]}")
diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") >&2 || fail "the uninstall left the above"
say "uninstalled: nothing of Kestrin left"

# --- Signing ---
keys=$work/keys
mkdir -m 700 "$keys"
trap 'rm -rf "$keys"' EXIT
(
  umask 077
  openssl rand -hex 24 >"$keys/password"
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$keys/key.pem" -out "$keys/certificate.pem" \
    -days 2 -subj "/CN=Kestrin test signing" -addext extendedKeyUsage=codeSigning \
    -addext keyUsage=digitalSignature 2>/dev/null
  openssl pkcs12 -export -inkey "$keys/key.pem" -in "$keys/certificate.pem" \
    -out "$keys/certificate.p12" -passout "file:$keys/password"
)
signed=$work/signed
log=$work/signing.log
(
  export KESTRIN_SIGN_CERTIFICATE=$keys/certificate.p12 KESTRIN_SIGN_PASSWORD_FILE=$keys/password
  TZ=UTC cpack --config "$build/CPackConfig.cmake" -B "$signed"
  bash scripts/make-msi.sh "$signed/$name.zip" "$build/kestrin.wxs" "$signed/$name.msi" "$version"
) >"$log" 2>&1 || {
  cat "$log" >&2
  fail "the signed packing failed"
}
! grep -q -F -f "$keys/password" "$log" || fail "the signing log holds the password"
unzip -q "$signed/$name.zip" -d "$signed/zip"
verify() { osslsigncode verify -CAfile "$keys/certificate.pem" -in "$1" >"$work/verify.log" 2>&1; }
for file in "$signed/zip/$name/kestrin.exe" "$signed/zip/$name/kestrin-cli.exe" "$signed/$name.msi"; do
  verify "$file" || {
    cat "$work/verify.log" >&2
    fail "$(basename "$file") is not signed by the certificate"
  }
done
answer=$(wine_run "$signed/zip/$name/kestrin-cli.exe" --version | tr -d '\r')
[ "$answer" = "kestrin-cli $version" ] || fail "the signed kestrin-cli.exe answered \"$answer\""
for file in "$work/zip/$name/kestrin.exe" "$work/zip/$name/kestrin-cli.exe" "$msi"; do
  ! verify "$file" || fail "$(basename "$file") is signed, with no certificate given"
done
status=0
KESTRIN_SIGN_CERTIFICATE=$keys/certificate.p12 bash scripts/sign-windows.sh "$signed/$name.msi" \
  2>"$work/refused.log" || status=$?
[ "$status" -eq 2 ] || fail "a certificate without its password file: status $status"
say "signed with a throw-away certificate: both programs and the installer, verified; unsigned without one"
