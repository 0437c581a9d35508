# Toolchain file: 32-bit Windows (i686) with mingw-w64 GCC.
#
#   cmake -S runtime -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
#
# Debian ships a "-win32" and a "-posix" thread-model variant of each
# compiler; the win32 one is taken when present, so the DLLs never depend
# on libwinpthread-1.dll whatever the system's alternative points at.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(RZQ_MINGW_TRIPLE i686-w64-mingw32)

find_program(RZQ_MINGW_CC NAMES ${RZQ_MINGW_TRIPLE}-gcc-win32 ${RZQ_MINGW_TRIPLE}-gcc REQUIRED)
find_program(RZQ_MINGW_CXX NAMES ${RZQ_MINGW_TRIPLE}-g++-win32 ${RZQ_MINGW_TRIPLE}-g++ REQUIRED)
find_program(RZQ_MINGW_WINDRES NAMES ${RZQ_MINGW_TRIPLE}-windres)

set(CMAKE_C_COMPILER ${RZQ_MINGW_CC})
set(CMAKE_CXX_COMPILER ${RZQ_MINGW_CXX})
if(RZQ_MINGW_WINDRES)
  set(CMAKE_RC_COMPILER ${RZQ_MINGW_WINDRES})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${RZQ_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
