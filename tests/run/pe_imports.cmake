# The imports of a linked Win32 image, read by llvm-readobj.
#
# Included: defines
#   rzq_pe_imports(readobj image out): the image's imports as a sorted list
#       of "dll function" entries, into the variable out;
#   rzq_pe_check_imports(imports stem own out_var): appends to the variable
#       named out_var the differences from stem.imports when it exists, else each
#       import that comes neither from the run time's DLLs nor from the DLL
#       named own (empty: none).

function(rzq_pe_imports readobj image out)
  execute_process(COMMAND ${readobj} --coff-imports ${image}
    RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc STREQUAL "0")
    message(NOTICE "${err}")
    message(FATAL_ERROR "${readobj} failed (${rc})")
  endif()
  string(REPLACE "\n" ";" lines "${text}")
  set(imports)
  set(dll "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^Import {$")
      set(dll "-")
    elseif(line STREQUAL "}")
      set(dll "")
    elseif(line MATCHES "^Name: (.+)$" AND dll STREQUAL "-")
      set(dll ${CMAKE_MATCH_1})
    elseif(line MATCHES "^Symbol: ([^ ]+)" AND NOT dll STREQUAL "")
      list(APPEND imports "${dll} ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(SORT imports)
  set(${out} "${imports}" PARENT_SCOPE)
endfunction()

function(rzq_pe_check_imports imports stem own out_var)
  set(found "${${out_var}}")
  string(JOIN "\n" got_text ${imports})
  if(NOT EXISTS ${stem}.imports)
    foreach(entry IN LISTS imports)
      string(REGEX REPLACE " .*" "" dll "${entry}")
      if(NOT dll MATCHES "^qbrun[a-z0-9]*\\.dll$" AND NOT dll STREQUAL own)
        string(APPEND found "import from outside the run time: ${entry}\n")
      endif()
    endforeach()
  else()
    file(STRINGS ${stem}.imports want)
    list(SORT want)
    if(NOT imports STREQUAL want)
      string(JOIN "\n" want_text ${want})
      string(APPEND found "imports differ.\n--- expected (${stem}.imports):\n${want_text}\n--- actual:\n${got_text}\n")
    endif()
  endif()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()
