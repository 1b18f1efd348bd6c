#!/usr/bin/env bash
# tabby-server on several processes: a temporary PostgreSQL cluster, 1, 2 and 4 server
# processes behind nginx as the load balancer, and one SQLite server behind the same
# nginx for comparison; everything on loopback, everything stopped by its pid at the end.
#   bench/server/cluster.sh [seconds per run]     (default 10)
#   SERVER_ARGS="--io-threads 1" bench/server/cluster.sh   adds flags to every server (one
#   I/O thread each shows how reads grow with processes before the cores run out)
# Leaderboard top-100, user-data read and device login, 64 connections, req/s and p99.
# Servers, nginx and PostgreSQL share the first half of the cores the script may use (run
# it under `taskset -c LIST` to leave some out); wrk runs on the other half. The build uses BUILD_JOBS parallel jobs (default 3: the machine is shared).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-10}
connections=64

source bench/server/common.sh
build_bench tabby-server server_bench_prepare server_bench_staleness
server_bin=build-bench/apps/tabby-server/tabby-server
prepare_bin=build-bench/bench/server/server_bench_prepare
staleness_bin=build-bench/bench/server/server_bench_staleness

work=$(mktemp -d)
chmod 755 "$work"  # the postgres user reaches its cluster directory through here
server_pids=()
stop_servers() {
  for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${server_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  server_pids=()
}
stop_nginx() {
  if [ -f "$work/nginx.pid" ]; then
    local pid; pid=$(cat "$work/nginx.pid")
    kill "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    rm -f "$work/nginx.pid"
  fi
}
cleanup() {
  if grep -q internal_error "$work/server.err" 2>/dev/null; then
    echo "internal errors from the servers:" >&2; sort "$work/server.err" | uniq -c | sort -rn | head -5 >&2
  fi
  stop_servers
  stop_nginx
  scripts/postgres_cluster.sh stop "$work/pg"  # pg_ctl signals the postmaster's pid
  rm -rf "$work"
}
trap cleanup EXIT


ports=()
start_servers() {  # start_servers COUNT DATABASE
  ports=()
  for i in $(seq "$1"); do
    rm -f "$work/port-$i"
    taskset -c "$server_cpus" "$server_bin" --port 0 --port-file "$work/port-$i" --database "$2" \
      --login-rate 0 --trusted-proxy 127.0.0.1/32 --access-log off ${SERVER_ARGS:-} 2>>"$work/server.err" &
    server_pids+=($!)
    for _ in $(seq 500); do [ -s "$work/port-$i" ] && break; sleep 0.02; done
    [ -s "$work/port-$i" ] || { echo "tabby-server $i did not start:" >&2; cat "$work/server.err" >&2; exit 1; }
    ports+=("$(cat "$work/port-$i")")
  done
}

nginx_port=$(free_port)
start_nginx() {  # in front of the servers in $ports
  local upstreams="" user_line=""
  for p in "${ports[@]}"; do upstreams+="server 127.0.0.1:$p; "; done
  [ "$(id -u)" -ne 0 ] || user_line="user root;"
  sed -e "s|@DIR@|$work|g" -e "s|@PORT@|$nginx_port|g" -e "s|@WORKERS@|$half|g" \
    -e "s|@USER_LINE@|$user_line|" -e "s|@UPSTREAMS@|$upstreams|" \
    bench/server/cluster-nginx.conf.in >"$work/nginx.conf"
  taskset -c "$server_cpus" nginx -c "$work/nginx.conf" -p "$work" -e "$work/nginx-error.log" 2>/dev/null
  for _ in $(seq 100); do (echo >"/dev/tcp/127.0.0.1/$nginx_port") 2>/dev/null && return; sleep 0.05; done
  echo "nginx did not start" >&2; exit 1
}

# run_wrk PATH BODY TOKENS -> "req/s p99"
run_wrk() {
  local out
  out=$(BODY="$2" TOKENS="$3" taskset -c "$wrk_cpus" wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" \
    --latency -s bench/server/request.lua "http://127.0.0.1:$nginx_port$1")
  if echo "$out" | grep -q "Non-2xx"; then echo "$out" >&2; echo "non-2xx answers on $1" >&2; exit 1; fi
  echo "$(echo "$out" | awk '/Requests\/sec/ {print $2}') $(echo "$out" | awk '$1 == "99%" {print $2}')"
}

scenarios=(
  "leaderboard-top-100|/v1/leaderboard/page|{\"statistic\":\"Default\",\"start\":0,\"max_count\":100,\"profile\":[\"avatar_url\",\"country\"]}"
  "user-data-read|/v1/user-data/get|{}"
  "device-login|/v1/login/device|{\"title_id\":\"tabby\",\"device_id\":\"bench-device-%d\"}"
)

# measure LABEL COUNT DATABASE: one table row per scenario
measure() {
  start_servers "$2" "$3"
  start_nginx
  local tokens; tokens=$("$prepare_bin" "$nginx_port" 200 "$work/static")
  local row="$1"
  for s in "${scenarios[@]}"; do
    IFS='|' read -r _ path body <<<"$s"
    read -r rps p99 <<<"$(run_wrk "$path" "$body" "$tokens")"
    row+=" | $rps | $p99"
  done
  echo "$row |"
  if [ "$2" -gt 1 ]; then
    stale_line=$("$staleness_bin" "${ports[0]}" "${ports[1]}" 200)
    stale+=("$1: $stale_line")
  fi
  stop_nginx
  stop_servers
}

scripts/postgres_cluster.sh start "$work/pg" --durable >/dev/null
[ -s "$work/pg/url" ] || { echo "PostgreSQL is not installed" >&2; exit 1; }
base_url=$(cat "$work/pg/url")
schema_url() {  # a fresh schema per run, so each starts from empty tables
  psql "$base_url" -qAtc "CREATE SCHEMA $1"
  echo "$base_url&options=-csearch_path%3D$1"
}

stale=()
echo "== $connections connections through nginx, ${seconds}s each, servers on cpus $server_cpus, wrk on $wrk_cpus${SERVER_ARGS:+, servers with $SERVER_ARGS}"
echo "| engine, processes | top-100 req/s | p99 | user-data read req/s | p99 | device login req/s | p99 |"
echo "|---|---|---|---|---|---|---|"
measure "SQLite, 1" 1 "$work/sqlite.db"
for n in 1 2 4; do measure "PostgreSQL, $n" "$n" "$(schema_url "n$n")"; done
echo
echo "== a score posted through one process, until another shows it"
printf '%s\n' "${stale[@]}"
