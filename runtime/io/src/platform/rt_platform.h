// Run-time platform layer: the operating-system services the run time uses.
// One header, two sides: platform_win32.cpp (the DLL build) and
// platform_posix.cpp (the i386 Linux build that runs the tests).
#ifndef RZV_RT_PLATFORM_H
#define RZV_RT_PLATFORM_H

#include <cstddef>
#include <cstdint>

namespace rzv::platform {

// A file handle: a Win32 HANDLE or a POSIX descriptor.
using Handle = std::intptr_t;
inline constexpr Handle no_handle = -1;

enum StdStream { std_input = 0, std_output = 1, std_error = 2 };

// The line end of text written to files and streams.
#ifdef _WIN32
inline constexpr char line_end[] = "\r\n";
#else
inline constexpr char line_end[] = "\n";
#endif
inline constexpr std::size_t line_end_size = sizeof line_end - 1;

// Files and handles.
Handle standard_handle(StdStream which);
// The handle refers to an open file (what _fstat or GetFileType accept).
bool handle_usable(Handle h);
bool is_terminal(Handle h);
// Writes all bytes; false when the system reports a failure or stops
// making progress.
bool write_all(Handle h, const void *data, std::size_t size);
// Reads at most size bytes: the count, 0 at end of file, -1 on failure.
long read_some(Handle h, void *data, std::size_t size);
// Appends text and a line end to the named file, opening and closing it.
bool append_line(const char *file_name, const char *text, std::size_t size);

// Console: the text and a line end, straight to the console (the POSIX
// side writes to standard error).
bool console_line(const char *text, std::size_t size);
// Shows a message box captioned caption with the information icon and the
// buttons Yes and No; true for Yes. owner: a window handle or null.
bool message_box_yes_no(const char *text, const char *caption, void *owner);

// Heap.
void *heap_alloc(std::size_t size);
void *heap_alloc_zeroed(std::size_t size);
void heap_free(void *block);

// Time.
// The platform identifier of the version information (2: the NT family;
// the POSIX side reports 2 as well).
std::int32_t platform_id();
// The high-resolution counter and its frequency; false when there is none.
bool performance_counter(std::int64_t *value);
bool performance_frequency(std::int64_t *value);

// Environment.
// The whole command line of the process, Windows style (arguments
// separated by blanks, quoted where needed). Never null.
const char *command_line();
// The value of an environment variable into buffer (NUL-terminated);
// returns its length, or -1 when it is not set or does not fit.
long environment_value(const char *name, char *buffer, std::size_t size);

// The subsystem of the program's executable image: 2 window, 3 console,
// 0 when the image gives none, -1 when it cannot be found.
std::int32_t executable_subsystem();
// The C run time adjusts floating division for the Pentium flaw.
bool adjusts_fdiv();
// Asks the system not to sleep while the process runs (no effect where
// the service does not exist).
void keep_system_awake();

// Process end.
[[noreturn]] void exit_process(std::int32_t code);
[[noreturn]] void abort_process();

} // namespace rzv::platform

#endif
