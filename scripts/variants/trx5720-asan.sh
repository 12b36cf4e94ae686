# The TRX-5720 plug-in under AddressSanitizer and UndefinedBehaviorSanitizer
# (leaks included): the template library's worker threads calling its
# capabilities and system commands while the host's polls run. The options
# are those of the SNMP variant, so the libraries build once.
VARIANT_DIR=build-snmp-asan
VARIANT_CMAKE_ARGS=(-DAW_ASAN=ON -DAW_BUILD_BENCH=OFF)
VARIANT_TARGETS=(trx5720 trx5720_thread_tests apsim_program)
VARIANT_CTEST_ARGS=(-R Trx5720Threads)
