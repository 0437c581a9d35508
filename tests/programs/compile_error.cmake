# cmake -DCOMPILER=rzq_comp -DDIR=<cases folder> -DSOURCE=<name>.f90
#       -DOBJECT=<path> -DEXPECT=<file> [-DWORK=<folder>] [-DDRIVER=TRUE]
#       [-DOPTIONS=<blank-separated compiler options>] [-DSUCCEED=TRUE]
#       -P compile_error.cmake
# Compiles the source (named relative to DIR, where the compiler runs) and
# requires a failure whose standard output equals the EXPECT file and that
# writes nothing into the object file. With SUCCEED, the compile must
# succeed instead (its warnings and informations are the EXPECT file). With WORK, the source is copied
# there and compiled there, so that the module information files of its
# modules stay out of DIR. With DRIVER, COMPILER is zt95, run as
# "zt95 -c <source> -o <object>", no object file may be left, and the
# compiler's messages name rundrv where they name the compiler. The
# compiler's include directory in a message is written "<include>".
file(REMOVE ${OBJECT})
if(WORK)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  file(COPY ${DIR}/${SOURCE} DESTINATION ${WORK})
  set(DIR ${WORK})
endif()
set(form -Free)
if(SOURCE MATCHES "\\.[fF]$")
  set(form -Fixed)
endif()
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
if(DRIVER)
  # An old object the failed compile must not leave for a later link.
  file(WRITE ${OBJECT} "")
  set(command ${COMPILER} -c ${SOURCE} -o ${OBJECT})
  if(options)
    string(REPLACE ";" "," joined "${options}")
    list(APPEND command "-Wc,${joined}")
  endif()
else()
  set(command ${COMPILER} ${form} ${options} -nobjout ${SOURCE} ${OBJECT})
endif()
execute_process(COMMAND ${command}
  WORKING_DIRECTORY ${DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(SUCCEED)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "${SOURCE} failed to compile (${rc}):\n${out}${err}")
  endif()
elseif(rc STREQUAL "0")
  message(FATAL_ERROR "${SOURCE} compiled, a diagnostic was expected:\n${out}${err}")
elseif(DRIVER AND EXISTS ${OBJECT})
  message(FATAL_ERROR "${SOURCE}: the failed compile left the object ${OBJECT}")
endif()
if(NOT SUCCEED AND EXISTS ${OBJECT})
  file(SIZE ${OBJECT} size)
  if(NOT size EQUAL 0)
    message(FATAL_ERROR "${SOURCE}: an object was written after the diagnostic")
  endif()
endif()
file(READ ${EXPECT} want)
if(DRIVER)
  # The compiler's own messages name the driver that ran it.
  string(REGEX REPLACE "(^|\n)qcx: " "\\1rundrv: " want "${want}")
endif()
# The compiler's include directory (where the suite's modules are, searched
# for a USE) depends on the build folder: "<include>" stands for it.
get_filename_component(bin ${COMPILER} DIRECTORY)
string(REPLACE "${bin}/..\\include" "<include>" out "${out}")
if(NOT out STREQUAL want)
  message(FATAL_ERROR "${SOURCE}: the compiler's output differs.\n--- expected:\n${want}--- actual:\n${out}${err}")
endif()
