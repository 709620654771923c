#!/usr/bin/env bash
# The local cluster's life as the scripts manage it, on a cluster of its own:
# first start creates it, a second start changes nothing, it serves over the
# socket and over TCP with a password only, it comes back after its server is
# killed, and it stops.
#   cluster_lifecycle.sh SCRATCH_FOLDER
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export TALVO_DATA_DIR="$1"
unset TALVO_PGPORT
DB="$ROOT/scripts/db.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
cleanup() { bash "$DB" stop >/dev/null 2>&1 || true; rm -rf "$TALVO_DATA_DIR"; }
trap cleanup EXIT
rm -rf "$TALVO_DATA_DIR"

bash "$DB" start | grep -q "running on 127.0.0.1" || fail "first start"
pid1="$(head -1 "$TALVO_DATA_DIR/pg/cluster/postmaster.pid")"
bash "$DB" start | grep -q "running on 127.0.0.1" || fail "second start"
[[ "$(head -1 "$TALVO_DATA_DIR/pg/cluster/postmaster.pid")" == "$pid1" ]] || fail "a second start restarted the server"

admin="$(bash "$DB" admin-conninfo)"
port="$(cat "$TALVO_DATA_DIR/pg/port")"
[[ "$(psql "$admin" -wXAtc 'SELECT 1')" == 1 ]] || fail "socket connection"
[[ "$(psql "$admin" -wXAtc 'SHOW listen_addresses')" == 127.0.0.1 ]] || fail "listens beyond 127.0.0.1"
psql "$admin" -Xqc "CREATE ROLE lifecycle LOGIN PASSWORD 'certa'"
[[ "$(PGPASSWORD=certa psql "host=127.0.0.1 port=$port user=lifecycle dbname=postgres" -wXAtc 'SELECT 1')" == 1 ]] \
  || fail "TCP login with the password"
if PGPASSWORD=errada psql "host=127.0.0.1 port=$port user=lifecycle dbname=postgres" -wXAtc 'SELECT 1' 2>/dev/null; then
  fail "TCP login with a wrong password"
fi
if psql "host=127.0.0.1 port=$port user=postgres dbname=postgres" -wXAtc 'SELECT 1' </dev/null 2>/dev/null; then
  fail "TCP login without a password"
fi

kill -9 "$pid1"
bash "$DB" start | grep -q "running on 127.0.0.1" || fail "start after the server was killed"
[[ "$(psql "$admin" -wXAtc "SELECT rolname FROM pg_roles WHERE rolname = 'lifecycle'")" == lifecycle ]] \
  || fail "data lost after the crash"

bash "$DB" stop | grep -q "stopped" || fail "stop"
if bash "$DB" status >/dev/null; then fail "status says running after stop"; fi
bash "$DB" start >/dev/null || fail "start after stop"
echo "cluster lifecycle: ok"
