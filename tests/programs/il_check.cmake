# cmake -DCOMPILER=rzq_comp -DDIR=<cases folder> -DSOURCE=<name>.f90
#       -DWORK=<folder> [-DOPTIONS=<options joined by |>] -P il_check.cmake
# Compiles the source at -O3 with the IL checker on at every checkpoint
# ("-zcheck=all", its phase lines off) and requires a successful compile
# with nothing on standard error.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
string(REPLACE "|" ";" OPTIONS "${OPTIONS}")
set(form -Free)
if(SOURCE MATCHES "\\.[fF]$")
  set(form -Fixed)
endif()
execute_process(COMMAND ${COMPILER} -X9 ${form} -nobjout -O3 -zcheck=all -zcheck=offmsg ${OPTIONS}
                        ${DIR}/${SOURCE} ${WORK}/x.obj
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${SOURCE}: the compile with the IL checker failed (${rc}):\n${out}${err}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "${SOURCE}: the IL checker reported:\n${err}")
endif()
