# Runs tokscan on the fixed-form source FIXED and on its free-form writing
# FREE (with -free) and compares their token lines and summaries with the
# positions removed: both forms give the same kinds and texts.
function(tokens _out _dir _name)
  execute_process(COMMAND ${PROGRAM} -ztokscan ${ARGN} ${_name} WORKING_DIRECTORY ${_dir}
    OUTPUT_VARIABLE _text RESULT_VARIABLE _rc)
  string(REGEX MATCHALL "(^|\n)(\\{|Highest)[^\n]*" _lines "${_text}")
  set(_kept)
  foreach(_line IN LISTS _lines)
    string(STRIP "${_line}" _line)
    # A position attribute alone, or the position after a text.
    string(REGEX REPLACE " \\(\"[^\"]*\",[0-9]+,-?[0-9]+\\)$" "" _line "${_line}")
    string(REGEX REPLACE ",\"[^\"]*\",[0-9]+,-?[0-9]+\\)$" ")" _line "${_line}")
    string(APPEND _kept "${_line}\n")
  endforeach()
  set(${_out} "${_kept}exit ${_rc}\n" PARENT_SCOPE)
endfunction()
get_filename_component(_fixed_dir ${FIXED} DIRECTORY)
get_filename_component(_fixed_name ${FIXED} NAME)
get_filename_component(_free_dir ${FREE} DIRECTORY)
get_filename_component(_free_name ${FREE} NAME)
tokens(_fixed ${_fixed_dir} ${_fixed_name})
tokens(_free ${_free_dir} ${_free_name} -free)
if(NOT _fixed STREQUAL _free)
  message(FATAL_ERROR "${_fixed_name} and ${_free_name} give other tokens.\n--- fixed form\n${_fixed}--- free form\n${_free}")
endif()
