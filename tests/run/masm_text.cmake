# A Fortran program's object made through MASM text (RunTest.cmake's
# translator under RUN_THROUGH_TEXT):
#   cmake -DCOMPILER= -DML= -DOBJDUMP= -DSOURCE= -DOBJECT= -DOPTIONS=a|b -P masm_text.cmake
# compiles SOURCE with OPTIONS twice, as MASM text and as an object beside
# OBJECT, and assembles the text with ML (llvm-ml) into OBJECT. The SSE
# instructions of the two objects must be the same, in the same order (their
# memory operands apart: the text addresses data through its symbols, the
# object through its sections, and a base or index register may be chosen
# differently).
#
# llvm-ml lacks some forms of the text that are MASM's own; they are
# rewritten into the equivalents it takes first: "SEGMENT PUBLIC 'DATA'"
# (a segment's combine type and class), "offset flat:" (the flat group) and
# the NEAR type of EXTRN names.
cmake_minimum_required(VERSION 3.25)
foreach(_v COMPILER ML OBJDUMP SOURCE OBJECT)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "masm_text.cmake: ${_v} not given")
  endif()
endforeach()
get_filename_component(work ${OBJECT} DIRECTORY)
string(REPLACE "|" ";" options "${OPTIONS}")
set(form -Free)
if(SOURCE MATCHES "\\.f$")
  set(form -Fixed)
endif()
execute_process(COMMAND ${COMPILER} -X9 ${form} ${options} ${SOURCE}
  WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_FILE ${work}/prog.asm ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "text compile failed (${rc}):\n${err}")
endif()
execute_process(COMMAND ${COMPILER} -X9 ${form} -nobjout ${options} ${SOURCE} ${work}/direct.obj
  WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "object compile failed (${rc}):\n${out}${err}")
endif()
file(READ ${work}/prog.asm text)
string(REGEX REPLACE "SEGMENT PUBLIC '[A-Z]+'" "SEGMENT" text "${text}")
string(REPLACE "offset flat:" "offset " text "${text}")
string(REGEX REPLACE "(EXTRN[^\n]*):NEAR\n" "\\1:PROC\n" text "${text}")
file(WRITE ${work}/ml.asm "${text}")
execute_process(COMMAND ${ML} -m32 /c /Fo${OBJECT} ${work}/ml.asm
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${ML} refused ${work}/ml.asm (${rc}):\n${out}${err}")
endif()

# The SSE instructions of an object, a line each, memory operands as "m".
function(sse_instructions out object)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn -M intel ${object}
    RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE err)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "${OBJDUMP} failed (${rc}): ${err}")
  endif()
  string(REGEX MATCHALL "\t[a-z0-9]+[ \t][^\n]*xmm[^\n]*" lines "${listing}")
  set(result "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]*#.*" "" line "${line}")
    string(REGEX REPLACE "[a-z]+ ptr \\[[^]]*\\]" "m" line "${line}")
    string(REGEX REPLACE "[ \t]+" " " line "${line}")
    string(STRIP "${line}" line)
    string(APPEND result "${line}\n")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()
sse_instructions(from_text ${OBJECT})
sse_instructions(from_object ${work}/direct.obj)
if(from_object STREQUAL "")
  message(FATAL_ERROR "no SSE instructions in the object of ${SOURCE}")
endif()
if(NOT from_text STREQUAL from_object)
  file(WRITE ${work}/text.sse "${from_text}")
  file(WRITE ${work}/object.sse "${from_object}")
  message(FATAL_ERROR "the SSE code of the text differs from the object's: see ${work}/text.sse and ${work}/object.sse")
endif()
