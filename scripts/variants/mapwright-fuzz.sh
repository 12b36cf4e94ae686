# The topology editor's file reader under libFuzzer with AddressSanitizer
# and UndefinedBehaviorSanitizer (clang), for a bounded time: ctest label
# "fuzz". The options are those of the ZEMP variant, so all share one build
# folder.
VARIANT_DIR=build-zemp-fuzz
VARIANT_ENV=(CC=clang CXX=clang++)
VARIANT_CMAKE_ARGS=(-DAW_FUZZ=ON -DAW_ASAN=ON)
VARIANT_TARGETS=(mapwright_fuzz)
VARIANT_CTEST_ARGS=(-L fuzz -R mapwright)
