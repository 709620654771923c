#!/usr/bin/env bash
# The whole suite once more, built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer into build-san/ (any memory error, leak or
# undefined behaviour fails its test), with the fuzz targets run from their
# corpora for TALVO_FUZZ_SEGUNDOS seconds each (45 by default). Expects what
# scripts/setup.sh installs and the cluster scripts/db.sh starts; extra
# arguments go to ctest (for example -L fuzz for the fuzz runs alone).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TALVO_SAN_BUILD_DIR:-$ROOT/build-san}"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTALVO_SANITIZE=ON -DTALVO_FUZZ=ON "${launcher[@]}"
fi
if [[ -n "${TALVO_FUZZ_SEGUNDOS:-}" ]]; then
  cmake "$BUILD_DIR" -DTALVO_FUZZ_SEGUNDOS="$TALVO_FUZZ_SEGUNDOS" >/dev/null
fi
cmake --build "$BUILD_DIR" -- -j"$(nproc)"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/tests/sanitizers/lsan.supp:print_suppressions=0}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "$@"
