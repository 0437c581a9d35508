# The ELF link of 32-bit COFF objects (see run_object.cmake for why each
# step is needed): rzq_coff_elf_fixup converts each object into an ELF
# relocatable one, then g++ -m32 -static links them with ld.lld.
#
# Included: defines run_step, rzq_same_file and rzq_elf_link. Run as a script, it links
# one program for this machine (OBJECT may be a list, "a.obj;b.obj"):
#   cmake -DOBJECT=x.obj -DPROGRAM=x -DLIBS="a.a;b.a" -DFIXUP=rzq_coff_elf_fixup
#         [-DCXX=g++] -P elf_link.cmake

# Runs a step in WORK; on failure shows the command and its output and stops.
function(run_step what)
  execute_process(COMMAND ${ARGN}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "0")
    string(JOIN " " cmd ${ARGN})
    message(NOTICE "${cmd}\n${out}${err}")
    message(FATAL_ERROR "${what} failed (${rc})")
  endif()
  if(NOT "${out}${err}" STREQUAL "")
    message(STATUS "${what}:\n${out}${err}")
  endif()
endfunction()

# Links the objects (a list) into the program; the work files go beside
# the program.
# Sets result to TRUE when the files a and b hold the same bytes, in this
# process (a "cmake -E compare_files" would start a second cmake).
function(rzq_same_file a b result)
  file(SIZE ${a} size_a)
  file(SIZE ${b} size_b)
  set(same FALSE)
  if(size_a EQUAL size_b)
    file(SHA256 ${a} hash_a)
    file(SHA256 ${b} hash_b)
    if(hash_a STREQUAL hash_b)
      set(same TRUE)
    endif()
  endif()
  set(${result} ${same} PARENT_SCOPE)
endfunction()

function(rzq_elf_link objects program libs)
  set(linkobjs)
  set(n 0)
  foreach(object IN LISTS objects)
    math(EXPR n "${n} + 1")
    set(linkobj ${program}.${n}.elf.o)
    run_step("prepare ${object}" ${FIXUP} ${object} ${linkobj})
    list(APPEND linkobjs ${linkobj})
  endforeach()
  # -S: the run time's debug sections would double every program's size.
  # --no-fortran-common: a COMMON block stays the program's own, as in a PE
  # link, even where a library defines a routine of its name (stat_).
  run_step("link" ${CXX} -m32 -static -no-pie -fuse-ld=lld -Wl,-S -Wl,-z,noexecstack -Wl,--no-fortran-common
    -o ${program} ${linkobjs}
    -Wl,--start-group ${libs} -Wl,--end-group)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(v OBJECT PROGRAM LIBS FIXUP)
    if(NOT DEFINED ${v})
      message(FATAL_ERROR "elf_link: ${v} not given")
    endif()
  endforeach()
  if(NOT DEFINED CXX)
    set(CXX g++)
  endif()
  get_filename_component(PROGRAM ${PROGRAM} ABSOLUTE)
  set(objects)
  foreach(object IN LISTS OBJECT)
    get_filename_component(object ${object} ABSOLUTE)
    list(APPEND objects ${object})
  endforeach()
  get_filename_component(WORK ${PROGRAM} DIRECTORY)
  rzq_elf_link("${objects}" ${PROGRAM} "${LIBS}")
endif()
