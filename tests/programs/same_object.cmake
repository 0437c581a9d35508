# Compiles SOURCE twice with "zt95 -c" and OPTIONS (a ;-list) and fails
# when the two objects differ in anything but their time stamp (bytes 4-7
# of the COFF header): the compiler's output must not depend on where its
# memory happens to lie.
foreach(_v DRIVER SOURCE WORK)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "same_object.cmake: ${_v} not given")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(_hex)
foreach(_k 1 2)
  execute_process(COMMAND ${DRIVER} -c ${OPTIONS} ${SOURCE} -o ${WORK}/x${_k}.obj
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "compilation ${_k} of ${SOURCE} failed (${_rc})")
  endif()
  file(READ ${WORK}/x${_k}.obj _bytes HEX)
  string(SUBSTRING "${_bytes}" 0 8 _head)
  string(SUBSTRING "${_bytes}" 16 -1 _tail)
  list(APPEND _hex "${_head}${_tail}")
endforeach()
list(GET _hex 0 _first)
list(GET _hex 1 _second)
if(NOT _first STREQUAL _second)
  message(FATAL_ERROR "two compilations of ${SOURCE} with ${OPTIONS} gave different objects")
endif()
