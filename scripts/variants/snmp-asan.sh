# The SNMP layer and its tests under AddressSanitizer and UndefinedBehavior-
# Sanitizer (leaks included); they run against the same snmpd peer.
VARIANT_DIR=build-snmp-asan
# The simulator is the main build's (scripts/build runs first).
VARIANT_CMAKE_ARGS=(-DAW_ASAN=ON -DAW_BUILD_BENCH=OFF
  "-DAW_APSIM_PROGRAM=$PWD/${AW_BUILD_DIR:-build}/tests-bin/apsim")
VARIANT_TARGETS=(awcommon snmp_tests)
VARIANT_CTEST_ARGS=(-L snmp)
