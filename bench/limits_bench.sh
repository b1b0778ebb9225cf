#!/usr/bin/env bash
# Runs `kestrin-cli prepare` (and `convert` on the long line) on the inputs of
# gen_limits.py: hostile files, which must be refused (or read) at once and
# cheaply, and lists at the documented limits, which must be read whole in
# little more than what they hold. Prints each run's wall time, peak RSS and
# first message. No run may pass PEAK_LIMIT_MB (default 6000) or TIME_LIMIT
# seconds (default 300): an older binary that runs away is stopped there.
#   bench/limits_bench.sh      (build first: scripts/build.sh release)
#   KESTRIN_CLI=/path/to/older/kestrin-cli bench/limits_bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages time python3 util-linux
cli="${KESTRIN_CLI:-$PWD/build/release/cli/kestrin-cli}"
[ -x "$cli" ] || { echo "build first: scripts/build.sh release" >&2; exit 1; }
peak_limit_mb="${PEAK_LIMIT_MB:-6000}"
time_limit="${TIME_LIMIT:-300}"

data="$PWD/bench/data/limits"
[ -f "$data/page-128m.xls" ] || python3 bench/gen_limits.py "$data"

hostile=(huge-tag.xlsx blanks.xlsx spaces.ods huge-string.xlsx empty-strings.xlsx line.txt
         padded.xls)
at_limits=(rows-10m.txt text-512m.txt lines-1m.csv rows-1m.xlsx rows-1m.ods stream-500m.xls
           page-128m.xls)

run() {  # command, file
  local out="$data/out" log="$data/run.log"
  rm -rf "$out" && mkdir -p "$out"
  local status=0
  /usr/bin/time -f "%e %M" -o "$data/time.txt" \
    prlimit --as=$((peak_limit_mb * 1024 * 1024)) timeout "$time_limit" \
    "$cli" "$1" --output-dir "$out" "$data/$2" >"$log" 2>&1 || status=$?
  # time writes "Command exited with non-zero status" first when it did.
  read -r wall rss < <(tail -n 1 "$data/time.txt") || true
  local said
  said=$({ grep -v '^ *$' "$log" || true; } | head -n 1 | sed "s|$data/||g" | cut -c1-110)
  if [ "$status" -eq 124 ]; then said="(stopped after ${time_limit} s) $said"; fi
  if [ "$status" -gt 128 ] && [ "$status" -ne 124 ]; then said="(killed by signal $((status - 128))) $said"; fi
  printf "%-22s %10s %8s s %8d MiB  %s\n" "$2" "$(du -h --apparent-size "$data/$2" | cut -f1)" \
    "$wall" "$((rss / 1024))" "$said"
}

printf "%-22s %10s %10s %12s  %s\n" "file" "size" "wall" "peak RSS" "first message"
echo "-- hostile: refused (or read) at once and cheaply"
for file in "${hostile[@]}"; do run prepare "$file"; done
run convert line.txt
echo "-- at the documented limits: read whole"
for file in "${at_limits[@]}"; do run prepare "$file"; done
