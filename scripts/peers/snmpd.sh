# net-snmp's snmpd for the SNMP layer's tests, on loopback, with the
# configuration of tests/fixtures/snmpd/. Exports the address, port,
# communities and v3 users the tests read.
PEERS+=(snmpd)

snmpd_start() {
  local dir="$AW_TEST_RUN_DIR/snmpd"
  local port=10161
  mkdir -p "$dir/persist"
  sed -e "s|@PORT@|$port|" \
      -e "s|@PLAYPEN@|$PWD/tests/fixtures/snmpd/playpen.py|" \
      tests/fixtures/snmpd/snmpd.conf.in >"$dir/snmpd.conf"
  SNMP_PERSISTENT_DIR="$dir/persist" MIBS= \
    snmpd -C -c "$dir/snmpd.conf" -Lf "$dir/snmpd.log" -p "$dir/snmpd.pid" -r -M /dev/null || {
    cat "$dir/snmpd.log" >&2; return 1; }
  local i
  for i in $(seq 1 100); do
    snmpget -v2c -c wrenly -t 0.2 -r 0 "127.0.0.1:$port" .1.3.6.1.2.1.1.3.0 >/dev/null 2>&1 && break
    sleep 0.1
  done
  # The first request to the test subtree starts its extension program.
  snmpget -v2c -c wrenly -t 10 -r 1 "127.0.0.1:$port" .1.3.6.1.2.1.1.3.0 \
    .1.3.6.1.4.1.8072.9999.9999.1.1.0 >/dev/null 2>&1 || {
    cat "$dir/snmpd.log" >&2; return 1; }
  export AW_TEST_SNMPD_ADDRESS=127.0.0.1 AW_TEST_SNMPD_PORT=$port
  export AW_TEST_SNMPD_READ_COMMUNITY=wrenly AW_TEST_SNMPD_WRITE_COMMUNITY=mostane
  export AW_TEST_SNMPD_V1_END_COMMUNITY=awend
  # v3 users: name:authProtocol:authPass:privProtocol:privPass
  export AW_TEST_SNMPD_V3_SHA_AES=awsha:SHA:awsha-auth-pass:AES:awsha-priv-pass
  export AW_TEST_SNMPD_V3_MD5_DES=awmd5:MD5:awmd5-auth-pass:DES:awmd5-priv-pass
  export AW_TEST_SNMPD_V3_AUTH_ONLY=awauth:SHA:awauth-auth-pass::
}

snmpd_stop() {
  local dir="$AW_TEST_RUN_DIR/snmpd"
  [ -f "$dir/snmpd.pid" ] || return 0
  local pid
  pid=$(cat "$dir/snmpd.pid")
  kill "$pid" 2>/dev/null
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null
}
