#!/usr/bin/env bash
# Runs the board and desktop benchmarks of two builds alternately, several times, and prints
# each figure's min / median / max for both, side by side: on a shared, noisy machine only
# figures taken in the same stretch of time compare.
#   bench/compare.sh BASE_BUILD_DIR NEW_BUILD_DIR [runs]
# Both builds need the board_bench and desktop_bench targets (a Release build is meant);
# the figures are read with jq.
set -euo pipefail
base=${1:?base build folder}
new=${2:?new build folder}
runs=${3:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

benches=("bench/board/board_bench --benchmark_filter=LoadLevel"
         "bench/desktop/desktop_bench --benchmark_filter=GameStartUp|ScreenFrame|MasterLevelFrame|FeedbackFrame|BannerFrame")
for ((run = 1; run <= runs; ++run)); do
  for side in base new; do
    dir=$base
    [[ $side == new ]] && dir=$new
    for bench in "${benches[@]}"; do
      # A run that fails or leaves broken output is reported and left out of the figures.
      # shellcheck disable=SC2086
      if ! "$dir"/$bench --benchmark_format=json > "$out/json" 2> "$out/err" || ! jq -e . "$out/json" > /dev/null 2>&1; then
        echo "compare.sh: run $run of $dir/${bench%% *} failed and is left out:" >&2
        tail -n 5 "$out/err" >&2
        continue
      fi
      # One row per figure: side, name, wall time (what a player waits for), unit, allocations.
      jq -r --arg side "$side" '.benchmarks[] | [$side, .name, .real_time, .time_unit,
        (.["allocs/load"] // .["allocs/frame"] // "")] | map(tostring) | join(",")' "$out/json" >> "$out/rows"
    done
  done
done

printf '%-40s %-6s %28s %28s\n' figure unit "base min / median / max" "new min / median / max"
for name in $(cut -d, -f2 "$out/rows" | sort -u); do
  # The unit from either build: a figure may be new to one of them.
  unit=$(awk -F, -v name="$name" '$2 == name { print $4; exit }' "$out/rows")
  line=$(printf '%-40s %-6s' "$name" "$unit")
  for side in base new; do
    stats=$(awk -F, -v side="$side" -v name="$name" '$1 == side && $2 == name { print $3 }' "$out/rows" | sort -g |
      awk '{ v[NR] = $1 } END { if (NR) printf "%.3g / %.3g / %.3g", v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[NR] }')
    allocs=$(awk -F, -v side="$side" -v name="$name" '$1 == side && $2 == name && $5 != "" { a = sprintf("%.0f", $5) } END { print a }' "$out/rows")
    line+=$(printf ' %28s' "$stats${allocs:+ ($allocs allocs)}")
  done
  echo "$line"
done
