#!/usr/bin/env bash
# Shows that the idle kestrin dialog uses no measurable CPU: starts it on a
# private Xvfb display, lets it settle (12 s, as GTK blinks the caret of the
# focused box for its first 10 s), then reads its CPU time (utime + stime
# from /proc/PID/stat) before and after an idle interval. Optionally saves a
# screenshot of the screen.
#   bench/ui_idle_cpu.sh [build-dir] [seconds] [screenshot.png]
set -euo pipefail
source "$(dirname "$0")/../scripts/packages.sh"
install_packages xvfb xauth imagemagick
build=${1:-build/release}
seconds=${2:-10}
shot=${3:-}
program="$build/app/kestrin"
settle=12
[ -x "$program" ] || { echo "ui_idle_cpu: no $program (build first)" >&2; exit 1; }

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
set -euo pipefail
program=$1 seconds=$2 shot=$3 settle=$4
"$program" &
pid=$!
sleep "$settle"
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s.%N)
[ -n "$shot" ] && import -window root "$shot"
kill "$pid"
wait "$pid" 2>/dev/null || true
awk -v prog="$(basename "$program")" -v b="$before" -v a="$after" -v hz="$hz" -v s="$start" -v e="$end" 'BEGIN {
  cpu = (a - b) / hz; wall = e - s;
  printf "idle CPU of " prog ": %.2f s of CPU in %.1f s (%.2f%%), %d clock ticks of 1/%d s\n",
         cpu, wall, 100 * cpu / wall, a - b, hz }'
INNER
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" bash "$inner" "$program" "$seconds" "$shot" "$settle"
