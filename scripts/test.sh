#!/usr/bin/env bash
# Installs what is missing, builds, starts the local PostgreSQL cluster and
# runs the whole test suite, then runs it again under the sanitizers with the
# fuzz targets (scripts/sanitizers.sh). Extra arguments go to ctest (for
# example -R schema).
#
# To test against another PostgreSQL server, set TALVO_TEST_ADMIN_CONNINFO to
# a libpq connection string of a role that may create databases; the server
# needs the orafce extension and a database talvo_template loaded from
# db/plant.sql (scripts/db.sh template does this for the local cluster).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TALVO_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/scripts/setup.sh"
[[ -n "${TALVO_TEST_ADMIN_CONNINFO:-}" ]] || bash "$ROOT/scripts/db.sh" start
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "$@"

# Then the same suite under the sanitizers, with the fuzz runs
# (TALVO_SANITIZERS=0 skips this second run).
[[ "${TALVO_SANITIZERS:-1}" == 0 ]] || bash "$ROOT/scripts/sanitizers.sh" "$@"
