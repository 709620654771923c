#!/usr/bin/env bash
# Runs the terminal on the local demo plant: installs what is missing, builds,
# starts the local PostgreSQL cluster and creates the demo plant database
# (kept between runs).
#
#   scripts/run.sh           use the demo plant as it is
#   scripts/run.sh --reset   recreate the demo plant from db/
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

reset=()
for arg in "$@"; do
  case "$arg" in
    --reset) reset=(--reset) ;;
    *) echo "usage: scripts/run.sh [--reset]" >&2; exit 2 ;;
  esac
done

bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/db.sh" demo "${reset[@]}"
