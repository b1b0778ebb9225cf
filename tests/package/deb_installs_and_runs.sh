#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into an empty
# root, checks that it holds every file a user needs (in usr/bin/ the two
# programs alone) and that every package it depends on is installed here in a
# version it accepts, then runs the unpacked kestrin-cli (on a text list, on
# an .xlsx workbook and converting results) and the unpacked dialog (on the
# test display) and closes the dialog: all must end with status 0.
#   deb_installs_and_runs.sh BUILD_DIR CLOSE_WINDOW VERSION FIXTURES_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/close_dialog.sh"
build_dir=$1
close_window=$2
version=$3
fixtures=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

arch=$(dpkg --print-architecture)
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb="$work/out/kestrin_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "no package $deb" >&2; ls "$work/out" >&2; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = kestrin ] || { echo "package name is not kestrin" >&2; exit 1; }
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "package version is not $version" >&2; exit 1; }

# Every declared dependency: some alternative installed in an accepted version.
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || { echo "the package declares no dependencies" >&2; exit 1; }
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
  satisfied=no
  IFS='|' read -ra alternatives <<<"$clause"
  for alternative in "${alternatives[@]}"; do
    read -r name relation wanted <<<"$(sed -E 's/[()]/ /g' <<<"$alternative")"
    name=${name%%:*}
    installed=$(dpkg-query -W -f='${Status} ${Version}' "$name" 2>/dev/null || true)
    [[ $installed == "install ok installed "* ]] || continue
    if [ -z "${relation:-}" ] || dpkg --compare-versions "${installed##* }" "$relation" "$wanted"; then
      satisfied=yes
      break
    fi
  done
  if [ "$satisfied" != yes ]; then
    echo "dependency not installed: $clause" >&2
    exit 1
  fi
done
# The workbook libraries the programs link are declared too.
for library in libzip4 libxlsxwriter4; do
  [[ ",$depends" == *", $library "* || ",$depends" == *",$library "* ]] ||
    { echo "the package does not depend on $library: $depends" >&2; exit 1; }
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
app_id=org.kestrin.Kestrin
for file in usr/bin/kestrin usr/bin/kestrin-cli \
  usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/kestrin.svg usr/share/icons/hicolor/48x48/apps/kestrin.png \
  usr/share/man/man1/kestrin-cli.1 usr/share/bash-completion/completions/kestrin-cli; do
  [ -e "$root/$file" ] || { echo "not in the package: $file" >&2; exit 1; }
done

programs=$(cd "$root/usr/bin" && echo *)
[ "$programs" = "kestrin kestrin-cli" ] ||
  { echo "usr/bin/ of the package holds \"$programs\", not the two programs alone" >&2; exit 1; }

# The man page renders without complaints; the completion offers the commands.
warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/kestrin-cli.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "man page: $warnings" >&2; exit 1; }
offered=$(bash -c '
  source /usr/share/bash-completion/bash_completion
  source "$1"
  COMP_WORDS=(kestrin-cli pre); COMP_CWORD=1; COMP_LINE="kestrin-cli pre"; COMP_POINT=${#COMP_LINE}
  _kestrin_cli kestrin-cli pre kestrin-cli
  echo "${COMPREPLY[*]}"' _ "$root/usr/share/bash-completion/completions/kestrin-cli")
[ "$offered" = prepare ] || { echo "completion of \"pre\" offered \"$offered\"" >&2; exit 1; }

cli_version=$("$root/usr/bin/kestrin-cli" --version)
[ "$cli_version" = "kestrin-cli $version" ] || { echo "installed kestrin-cli says \"$cli_version\"" >&2; exit 1; }
mkdir "$work/list"
printf '1;101010101;ACME;\n' >"$work/list/payees.txt"
"$root/usr/bin/kestrin-cli" --quiet prepare "$work/list/payees.txt"
[ "$(cat "$work/list/Ready for TIN Match.txt")" = $'1;101010101;ACME;\r' ] ||
  { echo "the installed kestrin-cli wrote the wrong upload file" >&2; exit 1; }
mkdir "$work/book"
cp "$fixtures/sheets/libreoffice.xlsx" "$work/book/payees.xlsx"
"$root/usr/bin/kestrin-cli" --quiet prepare "$work/book/payees.xlsx"
cmp -s "$work/book/Ready for TIN Match.txt" "$fixtures/prepare/sheets.expected-upload.txt" ||
  { echo "the installed kestrin-cli read the .xlsx list wrongly" >&2; exit 1; }
printf '1;101010101;ACME;0\r\n' >"$work/book/results.txt"
"$root/usr/bin/kestrin-cli" --quiet convert "$work/book/results.txt"
[ -s "$work/book/Tin Match Results.xlsx" ] ||
  { echo "the installed kestrin-cli wrote no results workbook" >&2; exit 1; }

"$root/usr/bin/kestrin" &
pid=$!
close_dialog_and_expect_success "$close_window" "$pid"
echo "kestrin_${version}_${arch}.deb installs, its dependencies are met, both programs run"
