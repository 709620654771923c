#!/usr/bin/env bash
# Runs one fuzz target for a bounded time: executa.sh FUZZER WORK_DIR CORPUS SECONDS.
# The committed corpus is read only; new inputs and any failing input go to
# the work folder. Prints libFuzzer's final figures (executions among them).
set -euo pipefail
fuzzer="$1" trabalho="$2" corpus="$3" segundos="$4"
mkdir -p "$trabalho"
exec "$fuzzer" -max_total_time="$segundos" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$trabalho/" "$trabalho" "$corpus"
