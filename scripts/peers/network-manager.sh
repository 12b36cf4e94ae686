# NetworkManager for the tests of the adapters' stored settings: no server of
# the run, as each test case starts its own in namespaces of its own. Exports
# AW_TEST_NETWORK_MANAGER, the program that scripts/setup unpacked into the
# user's cache (never one installed on the machine).
PEERS+=(network_manager)

network_manager_start() {
  export AW_TEST_NETWORK_MANAGER="${XDG_CACHE_HOME:-$HOME/.cache}/airwarden/network-manager/current/usr/sbin/NetworkManager"
}

network_manager_stop() {
  :
}
