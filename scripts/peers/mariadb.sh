# MariaDB server for the server back end tests, with a temporary data folder.
# Exports AW_TEST_MARIADB_DSN (an ODBC data source in $ODBCINI) and the
# account and socket for tests that use the mysql client tools.
PEERS+=(mariadb)

mariadb_start() {
  local dir="$AW_TEST_RUN_DIR/mariadb"
  mkdir -p "$dir/data"
  mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" \
    --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1 || {
    cat "$dir/install.log" >&2; return 1; }
  mariadbd --no-defaults --datadir="$dir/data" --socket="$dir/mysqld.sock" \
    --pid-file="$dir/mysqld.pid" --port=3306 --bind-address=127.0.0.1 \
    --user="$(id -un)" --skip-log-bin --innodb-buffer-pool-size=64M \
    --log-error="$dir/error.log" &
  local i
  for i in $(seq 1 100); do
    mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1 && break
    sleep 0.1
  done
  mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot <<SQL || { cat "$dir/error.log" >&2; return 1; }
CREATE DATABASE awtest CHARACTER SET utf8mb4;
CREATE USER 'aw'@'localhost' IDENTIFIED BY 'aw-test';
CREATE USER 'aw'@'127.0.0.1' IDENTIFIED BY 'aw-test';
GRANT ALL ON *.* TO 'aw'@'localhost';
GRANT ALL ON *.* TO 'aw'@'127.0.0.1';
SQL
  cat >"$dir/odbc.ini" <<INI
[AWTest]
Driver=MariaDB Unicode
Server=127.0.0.1
Port=3306
Database=awtest
User=aw
Password=aw-test
INI
  export ODBCINI="$dir/odbc.ini"
  export AW_TEST_MARIADB_DSN=AWTest
  export AW_TEST_MARIADB_SOCKET="$dir/mysqld.sock"
  export AW_TEST_MARIADB_USER=aw AW_TEST_MARIADB_PASSWORD=aw-test AW_TEST_MARIADB_DATABASE=awtest
}

mariadb_stop() {
  local dir="$AW_TEST_RUN_DIR/mariadb"
  [ -f "$dir/mysqld.pid" ] || return 0
  local pid
  pid=$(cat "$dir/mysqld.pid")
  kill "$pid" 2>/dev/null
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null
}
