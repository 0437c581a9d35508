# The Win32 image of a program case of several files:
#   cmake -DCONFIG=<settings> -P pe_program.cmake
#
# The settings name ZT95, LLD_LINK (found by zt95 through PATH), READOBJ,
# DIR (the case's folder), SOURCES (the program's sources, given to zt95 in
# this order), DLL_SOURCES (the sources of the case's own DLL, or empty),
# DLL (that DLL's file name), WORK and STEM (the case's expected files). In
# WORK, "zt95 -dll -o DLL" builds the DLL and its import library from
# DLL_SOURCES; "zt95 -o prog.exe" compiles the program's sources, which it
# puts in module order, and links them (with that import library). Every
# import of the image must come from the run time's DLLs or from DLL, or
# equal STEM.imports when it exists. scripts/win32-check.sh runs the image
# beside the DLLs under wine.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED CONFIG)
  message(FATAL_ERROR "pe_program: CONFIG not given")
endif()
include(${CONFIG})

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/../run/elf_link.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../run/pe_imports.cmake)

get_filename_component(tools ${LLD_LINK} DIRECTORY)
set(ENV{PATH} "${tools}:$ENV{PATH}")

set(libs)
set(failures "")
if(DLL_SOURCES)
  set(paths)
  foreach(src IN LISTS DLL_SOURCES)
    list(APPEND paths ${DIR}/${src})
  endforeach()
  run_step("zt95 -dll ${DLL_SOURCES}" ${ZT95} -dll -o ${DLL} ${paths})
  get_filename_component(dll_stem ${DLL} NAME_WLE)
  set(libs ${WORK}/${dll_stem}.lib)
  if(NOT EXISTS ${libs})
    message(FATAL_ERROR "zt95 -dll wrote no import library ${libs}")
  endif()
  rzq_pe_imports(${READOBJ} ${WORK}/${DLL} dll_imports)
  rzq_pe_check_imports("${dll_imports}" ${WORK}/none "" failures)
endif()
set(paths)
foreach(src IN LISTS SOURCES)
  list(APPEND paths ${DIR}/${src})
endforeach()
run_step("zt95 ${SOURCES}" ${ZT95} -o prog.exe ${paths} ${libs})
rzq_pe_imports(${READOBJ} ${WORK}/prog.exe imports)
string(JOIN "\n" got_text ${imports})
file(WRITE ${WORK}/imports "${got_text}\n")
rzq_pe_check_imports("${imports}" ${STEM} "${DLL}" failures)
if(DLL_SOURCES AND NOT imports MATCHES "(^|;)${DLL} ")
  string(APPEND failures "the image imports nothing from ${DLL}\n")
endif()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}(work files in ${WORK})")
endif()
