#!/usr/bin/env bash
# Benchmarks tabby-server against a static nginx ceiling, then with 5,000 idle keep-alive
# connections open beside the busy ones, then checks that leaderboard reads stay flat
# from 1,000 to 1,000,000 ranked players.
#   bench/server/run.sh [seconds per run]     (default 10)
# The server and nginx share the first half of the cores the script may use (run it under
# `taskset -c LIST` to leave some out); wrk runs on the other half.
# The build uses BUILD_JOBS parallel jobs (default 3).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-10}
connections=64
idle_connections=5000

source bench/server/common.sh
build_bench tabby-server server_bench_prepare server_idle_clients server_ranking_bench server_service_bench
server_bin=build-bench/apps/tabby-server/tabby-server
prepare_bin=build-bench/bench/server/server_bench_prepare
idle_bin=build-bench/bench/server/server_idle_clients

work=$(mktemp -d)
server_pid=""
idle_pid=""
cleanup() {
  [ -n "$idle_pid" ] && kill "$idle_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT


start_server() {  # start_server DATABASE
  rm -f "$work/port"
  taskset -c "$server_cpus" "$server_bin" --port 0 --port-file "$work/port" --database "$1" \
    --login-rate 0 --access-log "$work/access.log" --max-connections-per-address 20000 \
    --keep-alive-timeout-ms 600000 2>>"$work/server.err" &
  server_pid=$!
  for _ in $(seq 500); do [ -s "$work/port" ] && break; sleep 0.02; done
  port=$(cat "$work/port")
}

stop_server() {
  kill "$server_pid"; wait "$server_pid" || true; server_pid=""
}

# run_wrk PORT PATH BODY TOKENS -> "req/s p50 p99"
run_wrk() {
  local out
  out=$(BODY="$3" TOKENS="$4" taskset -c "$wrk_cpus" wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" \
    --latency -s bench/server/request.lua "http://127.0.0.1:$1$2")
  if echo "$out" | grep -q "Non-2xx"; then echo "$out" >&2; echo "non-2xx answers on $2" >&2; exit 1; fi
  local rps p50 p99
  rps=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
  p50=$(echo "$out" | awk '$1 == "50%" {print $2}')
  p99=$(echo "$out" | awk '$1 == "99%" {print $2}')
  echo "$rps $p50 $p99"
}

# name path body
scenarios=(
  "device-login|/v1/login/device|{\"title_id\":\"tabby\",\"device_id\":\"bench-device-%d\"}"
  "user-data-read|/v1/user-data/get|{}"
  "statistic-update|/v1/statistics/update|{\"name\":\"Default\",\"value\":%d}"
  "leaderboard-top-100|/v1/leaderboard/page|{\"statistic\":\"Default\",\"start\":0,\"max_count\":100,\"profile\":[\"avatar_url\",\"country\"]}"
)

echo "== tabby-server vs static nginx, $connections connections, ${seconds}s each, server on cpus $server_cpus, wrk on $wrk_cpus"
start_server "$work/bench.db"
prepare_args=()
for s in "${scenarios[@]}"; do IFS='|' read -r name path body <<<"$s"; prepare_args+=("$path" "$body"); done
mkdir -p "$work/static"
tokens=$("$prepare_bin" "$port" 200 "$work/static" "${prepare_args[@]}")

nginx_port=$(free_port)
# Under root, nginx would hand its workers to another user, who cannot read $work.
user_line=""
[ "$(id -u)" -ne 0 ] || user_line="user root;"
sed -e "s|@DIR@|$work|g" -e "s|@PORT@|$nginx_port|g" -e "s|@WORKERS@|$half|g" -e "s|@USER_LINE@|$user_line|" \
  bench/server/nginx.conf.in >"$work/nginx.conf"
taskset -c "$server_cpus" nginx -c "$work/nginx.conf" -p "$work" -e "$work/nginx-error.log" 2>/dev/null
sleep 0.3

printf "%-22s %12s %9s %9s %14s %9s %9s %7s\n" scenario "req/s" p50 p99 "nginx req/s" p50 p99 ratio
for s in "${scenarios[@]}"; do
  IFS='|' read -r name path body <<<"$s"
  read -r rps p50 p99 <<<"$(run_wrk "$port" "$path" "$body" "$tokens")"
  read -r nrps np50 np99 <<<"$(run_wrk "$nginx_port" "$path" "$body" "$tokens")"
  ratio=$(awk -v a="$rps" -v b="$nrps" 'BEGIN {printf "%.2f", a / b}')
  printf "%-22s %12s %9s %9s %14s %9s %9s %7s\n" "$name" "$rps" "$p50" "$p99" "$nrps" "$np50" "$np99" "$ratio"
done

echo
echo "== the same $connections busy connections without and with $idle_connections idle keep-alive ones open"
printf "%-22s %12s %9s %9s %14s %9s %9s %7s\n" scenario "req/s" p50 p99 "with idle" p50 p99 ratio
for s in "${scenarios[@]}"; do
  IFS='|' read -r name path body <<<"$s"
  case "$name" in user-data-read|leaderboard-top-100) ;; *) continue ;; esac
  read -r rps p50 p99 <<<"$(run_wrk "$port" "$path" "$body" "$tokens")"
  taskset -c "$wrk_cpus" "$idle_bin" "$port" "$idle_connections" >"$work/idle.out" &
  idle_pid=$!
  for _ in $(seq 1000); do grep -q ready "$work/idle.out" && break; sleep 0.02; done
  grep -q ready "$work/idle.out" || { echo "the idle connections did not open" >&2; exit 1; }
  read -r irps ip50 ip99 <<<"$(run_wrk "$port" "$path" "$body" "$tokens")"
  kill "$idle_pid"; wait "$idle_pid" 2>/dev/null || true; idle_pid=""
  ratio=$(awk -v a="$irps" -v b="$rps" 'BEGIN {printf "%.2f", a / b}')
  printf "%-22s %12s %9s %9s %14s %9s %9s %7s\n" "$name" "$rps" "$p50" "$p99" "$irps" "$ip50" "$ip99" "$ratio"
done
stop_server

echo
echo "== leaderboard flatness: 1,000 vs 1,000,000 ranked players (seeded straight into SQLite)"
printf "%-10s %10s %14s %9s %9s %14s %9s %9s\n" players "start" "top-100 req/s" p50 p99 "around req/s" p50 p99
for players in 1000 1000000; do
  db="$work/flat-$players.db"
  start_server "$db"; stop_server  # the server makes the schema
  sqlite3 "$db" ".parameter set :players $players" ".read bench/server/seed.sql"
  t0=$(date +%s%N)
  start_server "$db"
  t1=$(date +%s%N)
  flat_tokens=$("$prepare_bin" "$port" 64 "$work/static")
  read -r trps tp50 tp99 <<<"$(run_wrk "$port" /v1/leaderboard/page \
    '{"statistic":"Default","start":0,"max_count":100,"profile":["avatar_url","country"]}' "$flat_tokens")"
  read -r arps ap50 ap99 <<<"$(run_wrk "$port" /v1/leaderboard/around \
    '{"statistic":"Default","max_count":10,"player_id":"B%015X"}' "$flat_tokens")"
  printf "%-10s %10s %14s %9s %9s %14s %9s %9s\n" "$players" "$(( (t1 - t0) / 1000000 ))ms" \
    "$trps" "$tp50" "$tp99" "$arps" "$ap50" "$ap99"
  stop_server
  if [ "$players" = 1000000 ]; then
    echo "(for comparison, one position by counting rows ahead in SQLite at 1,000,000:)"
    printf '.timer on\nSELECT COUNT(*) FROM statistic_values WHERE statistic = 1 AND value > 50000;\n' | sqlite3 "$db"
  fi
done

# Logins with a large sessions table: what one login costs should not grow with it.
echo
echo "== device login, $connections connections, with 1,000,000 sessions already stored (logins by 1,000 players spread over them)"
printf "%-22s %12s %9s %9s\n" scenario "req/s" p50 p99
db="$work/sessions.db"
start_server "$db"; stop_server
sqlite3 "$db" ".parameter set :players 1000000" ".read bench/server/seed.sql" ".read bench/server/seed_sessions.sql"
start_server "$db"
read -r lrps lp50 lp99 <<<"$(run_wrk "$port" /v1/login/device '{"title_id":"tabby","device_id":"seed-device-%d"}' "")"
printf "%-22s %12s %9s %9s\n" device-login "$lrps" "$lp50" "$lp99"
stop_server

echo
echo "== in-memory ranking (Google Benchmark)"
taskset -c "$server_cpus" build-bench/bench/server/server_ranking_bench --benchmark_min_time=0.2

echo
echo "== Service::Handle in-process, no HTTP (Google Benchmark)"
taskset -c "$server_cpus" build-bench/bench/server/server_service_bench --benchmark_min_time=0.2
