# The ZEMP reply parser under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), for a bounded time: ctest label "fuzz".
VARIANT_DIR=build-zemp-fuzz
VARIANT_ENV=(CC=clang CXX=clang++)
VARIANT_CMAKE_ARGS=(-DAW_FUZZ=ON -DAW_ASAN=ON)
VARIANT_TARGETS=(zemp_fuzz)
VARIANT_CTEST_ARGS=(-L fuzz -R zemp)
