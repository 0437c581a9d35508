# Run tests: programs made from a 32-bit COFF object, linked and run.
#
#   rzq_run_test(NAME n SOURCE file [LIBS lib...] [ARGS arg...] [STDIN file]
#                [ENV name=value...] [EXPECT stem])
#       CTest test "run.n": SOURCE becomes a COFF object, GNU ld links it
#       (g++ -m32 -static) with LIBS (targets or files; default: the i386
#       console run-time set), qemu-i386-static runs it with the command-line
#       words ARGS and the environment settings ENV added, and its standard
#       output, standard error and exit status must equal stem.stdout,
#       stem.stderr and stem.status (an absent file means empty output or
#       status 0).
#   rzq_run_pe_test(NAME n SOURCE file IMPORT_LIBS lib... [EXPECT stem])
#       CTest test "run.n.pe": lld-link links the object into a Win32
#       console image against the import libraries, and the image's imports
#       ("dll function" lines, sorted) must equal stem.imports.
#
# SOURCE becomes the object at test time, chosen by its extension: .asm
# (nasm -f win32), .s (llvm-mc, i686-pc-windows-msvc), .cpp (the Win32
# cross compiler, with the run time's shared headers) or .obj (taken as
# it is), .f90 (rzq_comp -Free) or .f (rzq_comp -Fixed); a Fortran source
# takes the compiler options of the variable RUN_COMPILE_OPTIONS in the
# caller's scope. With RUN_THROUGH_ZT95 true in the caller's scope, a
# Fortran source is compiled as a user compiles it instead: "zt95 -c
# <options> <source> -o <object>" with the driver's own defaults; with
# RUN_TWIN_OPTIONS set too, the test also compiles the source by rzq_comp
# with those options (the compile of another test of the same source), and
# when the two objects are the same bytes the other test's run stands for
# this one's: the program is not linked and run twice. With
# RUN_THROUGH_TEXT true, it is compiled by "zt95 -S -c", whose MASM text
# llvm-ml-19 assembles (masm_text.cmake, which also checks the SSE code
# against the compiler's own object).
# The stem defaults to SOURCE without its extension.
#
# Program entry: the object defines _main (cdecl). The ELF link keeps the C
# start-up, which calls main(argc, argv, envp) and exits with its result;
# the PE link names it with -entry:main and takes no C run-time library
# (the entry then gets no arguments). An object that defines _MAIN__ (a
# compiled main program) gets main from the run time's start-up rzv_xrt0
# instead: the ELF link adds rzv_xrt0_i386 before LIBS and the i386 console
# run-time set after them (so that a set in LIBS serves the program), the
# PE link the Win32 rzv_xrt0.lib.
#
# Each test writes its work files to work/<test> in the calling folder's
# binary folder. Other test folders may include this file too.

include_guard(GLOBAL)

# The COFF-to-ELF conversion of the ELF link's prepare step (see run_object.cmake).
if(NOT TARGET rzq_coff_elf_fixup)
  add_executable(rzq_coff_elf_fixup ${CMAKE_CURRENT_LIST_DIR}/coff_elf_fixup.cpp)
endif()

find_program(RZQ_NASM nasm REQUIRED)
find_program(RZQ_LLVM_MC NAMES llvm-mc llvm-mc-19 llvm-mc-14)
find_program(RZQ_LLD_LINK NAMES lld-link lld-link-19 lld-link-14 PATHS /usr/lib/llvm-19/bin)
find_program(RZQ_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-19 llvm-dlltool-14)
find_program(RZQ_LLVM_READOBJ NAMES llvm-readobj llvm-readobj-19 llvm-readobj-14)
find_program(RZQ_MINGW_CXX NAMES i686-w64-mingw32-g++-win32 i686-w64-mingw32-g++)
find_program(RZQ_LLVM_ML NAMES llvm-ml-19 llvm-ml)
find_program(RZQ_LLVM_OBJDUMP NAMES llvm-objdump llvm-objdump-19 llvm-objdump-14)

# The command that makes the COFF object obj from src, into the variable out
# (empty for an object given as it is).
function(rzq_run_translate_command out src obj)
  get_filename_component(ext ${src} LAST_EXT)
  string(TOLOWER "${ext}" ext)
  if(ext STREQUAL ".asm")
    get_filename_component(src_dir ${src} DIRECTORY)
    set(cmd ${RZQ_NASM} -f win32 -I${src_dir}/ -o ${obj} ${src})
  elseif(ext STREQUAL ".s")
    if(NOT RZQ_LLVM_MC)
      message(FATAL_ERROR "run test ${src}: llvm-mc not found")
    endif()
    set(cmd ${RZQ_LLVM_MC} -filetype=obj -triple=i686-pc-windows-msvc -o ${obj} ${src})
  elseif(ext STREQUAL ".cpp")
    # A test program in C++ on the run time's shared layout headers, made
    # a COFF object by the Win32 cross compiler.
    if(NOT RZQ_MINGW_CXX)
      message(FATAL_ERROR "run test ${src}: i686-w64-mingw32-g++ not found")
    endif()
    set(cmd ${RZQ_MINGW_CXX} -c -O1 -std=c++20 -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
            -I${PROJECT_SOURCE_DIR}/runtime/io/include -o ${obj} ${src})
  elseif((ext STREQUAL ".f90" OR ext STREQUAL ".f") AND RUN_THROUGH_TEXT)
    if(NOT RZQ_LLVM_ML19 OR NOT RZQ_LLVM_OBJDUMP)
      message(FATAL_ERROR "run test ${src}: llvm-ml-19 or llvm-objdump not found")
    endif()
    string(REPLACE ";" "|" options "${RUN_COMPILE_OPTIONS}")
    set(cmd ${CMAKE_COMMAND} -DCOMPILER=$<TARGET_FILE:rzq_comp> -DZT95=$<TARGET_FILE:zt95> -DOBJDUMP=${RZQ_LLVM_OBJDUMP}
            -DSOURCE=${src} -DOBJECT=${obj} -DOPTIONS=${options} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/masm_text.cmake)
  elseif((ext STREQUAL ".f90" OR ext STREQUAL ".f") AND RUN_THROUGH_ZT95)
    set(cmd $<TARGET_FILE:zt95> -c ${RUN_COMPILE_OPTIONS} ${src} -o ${obj})
  elseif(ext STREQUAL ".f90" OR ext STREQUAL ".f")
    if(ext STREQUAL ".f90")
      set(form -Free)
    else()
      set(form -Fixed)
    endif()
    set(cmd $<TARGET_FILE:rzq_comp> -X9 ${form} -nobjout ${RUN_COMPILE_OPTIONS} ${src} ${obj})
  elseif(ext STREQUAL ".obj")
    set(cmd)
  else()
    message(FATAL_ERROR "run test ${src}: no translator for '${ext}' files")
  endif()
  set(${out} "${cmd}" PARENT_SCOPE)
endfunction()

# Library arguments: a target's file, a linker option ("-lm") as it is, or
# a path relative to the caller.
function(rzq_run_library_files out)
  set(files)
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib})
      list(APPEND files $<TARGET_FILE:${lib}>)
    elseif(lib MATCHES "^-")
      list(APPEND files ${lib})
    else()
      get_filename_component(lib ${lib} ABSOLUTE)
      list(APPEND files ${lib})
    endif()
  endforeach()
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# Writes the test's settings (a CMake file read by run_object.cmake, so that
# lists and generator expressions pass unharmed) and adds the test.
function(rzq_run_add test mode src stem)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/work/${test})
  if(mode STREQUAL "elf")
    set(obj ${work}/prog.obj)
  else()
    set(obj ${work}/prog.pe.obj)
  endif()
  rzq_run_translate_command(translate ${src} ${obj})
  if(NOT translate)
    set(obj ${src})
  endif()
  # A zt95 run's twin: rzq_comp's compile of the same source with
  # RUN_TWIN_OPTIONS, whose run is another test's.
  set(twin)
  if(RUN_THROUGH_ZT95 AND DEFINED RUN_TWIN_OPTIONS AND mode STREQUAL "elf")
    set(RUN_THROUGH_ZT95 FALSE)
    set(RUN_COMPILE_OPTIONS ${RUN_TWIN_OPTIONS})
    rzq_run_translate_command(twin ${src} ${work}/twin.obj)
  endif()
  set(cfg "")
  foreach(pair
      "MODE;${mode}" "WORK;${work}" "SOURCE;${src}" "OBJECT;${obj}" "STEM;${stem}"
      "TRANSLATE;${translate}" "TWIN_TRANSLATE;${twin}" "LIBS;${ARGN}")
    list(POP_FRONT pair key)
    string(APPEND cfg "set(${key} [==[${pair}]==])\n")
  endforeach()
  foreach(key RUN_ARGS RUN_STDIN RUN_ENV)
    string(APPEND cfg "set(${key} [==[${${key}}]==])\n")
  endforeach()
  string(APPEND cfg
    "set(OBJCOPY [==[${CMAKE_OBJCOPY}]==])\n"
    "set(FIXUP [==[$<TARGET_FILE:rzq_coff_elf_fixup>]==])\n"
    "set(CXX [==[${CMAKE_CXX_COMPILER}]==])\n"
    "set(QEMU [==[${RZQ_QEMU_I386}]==])\n"
    "set(LLD_LINK [==[${RZQ_LLD_LINK}]==])\n"
    "set(READOBJ [==[${RZQ_LLVM_READOBJ}]==])\n"
    "set(OBJDUMP [==[${CMAKE_OBJDUMP}]==])\n"
    "set(XRT0_PE [==[${RZQ_WIN32_XRT0}]==])\n")
  if(mode STREQUAL "elf")
    rzq_run_library_files(xrt0_libs ${RZQ_RUNTIME_XRT0_I386})
    rzq_run_library_files(xrt0_set ${RZQ_RUNTIME_I386_LIBS})
    string(APPEND cfg "set(XRT0_LIBS [==[${xrt0_libs}]==])\n" "set(XRT0_SET [==[${xrt0_set}]==])\n")
  endif()
  set(cfg_file ${CMAKE_CURRENT_BINARY_DIR}/config/${test}.cmake)
  file(GENERATE OUTPUT ${cfg_file} CONTENT "${cfg}")
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} -DCONFIG=${cfg_file} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run_object.cmake)
  # A guard against hangs, not a speed limit: compiles under the graph
  # colouring allocator (-zra=new) on a loaded two-core machine take long.
  set_tests_properties(${test} PROPERTIES TIMEOUT 180 LABELS run)
endfunction()

function(rzq_run_test)
  cmake_parse_arguments(T "" "NAME;SOURCE;STDIN;EXPECT" "LIBS;ARGS;ENV" ${ARGN})
  if(NOT T_NAME OR NOT T_SOURCE)
    message(FATAL_ERROR "rzq_run_test: NAME and SOURCE are required")
  endif()
  get_filename_component(src ${T_SOURCE} ABSOLUTE)
  if(T_EXPECT)
    get_filename_component(stem ${T_EXPECT} ABSOLUTE)
  else()
    get_filename_component(dir ${src} DIRECTORY)
    get_filename_component(base ${src} NAME_WLE)
    set(stem ${dir}/${base})
  endif()
  if(NOT DEFINED T_LIBS)
    set(T_LIBS ${RZQ_RUNTIME_I386_LIBS})
  endif()
  rzq_run_library_files(libs ${T_LIBS})
  set(RUN_ARGS "${T_ARGS}")
  set(RUN_ENV "${T_ENV}")
  set(RUN_STDIN "")
  if(T_STDIN)
    get_filename_component(RUN_STDIN ${T_STDIN} ABSOLUTE)
  endif()
  rzq_run_add(run.${T_NAME} elf ${src} ${stem} ${libs})
endfunction()

function(rzq_run_pe_test)
  cmake_parse_arguments(T "" "NAME;SOURCE;EXPECT" "IMPORT_LIBS" ${ARGN})
  if(NOT T_NAME OR NOT T_SOURCE OR NOT T_IMPORT_LIBS)
    message(FATAL_ERROR "rzq_run_pe_test: NAME, SOURCE and IMPORT_LIBS are required")
  endif()
  if(NOT RZQ_LLD_LINK OR NOT RZQ_LLVM_READOBJ)
    message(FATAL_ERROR "rzq_run_pe_test: lld-link and llvm-readobj are required")
  endif()
  get_filename_component(src ${T_SOURCE} ABSOLUTE)
  if(T_EXPECT)
    get_filename_component(stem ${T_EXPECT} ABSOLUTE)
  else()
    get_filename_component(dir ${src} DIRECTORY)
    get_filename_component(base ${src} NAME_WLE)
    set(stem ${dir}/${base})
  endif()
  rzq_run_library_files(libs ${T_IMPORT_LIBS})
  set(RUN_ARGS "")
  set(RUN_ENV "")
  set(RUN_STDIN "")
  rzq_run_add(run.${T_NAME}.pe pe ${src} ${stem} ${libs})
endfunction()
