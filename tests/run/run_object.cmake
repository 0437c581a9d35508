# One run test (see RunTest.cmake): cmake -DCONFIG=<settings> -P run_object.cmake
#
# MODE elf: translate -> prepare -> link (ld.lld, ELF i386) -> run (qemu) ->
#           compare standard output, standard error and exit status.
# MODE pe:  translate -> link (lld-link, PE i386) -> compare the imports.
#
# The prepare step, rzq_coff_elf_fixup, converts the COFF object into an
# ELF relocatable one (ld.lld reads no COFF; GNU ld's own reading of
# pe-i386 objects into an ELF link is several times slower and misreads
# REL32 fields against the object's own symbols). Leading underscores: a
# 32-bit COFF object spells C names with one ("_main", "_rzv_xint"), ELF
# i386 C names have none, so the conversion takes it off every global
# symbol, the COFF-to-ELF C name rule. Rejected: building the i386 run time
# with -fleading-underscore (its own references to libc would then miss
# glibc). A stdcall name "_f@8" would become "f@8", which no C definition
# can match; run-time entries are cdecl. The conversion also renames
# .CRT$XCU (pointers to initialisation routines) to .init_array, where the
# C start-up calls them before main, and drops the linker directives of
# .drectve.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED CONFIG)
  message(FATAL_ERROR "run_object: CONFIG not given")
endif()
include(${CONFIG})

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# run_step and the ELF link (prepare and link).
include(${CMAKE_CURRENT_LIST_DIR}/elf_link.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/pe_imports.cmake)

# Shows a file's text, or says it is empty.
function(show_text out file)
  if(EXISTS ${file})
    file(READ ${file} text)
  else()
    set(text "")
  endif()
  if(text STREQUAL "")
    set(text "(empty)\n")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")

# Compares an output file with the expected one (absent: must be empty).
function(compare_output what actual expected)
  if(EXISTS ${expected})
    rzq_same_file(${actual} ${expected} same)
  else()
    file(SIZE ${actual} size)
    set(same FALSE)
    if(size EQUAL 0)
      set(same TRUE)
    endif()
  endif()
  if(NOT same)
    show_text(got ${actual})
    show_text(want ${expected})
    set(failures "${failures}${what} differs.\n--- expected (${expected}):\n${want}--- actual (${actual}):\n${got}" PARENT_SCOPE)
  endif()
endfunction()

# 1. translate
if(TRANSLATE)
  run_step("translate" ${TRANSLATE})
endif()
if(NOT EXISTS ${OBJECT})
  message(FATAL_ERROR "no object ${OBJECT}")
endif()
# The twin compile: the same object as the other test's, whose run checks
# the same program.
if(TWIN_TRANSLATE)
  run_step("twin translate" ${TWIN_TRANSLATE})
  rzq_same_file(${OBJECT} ${WORK}/twin.obj same_object)
  if(same_object)
    message(STATUS "${SOURCE}: the object is rzq_comp's, whose run is checked by its own test")
    return()
  endif()
endif()

# A compiled main program: the object defines _MAIN__ (a symbol of a
# section, of storage class external). objdump, not nm: nm loads every
# linker plugin of the machine (LLVM's among them) on each call, several
# times the cost of the rest of a run test's steps but the link.
execute_process(COMMAND ${OBJDUMP} -t ${OBJECT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE symbols ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${OBJDUMP} ${OBJECT} failed (${rc}): ${err}")
endif()
set(main_program FALSE)
if(symbols MATCHES "\\(sec +[1-9][0-9]*\\)[^\n]*\\(scl +2\\) \\(nx [0-9]+\\) 0x[0-9a-fA-F]+ _MAIN__\n")
  set(main_program TRUE)
endif()

if(MODE STREQUAL "elf")
  if(main_program)
    # The start-up first; the console set only after the test's own
    # libraries, which come first when they hold another set.
    list(PREPEND LIBS ${XRT0_LIBS})
    list(APPEND LIBS ${XRT0_SET})
  endif()
  # 2. prepare, 3. link
  set(prog ${WORK}/prog)
  rzq_elf_link(${OBJECT} ${prog} "${LIBS}")

  # 4. run
  if(RUN_STDIN)
    set(input ${RUN_STDIN})
  else()
    set(input /dev/null)
  endif()
  set(env_prefix)
  if(RUN_ENV)
    set(env_prefix ${CMAKE_COMMAND} -E env ${RUN_ENV})
  endif()
  execute_process(COMMAND ${env_prefix} ${QEMU} ${prog} ${RUN_ARGS}
    WORKING_DIRECTORY ${WORK}
    INPUT_FILE ${input} OUTPUT_FILE ${WORK}/stdout ERROR_FILE ${WORK}/stderr
    RESULT_VARIABLE status TIMEOUT 30)
  # Kept for scripts that compare runs (scripts/programs-check-combinations.py).
  file(WRITE ${WORK}/status "${status}")

  # 5. compare. The traceback's addresses change with every build: in
  # standard error the eight hexadecimal digits after "loc" and "offset"
  # read as "########".
  file(READ ${WORK}/stderr err_text)
  string(REGEX REPLACE "(loc|offset) [0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]"
         "\\1 ########" err_text "${err_text}")
  file(WRITE ${WORK}/stderr.masked "${err_text}")
  compare_output("standard output" ${WORK}/stdout ${STEM}.stdout)
  compare_output("standard error" ${WORK}/stderr.masked ${STEM}.stderr)
  # The -Kcover counts, when the case has them: file names without their
  # folders, lines without their carriage returns.
  if(EXISTS ${STEM}.cov)
    set(cov_text "")
    if(EXISTS ${WORK}/prog.cov)
      file(READ ${WORK}/prog.cov cov_text)
    endif()
    string(REPLACE "\r" "" cov_text "${cov_text}")
    string(REGEX REPLACE "[^\n:]*/" "" cov_text "${cov_text}")
    file(WRITE ${WORK}/prog.cov.masked "${cov_text}")
    compare_output("coverage counts" ${WORK}/prog.cov.masked ${STEM}.cov)
  endif()
  set(want_status 0)
  if(EXISTS ${STEM}.status)
    file(STRINGS ${STEM}.status want_status LIMIT_COUNT 1)
    string(STRIP "${want_status}" want_status)
  endif()
  if(NOT status STREQUAL want_status)
    string(APPEND failures "exit status ${status}, expected ${want_status}.\n")
  endif()
elseif(MODE STREQUAL "pe")
  # 2. link
  set(image ${WORK}/prog.exe)
  set(startup)
  if(main_program)
    if(NOT XRT0_PE)
      message(FATAL_ERROR "${SOURCE} defines _MAIN__: the Win32 run time is not built")
    endif()
    # The start-up's handler stands on the thread's exception list, not in
    # a SafeSEH table.
    set(startup ${XRT0_PE} -safeseh:no)
  endif()
  run_step("link" ${LLD_LINK} -nologo -machine:x86 -subsystem:console -entry:main
    -nodefaultlib -debug:symtab -out:${image} ${OBJECT} ${startup} ${LIBS})

  # 3. imports, as "dll function" lines
  rzq_pe_imports(${READOBJ} ${image} imports)
  string(JOIN "\n" got_text ${imports})
  file(WRITE ${WORK}/imports "${got_text}\n")

  # 4. compare; without an expected list every import must come from the
  # run time's own DLLs.
  rzq_pe_check_imports("${imports}" ${STEM} "" failures)
else()
  message(FATAL_ERROR "run_object: unknown MODE ${MODE}")
endif()

if(NOT failures STREQUAL "")
  message(NOTICE "${failures}")
  message(FATAL_ERROR "${SOURCE}: not as expected (work files in ${WORK})")
endif()
# A passing run keeps its objects but not its statically linked program
# (3 MB each, thousands of cases); a failing one keeps everything.
if(MODE STREQUAL "elf")
  file(REMOVE ${WORK}/prog)
endif()
message(STATUS "${SOURCE}: as expected")
