#!/usr/bin/env bash
# Runs bench-bin/tablehand_bench against a MariaDB server of its own, in a
# private network namespace:
#   unshare -n -- bash bench/tablehand/run-bench.sh [ROWS]
# ROWS: EventInformationTable rows (default 1,000,000).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${AW_BUILD_DIR:-build}
ip link set lo up
export AW_TEST_RUN_DIR
AW_TEST_RUN_DIR=$(mktemp -d /tmp/tablehand-bench.XXXXXX)
chmod 755 "$AW_TEST_RUN_DIR"
PEERS=()
source scripts/peers/mariadb.sh
trap 'mariadb_stop >/dev/null 2>&1 || true; rm -rf "$AW_TEST_RUN_DIR"' EXIT INT TERM
mariadb_start
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench-bin/tablehand_bench" "$@"
