# Reads back what the object of IL gens adds to check_hand_object.cmake: the
# export directives of _add2 and its ENTRY point _twice in .drectve, _twice
# as an external function symbol at its block (offset 13, after the 13
# bytes of _add2's first entry), and the .CRT$XCU pointer to _initp, the
# procedure marked for the initialisation section.
#   cmake -DOBJECT=... -DREADOBJ=... -P check_gen_object.cmake
execute_process(COMMAND ${READOBJ} --string-dump=.drectve --symbols --relocations ${OBJECT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "llvm-readobj failed: ${err}")
endif()
set(failures "")
if(NOT out MATCHES "\\[ *0\\] -export:_add2 -export:_twice \n")
  string(APPEND failures "no export directives of _add2 and _twice in .drectve\n")
endif()
if(NOT out MATCHES "Name: _twice\n *Value: 13\n *Section: .text \\(1\\)\n[^}]*ComplexType: Function \\(0x2\\)\n *StorageClass: External \\(0x2\\)")
  string(APPEND failures "_twice is not an external function at 13 of .text\n")
endif()
if(NOT out MATCHES "Section \\(4\\) .CRT\\$XCU {\n *0x0 IMAGE_REL_I386_DIR32 _initp ")
  string(APPEND failures "no .CRT$XCU pointer to _initp\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}${out}")
endif()
