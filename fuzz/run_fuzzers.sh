#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (default 60), starting from the
# committed seed corpus and from the corpus earlier runs grew. That corpus is
# kept out of the repository, in a cache folder that outlives the build
# (KESTRIN_FUZZ_CORPUS, by default /var/cache/kestrin-fuzz, which CI keeps as
# it keeps the Windows libraries in /var/cache/kestrin-mingw; the build folder
# where that cannot be written), so each run starts where the last one ended.
# Logs and crashing inputs go to a scratch folder (KESTRIN_FUZZ_SCRATCH, by
# default build/sanitize/fuzz-corpus) as TARGET-crash-*.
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
corpus="${KESTRIN_FUZZ_CORPUS:-/var/cache/kestrin-fuzz}"
if ! mkdir -p "$corpus" 2>/dev/null || [ ! -w "$corpus" ]; then corpus="$scratch"; fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
# A grown corpus is merged down to the inputs that still add coverage once it
# holds more than this many.
merge_above=5000

# What a target needs beyond the flags all share.
declare -A extra_flags=(
  # Its inputs are recipes of a few bytes for parts of many megabytes: no
  # allocation may come near what a hostile file must be refused within.
  [expanded_parts_fuzz]="-malloc_limit_mb=256 -max_len=4096"
)

export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

failed=0
for target in "${targets[@]}"; do
  seeds="fuzz/corpus/${target%_fuzz}"
  grown="$corpus/$target"
  log="$scratch/$target.log"
  mkdir -p "$scratch" "$grown"
  echo "== $target: ${seconds}s (corpus $grown)"
  # Two runs on one machine take turns with one target's corpus.
  exec {lock}>"$corpus/$target.lock"
  flock "$lock"
  # shellcheck disable=SC2086
  if "$bin/$target" -max_total_time="$seconds" -max_len=65536 -timeout="$timeout" \
      -rss_limit_mb=2048 ${extra_flags[$target]:-} -print_final_stats=1 \
      -artifact_prefix="$scratch/$target-" "$grown" "$seeds" >"$log" 2>&1; then
    grep -E "^Done" "$log"
  else
    failed=1
    echo "$target FAILED; its log:" >&2
    tail -n 60 "$log" >&2
  fi
  if [ "$(find "$grown" -type f | wc -l)" -gt "$merge_above" ]; then
    merged="$grown.merging"
    rm -rf "$merged" && mkdir -p "$merged"
    # shellcheck disable=SC2086
    if "$bin/$target" -merge=1 -timeout="$timeout" -rss_limit_mb=2048 ${extra_flags[$target]:-} \
        "$merged" "$grown" >>"$log" 2>&1; then
      rm -rf "$grown" && mv "$merged" "$grown"
    else
      rm -rf "$merged"
    fi
  fi
  exec {lock}>&-
done
exit "$failed"
