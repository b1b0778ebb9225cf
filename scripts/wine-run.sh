#!/usr/bin/env bash
# Runs a Windows program under Wine the way Kestrin's Windows tests run: the
# `windows` preset's CMAKE_CROSSCOMPILING_EMULATOR, so `ctest --preset windows`
# runs each test program through it.
#   scripts/wine-run.sh PROGRAM.exe [ARGUMENT...]
# No .NET or HTML engine is offered (their installers would wait for a click),
# a crash ends the program at once with its code instead of waiting in
# Wine's debugger (with Wine's defaults a crash hangs or even exits 0), and
# shortcuts an installer makes stay in Wine's Start menu: no Linux menu
# entries, icons or desktop files are made for them in the home folder. A
# program that runs longer than KESTRIN_WINE_TIMEOUT seconds (default 900) is
# ended, as is every Wine run here. WINEPREFIX defaults to build/wine; the
# window programs need DISPLAY (scripts/build-windows.sh starts Xvfb).
set -euo pipefail
export WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d"
export WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "$0")/.." && pwd)/build/wine}
exec timeout --kill-after=10 "${KESTRIN_WINE_TIMEOUT:-900}" wine "$@"
