# Compiles copy_loop.f90 with the graph-colouring allocator and its trace
# (-zra=new -zrah=d) in WORK and checks rah.debug.out: the headings of
# every step, a repeat for the coalesced copy, and fewer moves in the
# result than in the input of the integer class. The loop is kept as a
# loop (-Knounroll): unrolled, its five copies leave no copy to coalesce;
# x and y stay variables (-zmpa=x800): as register values the copy goes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${COMPILER} -X9 -Free -nobjout -O3 -Knounroll -zmpa=x800 -zra=new -zrah=d ${SOURCE} ${WORK}/copy_loop.obj
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "compile failed (${status}): ${out}${err}")
endif()
file(READ ${WORK}/rah.debug.out trace)
foreach(line "## input for _MAIN__\n" "## result of floating\n" "## result of integer _MAIN__\n" "## output\n"
             "repeat because of coalesce " "start _MAIN__ outside iteration of #1 (integer) ")
  string(FIND "${trace}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "rah.debug.out lacks \"${line}\"")
  endif()
endforeach()
# The integer run: from its input listing to the result listing.
string(FIND "${trace}" "## result of floating\n" floating_end)
string(SUBSTRING "${trace}" ${floating_end} -1 integer_run)
string(FIND "${integer_run}" "## result of integer _MAIN__\n" result_at)
string(SUBSTRING "${integer_run}" 0 ${result_at} input)
string(SUBSTRING "${integer_run}" ${result_at} -1 result)
string(FIND "${input}" "start _MAIN__ outside" iteration_at)
string(SUBSTRING "${input}" 0 ${iteration_at} input)
string(REGEX MATCHALL "! [0-9a-f]+ move " input_moves "${input}")
string(REGEX MATCHALL "! [0-9a-f]+ move " result_moves "${result}")
list(LENGTH input_moves before)
list(LENGTH result_moves after)
if(NOT after LESS before)
  message(FATAL_ERROR "the coalesced copy is still a move: ${before} moves before, ${after} after")
endif()
