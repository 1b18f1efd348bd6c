#!/usr/bin/env bash
# A throw-away PostgreSQL cluster in a directory of its own, reachable only through a
# Unix socket in that directory (nothing listens on TCP).
#   scripts/postgres_cluster.sh start DIR [--durable]   then DIR/url holds the database URL
#   scripts/postgres_cluster.sh stop DIR                stops it (by the postmaster's pid) and removes DIR
# Without --durable the cluster skips fsync: for tests, which never crash the database itself.
# When PostgreSQL is not installed, start says so, exits 0 and writes no DIR/url.
# Under root the cluster runs as the unprivileged postgres user, as PostgreSQL insists.
set -euo pipefail
action=${1:?start or stop}
dir=${2:?directory}
durable=${3:-}

bindir=$(pg_config --bindir 2>/dev/null || true)
[ -x "$bindir/initdb" ] || bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop() {
  if [ -f "$dir/data/postmaster.pid" ] && [ -x "$bindir/pg_ctl" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

case "$action" in
  stop) stop ;;
  start)
    stop  # whatever an interrupted run left behind
    if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
      echo "PostgreSQL is not installed (no initdb); the PostgreSQL runs will be skipped"
      exit 0
    fi
    mkdir -p "$dir"
    chmod 700 "$dir"
    [ "$(id -u)" -ne 0 ] || chown postgres: "$dir"
    as_owner "$bindir/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --locale=C --no-sync >"$dir/initdb.log"
    settings=(-c "listen_addresses=" -c "unix_socket_directories=$dir" -c "max_connections=1000"
              -c "shared_buffers=128MB")
    [ "$durable" = "--durable" ] || settings+=(-c "fsync=off" -c "synchronous_commit=off" -c "full_page_writes=off")
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -o "${settings[*]}" -w start >/dev/null
    as_owner "$bindir/psql" -h "$dir" -U postgres -d postgres -qAtc "CREATE DATABASE tabby" >/dev/null
    echo "postgresql:///tabby?host=$dir&user=postgres" >"$dir/url"
    cat "$dir/url"
    ;;
  *) echo "unknown action $action" >&2; exit 2 ;;
esac
