# Runs tokscan on one program case SOURCE (with OPTIONS, ';'-separated) and
# checks that the run is clean: no diagnostic line, the listing ends with
# END-MARKER, the summary is ZERO and the exit status 0. With EXPECT (a
# diagnostic's component, number and severity, as "n-0009-FATAL", or several
# joined by ",") the run must give those diagnostics and no other, end FATAL
# (ABORT when one is an ABORT) and with status 1; when all of them are
# warnings, it must end as a clean run does.
get_filename_component(_dir ${SOURCE} DIRECTORY)
get_filename_component(_name ${SOURCE} NAME)
execute_process(COMMAND ${PROGRAM} -ztokscan ${OPTIONS} ${_name} WORKING_DIRECTORY ${_dir}
  OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
string(REGEX MATCH "[^\n]*\n[^\n]*\n$" _tail "${_out}")
if(EXPECT)
  string(REGEX MATCHALL "(^|\n)[0-9a-z]-[0-9A-F][0-9A-F][0-9A-F][0-9A-F]-[A-Z]+" _found "${_out}")
  list(LENGTH _found _count)
  string(REPLACE "\n" "" _found "${_found}")
  list(REMOVE_DUPLICATES _found)
  list(SORT _found)
  string(REPLACE "," ";" _expected "${EXPECT}")
  list(SORT _expected)
  if(EXPECT MATCHES "-(FATAL|ABORT)")
    set(_status 1)
    set(_ending "\nHighest error level is FATAL *\n$")
    if(EXPECT MATCHES "-ABORT")
      set(_ending "\nHighest error level is ABORT *\n$")
    endif()
  else()
    set(_status 0)
    set(_ending "\n\\{\\(END-MARKER\\)\\} [^\n]*\nHighest error level is ZERO *\n$")
  endif()
  if(NOT _rc EQUAL _status OR _count EQUAL 0 OR NOT _found STREQUAL "${_expected}"
     OR NOT _out MATCHES "${_ending}")
    message(FATAL_ERROR "${_name}: tokscan did not end with ${EXPECT} alone (status ${_rc})\n${_out}")
  endif()
  return()
endif()
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${_name}: tokscan ended with ${_rc}\n${_out}")
endif()
if(_out MATCHES "(^|\n)[0-9a-z]-[0-9A-F][0-9A-F][0-9A-F][0-9A-F]-")
  message(FATAL_ERROR "${_name}: tokscan reported a diagnostic\n${_out}")
endif()
if(NOT _tail MATCHES "^\\{\\(END-MARKER\\)\\} [^\n]*\nHighest error level is ZERO *\n$")
  message(FATAL_ERROR "${_name}: the listing does not end with END-MARKER and ZERO\n${_tail}")
endif()
