# Writes OUTPUT, the static Win32 form of one run-time library: a COFF
# archive that a program links without any DLL of its set.
#
#   cmake -DOUTPUT=lib/static/qbruni.lib -DARCHIVE=libqbruni_objects.a
#         [-DEXTRA=librzv_xrt0_objects.a] [-DSET=<archives of the set>]
#         [-DSUPPORT=<compiler and system archives>]
#         [-DRESOLVE=<import libraries the SET calls>]
#         [-DPROVIDED=<symbols the program's other archives define>]
#         [-DLOCAL=<entries made local to their member>] -DWORK=dir
#         -DAR=llvm-ar -DLD=i686-w64-mingw32-ld -DOBJCOPY=i686-w64-mingw32-objcopy
#         -P static_archive.cmake
#
# The archive holds the members of ARCHIVE and EXTRA; the LOCAL entries
# are not defined for other members or the program. With SUPPORT (the I/O
# library of a set) it also holds the members of the SUPPORT archives that
# the whole SET needs (the C++ support, the compiler's helpers, the import
# members of the system DLLs): GNU ld, linking SET and EXTRA whole, lists the
# members it takes. Debug sections are left out. The C++ static
# constructors move from .ctors to .CRT$XCU, where the static start-up finds
# them. RESOLVE only answers the SET's
# references for that link; none of its members is taken. The compiled main
# program _MAIN__ and the PROVIDED symbols count as defined there.
cmake_minimum_required(VERSION 3.25)

foreach(v OUTPUT ARCHIVE WORK AR OBJCOPY)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "static_archive: ${v} not given")
  endif()
endforeach()

# Lists come joined by "|".
foreach(v SET SUPPORT EXTRA RESOLVE PROVIDED LOCAL)
  string(REPLACE "|" ";" ${v} "${${v}}")
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " line)
    message(FATAL_ERROR "static_archive: ${line} failed (${rc}):\n${out}${err}")
  endif()
  set(run_output "${out}${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(result ${WORK}/result.a)
file(COPY_FILE ${ARCHIVE} ${result})
foreach(extra IN LISTS EXTRA)
  run(${AR} qL ${result} ${extra})
endforeach()

if(SUPPORT)
  if(NOT DEFINED LD)
    message(FATAL_ERROR "static_archive: LD not given")
  endif()
  # -t twice: every archive member taken, as "(archive)member". The compiled
  # main program, which the start-up calls, is not there.
  set(defined --defsym=_MAIN__=0)
  foreach(symbol IN LISTS PROVIDED)
    list(APPEND defined --defsym=${symbol}=0)
  endforeach()
  run(${LD} -o ${WORK}/trace.exe -e 0 ${defined} -t -t
      --whole-archive ${SET} ${EXTRA} --no-whole-archive
      --start-group ${SUPPORT} --end-group ${RESOLVE})
  string(REPLACE "\n" ";" lines "${run_output}")
  set(members)
  set(n 0)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^\\((.+)\\)([^()/]+)$")
      continue()
    endif()
    set(from ${CMAKE_MATCH_1})
    set(member ${CMAKE_MATCH_2})
    if(NOT from IN_LIST SUPPORT)
      continue()
    endif()
    # One folder per member: two archives may hold members of one name.
    math(EXPR n "${n} + 1")
    file(MAKE_DIRECTORY ${WORK}/m${n})
    execute_process(COMMAND ${AR} x ${from} ${member} WORKING_DIRECTORY ${WORK}/m${n}
      RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/m${n}/${member})
      message(FATAL_ERROR "static_archive: cannot take ${member} from ${from}")
    endif()
    list(APPEND members ${WORK}/m${n}/${member})
  endforeach()
  if(NOT members)
    message(FATAL_ERROR "static_archive: ${LD} took no member of ${SUPPORT}")
  endif()
  run(${AR} q ${result} ${members})
endif()

set(localized)
foreach(symbol IN LISTS LOCAL)
  list(APPEND localized --localize-symbol=_${symbol})
endforeach()
# --strip-debug: no DWARF of the run time's or the toolchain's builds in what
# programs link (lld-link -debug would warn of every long section name).
run(${OBJCOPY} --strip-debug --rename-section .ctors=.CRT$XCU ${localized} ${result})
run(${AR} s ${result})
file(COPY_FILE ${result} ${OUTPUT})
