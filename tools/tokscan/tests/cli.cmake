# Runs tokscan with the arguments of DIR/CASE.args (one a line; @DIR@ is
# DIR) in DIR and compares its output and exit status with DIR/CASE.out,
# whose last line is "exit N". An args file whose first line is @ALONE@
# runs a copy of the program in a folder without the message file.
file(STRINGS ${DIR}/${CASE}.args _lines)
set(_program ${PROGRAM})
set(_args)
foreach(_line IN LISTS _lines)
  if(_line STREQUAL "@ALONE@")
    file(MAKE_DIRECTORY ${WORK}/${CASE})
    file(COPY ${PROGRAM} DESTINATION ${WORK}/${CASE})
    get_filename_component(_exe ${PROGRAM} NAME)
    set(_program ${WORK}/${CASE}/${_exe})
  else()
    string(REPLACE "@DIR@" "${DIR}" _line "${_line}")
    list(APPEND _args "${_line}")
  endif()
endforeach()
execute_process(COMMAND ${_program} ${_args} WORKING_DIRECTORY ${DIR}
  OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
set(_got "${_out}exit ${_rc}\n")
file(READ ${DIR}/${CASE}.out _expected)
if(NOT _got STREQUAL _expected)
  message(FATAL_ERROR "${CASE}: the output differs.\n--- expected\n${_expected}--- got\n${_got}")
endif()
