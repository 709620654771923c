#!/usr/bin/env bash
# The project's private PostgreSQL cluster: one data folder, a Unix socket in
# a private folder and 127.0.0.1 at a free (or configured) port, scram-sha-256
# passwords on TCP, the machine's time zone.
#
#   scripts/db.sh start          create the cluster if needed and start it (no-op when running)
#   scripts/db.sh stop           stop it
#   scripts/db.sh status         running or not, and where
#   scripts/db.sh template       (re)load the plant template database from db/
#   scripts/db.sh demo [--reset] create the demo plant database (kept between runs)
#   scripts/db.sh admin-conninfo print the libpq connection string of the cluster's superuser
#   scripts/db.sh demo-conninfo  print the connection string of the demo plant's operator (no password)
#   scripts/db.sh psql [DB]      psql on a database (default: the demo plant)
#
# Settings (environment):
#   TALVO_DATA_DIR      data folder (default: <project>/data)
#   TALVO_PGPORT        TCP port (default: the first free port from 54329, then kept)
#   TALVO_PG_OS_USER    unprivileged user that runs the server when this runs as root (default: postgres)
#   TALVO_DEMO_PASSWORD password of the demo plant's database users (default: demo)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PGBIN="${TALVO_PGBIN:-/usr/lib/postgresql/15/bin}"
DATA_DIR="$(realpath -m "${TALVO_DATA_DIR:-$ROOT/data}")"
TEMPLATE_DB=talvo_template
DEMO_DB=talvo_demo
SUPERUSER=postgres

die() { echo "db.sh: $*" >&2; exit 1; }

# --- who runs the server ----------------------------------------------------
OS_USER=""
if ((EUID == 0)); then
  OS_USER="${TALVO_PG_OS_USER:-postgres}"
  id "$OS_USER" >/dev/null 2>&1 || useradd --system --home-dir /nonexistent --shell /usr/sbin/nologin "$OS_USER"
fi
as_server_user() {
  # From / so that a working folder the server user cannot enter does not matter.
  if [[ -n "$OS_USER" ]]; then (cd / && runuser -u "$OS_USER" -- "$@"); else "$@"; fi
}

# The server user must be able to reach the data folder; a project cloned
# under a private home folder is out of its reach, and then the cluster lives
# in a folder of its own named after the project path.
cluster_home() {
  local home="$DATA_DIR/pg"
  if [[ -n "$OS_USER" ]]; then
    mkdir -p "$DATA_DIR"
    if ! as_server_user test -x "$DATA_DIR"; then
      home="/var/lib/talvo-pg/$(echo -n "$DATA_DIR" | md5sum | cut -c1-12)"
      mkdir -p "$home"
      ln -sfn "$home" "$DATA_DIR/pg.link"
    fi
  fi
  echo "$home"
}
PG_HOME="$(cluster_home)"
PGDATA_DIR="$PG_HOME/cluster"
SOCKET_DIR="$PG_HOME/run"
LOG_FILE="$PG_HOME/server.log"
PORT_FILE="$PG_HOME/port"

local_time_zone() {
  if [[ -n "${TZ:-}" ]]; then echo "${TZ#:}"; return; fi
  if [[ -L /etc/localtime ]]; then
    local target; target="$(readlink /etc/localtime)"
    echo "${target#*zoneinfo/}"; return
  fi
  if [[ -s /etc/timezone ]]; then head -1 /etc/timezone; return; fi
  echo UTC
}

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

choose_port() {
  if [[ -n "${TALVO_PGPORT:-}" ]]; then echo "$TALVO_PGPORT"; return; fi
  if [[ -s "$PORT_FILE" ]] && ! port_in_use "$(cat "$PORT_FILE")"; then cat "$PORT_FILE"; return; fi
  local p
  for ((p = 54329; p < 54429; p++)); do
    port_in_use "$p" || { echo "$p"; return; }
  done
  die "no free TCP port between 54329 and 54428; set TALVO_PGPORT"
}

# Running means: the lock file names a live postmaster. A killed server whose
# parent never reaped it stays a zombie with its pid, which is not running.
is_running() {
  local pid state
  [[ -f "$PGDATA_DIR/postmaster.pid" ]] || return 1
  pid="$(head -1 "$PGDATA_DIR/postmaster.pid")"
  [[ "$pid" =~ ^[0-9]+$ && -r "/proc/$pid/stat" ]] || return 1
  state="$(sed 's/^.*) //' "/proc/$pid/stat" | cut -d' ' -f1)"
  [[ "$state" != Z && "$(cat "/proc/$pid/comm")" == postgres ]]
}

port() { cat "$PORT_FILE"; }

init_cluster() {
  [[ -f "$PGDATA_DIR/PG_VERSION" ]] && return 0
  echo "Creating the PostgreSQL cluster in $PGDATA_DIR"
  mkdir -p "$PG_HOME"
  [[ -n "$OS_USER" ]] && chown "$OS_USER" "$PG_HOME"
  as_server_user mkdir -p "$PGDATA_DIR" "$SOCKET_DIR"
  chmod 700 "$SOCKET_DIR" 2>/dev/null || as_server_user chmod 700 "$SOCKET_DIR"
  as_server_user "$PGBIN/initdb" -D "$PGDATA_DIR" -U "$SUPERUSER" -E UTF8 --locale=C.UTF-8 \
    --auth-local=trust --auth-host=scram-sha-256 >/dev/null
  # Socket connections are open only to whoever can enter the private socket
  # folder; every TCP connection needs a password.
  as_server_user tee "$PGDATA_DIR/pg_hba.conf" >/dev/null <<'HBA'
# TYPE  DATABASE  USER  ADDRESS        METHOD
local   all       all                  trust
host    all       all   127.0.0.1/32   scram-sha-256
host    all       all   ::1/128        scram-sha-256
HBA
  echo "include_if_exists = 'talvo.conf'" | as_server_user tee -a "$PGDATA_DIR/postgresql.conf" >/dev/null
}

write_settings() {
  local p="$1"
  as_server_user tee "$PGDATA_DIR/talvo.conf" >/dev/null <<CONF
# Written by scripts/db.sh at every start.
port = $p
listen_addresses = '127.0.0.1'
unix_socket_directories = '$SOCKET_DIR'
timezone = '$(local_time_zone)'
log_timezone = '$(local_time_zone)'
orafce.timezone = '$(local_time_zone)'
password_encryption = 'scram-sha-256'
max_connections = 200
CONF
  echo "$p" >"$PORT_FILE"
}

start() {
  init_cluster
  if is_running; then
    echo "PostgreSQL is running on 127.0.0.1:$(port) (socket $SOCKET_DIR)"
    return 0
  fi
  # After a crash the lock file of the dead server remains; no live server
  # owns it.
  as_server_user rm -f "$PGDATA_DIR/postmaster.pid" "$SOCKET_DIR"/.s.PGSQL.*
  local p; p="$(choose_port)"
  port_in_use "$p" && die "TCP port $p is in use; set TALVO_PGPORT to a free port"
  write_settings "$p"
  local attempt
  for attempt in 1 2 3 4 5; do
    if as_server_user "$PGBIN/pg_ctl" -D "$PGDATA_DIR" -l "$LOG_FILE" -w -t 60 start >/dev/null 2>&1; then
      echo "PostgreSQL is running on 127.0.0.1:$p (socket $SOCKET_DIR)"
      return 0
    fi
    # Backends of a killed server can take a moment to leave shared memory.
    sleep "$attempt"
  done
  tail -20 "$LOG_FILE" >&2 || true
  die "the server did not start; see $LOG_FILE"
}

stop() {
  if is_running; then
    as_server_user "$PGBIN/pg_ctl" -D "$PGDATA_DIR" -m fast -w stop >/dev/null
    echo "PostgreSQL stopped"
  else
    echo "PostgreSQL is not running"
  fi
}

admin_conninfo() { echo "host=$SOCKET_DIR port=$(port) user=$SUPERUSER dbname=postgres"; }

psql_admin() { PGOPTIONS="-c client_min_messages=warning" psql "$(admin_conninfo)" -X -q -v ON_ERROR_STOP=1 "$@"; }

db_exists() {
  [[ "$(psql_admin -tA -c "SELECT 1 FROM pg_database WHERE datname = '$1'")" == 1 ]]
}

# The terminal's name as the weighing screens key their rows: the remote
# client's name when there is one, else the computer's, 15 characters, upper case.
terminal_name() {
  local name="${ClientName:-$(hostname)}"
  name="${name:0:15}"
  echo "${name^^}"
}

# Loads schema, routines and demo plant into a new database named $1.
load_plant() {
  local db="$1"
  psql_admin -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" -c "CREATE DATABASE $db"
  PGOPTIONS="-c client_min_messages=warning" psql "host=$SOCKET_DIR port=$(port) user=$SUPERUSER dbname=$db" -X -q -v ON_ERROR_STOP=1 \
    -v demo_password="${TALVO_DEMO_PASSWORD:-demo}" -v terminal="$(terminal_name)" -f "$ROOT/db/plant.sql" >/dev/null
}

# Test databases are named t_<suite>_<pid>; those of test programs that no
# longer run (killed mid-run) are dropped.
drop_orphan_test_databases() {
  local db pid
  for db in $(psql_admin -tA -c "SELECT datname FROM pg_database WHERE datname ~ '^t_[a-z0-9_]+_[0-9]+$'"); do
    pid="${db##*_}"
    [[ -d "/proc/$pid" ]] || psql_admin -c "DROP DATABASE IF EXISTS \"$db\" WITH (FORCE)"
  done
}

template() {
  start >/dev/null
  drop_orphan_test_databases
  local tmp="${TEMPLATE_DB}_new"
  load_plant "$tmp"
  if db_exists "$TEMPLATE_DB"; then
    psql_admin -c "ALTER DATABASE $TEMPLATE_DB WITH IS_TEMPLATE false" -c "DROP DATABASE $TEMPLATE_DB WITH (FORCE)"
  fi
  psql_admin -c "ALTER DATABASE $tmp RENAME TO $TEMPLATE_DB" \
             -c "ALTER DATABASE $TEMPLATE_DB WITH IS_TEMPLATE true ALLOW_CONNECTIONS false"
  echo "Plant template database $TEMPLATE_DB loaded"
}

demo() {
  start >/dev/null
  if [[ "${1:-}" == --reset ]] || ! db_exists "$DEMO_DB"; then
    load_plant "$DEMO_DB"
    echo "Demo plant database $DEMO_DB created"
  fi
  echo "Demo plant: host=127.0.0.1 port=$(port) dbname=$DEMO_DB user=OPERADOR (password: TALVO_DEMO_PASSWORD, default demo)"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status) if is_running; then echo "running on 127.0.0.1:$(port) (socket $SOCKET_DIR, data $PGDATA_DIR)"; else echo "not running (data $PGDATA_DIR)"; exit 3; fi ;;
  template) template ;;
  demo) shift; demo "$@" ;;
  admin-conninfo) admin_conninfo ;;
  demo-conninfo) echo "host=127.0.0.1 port=$(port) dbname=$DEMO_DB user=OPERADOR" ;;
  psql) shift; start >/dev/null; exec psql "host=$SOCKET_DIR port=$(port) user=$SUPERUSER dbname=${1:-$DEMO_DB}" ;;
  *) sed -n '2,20p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
