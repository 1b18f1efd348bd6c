#!/usr/bin/env bash
# Runs every fuzz target of a TABBY_FUZZ build (default build-sanitize/, made by
# scripts/sanitize.sh) for FUZZ_SECONDS each (default 45), as many at once as there are
# cores. Each starts from its committed corpus in fuzz/corpus/<target>/; new inputs go to a
# scratch folder, so the committed corpus only changes when someone copies inputs into it.
# A finding is saved as <build>/fuzz/findings/<target>-crash-... and fails the run.
#   FUZZ_SECONDS=3600 bash scripts/fuzz.sh      # an hour per target
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-sanitize}
seconds=${FUZZ_SECONDS:-45}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
list="$dir/fuzz/targets.txt"
[ -f "$list" ] || { echo "no fuzz targets in $dir: configure it with -DTABBY_FUZZ=ON (scripts/sanitize.sh does)" >&2; exit 1; }

findings="$dir/fuzz/findings"
scratch="$dir/fuzz/scratch"
mkdir -p "$findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local target=$1
  mkdir -p "$scratch/$target"
  if "$dir/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$findings/$target-" "$scratch/$target" "fuzz/corpus/$target" \
       >"$dir/fuzz/$target.log" 2>&1; then
    echo "fuzz $target: ${seconds}s, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/fuzz/$target.log" | grep -o '[0-9]*$') runs, no finding"
  else
    echo "fuzz $target: FOUND A FAULT (input in $findings/); its log:" >&2
    tail -n 60 "$dir/fuzz/$target.log" >&2
    return 1
  fi
}
export -f run_one
export dir seconds findings scratch
xargs -P "$jobs" -I{} bash -c 'run_one {}' < "$list"
