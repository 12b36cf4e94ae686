# The TRX-5720 plug-in under AddressSanitizer and UndefinedBehaviorSanitizer
# (leaks included): the template library's worker threads calling its
# capabilities and system commands while the host's polls run. The options
# are those of the SNMP variant, so the libraries build once.
VARIANT_DIR=build-snmp-asan
# The simulator is the main build's (scripts/build runs first).
VARIANT_CMAKE_ARGS=(-DAW_ASAN=ON -DAW_BUILD_BENCH=OFF
  "-DAW_APSIM_PROGRAM=$PWD/${AW_BUILD_DIR:-build}/tests-bin/apsim")
VARIANT_TARGETS=(trx5720 trx5720_thread_tests)
VARIANT_CTEST_ARGS=(-R Trx5720Threads)
