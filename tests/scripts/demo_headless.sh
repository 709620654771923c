#!/usr/bin/env bash
# The headless demonstration (scripts/run.sh --demo) on a copy of the demo
# plant, with a scale simulator of its own: it must print, for the scale's
# weighing, for the box label read and for the traceability label read and
# weighed, the weighing it recorded and the label that weighing printed.
#   demo_headless.sh BUILD_DIR
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

admin="$(bash "$ROOT/scripts/db.sh" admin-conninfo)"
db="t_demo_headless_$$"
work="$(mktemp -d)"
sim=""
cleanup() {
  [[ -n "$sim" ]] && kill "$sim" 2>/dev/null || true
  psql "$admin" -XqAtc "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

psql "$admin" -XqAtc "CREATE DATABASE $db TEMPLATE talvo_template"
psql "$admin dbname=$db" -XqAtc "SELECT talvo_compat.ajusta_banco()" >/dev/null

# A scale on a free port, looping pieces of 48.5 kg after an empty scale.
mkfifo "$work/porta"
"$BUILD/tools/talvo_scale_sim" --tcp 0 --rate 20 --loop --script "0x10,47.8~x3,48.5x30" >"$work/porta" 2>/dev/null &
sim=$!
read -r porta <"$work/porta"
[[ "$porta" =~ ^[0-9]+$ ]] || fail "the scale simulator did not start"
# The demo terminal's rows, under this test's terminal name.
export ClientName=DEMOHEADLESS
psql "$admin dbname=$db" -XqAtc "UPDATE talvo_pcp.parametro_balanca SET estacao = '$ClientName' WHERE id_parametro_balanca = 1"
psql "$admin dbname=$db" -XqAtc "UPDATE talvo_pcp.parametro_balanca_item SET ip = '127.0.0.1', ip_porta = $porta WHERE id_parametro_balanca_item = 1"

cd "$work"
printf '[F_PesagemQuarteioImpressora]\r\nPORT=%s\r\n' "$work/etiquetas.prn" >PORT.INI
tcp_port="$(psql "$admin" -XAtc 'SHOW port')"
PGPASSWORD="${TALVO_DEMO_PASSWORD:-demo}" QT_QPA_PLATFORM=offscreen timeout 120 \
  "$BUILD/src/host/talvo_host" --conninfo "host=127.0.0.1 port=$tcp_port dbname=$db user=OPERADOR" --demo \
  >"$work/saida.txt" 2>"$work/erros.txt" || { cat "$work/saida.txt" "$work/erros.txt" >&2; fail "the demonstration failed"; }
cat "$work/saida.txt"

grep -q "^O.P. 1001 (ordem 10011)" "$work/saida.txt" || fail "no order"
grep -Eq "^  nº 6  45\.200 kg  forma B  usuário OPERADOR" "$work/saida.txt" || fail "no weighing row"
grep -q "^Situação da ordem: P$" "$work/saida.txt" || fail "the order is not in progress"
grep -q "Peso líquido: 45,200 kg" "$work/saida.txt" || fail "no label"
# The box label read: the first trimmings box in stock, recorded with its label's weight.
grep -q "^Caixa 00012011 (24.850 kg na etiqueta)$" "$work/saida.txt" || fail "no box to read"
grep -q "^O.P. 2001 (ordem 20011)" "$work/saida.txt" || fail "no order of line 2"
grep -Eq "^  nº 4  24\.850 kg  forma L  usuário OPERADOR  terminal DEMOHEADLESS  .*  etiqueta 00012011$" "$work/saida.txt" \
  || fail "no weighing of the box read"
grep -q "RASTREABILIDADE DO ABATE" "$work/saida.txt" || fail "no label of the box read"
# The traceability label: the first hindquarter in stock opens the EU order's
# weighing, the scale's piece records it, and its record marks the piece read.
grep -q "^Etiqueta R100000000000711 (registro de abate 1000000000007)$" "$work/saida.txt" || fail "no traceability label to read"
grep -q "^O.P. 1002 (ordem 10021)" "$work/saida.txt" || fail "no EU order"
grep -Eq "^  nº 3  45\.200 kg  forma A  usuário OPERADOR  terminal DEMOHEADLESS  .*  etiqueta R100000000000711$" "$work/saida.txt" \
  || fail "no weighing of the traceability label"
grep -q "^Peças lidas do registro de abate: A1$" "$work/saida.txt" || fail "the piece is not marked read"
echo "demonstration OK"
