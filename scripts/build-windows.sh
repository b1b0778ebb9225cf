#!/usr/bin/env bash
# Builds Kestrin for Windows x64 on Debian 12 and packs what a Windows user
# installs or unzips:
#
#   bash scripts/build-windows.sh [--no-tests]      # as root
#
# 1. installs what it needs (scripts/packages.sh: kestrin_windows_build and,
#    for the tests, kestrin_windows_test),
# 2. builds the third-party libraries from Debian's sources, once: they are
#    cached in /var/cache/kestrin-mingw (scripts/build-windows-deps.sh),
# 3. builds the `windows` preset: kestrin.exe, kestrin-cli.exe and the test
#    programs, statically linked, with the commit's time as SOURCE_DATE_EPOCH
#    (the programs' PE timestamp, the packages' file times),
# 4. checks that the two programs need no DLL but Windows' own,
# 5. packs, in build/windows: kestrin-<version>-windows-x64.zip (CPack: the
#    two programs, README.txt for the clerk and the licences), the per-user
#    installer kestrin-<version>-windows-x64.msi made from it
#    (scripts/make-msi.sh), and kestrin-<version>-source.zip, the source they
#    were built from with Nettle's, which its LGPL asks for; with a
#    certificate (scripts/sign-windows.sh) the programs and the installer
#    are signed,
# 6. unless --no-tests: runs every test suite under Wine on a private X
#    display, then kestrin-cli.exe on the example list and a results file,
#    whose outputs must be byte for byte those of the Linux kestrin-cli, also
#    in a folder of 300 characters, and kestrin.exe, which must open its
#    window and close with status 0 (scripts/windows-smoke.sh); installs,
#    upgrades, starts and uninstalls the installer and signs with a
#    throw-away certificate (scripts/windows-package-test.sh),
# 7. unless --no-tests: builds the two programs again in a copy of the
#    sources elsewhere, without ccache, packs them, and compares: the zip
#    and the installer must be the same bytes.
#
# Each Wine run has a timeout; Wine's prefix is build/wine.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build=$repo/build/windows
export WINEPREFIX=$repo/build/wine
# The commit's time stands for the build's: ld writes it as the programs' PE timestamp, CPack
# as the packages' file times, so that two builds of one commit give the same bytes.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || stat -c %Y CMakeLists.txt)
fi
export SOURCE_DATE_EPOCH

say() { printf 'build-windows: %s\n' "$*" >&2; }

# --- Under the private display: the tests and the programs as a user runs them ---------------
if [ "${1:-}" = "--in-display" ]; then
  # A window manager, as on a desktop: windows get focus and a close box.
  openbox >/dev/null 2>&1 &
  wm=$!
  trap 'wineserver -k >/dev/null 2>&1 || true; kill "$wm" 2>/dev/null || true' EXIT

  say "tests under Wine"
  started=$SECONDS
  status=0
  ctest --preset windows --parallel "$(nproc)" || status=$?
  say "  tests: $((SECONDS - started)) s"
  # What each suite ran, passed and skipped, from the programs' own output.
  awk '
    /^[0-9]+\/[0-9]+ Testing: / { suite = $3 }
    /^\[==========\] [0-9]+ tests? from .* ran\./ { ran[suite] = $2 }
    /^\[  PASSED  \] [0-9]+ tests?\./ { passed[suite] = $4 }
    /^\[  SKIPPED \] [0-9]+ tests?, listed below:/ { skipped[suite] = $4 }
    /^\[  FAILED  \] [0-9]+ tests?, listed below:/ { failed[suite] = $4 }
    END {
      for (s in ran) {
        printf "build-windows:   %-24s %4d ran, %4d passed, %3d skipped, %d failed\n",
               s, ran[s], passed[s], skipped[s], failed[s]
        total_ran += ran[s]; total_passed += passed[s]; total_skipped += skipped[s]
      }
      printf "build-windows:   %-24s %4d ran, %4d passed, %3d skipped\n", "all", total_ran,
             total_passed, total_skipped
    }' "$build/Testing/Temporary/LastTest.log" >&2
  [ "$status" -eq 0 ] || exit "$status"

  bash scripts/windows-smoke.sh "$build"
  bash scripts/windows-package-test.sh "$build"
  exit 0
fi

run_tests=true
case "${1:-}" in
  "") ;;
  --no-tests) run_tests=false ;;
  *)
    echo "usage: bash scripts/build-windows.sh [--no-tests]" >&2
    exit 2
    ;;
esac

started=$SECONDS
source scripts/packages.sh
if "$run_tests"; then
  install_packages "${kestrin_windows_build[@]}" "${kestrin_windows_test[@]}" >&2
else
  install_packages "${kestrin_windows_build[@]}" >&2
fi

step=$SECONDS
KESTRIN_MINGW_PREFIX=$(bash scripts/build-windows-deps.sh)
export KESTRIN_MINGW_PREFIX
say "libraries: $((SECONDS - step)) s ($KESTRIN_MINGW_PREFIX)"

step=$SECONDS
# Rebuilds of unchanged sources come from ccache, as in scripts/build.sh.
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
export CCACHE_BASEDIR=$repo CCACHE_NOHASHDIR=1
cmake --preset windows >/dev/null
cmake --build --preset windows --parallel "$(nproc)"
say "build: $((SECONDS - step)) s"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=kestrin-$version-windows-x64

# Only Windows' own DLLs: a DLL of MinGW's (libstdc++, winpthread, zlib1) would
# be missing on the user's machine. Wine's system folder would not tell: it has
# some of them.
windows_dlls=" advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll gdi32.dll gdiplus.dll imm32.dll
  kernel32.dll msimg32.dll msvcrt.dll ole32.dll oleacc.dll oleaut32.dll rpcrt4.dll shell32.dll
  shlwapi.dll user32.dll uxtheme.dll version.dll winhttp.dll winmm.dll winspool.drv ws2_32.dll "
for exe in "$build/app/kestrin.exe" "$build/cli/kestrin-cli.exe"; do
  imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print tolower($3) }')
  for dll in $imports; do
    # Line breaks in the list count as spaces: a name at a line's end is matched too.
    if [[ "${windows_dlls//$'\n'/ }" != *" $dll "* ]]; then
      say "$(basename "$exe") needs $dll, which is not part of Windows"
      exit 1
    fi
  done
  say "$(basename "$exe"): $(stat -c %s "$exe") bytes, imports:" $imports
done

# --- The packages ------------------------------------------------------------------------------
# pack BUILD_DIR: the zip (CPack, from the install() rules) and the installer made from it.
pack() {
  local dir=$1 log
  log=$(mktemp)
  rm -f "$dir/$name.zip" "$dir/$name.msi"
  # TZ: a zip's file times are local times.
  if ! (cd "$dir" && TZ=UTC cpack --config CPackConfig.cmake) >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    say "cpack failed"
    exit 1
  fi
  grep -F 'sign-windows:' "$log" >&2 || true
  rm -f "$log"
  bash scripts/make-msi.sh "$dir/$name.zip" "$dir/kestrin.wxs" "$dir/$name.msi" "$version"
}

# The source of this build, for Nettle's LGPL (licences/README.txt in the zip): the tracked files
# as they stand (git stash create: a commit of the changes, if any, without touching the work
# tree) and Debian's source package of Nettle, in third-party/.
pack_source() {
  local output=$build/kestrin-$version-source.zip tree file added=()
  rm -f "$output"
  if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    say "no $(basename "$output"): not a git clone"
    return 0
  fi
  # A commit needs a name: one of its own, where git has none configured.
  tree=$(git -c user.name=Kestrin -c user.email=kestrin@localhost stash create)
  for file in "$KESTRIN_MINGW_PREFIX"/share/sources/*; do added+=("--add-file=$file"); done
  git archive --format=zip --prefix="kestrin-$version/third-party/" "${added[@]}" \
    --prefix="kestrin-$version/" -o "$output" "${tree:-HEAD}"
}

step=$SECONDS
pack "$build"
pack_source
say "packed in $((SECONDS - step)) s:"
for file in "$build/$name.zip" "$build/$name.msi" "$build/kestrin-$version-source.zip"; do
  [ -f "$file" ] && say "  $file ($(stat -c %s "$file") bytes)"
done

if "$run_tests"; then
  step=$SECONDS
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    say "making Wine's prefix $WINEPREFIX"
    WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d" \
      timeout 300 wineboot -i >/dev/null 2>&1
    # Wine's server and its helpers outlive wineboot by a few seconds. They started with no
    # display: a window program joining them in that time could make no dialog ("Failed to
    # create dialog"), and every window after that failed too. The tests start their own.
    timeout 60 wineserver -w
  fi
  # A private display, whatever DISPLAY says (CI has none).
  env -u DISPLAY xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -dpi 96" \
    bash "$0" --in-display
  say "under Wine: $((SECONDS - step)) s"
fi


# --- Two builds, the same bytes ---------------------------------------------------------------
if "$run_tests" && [ -n "${KESTRIN_SIGN_CERTIFICATE:-}" ]; then
  say "not built twice: signatures hold the time of signing"
elif "$run_tests"; then
  step=$SECONDS
  # A copy of the sources in another folder, built afresh (no ccache): no path of either
  # folder, and no time but the commit's, may reach the programs or the packages.
  again=$build/again
  rm -rf "$again"
  mkdir -p "$again/src"
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$again/src"
  else
    tar --exclude=./build -cf - . | tar -xf - -C "$again/src"
  fi
  (
    cd "$again/src"
    export CCACHE_DISABLE=1
    cmake --preset windows >/dev/null
    cmake --build --preset windows --parallel "$(nproc)" --target kestrin kestrin-cli kestrin_package_texts >/dev/null
    pack "$again/src/build/windows"
  )
  for file in "$name.zip" "$name.msi" app/kestrin.exe cli/kestrin-cli.exe; do
    if ! cmp "$build/$file" "$again/src/build/windows/$file"; then
      say "a second build made another $file"
      exit 1
    fi
  done
  say "built again elsewhere: the same programs, zip and installer ($((SECONDS - step)) s)"
  rm -rf "$again"
fi
say "done in $((SECONDS - started)) s"
