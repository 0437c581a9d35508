# Runs tokscan -ztokscan [FORM] on DIR/CASE.EXT (EXT f unless given) in DIR
# (options from a first line "C options: ...") and compares its whole standard output and exit status
# with DIR/CASE.listing, whose last line is "exit N".
if(NOT EXT)
  set(EXT f)
endif()
file(STRINGS ${DIR}/${CASE}.${EXT} _first LIMIT_COUNT 1)
set(_options ${FORM})
if(_first MATCHES "^[C!] options:(.*)$")
  separate_arguments(_more UNIX_COMMAND "${CMAKE_MATCH_1}")
  list(APPEND _options ${_more})
endif()
execute_process(COMMAND ${PROGRAM} -ztokscan ${_options} ${CASE}.${EXT} WORKING_DIRECTORY ${DIR}
  OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
set(_got "${_out}exit ${_rc}\n")
file(READ ${DIR}/${CASE}.listing _expected)
if(NOT _got STREQUAL _expected)
  message(FATAL_ERROR "${CASE}: the listing differs.\n--- expected\n${_expected}--- got\n${_got}")
endif()
