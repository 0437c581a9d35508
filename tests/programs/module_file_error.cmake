# cmake -DCOMPILER=rzq_comp -DDIR=<folder> -DWORK=<folder> -DSPOIL=<form>
#       -DEXPECT=<file> -P module_file_error.cmake
# DIR holds spoilt.f90 (MODULE SPOILT) and user.f90, which uses it. In WORK
# the module is compiled, its module information file spoilt.mod is spoilt
# in one way (empty: no bytes; truncated: its first 13 bytes; flipped: one
# byte near its end changed; version: its format version changed; text: a
# text file; pipe: a named pipe in its place; options: an unused byte of
# the option record, outside the check sum, set), and user.f90 is compiled: the compiler must end with status
# 1, write exactly the EXPECT file on its standard output and no object.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${DIR}/spoilt.f90 ${DIR}/user.f90 DESTINATION ${WORK})

function(compile source rc_var out_var)
  execute_process(COMMAND ${COMPILER} -Free -nobjout ${source}.f90 ${source}.obj TIMEOUT 60
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${rc_var} ${rc} PARENT_SCOPE)
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()

# Writes one byte (0 to 255, not 0) at offset of the file.
function(put_byte file offset value)
  math(EXPR d1 "${value} / 64")
  math(EXPR d2 "(${value} / 8) % 8")
  math(EXPR d3 "${value} % 8")
  execute_process(COMMAND printf "\\${d1}${d2}${d3}"
    COMMAND dd of=${file} bs=1 seek=${offset} conv=notrunc status=none
    RESULT_VARIABLE rc)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "the byte at ${offset} of ${file} cannot be written")
  endif()
endfunction()

# The byte at offset, changed in bit 6 (never to 0).
function(flip_byte file offset)
  file(READ ${file} hex OFFSET ${offset} LIMIT 1 HEX)
  math(EXPR value "0x${hex} ^ 64")
  if(value EQUAL 0)
    set(value 1)
  endif()
  put_byte(${file} ${offset} ${value})
endfunction()

compile(spoilt rc out)
set(mod ${WORK}/spoilt.mod)
if(NOT rc STREQUAL "0" OR NOT EXISTS ${mod})
  message(FATAL_ERROR "the module did not compile into spoilt.mod (${rc}):\n${out}")
endif()
file(SIZE ${mod} size)
if(SPOIL STREQUAL "empty")
  file(WRITE ${mod} "")
elseif(SPOIL STREQUAL "truncated")
  execute_process(COMMAND dd if=${mod} of=${mod}.13 bs=13 count=1 status=none)
  file(RENAME ${mod}.13 ${mod})
elseif(SPOIL STREQUAL "flipped")
  math(EXPR at "${size} - 9")
  flip_byte(${mod} ${at})
elseif(SPOIL STREQUAL "version")
  # The format version: the first word of the header block's content after
  # its 8-byte magic (docs/module-files.md).
  flip_byte(${mod} 44)
elseif(SPOIL STREQUAL "text")
  file(WRITE ${mod} "module spoilt\nend module spoilt\n")
elseif(SPOIL STREQUAL "pipe")
  file(REMOVE ${mod})
  execute_process(COMMAND mkfifo ${mod} RESULT_VARIABLE rc)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "no pipe ${mod}")
  endif()
elseif(SPOIL STREQUAL "options")
  put_byte(${mod} 13 1)
else()
  message(FATAL_ERROR "no spoil form ${SPOIL}")
endif()

compile(user rc out)
if(NOT rc STREQUAL "1")
  message(FATAL_ERROR "user.f90 ended with status ${rc}, 1 was expected:\n${out}")
endif()
if(EXISTS ${WORK}/user.obj)
  file(SIZE ${WORK}/user.obj objsize)
  if(NOT objsize EQUAL 0)
    message(FATAL_ERROR "an object was written after the diagnostic")
  endif()
endif()
file(READ ${EXPECT} want)
if(NOT out STREQUAL want)
  message(FATAL_ERROR "the compiler's output differs.\n--- expected:\n${want}--- actual:\n${out}")
endif()
