# The FTP server and its tests under AddressSanitizer and UndefinedBehavior-
# Sanitizer (leaks included): it parses whatever a host on the network sends.
# The options are those of the SNMP variant, so both share one build folder
# and the libraries build once.
VARIANT_DIR=build-snmp-asan
# The simulator is the main build's (scripts/build runs first).
VARIANT_CMAKE_ARGS=(-DAW_ASAN=ON -DAW_BUILD_BENCH=OFF
  "-DAW_APSIM_PROGRAM=$PWD/${AW_BUILD_DIR:-build}/tests-bin/apsim")
VARIANT_TARGETS=(awplatform ftp_tests)
VARIANT_CTEST_ARGS=(-L ftp)
