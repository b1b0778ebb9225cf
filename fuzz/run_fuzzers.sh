#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (default 60), starting from the
# committed seed corpus. New inputs go to a scratch corpus, not the repository;
# a crashing input is left beside it as TARGET-crash-*.
#   fuzz/run_fuzzers.sh [SECONDS] [TARGET...]      (build first: scripts/build.sh sanitize)
# KESTRIN_FUZZ_TIMEOUT (seconds, default 30) is how long one input may take
# before it counts as a hang; raise it on a machine busy with other work.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
timeout="${KESTRIN_FUZZ_TIMEOUT:-30}"
shift || true
bin="$PWD/build/sanitize/fuzz"
scratch="${KESTRIN_FUZZ_SCRATCH:-$PWD/build/sanitize/fuzz-corpus}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

failed=0
for target in "${targets[@]}"; do
  seeds="fuzz/corpus/${target%_fuzz}"
  log="$scratch/$target.log"
  mkdir -p "$scratch/$target"
  echo "== $target: ${seconds}s"
  if "$bin/$target" -max_total_time="$seconds" -max_len=65536 -timeout="$timeout" -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$scratch/$target-" "$scratch/$target" "$seeds" >"$log" 2>&1; then
    grep -E "^Done" "$log"
  else
    failed=1
    echo "$target FAILED; its log:" >&2
    tail -n 60 "$log" >&2
  fi
done
exit "$failed"
