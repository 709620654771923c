#!/usr/bin/env bash
# Runs the terminal on the local demo plant: installs what is missing, builds,
# starts the local PostgreSQL cluster, creates the demo plant database (kept
# between runs), starts the scale simulator behind the demo terminal's network
# scale (127.0.0.1:9101) and opens the production-entry screen through the
# standalone host, logged in as the demo operator. Labels go to
# data/terminal/etiquetas.prn.
#
#   scripts/run.sh [--reset] [--demo [balanca|leitor|rastreabilidade]] [host options]
#     --reset            recreate the demo plant from db/
#     --demo             no window needed: play typical weighings through the
#                        screens on Qt's offscreen platform and print the order,
#                        the weighing recorded and its label — the scale's
#                        ("balanca"), a box label read in "Leitor" ("leitor") and
#                        a hindquarter's traceability label read in "Leitor e
#                        Balança", then weighed ("rastreabilidade"); all unless
#                        one is named
#     --language 1|2|3   Portuguese, Spanish, English
#     --non-modal        open the screen without the clock check
#
# Without a display, use --demo, or run the screens on a virtual display
# (xvfb-run -a scripts/run.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TALVO_BUILD_DIR:-$ROOT/build}"

reset=()
demo=0
host_options=()
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    --reset) reset=(--reset) ;;
    --demo)
      demo=1
      if [[ "${args[i + 1]:-}" =~ ^(balanca|leitor|rastreabilidade)$ ]]; then
        host_options+=(--scenario "${args[i + 1]}")
        ((i += 1))
      fi
      ;;
    *) host_options+=("${args[i]}") ;;
  esac
done

bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/db.sh" demo "${reset[@]}"

if (( demo )); then
  export QT_QPA_PLATFORM=offscreen
  host_options+=(--demo)
elif [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]]; then
  cat >&2 <<'MSG'
No display to show the terminal on. Without one:
  scripts/run.sh --demo        plays a typical weighing through the screens and prints what happened
  xvfb-run -a scripts/run.sh   the screens on a virtual X display (apt-get install xvfb)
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

# The demo scale: pieces of about 48 and 62 kg settling and taken off again,
# over and over (a real scale or another simulator on the port is left alone).
"$BUILD_DIR/tools/talvo_scale_sim" --tcp 9101 --rate 10 --loop \
  --script "0x10,23.4~x2,47.8~x2,48.5x40,0~x2,0x15,61.2~x3,62.35x40,0x15" >"$TERMINAL_DIR/balanca.log" 2>&1 &
scale=$!
trap 'kill "$scale" 2>/dev/null || true' EXIT
sleep 0.5
kill -0 "$scale" 2>/dev/null || echo "The scale simulator did not start (port 9101 in use?): see $TERMINAL_DIR/balanca.log" >&2

export PGPASSWORD="${TALVO_DEMO_PASSWORD:-demo}"
"$BUILD_DIR/src/host/talvo_host" --conninfo "$(bash "$ROOT/scripts/db.sh" demo-conninfo)" "${host_options[@]}"
