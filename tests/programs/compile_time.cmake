# cmake -DCOMPILER=rzq_comp -DSOURCE=x.f90 -DOBJECT=x.obj -DLIMIT=<seconds>
#       [-DOPTIONS=...] -P compile_time.cmake
# Compiles the source and fails when the compilation fails or takes LIMIT
# seconds or more of wall-clock time.
string(TIMESTAMP start "%s%f")
execute_process(COMMAND ${COMPILER} -Free -nobjout ${OPTIONS} ${SOURCE} ${OBJECT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(TIMESTAMP end "%s%f")
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${COMPILER} failed (${rc}):\n${out}${err}")
endif()
math(EXPR micros "${end} - ${start}")
math(EXPR limit "${LIMIT} * 1000000")
message(STATUS "compiled in ${micros} microseconds")
if(micros GREATER_EQUAL limit)
  message(FATAL_ERROR "the compilation took ${micros} microseconds, the limit is ${LIMIT} s")
endif()
