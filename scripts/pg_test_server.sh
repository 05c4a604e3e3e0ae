#!/usr/bin/env bash
# A throw-away PostgreSQL server for the score server's tests and benchmark:
#   scripts/pg_test_server.sh start PORT   prints the URL to use as SELVIRA_TEST_PG_URL
#   scripts/pg_test_server.sh stop PORT
# Debian's postgresql binaries run as the `postgres` user (never as root) on
# 127.0.0.1:PORT, with their data in a new temporary folder.
set -euo pipefail
cd /tmp  # the postgres user may not be able to enter the caller's folder
cmd=${1:?start or stop}
port=${2:-55432}
dir=/tmp/selvira-pg-$port
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/pg_ctl" ] || { echo "no PostgreSQL server installed" >&2; exit 77; }
as_postgres() { if [ "$(id -un)" = postgres ]; then "$@"; else runuser -u postgres -- "$@"; fi; }

case "$cmd" in
  start)
    if [ -f "$dir/data/postmaster.pid" ]; then as_postgres "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true; fi
    rm -rf "$dir"
    mkdir -p "$dir"
    chown postgres: "$dir"
    as_postgres "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --no-locale >"$dir/initdb.log" 2>&1
    as_postgres "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c max_connections=200 -c fsync=on" start >/dev/null
    echo "postgresql://postgres@127.0.0.1:$port/postgres"
    ;;
  stop)
    if [ -f "$dir/data/postmaster.pid" ]; then as_postgres "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null; fi
    rm -rf "$dir"
    ;;
  *) echo "usage: $0 start|stop PORT" >&2; exit 2 ;;
esac
