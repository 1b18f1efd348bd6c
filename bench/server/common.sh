# Shared by the server benchmarks (sourced, from the repository's top): the Release
# build, the split of the cores and a free loopback port.

# build_bench TARGET...: the Release build in build-bench, BUILD_JOBS jobs (default 3: the
# machine is shared).
build_bench() {
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTABBY_DESKTOP=OFF -DTABBY_TESTS=OFF >/dev/null
  cmake --build build-bench -j "${BUILD_JOBS:-3}" --target "$@" >/dev/null
}

# The servers (and nginx) get the first half of the cores this script may use, wrk the
# other half; run it under `taskset -c LIST` to keep it off cores reserved for other work.
allowed=()
IFS=',' read -ra cpu_ranges <<<"$(awk '/^Cpus_allowed_list/ {print $2}' /proc/self/status)"
for range in "${cpu_ranges[@]}"; do
  first=${range%-*}; last=${range#*-}
  for ((cpu = first; cpu <= last; ++cpu)); do allowed+=("$cpu"); done
done
cores=${#allowed[@]}
half=$(( cores / 2 > 0 ? cores / 2 : 1 ))
server_cpus=$(IFS=,; echo "${allowed[*]:0:half}")
wrk_cpus=$(IFS=,; echo "${allowed[*]:half}")
[ -n "$wrk_cpus" ] || wrk_cpus=$server_cpus
wrk_threads=$(( cores - half < 4 ? (cores - half > 0 ? cores - half : 1) : 4 ))

free_port() {  # a loopback port nothing answers on
  local p
  while :; do
    p=$(( 20000 + RANDOM % 20000 ))
    (echo >"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
}
