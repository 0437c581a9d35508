# cmake -DCOMPILER=rzq_comp -DDIR=<cases folder> -DSOURCE=<name>.f90
#       -DOBJECT=<path> -DEXPECT=<file> -P compile_error.cmake
# Compiles the source (named relative to DIR, where the compiler runs) and
# requires a failure whose standard output equals the EXPECT file and that
# writes nothing into the object file.
file(REMOVE ${OBJECT})
set(form -Free)
if(SOURCE MATCHES "\\.[fF]$")
  set(form -Fixed)
endif()
execute_process(COMMAND ${COMPILER} ${form} -nobjout ${SOURCE} ${OBJECT}
  WORKING_DIRECTORY ${DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc STREQUAL "0")
  message(FATAL_ERROR "${SOURCE} compiled, a diagnostic was expected:\n${out}${err}")
endif()
if(EXISTS ${OBJECT})
  file(SIZE ${OBJECT} size)
  if(NOT size EQUAL 0)
    message(FATAL_ERROR "${SOURCE}: an object was written after the diagnostic")
  endif()
endif()
file(READ ${EXPECT} want)
if(NOT out STREQUAL want)
  message(FATAL_ERROR "${SOURCE}: the compiler's output differs.\n--- expected:\n${want}--- actual:\n${out}${err}")
endif()
