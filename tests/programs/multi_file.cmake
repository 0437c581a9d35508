# One multi-file program case: cmake -DCONFIG=<settings> -P multi_file.cmake
#
# The settings name COMPILER (rzq_comp, or zt95 when DRIVER is true),
# OPTIONS (its options), DIR (the case's folder) and SOURCES (its sources in
# compile order; for zt95 in the order given to it), WORK, EXPECT (the
# expected standard output), LIBS (the start-up and run-time libraries),
# FIXUP, OBJCOPY, CXX and QEMU. Each source is compiled in WORK (where the
# module information files go): by rzq_comp one after another, or all by
# one "zt95 -c", which orders them itself; each object prepared for the
# ELF link as run_object.cmake prepares one, all are linked into one
# program, which runs under qemu; its standard output must equal EXPECT
# and its exit status be 0.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED CONFIG)
  message(FATAL_ERROR "multi_file: CONFIG not given")
endif()
include(${CONFIG})

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/../run/elf_link.cmake)

set(objects)
set(paths)
foreach(src IN LISTS SOURCES)
  get_filename_component(stem ${src} NAME_WE)
  get_filename_component(ext ${src} LAST_EXT)
  # A .f source is fixed form, as zt95 takes it.
  set(form -Free)
  if(ext STREQUAL ".f")
    set(form -Fixed)
  endif()
  if(NOT DRIVER)
    run_step("compile ${src}" ${COMPILER} -X9 ${form} -nobjout ${OPTIONS} ${DIR}/${src} ${WORK}/${stem}.obj)
  endif()
  list(APPEND objects ${WORK}/${stem}.obj)
  list(APPEND paths ${DIR}/${src})
endforeach()
if(DRIVER)
  run_step("zt95 -c ${SOURCES}" ${COMPILER} -c ${OPTIONS} ${paths})
endif()
rzq_elf_link("${objects}" ${WORK}/prog "${LIBS}")
# <name>.stdin beside the folder, when present, is the program's input.
set(input /dev/null)
if(EXISTS ${DIR}.stdin)
  set(input ${DIR}.stdin)
endif()
execute_process(COMMAND ${QEMU} ${WORK}/prog
  WORKING_DIRECTORY ${WORK}
  INPUT_FILE ${input} OUTPUT_FILE ${WORK}/stdout ERROR_FILE ${WORK}/stderr
  RESULT_VARIABLE status TIMEOUT 30)
rzq_same_file(${WORK}/stdout ${EXPECT} same)
set(failures "")
if(NOT same)
  file(READ ${WORK}/stdout got)
  string(APPEND failures "standard output differs; it was:\n${got}")
endif()
if(NOT status STREQUAL "0")
  file(READ ${WORK}/stderr err)
  string(APPEND failures "exit status ${status}, expected 0; standard error:\n${err}")
endif()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
# A passing program's image is not kept (see run_object.cmake).
file(REMOVE ${WORK}/prog)
