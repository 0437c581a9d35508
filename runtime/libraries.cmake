# The run-time libraries, one call each; read by both builds (CMakeLists.txt).
#
#   rzq_runtime_library(<name>
#       DIRS <folders>        sources: every *.c and *.cpp directly in each
#                             folder (relative to runtime/), except
#                             *_test.*
#       EXPORTS <files.def>   the entries the DLL exports (several files are
#                             joined); the import library is made from them
#       [OMIT <entries>]      entries of the EXPORTS files this library
#                             does not export
#       IMPORTS <names>       the libraries of the same set it calls
#       [DEFINES <macros>]    extra compile definitions of this build
#       [OPTIONS <flags>]     extra compile options of this build
#       [WIN32_ONLY])         no i386 Linux build
#
# Every build gets RZQ_LIBRARY_NAME="<name>". The same folders may go into
# several libraries (e.g. io/src into qbruni and qbrunvi), each built apart.

# Console set.
# The I/O library keeps its frame pointers: the traceback follows them.
rzq_runtime_library(qbruni DIRS io/src io/src/platform io/src/parallel EXPORTS io/io.def IMPORTS qbrung qbrunf
  DEFINES RZQ_IO_LIBRARY OPTIONS -fno-omit-frame-pointer SYSTEM_IMPORTS KERNEL32.dll msvcrt.dll USER32.dll)
# func/src/quad: the binary128 arithmetic, also compiled into the compiler;
# qbrunf reaches it through the REAL(16) entries of qbrung.
rzq_runtime_library(qbrung DIRS func/src/math func/src/quad EXPORTS func/math.def IMPORTS qbruni qbrunf)
rzq_runtime_library(qbrunf DIRS func/src/intrinsic EXPORTS func/intrinsic.def IMPORTS qbruni qbrung)

# SSE2 set: the I/O library of the console set, the math library built for
# SSE2 with the SSE2 forms of its elementary functions (func/src/sse2), and
# the intrinsic library for this set.
rzq_runtime_library(qbrungsse2 DIRS func/src/math func/src/quad func/src/sse2
  EXPORTS func/math.def func/math_sse2.def IMPORTS qbruni qbrunfsse2
  DEFINES RZQ_SSE2_BUILD OPTIONS -msse2 -mfpmath=sse)
rzq_runtime_library(qbrunfsse2 DIRS func/src/intrinsic EXPORTS func/intrinsic.def IMPORTS qbruni qbrungsse2)

# Window set: the I/O library with the window console (io/src/window), the
# math library and the intrinsic library without heap entries of its own.
# Their i386 builds serve the window console's tests.
rzq_runtime_library(qbrunvi DIRS io/src io/src/platform io/src/parallel io/src/window EXPORTS io/io.def io/io_window.def
  IMPORTS qbrunvg qbrunvf DEFINES RZQ_IO_LIBRARY RZQ_WINDOW_BUILD OPTIONS -fno-omit-frame-pointer
  SYSTEM_IMPORTS KERNEL32.dll msvcrt.dll USER32.dll GDI32.dll COMDLG32.dll)
rzq_runtime_library(qbrunvg DIRS func/src/math func/src/quad EXPORTS func/math.def IMPORTS qbrunvi qbrunvf)
rzq_runtime_library(qbrunvf DIRS func/src/intrinsic EXPORTS func/intrinsic.def OMIT f_malloc f_free
  IMPORTS qbrunvi qbrunvg)
