#!/usr/bin/env bash
# Runs bench-bin/tablehand_bench against a MariaDB server of its own, in a
# private network namespace:
#   unshare -n -- bash bench/tablehand/run-bench.sh [ROWS [RESTORE_ROUNDS]]
# ROWS: EventInformationTable rows (default 200,000); RESTORE_ROUNDS: the
# Restore rounds for each of the two accounts, half of them with the bare
# load first (default 6). With 200,000 rows the whole run takes about
# three to five minutes, by the machine's load.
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
