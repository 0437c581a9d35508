# The SSE2 code of one source: cmake -DCOMPILER= -DOBJDUMP= -DSOURCE= -DWORK=
#   -DOPTIONS=a|b -DEXPECT=regex|... -DREFUSE=regex|... -P sse2_text.cmake
# compiles SOURCE with OPTIONS, disassembles the object and checks that
# every EXPECT pattern occurs in the listing and no REFUSE pattern does.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
string(REPLACE "|" ";" options "${OPTIONS}")
string(REPLACE "|" ";" expect "${EXPECT}")
string(REPLACE "|" ";" refuse "${REFUSE}")
execute_process(COMMAND ${COMPILER} -X9 -Free -nobjout ${options} ${SOURCE} ${WORK}/prog.obj
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "compile failed (${rc}):\n${out}${err}")
endif()
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${WORK}/prog.obj
  RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${OBJDUMP} failed (${rc}): ${err}")
endif()
foreach(p IN LISTS expect)
  if(NOT listing MATCHES "${p}")
    message(FATAL_ERROR "no '${p}' in the code:\n${listing}")
  endif()
endforeach()
foreach(p IN LISTS refuse)
  if(listing MATCHES "${p}")
    message(FATAL_ERROR "'${p}' in the code:\n${listing}")
  endif()
endforeach()
