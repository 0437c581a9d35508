# Helpers shared by every folder.
#
#   rzq_host_test(NAME n SOURCES s... [LIBS l...])
#       a host GoogleTest executable, registered with CTest per test case.
#   rzq_i386_test(NAME n SOURCES s... [LIBS l...])
#       an i386 Linux GoogleTest executable (-m32, static), run under
#       qemu-i386-static as CMake's emulator.

find_program(RZQ_QEMU_I386 qemu-i386-static REQUIRED)

function(rzq_host_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# -m32 flags for i386 Linux targets built by the host compiler.
set(RZQ_I386_FLAGS -m32 -march=i686 -msse2 -mfpmath=sse)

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
  target_link_options(${T_NAME} PRIVATE -static)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} rzq_gtest_i386)
  set_target_properties(${T_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR ${RZQ_QEMU_I386})
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
