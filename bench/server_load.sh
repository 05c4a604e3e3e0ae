#!/usr/bin/env bash
# Loopback load on selvira-scores with wrk: a plain static reply (/healthz) as
# the baseline, then durable submissions and the world page, each given as
# requests/s with p50/p99 latency and as a ratio to the baseline of the same
# run. Then a long submission run and a kill -9 during load, each followed by
# a check that every acknowledged submission is in the database exactly once.
#
#   bench/server_load.sh [sqlite|postgresql|both]
# Environment: BUILD (build folder, default build), SECONDS_SHORT (10),
# SECONDS_LONG (60), CONNECTIONS (64), PORT (17500), PG_PORT (55432).
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-both}
build=${BUILD:-build}
bin=$build/server/selvira-scores
short=${SECONDS_SHORT:-10}
long=${SECONDS_LONG:-60}
conns=${CONNECTIONS:-64}
port=${PORT:-17500}
pg_port=${PG_PORT:-55432}
url=http://127.0.0.1:$port
[ -x "$bin" ] || { echo "build $bin first (cmake --build $build --target selvira-scores)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is not installed (scripts/setup.sh)" >&2; exit 1; }
work=$(mktemp -d /tmp/selvira-bench-XXXXXX)
server_pid=""
pg_started=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  if [ -n "$pg_started" ]; then bash scripts/pg_test_server.sh stop "$pg_port" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {  # $1: --db argument
  "$bin" --listen 127.0.0.1:$port --db "$1" --rate-limit 0 --duplicate-window 0 >/dev/null 2>"$work/server.err" &
  server_pid=$!
  for _ in $(seq 200); do curl -fs "$url/healthz" >/dev/null 2>&1 && return 0; sleep 0.05; done
  cat "$work/server.err" >&2; exit 1
}
stop_server() { kill "$server_pid"; wait "$server_pid" || true; server_pid=""; }

# run_wrk NAME SECONDS PATH [script]: prints "requests/s p50 p99 non2xx errors"
run_wrk() {
  local out=$work/wrk-$1.txt
  if [ -n "${4:-}" ]; then
    wrk -t2 -c"$conns" -d"$2"s --latency -s "$4" "$url$3" >"$out" 2>&1 || true
  else
    wrk -t2 -c"$conns" -d"$2"s --latency "$url$3" >"$out" 2>&1 || true
  fi
  python3 - "$out" <<'PY'
import re, sys
t = open(sys.argv[1]).read()
if "Requests/sec" not in t or "99%" not in t:
    sys.exit("wrk failed:\n" + t)
def ms(v):
    n, unit = re.match(r"([\d.]+)(\w+)", v).groups()
    return float(n) * {"us": 0.001, "ms": 1, "s": 1000, "m": 60000}[unit]
rps = float(re.search(r"Requests/sec:\s+([\d.]+)", t).group(1))
# The distribution lines only ("98.50%" in the stdev column must not match).
p50 = ms(re.search(r"^\s+50%\s+(\S+)", t, re.M).group(1)); p99 = ms(re.search(r"^\s+99%\s+(\S+)", t, re.M).group(1))
non2xx = re.search(r"Non-2xx or 3xx responses: (\d+)", t)
errs = re.search(r"Socket errors: (.*)", t)
print(f"{rps:.0f} {p50:.2f} {p99:.2f} {non2xx.group(1) if non2xx else 0} {'errors: ' + errs.group(1) if errs else ''}")
PY
}

# check_acked DATABASE: every acknowledged score is stored exactly once; no row twice.
check_acked() {
  python3 - "$1" "$work"/acked <<'PY'
import glob, sqlite3, subprocess, sys
database, acked_dir = sys.argv[1], sys.argv[2]
acked = []
for f in glob.glob(acked_dir + "/acked-*.txt"):
    acked += [int(l) for l in open(f) if l.strip()]
if database.startswith("sqlite:"):
    rows = [r[0] for r in sqlite3.connect(database[7:]).execute("SELECT score FROM scores WHERE options='bench'")]
else:
    out = subprocess.check_output(["psql", database, "-At", "-c", "SELECT score FROM scores WHERE options='bench'"])
    rows = [int(x) for x in out.split()]
stored = {}
for s in rows: stored[s] = stored.get(s, 0) + 1
lost = [a for a in acked if a not in stored]
dups = [s for s, n in stored.items() if n > 1]
print(f"acknowledged {len(acked)}, rows {len(rows)}, lost {len(lost)}, duplicated {len(dups)}")
sys.exit(1 if lost or dups or len(set(acked)) != len(acked) else 0)
PY
}

bench_one() {  # $1: name, $2: --db argument
  local name=$1 database=$2
  echo "== $name: $conns connections, wrk -t2, ${short}s per run"
  start_server "$database"
  read -r s_rps s50 s99 _ <<<"$(run_wrk static-$name "$short" /healthz)"
  mkdir -p "$work/acked"; rm -f "$work"/acked/*
  read -r u_rps u50 u99 u_bad _ <<<"$(ACKED_DIR=$work/acked RUN_BASE=0 run_wrk submit-$name "$short" / bench/server/submit.lua)"
  read -r p_rps p50 p99 _ <<<"$(run_wrk page-$name "$short" '/cgi/version.pl?prg=Orvanta&show&type=0')"
  printf "%-28s %9s %9s %9s %8s\n" "" "req/s" "p50 ms" "p99 ms" "ratio"
  printf "%-28s %9s %9s %9s %8s\n" "static reply (/healthz)" "$s_rps" "$s50" "$s99" "1.00"
  printf "%-28s %9s %9s %9s %8.2f\n" "world page (100 rows)" "$p_rps" "$p50" "$p99" "$(echo "$p_rps / $s_rps" | bc -l)"
  printf "%-28s %9s %9s %9s %8.2f   (non-2xx: %s)\n" "durable submissions" "$u_rps" "$u50" "$u99" "$(echo "$u_rps / $s_rps" | bc -l)" "$u_bad"
  check_acked "$database"

  echo "-- $name: ${long}s of submissions, then every acknowledged row checked"
  rm -f "$work"/acked/*
  read -r l_rps l50 l99 l_bad _ <<<"$(ACKED_DIR=$work/acked RUN_BASE=10000000 run_wrk long-$name "$long" / bench/server/submit.lua)"
  echo "submissions/s $l_rps, p50 $l50 ms, p99 $l99 ms, non-2xx $l_bad"
  check_acked "$database"

  echo "-- $name: kill -9 of the server half-way through ${short}s of submissions, restart, check"
  rm -f "$work"/acked/*
  (ACKED_DIR=$work/acked RUN_BASE=20000000 run_wrk kill-$name "$short" / bench/server/submit.lua >/dev/null) &
  local wrk_pid=$!
  sleep "$(echo "$short / 2" | bc -l)"
  kill -9 "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""
  wait "$wrk_pid" || true
  start_server "$database"
  curl -fs "$url/api/scores?limit=1" >/dev/null
  check_acked "$database"
  stop_server
}

if [ "$which" = sqlite ] || [ "$which" = both ]; then
  bench_one sqlite "sqlite:$work/scores.db"
fi
if [ "$which" = postgresql ] || [ "$which" = both ]; then
  pg_url=${SELVIRA_TEST_PG_URL:-}
  if [ -z "$pg_url" ]; then
    pg_url=$(bash scripts/pg_test_server.sh start "$pg_port")
    pg_started=1
  fi
  db=selvira_bench_$$
  psql "$pg_url" -qAt -c "CREATE DATABASE $db" >/dev/null
  bench_one postgresql "${pg_url%/*}/$db"
  psql "$pg_url" -qAt -c "DROP DATABASE $db WITH (FORCE)" >/dev/null
fi
