# Shared by the server benchmarks (sourced, from the repository's top): the Release
# build, the split of the cores and a free loopback port.

# build_bench TARGET...: the Release build in build-bench, BUILD_JOBS jobs (default 3: the
# machine is shared).
build_bench() {
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTABBY_DESKTOP=OFF -DTABBY_TESTS=OFF >/dev/null
  cmake --build build-bench -j "${BUILD_JOBS:-3}" --target "$@" >/dev/null
}

# The servers (and nginx) get the first half of the cores this script may use (its own
# affinity, so `taskset -c 2-14 bench/server/run.sh` keeps everything off cores 0 and 1),
# wrk the other half.
allowed=()
IFS=',' read -ra ranges <<<"$(awk '/^Cpus_allowed_list/ {print $2}' /proc/self/status)"
for r in "${ranges[@]}"; do
  allowed+=($(seq "${r%-*}" "${r#*-}"))
done
cores=${#allowed[@]}
half=$(( cores / 2 > 0 ? cores / 2 : 1 ))
cpu_list() { local IFS=','; echo "$*"; }
server_cpus=$(cpu_list "${allowed[@]:0:half}")
wrk_cpus=$(cpu_list "${allowed[@]:half}")
[ "$cores" -gt 1 ] || wrk_cpus=${allowed[0]}
wrk_threads=$(( cores - half < 4 ? (cores - half > 0 ? cores - half : 1) : 4 ))

free_port() {  # a loopback port nothing answers on
  local p
  while :; do
    p=$(( 20000 + RANDOM % 20000 ))
    (echo >"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
}
