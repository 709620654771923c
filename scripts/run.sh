#!/usr/bin/env bash
# Runs the terminal on the local demo plant: installs what is missing, builds,
# starts the local PostgreSQL cluster, creates the demo plant database (kept
# between runs) and opens the production-entry screen through the standalone
# host, logged in as the demo operator. Labels go to data/terminal/etiquetas.prn.
#
#   scripts/run.sh [--reset] [host options]
#     --reset            recreate the demo plant from db/
#     --language 1|2|3   Portuguese, Spanish, English
#     --non-modal        open the screen without the clock check
#
# Without a display, run it on Qt's offscreen platform
# (QT_QPA_PLATFORM=offscreen scripts/run.sh) or under xvfb-run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TALVO_BUILD_DIR:-$ROOT/build}"

reset=()
host_options=()
for arg in "$@"; do
  case "$arg" in
    --reset) reset=(--reset) ;;
    *) host_options+=("$arg") ;;
  esac
done

bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/db.sh" demo "${reset[@]}"

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]]; then
  cat >&2 <<'MSG'
No display to show the terminal on. To run it headless:
  QT_QPA_PLATFORM=offscreen scripts/run.sh     (Qt's offscreen platform; nothing is seen)
  xvfb-run -a scripts/run.sh                   (a virtual X display; apt-get install xvfb)
MSG
  exit 1
fi

# The terminal's own folder: its PORT.INI names the label printer's port, a
# file here unless the operator chose another one on the weighing screen.
TERMINAL_DIR="$ROOT/data/terminal"
mkdir -p "$TERMINAL_DIR"
if [[ ! -f "$TERMINAL_DIR/PORT.INI" ]]; then
  printf '[F_PesagemQuarteioImpressora]\r\nPORT=%s\r\n' "$TERMINAL_DIR/etiquetas.prn" >"$TERMINAL_DIR/PORT.INI"
fi
cd "$TERMINAL_DIR"

export PGPASSWORD="${TALVO_DEMO_PASSWORD:-demo}"
exec "$BUILD_DIR/src/host/talvo_host" --conninfo "$(bash "$ROOT/scripts/db.sh" demo-conninfo)" "${host_options[@]}"
