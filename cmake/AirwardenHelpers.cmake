# Shared build helpers.

# Precompiled Qt headers for a target (saves most of the Qt parsing time).
function(aw_qt_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QStringList>
    <QtCore/QHash> <QtCore/QMap> <QtCore/QObject> <QtCore/QVariant>
    <string> <vector> <memory> <stdexcept>)
endfunction()

# aw_add_test_dir(NAME <exe> DIR <folder> LIBS <libs...> [LABELS <labels...>] [OWN_NETNS])
# Builds every *.cpp of <folder> into one GoogleTest executable and registers
# each test case with CTest. With OWN_NETNS every test case runs in a network
# namespace of its own with only loopback up (tests that bind fixed ports or
# broadcast, so parallel cases never hear each other; the peers that
# scripts/test starts are not reachable from there).
function(aw_add_test_dir)
  if(NOT AW_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "OWN_NETNS" "NAME;DIR" "LIBS;LABELS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${T_NAME} ${_sources})
  set_target_properties(${T_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    AW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" AW_DIST_DIR="${AW_DIST_DIR}")
  aw_qt_pch(${T_NAME})
  if(T_OWN_NETNS)
    set_target_properties(${T_NAME} PROPERTIES
      CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/in-own-netns)
  endif()
  set(_labels unit)
  if(T_LABELS)
    set(_labels ${T_LABELS})
  endif()
  # gtest_discover_tests flattens a list inside PROPERTIES, so the labels
  # travel as one word ("unit-db"); ctest -L takes a regular expression, so
  # -L db and -L unit both select it.
  string(JOIN "-" _labels ${_labels})
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${_labels}" TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
