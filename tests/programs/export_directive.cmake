# cmake -DCOMPILER=rzq_comp -DREADOBJ=llvm-readobj -DSOURCE=<file>
#       -DWORK=<folder> -DEXPECT=<names> -DABSENT=<names> -P export_directive.cmake
# Compiles SOURCE into an object and reads its linker-directive section
# back: every name of EXPECT (a ;-list of linker names) has its "-export:"
# directive there, and no name of ABSENT has one.
foreach(_v COMPILER READOBJ SOURCE WORK)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "export_directive.cmake: ${_v} not given")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${COMPILER} -X9 -Free -nobjout ${SOURCE} ${WORK}/x.obj
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SOURCE} did not compile (${rc}):\n${out}${err}")
endif()
execute_process(COMMAND ${READOBJ} --string-dump=.drectve ${WORK}/x.obj
  RESULT_VARIABLE rc OUTPUT_VARIABLE dump ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${READOBJ} failed on the object (${rc}):\n${err}")
endif()
set(failures)
foreach(_n IN LISTS EXPECT)
  string(FIND "${dump}" "-export:${_n} " _at)
  if(_at LESS 0)
    string(APPEND failures "no \"-export:${_n}\" directive\n")
  endif()
endforeach()
foreach(_n IN LISTS ABSENT)
  string(FIND "${dump}" "-export:${_n} " _at)
  if(NOT _at LESS 0)
    string(APPEND failures "an \"-export:${_n}\" directive that was not asked for\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${SOURCE}:\n${failures}the linker-directive section:\n${dump}")
endif()
