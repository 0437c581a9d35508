// Run-time platform layer: the operating-system services the run time uses.
// One header, two sides: platform_win32.cpp (the DLL build) and
// platform_posix.cpp (the i386 Linux build that runs the tests).
#ifndef RZV_RT_PLATFORM_H
#define RZV_RT_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace rzv::platform {

// A file handle: a Win32 HANDLE or a POSIX descriptor.
using Handle = std::intptr_t;
inline constexpr Handle no_handle = -1;

enum StdStream { std_input = 0, std_output = 1, std_error = 2 };

// File names: the separator of full names, whether names start with a
// drive, and whether two names that differ only in case name one file.
#ifdef _WIN32
inline constexpr char path_separator = '\\';
inline constexpr bool names_have_drives = true;
inline constexpr bool names_ignore_case = true;
#else
inline constexpr char path_separator = '/';
inline constexpr bool names_have_drives = false;
inline constexpr bool names_ignore_case = false;
#endif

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

// The C run time's streams (standard streams of the standard units).
using Stream = std::FILE *;
Stream standard_stream(StdStream which);
// The descriptor under a stream.
Handle stream_descriptor(Stream s);
// Reads one line of at most size - 1 characters as the text-mode line
// reader does: a carriage return before the line feed is dropped. Null
// at the end of the stream or on failure.
char *read_line(Stream s, char *buffer, int size);

// File status: the fields of the 64-bit status query the run time reads.
struct FileStatus {
    std::uint32_t mode;     // 0x4000 directory, 0x8000 regular, 0x1000 FIFO, 0x2000 character device; 0x100 read, 0x80 write
    std::int64_t size;
    std::int64_t access_time, modify_time, change_time;
};
bool path_status(const char *name, FileStatus *st);

// C run-time descriptors (the interface of CARRIAGECONTROL=FORTRAN units).
// A descriptor opened without fd_binary is in text mode: a line feed
// written becomes a carriage return and a line feed, and the pair reads
// back as a line feed. Failures leave the C error number (c_errno).
enum : int {
    fd_read_only = 0x0,
    fd_write_only = 0x1,
    fd_read_write = 0x2,
    fd_create = 0x100,
    fd_truncate = 0x200,
    fd_exclusive = 0x400,
    fd_binary = 0x8000,
};
// Origins of the seeks.
enum : int { seek_set = 0, seek_current = 1, seek_end = 2 };
Handle fd_open(const char *name, int flags, int permission);
// The count, 0 at the end, -1 on failure.
long fd_read(Handle fd, void *data, std::size_t size);
long fd_write(Handle fd, const void *data, std::size_t size);
std::int64_t fd_seek(Handle fd, std::int64_t offset, int origin);
bool fd_close(Handle fd);
bool fd_unlink(const char *name);
bool fd_status(Handle fd, FileStatus *st);
// Cuts the open file at size bytes.
bool fd_set_size(Handle fd, std::int64_t size);
bool fd_is_terminal(Handle fd);
int c_errno();
void set_c_errno(int number);
// The C run time's text for an error number, or null.
const char *c_error_text(int number);

// Win32 file handles (the interface of CARRIAGECONTROL=LIST units).
// Failures leave the Win32 error number (last_error).
inline constexpr std::uint32_t access_read = 0x80000000u;
inline constexpr std::uint32_t access_write = 0x40000000u;
enum : std::uint32_t { disp_create_new = 1, disp_create_always = 2, disp_open_existing = 3, disp_open_always = 4 };
inline constexpr std::uint32_t no_attributes = 0xffffffffu;
inline constexpr std::uint32_t attribute_readonly = 0x1;
inline constexpr std::uint32_t attribute_directory = 0x10;
inline constexpr std::uint32_t attribute_normal = 0x80;
inline constexpr std::uint32_t flag_posix_semantics = 0x01000000u;
Handle file_open(const char *name, std::uint32_t access, std::uint32_t disposition, std::uint32_t flags);
bool file_read(Handle h, void *data, std::uint32_t size, std::uint32_t *done);
bool file_write(Handle h, const void *data, std::uint32_t size, std::uint32_t *done);
bool file_seek(Handle h, std::int64_t distance, int origin, std::int64_t *position);
bool file_size(Handle h, std::int64_t *size);
// Cuts the open file at size bytes; the file pointer is left at size.
bool file_set_size(Handle h, std::int64_t size);
bool file_close(Handle h);
bool file_delete(const char *name);
std::uint32_t file_attributes(const char *name);
// The device type of the open file as the type bits of a FileStatus mode:
// 0x2000 a character device, 0x1000 a pipe, 0 a disk file or unknown.
std::uint32_t file_device_type(Handle h);
// Sets the read-only attribute or clears it (on POSIX: no write bit for
// anyone, or the write bits of owner, group and others).
bool set_read_only(const char *name, bool read_only);
// Renames a file; an existing target is not replaced.
bool rename_file(const char *from, const char *to);
std::uint32_t last_error();
// The system's English text for a Win32 error number, with its closing
// period and line end (as FormatMessageA gives it): its length, or 0 when
// the system has none.
std::size_t system_error_text(std::uint32_t number, char *buffer, std::size_t size);

// Temporary files: creates a new file (never an existing one) in dir (the
// system's temporary folder when null) whose name starts with prefix, and
// closes it. Returns the name (heap_free), or null with the C error number
// set.
char *create_temporary(const char *dir, const char *prefix);
// The current directory into buffer; false when it does not fit or fails.
bool current_directory(char *buffer, std::size_t size);

// Process services: the error number of a failure is last_error().
// The user's logon name and the computer's name; false when unknown.
bool user_name(char *buffer, std::size_t size);
bool host_name(char *buffer, std::size_t size);
std::int32_t process_id();
bool change_directory(const char *name);
// Runs a command line as a new process (on POSIX through /bin/sh -c),
// waiting for its end when wait is true; false when it cannot be started.
bool start_command(const char *line, bool wait);

// Sounds the speaker at frequency hertz for duration milliseconds (on
// POSIX the terminal bell of standard error, when it is one, and a wait
// of that duration); false when the system refuses.
bool beep(std::uint32_t frequency, std::uint32_t duration);

// Ends another process (exit code 3); false when it cannot be opened or
// ended.
bool terminate_process(std::int32_t pid);

// The function symbols of the running program, sorted by address, and the
// range of its code: on POSIX those of the image's own ELF table; on Win32
// those of the COFF symbol tables of the executable and of the modules it
// imports (directly or not) that are mapped into the process, each module
// without symbols one entry without a name ("rzvDummy" for the run-time
// libraries). Names lack the leading "_" of their COFF spelling. The array
// and the names are one heap block (heap_free). The addresses of the
// statement-number tables named in the same symbol tables go to a heap
// block of their own (heap_free; null when there are none). False when the
// program's own image cannot be read.
struct FunctionSymbol {
    std::uintptr_t start;
    std::uintptr_t size;
    const char *name;
};
bool image_functions(FunctionSymbol **symbols, std::size_t *count, std::uintptr_t *code_start,
                     std::uintptr_t *code_end, std::uintptr_t **line_tables, std::size_t *line_table_count);
// The bytes at address can be read.
bool readable(const void *address, std::size_t size);

// The lock of the service routines' state shared with their threads.
void service_lock();
void service_unlock();

// A timer thread: calls routine(argument) once after the given time unless
// it is cancelled first. Null when no thread could be made.
struct Timer;
using TimerRoutine = void (*)(void *argument);
Timer *start_timer(std::uint32_t milliseconds, TimerRoutine routine, void *argument);
// Cancels the timer through its event when it has not fired, waits for the
// thread to end and frees it.
void stop_timer(Timer *timer);

// Threads of the parallel layer: starts routine(argument) in a thread of
// its own; null, with the system's error number in *error, when none could
// be made.
struct Thread;
using ThreadRoutine = void (*)(void *argument);
Thread *start_thread(ThreadRoutine routine, void *argument, std::int32_t *error);
// Waits for the thread's end and frees it; false (*error set) when the
// wait fails.
bool join_thread(Thread *thread, std::int32_t *error);
// Gives the rest of the time slice to another thread.
void yield_thread();
// The number of processors the process may run on (at least 1).
std::int32_t processor_count();

// Gives a window program a console of its own (AllocConsole; nothing on
// the POSIX side); false when none could be made.
bool allocate_console();

// Console: the text and a line end, straight to the console (the POSIX
// side writes to standard error).
bool console_line(const char *text, std::size_t size);
// Shows a message box captioned caption with the information icon and the
// buttons Yes and No; true for Yes. owner: a window handle or null.
bool message_box_yes_no(const char *text, const char *caption, void *owner);
// Shows a message box captioned caption with the information icon and the
// button OK; no owner window.
void message_box(const char *text, const char *caption);

// Storage that can be written and run (for code made at run time): size
// bytes of whole pages, or null when the system refuses; given back with
// its size.
void *executable_alloc(std::size_t size);
void executable_free(void *block, std::size_t size);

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

// The local wall-clock time.
struct LocalTime {
    std::int32_t year, month, day, weekday, hour, minute, second, millisecond;
};
void local_time(LocalTime *t);
// The time zone's bias in minutes (UTC = local + bias), the daylight bias
// included while daylight saving time is in force (daylight true then);
// false when the zone cannot be read.
bool zone_bias(std::int32_t *bias, bool *daylight);
// Sets the local time; false when the process may not set the clock.
bool set_local_time(const LocalTime &t);
// The process's user and system times in units of 100 nanoseconds.
bool process_times(std::int64_t *user, std::int64_t *system);
// Milliseconds since the system started (wraps).
std::uint32_t tick_count();
void sleep_milliseconds(std::uint32_t milliseconds);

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

// Console break events (0 Ctrl+C, 1 Ctrl+Break; on POSIX SIGINT and
// SIGQUIT). The handler answers true when it handled the event, false to
// let the default action follow. Installed for the life of the process.
using BreakHandler = bool (*)(std::int32_t event);
bool install_break_handler(BreakHandler handler);

// Process end.
[[noreturn]] void exit_process(std::int32_t code);
[[noreturn]] void abort_process();

} // namespace rzv::platform

#endif
