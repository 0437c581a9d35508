# cmake -DCOMPILER=rzq_comp -DOBJDUMP=llvm-objdump -DREADOBJ=llvm-readobj
#       -DLLD_LINK=lld-link -DEXPORTER=<file> -DIMPORTER=<file>
#       -DIMPORTED=<names> [-DIMPORTED_DATA=<names>] -DDIRECT=<names> -DWORK=<folder> -P dll_imports.cmake
# Compiles EXPORTER into a DLL (lld-link, with its import library) and
# IMPORTER into a second DLL linked against that library. In the
# importer's object every name of IMPORTED (linker names without the
# leading "_") is called indirectly (FF 15) through its import-table
# entry __imp__NAME and never directly, and every name of DIRECT is called
# directly; the importer's DLL imports each IMPORTED name from the
# exporter's DLL. Each name of IMPORTED_DATA (a COMMON block's linker name
# without the leading "_") is reached only through its import-table entry:
# the importer's code addresses __imp__NAME and never _NAME, its object has
# no symbol _NAME, the exporter's DLL exports the name and the importer's
# DLL imports it. With ZT95 given, "zt95 -S -c" writes the importer's
# assembler text, which declares each __imp__NAME of IMPORTED_DATA EXTRN.
foreach(_v COMPILER OBJDUMP READOBJ LLD_LINK EXPORTER IMPORTER IMPORTED WORK)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "dll_imports.cmake: ${_v} not given")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(step what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(JOIN " " cmd ${ARGN})
    message(FATAL_ERROR "${what} failed (${rc}):\n${cmd}\n${out}${err}")
  endif()
  set(step_output "${out}" PARENT_SCOPE)
endfunction()

step("compile ${EXPORTER}" ${COMPILER} -X9 -Free -nobjout ${EXPORTER} ${WORK}/exporter.obj)
step("compile ${IMPORTER}" ${COMPILER} -X9 -Free -nobjout ${IMPORTER} ${WORK}/importer.obj)

set(failures)
step("disassemble the importer" ${OBJDUMP} -dr ${WORK}/importer.obj)
# One line per instruction, each with the relocation that follows it.
string(REPLACE "\n\t\t\t" " @ " code "${step_output}")
foreach(_n IN LISTS IMPORTED)
  if(NOT code MATCHES "ff 15 00 00 00 00[^\n]*call[^\n]* @ [0-9a-f]+:  IMAGE_REL_I386_DIR32\t__imp__${_n}\n")
    string(APPEND failures "no indirect call through __imp__${_n}\n")
  endif()
  if(code MATCHES "IMAGE_REL_I386_REL32\t_${_n}\n")
    string(APPEND failures "a direct call of _${_n}\n")
  endif()
endforeach()
foreach(_n IN LISTS DIRECT)
  if(NOT code MATCHES "e8 00 00 00 00[^\n]*call[^\n]* @ [0-9a-f]+:  IMAGE_REL_I386_REL32\t_${_n}\n")
    string(APPEND failures "no direct call of _${_n}\n")
  endif()
endforeach()
foreach(_n IN LISTS IMPORTED_DATA)
  if(NOT code MATCHES "IMAGE_REL_I386_DIR32\t__imp__${_n}\n")
    string(APPEND failures "no reference to __imp__${_n}\n")
  endif()
  if(code MATCHES "IMAGE_REL_I386_[A-Z0-9]+\t_${_n}\n")
    string(APPEND failures "a direct reference to _${_n}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${IMPORTER}:\n${failures}the importer's code:\n${step_output}")
endif()
step("read the importer's symbols" ${READOBJ} --symbols ${WORK}/importer.obj)
foreach(_n IN LISTS IMPORTED_DATA)
  if(step_output MATCHES "Name: _${_n}\n")
    string(APPEND failures "the importer's object has a symbol _${_n}\n")
  endif()
endforeach()

# Both sides linked: the exporter's DLL exports the names, the importer's
# DLL takes them from it through its import table.
step("link the exporter" ${LLD_LINK} -dll -noentry -nodefaultlib -machine:x86 -safeseh:no
  exporter.obj -out:exporter.dll -implib:exporter.lib)
step("link the importer" ${LLD_LINK} -dll -noentry -nodefaultlib -machine:x86 -safeseh:no
  importer.obj exporter.lib -out:importer.dll)
step("read the exporter's exports" ${READOBJ} --coff-exports ${WORK}/exporter.dll)
set(exports "${step_output}")
step("read the importer's imports" ${READOBJ} --coff-imports ${WORK}/importer.dll)
set(imports "${step_output}")
if(NOT imports MATCHES "Name: exporter\\.dll\n")
  string(APPEND failures "the importer does not import from exporter.dll\n")
endif()
foreach(_n IN LISTS IMPORTED IMPORTED_DATA)
  if(NOT exports MATCHES "Name: ${_n}\n")
    string(APPEND failures "exporter.dll does not export ${_n}\n")
  endif()
  if(NOT imports MATCHES "Symbol: ${_n} ")
    string(APPEND failures "importer.dll does not import ${_n}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}exports:\n${exports}imports:\n${imports}")
endif()

if(DEFINED ZT95)
  get_filename_component(_stem ${IMPORTER} NAME_WE)
  step("zt95 -S -c ${IMPORTER}" ${ZT95} -S -c ${IMPORTER} -o ${WORK}/${_stem}.obj)
  file(READ ${WORK}/${_stem}.asm text)
  foreach(_n IN LISTS IMPORTED_DATA)
    string(FIND "${text}" "EXTRN\t__imp__${_n}:NEAR\n" _at)
    if(_at LESS 0)
      string(APPEND failures "the text declares no EXTRN __imp__${_n}\n")
    endif()
  endforeach()
  if(failures)
    message(FATAL_ERROR "${failures}the importer's text:\n${text}")
  endif()
endif()
