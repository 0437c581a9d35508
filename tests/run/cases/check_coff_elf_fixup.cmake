# The COFF-to-ELF conversion of the ELF link's prepare step:
#   cmake -DFIXUP= -DOBJECT= -DREADOBJ= -DWORK= -P check_coff_elf_fixup.cmake
# A well-formed object becomes an i386 ELF relocatable object whose C names
# have lost their leading underscore; a truncated object and a file that is
# no COFF object are refused with a message and status 2, no output.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${FIXUP} ${OBJECT} ${WORK}/good.o RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "conversion failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${READOBJ} --file-headers --symbols --relocations ${WORK}/good.o
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${READOBJ} cannot read the converted object (${rc}): ${err}")
endif()
foreach(want "Format: elf32-i386" "Type: Relocatable" "Machine: EM_386")
  string(FIND "${out}" "${want}" at)
  if(at LESS 0)
    message(FATAL_ERROR "converted object lacks \"${want}\":\n${out}")
  endif()
endforeach()
if(out MATCHES "Name: _[A-Za-z]")
  message(FATAL_ERROR "a global name kept its leading underscore:\n${out}")
endif()
if(NOT out MATCHES "R_386_(32|PC32)")
  message(FATAL_ERROR "the converted object has no relocations:\n${out}")
endif()

# Bad input: the first 60 bytes of the object, and a text file.
file(READ ${OBJECT} head LIMIT 60 HEX)
string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${head}")
execute_process(COMMAND printf "${escaped}" OUTPUT_FILE ${WORK}/truncated.obj)
file(WRITE ${WORK}/text.obj "not an object\n")
foreach(bad truncated text)
  execute_process(COMMAND ${FIXUP} ${WORK}/${bad}.obj ${WORK}/${bad}.o RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR err STREQUAL "" OR EXISTS ${WORK}/${bad}.o)
    message(FATAL_ERROR "${bad} object: status ${rc}, message \"${err}\"")
  endif()
endforeach()
