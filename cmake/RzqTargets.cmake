# Helpers shared by every folder.
#
#   rzq_host_test(NAME n SOURCES s... [LIBS l...] [PREFIX p])
#       a host GoogleTest executable, registered with CTest per test case
#       (each CTest name starting with p when given).
#   rzq_test_paths(target NAME=value...)
#       each NAME a macro of target's sources standing for the string value
#       (generator expressions allowed), defined in a generated source so
#       that the compile lines hold no absolute path and the compiler cache
#       serves every checkout of the tree alike; declared for every test
#       source in one generated header, rzq_test_paths.h.
#   rzq_i386_test(NAME n SOURCES s... [LIBS l...])
#       an i386 Linux GoogleTest executable (-m32, static), run under
#       qemu-i386-static as CMake's emulator.

find_program(RZQ_QEMU_I386 qemu-i386-static REQUIRED)

# Test sources are most of the build; without debug information they
# compile about a third faster (RZQ_TEST_DEBUG_INFO=ON keeps it), and at
# -O1 about a third faster again: their code only drives the libraries
# under test, which keep the build's own level.
option(RZQ_TEST_DEBUG_INFO "Compile the GoogleTest sources with debug information" OFF)
function(rzq_test_flags tgt)
  target_compile_options(${tgt} PRIVATE -O1)
  if(NOT RZQ_TEST_DEBUG_INFO)
    target_compile_options(${tgt} PRIVATE -g0)
  endif()
endfunction()

# The headers every GoogleTest source reads (and the declarations of the
# test paths), compiled once for the host test targets and once for the
# i386 ones: a test source then compiles in about 60% of the time. A test
# target's flags must stay those of its header's target: GCC would ignore
# a header built otherwise, which -Winvalid-pch makes an error.
option(RZQ_TEST_PCH "Share a precompiled header among the GoogleTest sources" ON)
set(RZQ_TEST_PATHS_HEADER ${CMAKE_BINARY_DIR}/rzq_test_paths.h)
set(RZQ_TEST_PCH_HEADERS <gtest/gtest.h> <algorithm> <cstdint> <cstring> <functional> <map> <memory>
  <sstream> <string> <vector> "${RZQ_TEST_PATHS_HEADER}")
function(rzq_use_test_pch tgt pch)
  if(NOT RZQ_TEST_PCH)
    target_compile_options(${tgt} PRIVATE "SHELL:-include ${RZQ_TEST_PATHS_HEADER}")
    return()
  endif()
  if(NOT TARGET ${pch})
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/${pch}.cpp CONTENT "// The precompiled test header's own object.\n")
    add_library(${pch} OBJECT ${CMAKE_BINARY_DIR}/${pch}.cpp)
    rzq_test_flags(${pch})
    target_precompile_headers(${pch} PRIVATE ${RZQ_TEST_PCH_HEADERS})
  endif()
  target_precompile_headers(${tgt} REUSE_FROM ${pch})
  target_compile_options(${tgt} PRIVATE -Winvalid-pch)
endfunction()

function(rzq_host_test)
  cmake_parse_arguments(T "" "NAME;PREFIX" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  rzq_test_flags(${T_NAME})
  if(RZQ_TEST_PCH AND NOT TARGET rzq_test_pch_host)
    rzq_use_test_pch(${T_NAME} rzq_test_pch_host)
    target_link_libraries(rzq_test_pch_host PRIVATE GTest::gtest)
  else()
    rzq_use_test_pch(${T_NAME} rzq_test_pch_host)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${T_PREFIX}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# Every test path's declaration, in one header that the test sources all
# read first (written once every folder has named its paths).
function(rzq_write_test_paths_header)
  get_property(_syms GLOBAL PROPERTY RZQ_TEST_PATH_SYMBOLS)
  list(REMOVE_DUPLICATES _syms)
  list(SORT _syms)
  set(_decl "// Generated: the paths the test binaries find their files by.\n")
  foreach(_sym IN LISTS _syms)
    string(APPEND _decl "extern const char ${_sym}[];\n")
  endforeach()
  file(CONFIGURE OUTPUT ${RZQ_TEST_PATHS_HEADER} CONTENT "${_decl}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL rzq_write_test_paths_header)

function(rzq_test_paths tgt)
  set(_def "")
  foreach(_pair IN LISTS ARGN)
    string(FIND "${_pair}" "=" _eq)
    string(SUBSTRING "${_pair}" 0 ${_eq} _name)
    math(EXPR _from "${_eq} + 1")
    string(SUBSTRING "${_pair}" ${_from} -1 _value)
    string(TOLOWER "rzq_path_${_name}" _sym)
    string(APPEND _def "extern const char ${_sym}[] = \"${_value}\";\n")
    set_property(GLOBAL APPEND PROPERTY RZQ_TEST_PATH_SYMBOLS ${_sym})
    target_compile_definitions(${tgt} PRIVATE ${_name}=${_sym})
  endforeach()
  # A target may take paths more than once: each call its own pair of files.
  get_target_property(_calls ${tgt} RZQ_TEST_PATH_CALLS)
  if(NOT _calls)
    set(_calls 0)
  endif()
  math(EXPR _calls "${_calls} + 1")
  set_target_properties(${tgt} PROPERTIES RZQ_TEST_PATH_CALLS ${_calls})
  set(_base ${CMAKE_CURRENT_BINARY_DIR}/${tgt}_paths${_calls})
  file(GENERATE OUTPUT ${_base}.cpp CONTENT "${_def}")
  target_sources(${tgt} PRIVATE ${_base}.cpp)
endfunction()

# -m32 flags for i386 Linux targets built by the host compiler.
set(RZQ_I386_FLAGS -m32 -march=i686 -msse2 -mfpmath=sse)
# RZQ_UBSAN: the i386 targets with the undefined-behaviour checks, each
# finding a trap (scripts/ubsan-check.sh).
option(RZQ_UBSAN "Build the i386 targets with -fsanitize=undefined" OFF)
if(RZQ_UBSAN)
  list(APPEND RZQ_I386_FLAGS -fsanitize=undefined -fsanitize-undefined-trap-on-error)
endif()

function(rzq_i386_target tgt)
  target_compile_options(${tgt} PRIVATE ${RZQ_I386_FLAGS})
  target_link_options(${tgt} PRIVATE -m32)
endfunction()

# GoogleTest built from the sources the system package ships, for -m32.
if(NOT TARGET rzq_gtest_i386)
  set(_gt /usr/src/googletest/googletest)
  add_library(rzq_gtest_i386 STATIC ${_gt}/src/gtest-all.cc ${_gt}/src/gtest_main.cc)
  target_include_directories(rzq_gtest_i386 SYSTEM PUBLIC ${_gt}/include PRIVATE ${_gt})
  target_compile_options(rzq_gtest_i386 PRIVATE ${RZQ_I386_FLAGS} -w)
  target_link_options(rzq_gtest_i386 INTERFACE -m32)
  find_package(Threads REQUIRED)
  target_link_libraries(rzq_gtest_i386 PUBLIC -pthread)
endif()

function(rzq_i386_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  rzq_i386_target(${T_NAME})
  rzq_test_flags(${T_NAME})
  if(RZQ_TEST_PCH AND NOT TARGET rzq_test_pch_i386)
    rzq_use_test_pch(${T_NAME} rzq_test_pch_i386)
    rzq_i386_target(rzq_test_pch_i386)
    target_link_libraries(rzq_test_pch_i386 PRIVATE rzq_gtest_i386)
  else()
    rzq_use_test_pch(${T_NAME} rzq_test_pch_i386)
  endif()
  target_link_options(${T_NAME} PRIVATE -static)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} rzq_gtest_i386)
  set_target_properties(${T_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR ${RZQ_QEMU_I386})
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

#   rzq_compiler_library(NAME n [LIBS l...])
#       a compiler library from every *.cpp directly in the current folder
#       (but *_test.cpp), with its GoogleTest binary n_tests from *_test.cpp.
function(rzq_compiler_library)
  cmake_parse_arguments(L "" "NAME" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER _src EXCLUDE REGEX "_test\\.cpp$")
  if(NOT _src)
    return()
  endif()
  add_library(${L_NAME} STATIC ${_src})
  target_include_directories(${L_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/compiler)
  target_link_libraries(${L_NAME} PUBLIC ${L_LIBS})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(_tests)
    rzq_host_test(NAME ${L_NAME}_tests SOURCES ${_tests} LIBS ${L_NAME})
    rzq_test_paths(${L_NAME}_tests
      RZQ_MSG_DIR=${RZQ_MSG_DIR} RZQ_BIN_DIR=${CMAKE_BINARY_DIR}/bin
      RZQ_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR})
    add_dependencies(${L_NAME}_tests rzq_catalogues)
  endif()
endfunction()
