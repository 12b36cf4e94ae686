# MariaDB server for the server back end tests, with a temporary data folder.
# Exports AW_TEST_MARIADB_DSN (an ODBC data source in $ODBCINI), the account
# and socket for tests that use the mysql client tools, and for a test that
# stops and starts a server under an open connection the control script
# AW_TEST_MARIADB_CTL (see scripts/peers/mariadb-ctl) and the data source
# AW_TEST_MARIADB_SPARE_DSN of the server "spare" it starts itself.
PEERS+=(mariadb)

mariadb_start() {
  export AW_TEST_MARIADB_CTL="$PWD/scripts/peers/mariadb-ctl"
  "$AW_TEST_MARIADB_CTL" start main || return 1
  local dir="$AW_TEST_RUN_DIR/mariadb"
  cat >"$dir/odbc.ini" <<INI
[AWTest]
Driver=MariaDB Unicode
Server=127.0.0.1
Port=3306
Database=awtest
User=aw
Password=aw-test

[AWTestSpare]
Driver=MariaDB Unicode
Server=127.0.0.1
Port=3307
Database=awtest
User=aw
Password=aw-test
INI
  export ODBCINI="$dir/odbc.ini"
  export AW_TEST_MARIADB_DSN=AWTest AW_TEST_MARIADB_SPARE_DSN=AWTestSpare
  export AW_TEST_MARIADB_SOCKET="$dir/mysqld.sock"
  export AW_TEST_MARIADB_USER=aw AW_TEST_MARIADB_PASSWORD=aw-test AW_TEST_MARIADB_DATABASE=awtest
}

mariadb_stop() {
  "$PWD/scripts/peers/mariadb-ctl" stop spare
  "$PWD/scripts/peers/mariadb-ctl" stop main
}
