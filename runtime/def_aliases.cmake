# Writes OUTPUT: for each "name = target" line of the EXPORTS section of the
# .def file DEF, an i386 entry "name" that jumps to "target". The DLL link
# reads such lines itself; the static i386 library gets its second names
# from this file. Only rewritten when its text changes (file(CONFIGURE)).
# With -DCOFF=ON the entries are for a 32-bit COFF object (the static Win32
# libraries): C names take a leading underscore and carry no ELF type.
cmake_minimum_required(VERSION 3.25)
set(_u "")
set(_type "")
if(COFF)
  set(_u "_")
endif()
file(STRINGS "${DEF}" _lines)
set(_text "// Generated from ${DEF}; do not edit.\n")
foreach(_line IN LISTS _lines)
  string(REGEX REPLACE ";.*" "" _line "${_line}")
  string(STRIP "${_line}" _line)
  if(_line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]*=[ \t]*([A-Za-z_][A-Za-z0-9_]*)$")
    if(NOT COFF)
      set(_type ".type ${CMAKE_MATCH_1}, @function\\n")
    endif()
    string(APPEND _text "asm(\".text\\n.globl ${_u}${CMAKE_MATCH_1}\\n${_type}"
                        "${_u}${CMAKE_MATCH_1}:\\n\\tjmp ${_u}${CMAKE_MATCH_2}\\n\");\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${_text}" @ONLY)
