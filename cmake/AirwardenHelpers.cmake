# Shared build helpers.

# Precompiled headers, built once and shared by every target: one for the
# libraries and programs (Qt and the standard library), one for the test
# executables (the same plus GoogleTest). Each target would otherwise spend
# about as long on its own header as on a large source file.
set(AW_PCH_HEADERS
  <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QStringList>
  <QtCore/QHash> <QtCore/QMap> <QtCore/QObject> <QtCore/QVariant>
  <string> <vector> <memory> <stdexcept>)
set(_aw_pch_source ${CMAKE_BINARY_DIR}/aw_pch_donor.cpp)
file(WRITE ${_aw_pch_source} "// Carries the shared precompiled headers.\n")
add_library(aw_pch_lib OBJECT ${_aw_pch_source})
target_link_libraries(aw_pch_lib PRIVATE Qt6::Core)
target_precompile_headers(aw_pch_lib PRIVATE ${AW_PCH_HEADERS})

# Test code needs line tables for backtraces, not full optimisation and debug
# information; this halves the time its heavy template code takes to build.
set(AW_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)

# Test programs, their support libraries and their shared objects build as
# unity sources: a handful of test files compiled as one reads the project's
# headers and instantiates GoogleTest's and Qt's templates once for all of
# them. Helpers in an anonymous namespace share one scope with the other files
# of their batch, so their names must differ between the files of a program
# (a file that cannot be mended so carries SKIP_UNITY_BUILD_INCLUSION).
option(AW_UNITY_TESTS "Build the test programs as unity sources" ON)
set(AW_TEST_UNITY_BATCH_SIZE 8 CACHE STRING "Test files per unity source")
function(_aw_unity_batches target size)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
endfunction()
function(_aw_test_unity target)
  if(AW_UNITY_TESTS)
    _aw_unity_batches(${target} ${AW_TEST_UNITY_BATCH_SIZE})
    # GCC takes a file included by the unity source for a header and warns
    # of every test fixture in an anonymous namespace.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# The suite's own libraries, plug-ins (and their shared object libraries),
# programs and the simulator core build as unity sources too, which takes
# about a third off a build without a compiler cache. The same rule holds
# for helpers in an anonymous namespace or declared static (cmake/unity_names.py,
# run as the ctest UnityNames.*, finds two files of a target that share one
# such name, whatever batches they fall into); besides, a source
# file #undefs the macros it defines, and a `using namespace` in it must not
# change what the files after it in its batch call. AW_UNITY=OFF builds them
# file by file.
option(AW_UNITY "Build the suite's libraries, plug-ins and programs as unity sources" ON)
set(AW_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity source")
function(_aw_unity target)
  if(AW_UNITY)
    _aw_unity_batches(${target} ${AW_UNITY_BATCH_SIZE})
  endif()
endfunction()

# A fuzzing build instruments some targets with flags of their own, which a
# shared header cannot serve; it builds few targets, so it goes without.
# A target that reuses the header is built with its hidden visibility (below).
function(aw_qt_pch target)
  _aw_hidden_visibility(${target})
  if(NOT AW_FUZZ)
    target_precompile_headers(${target} REUSE_FROM aw_pch_lib)
  endif()
endfunction()

# Symbols: every library of the suite is built with hidden visibility and
# exports on purpose. A library <name> has a header "<folder>/<name>_export.h"
# defining <NAME>_EXPORT (Q_DECL_EXPORT); public classes and functions carry
# it, internal helpers do not. Plug-ins export only their extern "C" names.
function(_aw_hidden_visibility target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()
# The shared header is parsed as the targets that reuse it are built: parsed
# with the default visibility, every library would export Qt's inline
# functions.
_aw_hidden_visibility(aw_pch_lib)

# aw_share_common_sources(<target> PLUGIN|TEST)
# Variants built from one source list (model plug-ins under another
# description or profile, test programs of one folder over the same support
# files) would compile the shared files once per target. At the end of the
# folder, targets of one kind that are built alike (the same libraries,
# definitions, options, include folders and visibility) and list sources in
# common get those sources from one object library, <first target>_common,
# compiled once with the same settings and precompiled header; each target
# still links its own copy of the objects (a plug-in's statics stay its own),
# and its own files stay in it.
function(aw_share_common_sources target kind)
  get_property(_targets DIRECTORY PROPERTY AW_SHARE_${kind}_TARGETS)
  if(NOT _targets)
    # A deferred call reads its arguments when it runs: the kind goes in as text.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _aw_share_common_sources ${kind})")
  endif()
  set_property(DIRECTORY APPEND PROPERTY AW_SHARE_${kind}_TARGETS ${target})
endfunction()

function(_aw_share_common_sources kind)
  get_property(_targets DIRECTORY PROPERTY AW_SHARE_${kind}_TARGETS)
  set(_settings LINK_LIBRARIES COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES)
  set(_keys)
  foreach(_target IN LISTS _targets)
    set(_key)
    foreach(_prop ${_settings} CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN)
      get_target_property(_value ${_target} ${_prop})
      string(APPEND _key "${_prop}=${_value};")
    endforeach()
    string(SHA1 _key "${_key}")
    list(APPEND _keys ${_key})
    list(APPEND _group_${_key} ${_target})
  endforeach()
  list(REMOVE_DUPLICATES _keys)
  foreach(_key IN LISTS _keys)
    set(_group ${_group_${_key}})
    list(LENGTH _group _count)
    if(_count LESS 2)
      continue()
    endif()
    # The sources every target of the group lists, as absolute paths.
    set(_common)
    set(_first TRUE)
    foreach(_target IN LISTS _group)
      get_target_property(_sources ${_target} SOURCES)
      set(_absolute)
      foreach(_source IN LISTS _sources)
        get_filename_component(_source ${_source} ABSOLUTE)
        list(APPEND _absolute ${_source})
      endforeach()
      set(_sources_${_target} ${_absolute})
      if(_first)
        set(_common ${_absolute})
        set(_first FALSE)
      else()
        set(_kept)
        foreach(_source IN LISTS _common)
          if(_source IN_LIST _absolute)
            list(APPEND _kept ${_source})
          endif()
        endforeach()
        set(_common ${_kept})
      endif()
    endforeach()
    list(FILTER _common INCLUDE REGEX "\\.(cpp|h)$")
    set(_compiled ${_common})
    list(FILTER _compiled INCLUDE REGEX "\\.cpp$")
    if(NOT _compiled)
      continue()
    endif()
    list(GET _group 0 _first_target)
    set(_objects ${_first_target}_common)
    add_library(${_objects} OBJECT ${_common})
    foreach(_prop ${_settings})
      get_target_property(_value ${_first_target} ${_prop})
      if(_value)
        set_property(TARGET ${_objects} PROPERTY ${_prop} ${_value})
      endif()
    endforeach()
    if(kind STREQUAL "PLUGIN")
      aw_qt_pch(${_objects})
      _aw_unity(${_objects})
    else()
      _aw_test_unity(${_objects})
      if(NOT AW_FUZZ)
        target_precompile_headers(${_objects} REUSE_FROM aw_pch_test)
      endif()
    endif()
    foreach(_target IN LISTS _group)
      set(_own ${_sources_${_target}})
      list(REMOVE_ITEM _own ${_common})
      set(_own_compiled ${_own})
      list(FILTER _own_compiled INCLUDE REGEX "\\.cpp$")
      if(NOT _own_compiled)
        # Nothing of its own: it keeps its sources (a target needs one).
        continue()
      endif()
      set_property(TARGET ${_target} PROPERTY SOURCES ${_own})
      target_link_libraries(${_target} PRIVATE ${_objects})
    endforeach()
  endforeach()
endfunction()

# aw_add_library(<name> [STATIC] [OUTPUT_DIR <dir>] SOURCES <files...>
#                [PUBLIC_LIBS <libs...>] [PRIVATE_LIBS <libs...>])
# A library of the suite: shared (into dist/, or <dir>) unless STATIC, hidden
# visibility, the source tree as include root, the shared precompiled header.
function(aw_add_library name)
  cmake_parse_arguments(L "STATIC" "OUTPUT_DIR" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(L_STATIC)
    add_library(${name} STATIC ${L_SOURCES})
  else()
    add_library(${name} SHARED ${L_SOURCES})
  endif()
  _aw_hidden_visibility(${name})
  if(L_OUTPUT_DIR)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${L_OUTPUT_DIR})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  aw_qt_pch(${name})
  _aw_unity(${name})
endfunction()

# aw_add_plugin(<name> [OUTPUT_DIR <dir>] SOURCES <files...> [LIBS <libs...>])
# A model plug-in: a loadable module named "<name>.plx" in dist/plugins/ (or
# <dir>), bound by the host through its exported extern "C" names only.
function(aw_add_plugin name)
  cmake_parse_arguments(P "" "OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES})
  _aw_hidden_visibility(${name})
  set(_dir ${AW_DIST_DIR}/plugins)
  if(P_OUTPUT_DIR)
    set(_dir ${P_OUTPUT_DIR})
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".plx" LIBRARY_OUTPUT_DIRECTORY ${_dir})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  aw_qt_pch(${name})
  _aw_unity(${name})
endfunction()

# aw_add_program(<name> [OUTPUT_DIR <dir>] SOURCES <files...> [LIBS <libs...>])
# A program of the suite, built into dist/ (or <dir>) beside its libraries.
function(aw_add_program name)
  cmake_parse_arguments(P "" "OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  _aw_hidden_visibility(${name})
  if(P_OUTPUT_DIR)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${P_OUTPUT_DIR})
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  aw_qt_pch(${name})
  _aw_unity(${name})
endfunction()

# aw_add_test_dir(NAME <exe> DIR <folder> [SOURCES <files...>] LIBS <libs...>
#                 [LABELS <labels...>] [OWN_NETNS [NETNS_SCRIPT <script>]]
#                 [ENV <name>=<value>])
# Builds the test sources (SOURCES, relative to <folder>; without them every
# *.cpp of <folder>) into one GoogleTest executable and registers each test
# case with CTest. With OWN_NETNS every test case runs in a network
# namespace of its own with only loopback up (tests that bind fixed ports or
# broadcast, so parallel cases never hear each other; the peers that
# scripts/test starts are not reachable from there). NETNS_SCRIPT names
# another script that sets such a namespace up (scripts/in-own-netns by
# default) and runs its arguments there. ENV sets one more environment
# variable for every test case, however ctest is started.
# Support code that several test folders share, compiled once:
# aw_add_test_library(NAME n DIR d SOURCES ... LIBS ...). The library carries
# the tests' compile options and precompiled header; its LIBS are public.
function(aw_add_test_library)
  if(NOT AW_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME;DIR" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM T_SOURCES PREPEND ${T_DIR}/)
  add_library(${T_NAME} STATIC ${T_SOURCES})
  target_link_libraries(${T_NAME} PUBLIC ${T_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    AW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" AW_DIST_DIR="${AW_DIST_DIR}")
  target_compile_options(${T_NAME} PRIVATE ${AW_TEST_COMPILE_OPTIONS})
  _aw_test_unity(${T_NAME})
  if(NOT AW_FUZZ)
    target_precompile_headers(${T_NAME} REUSE_FROM aw_pch_test)
  endif()
endfunction()

function(aw_add_test_dir)
  if(NOT AW_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "OWN_NETNS" "NAME;DIR;NETNS_SCRIPT;ENV" "SOURCES;LIBS;LABELS" ${ARGN})
  if(T_SOURCES)
    list(TRANSFORM T_SOURCES PREPEND ${T_DIR}/)
    set(_sources ${T_SOURCES})
  else()
    file(GLOB _sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  endif()
  if(NOT _sources)
    return()
  endif()
  add_executable(${T_NAME} ${_sources})
  set_target_properties(${T_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    AW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" AW_DIST_DIR="${AW_DIST_DIR}")
  target_compile_options(${T_NAME} PRIVATE ${AW_TEST_COMPILE_OPTIONS})
  _aw_test_unity(${T_NAME})
  if(NOT AW_FUZZ)
    target_precompile_headers(${T_NAME} REUSE_FROM aw_pch_test)
  endif()
  aw_share_common_sources(${T_NAME} TEST)
  if(T_OWN_NETNS)
    if(NOT T_NETNS_SCRIPT)
      set(T_NETNS_SCRIPT ${CMAKE_SOURCE_DIR}/scripts/in-own-netns)
    endif()
    set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR ${T_NETNS_SCRIPT})
  endif()
  set(_labels unit)
  if(T_LABELS)
    set(_labels ${T_LABELS})
  endif()
  # gtest_discover_tests flattens a list inside PROPERTIES, so the labels
  # travel as one word ("unit-db"); ctest -L takes a regular expression, so
  # -L db and -L unit both select it.
  string(JOIN "-" _labels ${_labels})
  # For the same reason ENV goes into a property of its own.
  set(_env)
  if(T_ENV)
    string(REGEX REPLACE "^([^=]+)=" "\\1=set:" _set "${T_ENV}")
    set(_env ENVIRONMENT_MODIFICATION "${_set}")
  endif()
  # A case of a value table keeps its index in its name: a value printed
  # as its bytes would name it by addresses that change with every build.
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES LABELS "${_labels}" TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${_env})
endfunction()

# aw_simulator_model_sections(<folder> <model>)
# Beside a model data file made at configure time in <folder> (from the
# simulator's tests/apsim/models/<model>.mib), the sections that file
# includes: every other file of the model's name there.
function(aw_simulator_model_sections folder model)
  file(GLOB _parts ${CMAKE_SOURCE_DIR}/tests/apsim/models/${model}.*)
  list(FILTER _parts EXCLUDE REGEX "\\.mib$")
  foreach(_part ${_parts})
    get_filename_component(_part_name ${_part} NAME)
    configure_file(${_part} ${folder}/${_part_name} COPYONLY)
  endforeach()
endfunction()

# aw_add_fuzz_test(NAME <exe> TEST <test> LIB <library> SOURCE <file>
#                  [SECONDS <run>] [TIMEOUT <limit>])
# A libFuzzer program over <library> (instrumented for it; AW_FUZZ builds
# only), run as the ctest test <test> (label "fuzz") on a corpus folder of
# its own and the seeds in fuzz/seeds beside the caller, for <run> seconds
# (5) within <limit> (120).
function(aw_add_fuzz_test)
  cmake_parse_arguments(F "" "NAME;TEST;LIB;SOURCE;SECONDS;TIMEOUT" "" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 5)
  endif()
  if(NOT F_TIMEOUT)
    set(F_TIMEOUT 120)
  endif()
  target_compile_options(${F_LIB} PRIVATE -fsanitize=fuzzer-no-link)
  add_executable(${F_NAME} ${F_SOURCE})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIB})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set(_corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus)
  file(MAKE_DIRECTORY ${_corpus})
  add_test(NAME ${F_TEST}
    COMMAND ${F_NAME} ${_corpus} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds
      -max_total_time=${F_SECONDS} -timeout=10 -print_final_stats=1)
  set_tests_properties(${F_TEST} PROPERTIES LABELS fuzz TIMEOUT ${F_TIMEOUT})
endfunction()

# aw_skip_idle_automoc()
# AUTOMOC is on for every target, but most test programs and many libraries
# declare no class that moc reads. For such a target moc still runs its scan
# and the build compiles an empty mocs_compilation.cpp with the shared
# precompiled header: about a second for each such target. Called once
# all folders are read: a target whose sources, and the headers of the same
# name beside its source files (where moc looks too), carry no Qt meta-object
# macro and include no moc output goes without moc. A source that is not
# there yet (generated) or is named by a generator expression keeps moc on.
function(_aw_collect_targets dir out)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    _aw_collect_targets(${_sub} _more)
    list(APPEND _targets ${_more})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

function(_aw_target_needs_moc target out)
  set(${out} TRUE PARENT_SCOPE)
  get_target_property(_dir ${target} SOURCE_DIR)
  get_target_property(_sources ${target} SOURCES)
  if(NOT _sources)
    return()
  endif()
  set(_files)
  foreach(_source IN LISTS _sources)
    if(_source MATCHES "\\$<")
      return()
    endif()
    if(NOT IS_ABSOLUTE "${_source}")
      set(_source "${_dir}/${_source}")
    endif()
    if(NOT EXISTS "${_source}")
      return()
    endif()
    list(APPEND _files "${_source}")
    if(_source MATCHES "\\.(cpp|cc|cxx)$")
      get_filename_component(_folder "${_source}" DIRECTORY)
      get_filename_component(_base "${_source}" NAME_WLE)
      foreach(_header "${_base}.h" "${_base}_p.h" "${_base}.hpp")
        if(EXISTS "${_folder}/${_header}")
          list(APPEND _files "${_folder}/${_header}")
        endif()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _files)
  foreach(_file IN LISTS _files)
    if(NOT _file MATCHES "\\.(c|cc|cpp|cxx|h|hh|hpp|hxx)$")
      continue()
    endif()
    file(STRINGS "${_file}" _hits LIMIT_COUNT 1
      REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|moc_|\\.moc[\">]")
    if(_hits)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(aw_skip_idle_automoc)
  _aw_collect_targets(${CMAKE_SOURCE_DIR} _targets)
  foreach(_target IN LISTS _targets)
    get_target_property(_type ${_target} TYPE)
    if(NOT _type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(_automoc ${_target} AUTOMOC)
    if(NOT _automoc)
      continue()
    endif()
    _aw_target_needs_moc(${_target} _needs)
    if(NOT _needs)
      set_target_properties(${_target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()
