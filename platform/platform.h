// Host platform layer: the operating-system services the compiler, the
// drivers and the tools use, written for POSIX. Path names accept both '/'
// and '\' as separators; a drive prefix such as "C:" is an ordinary name part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rzq::platform {

// ---- paths ----------------------------------------------------------------

bool is_separator(char c);                       // '/' or '\'
// Converts every '\' to '/'.
std::string to_host_path(std::string_view path);
// dir + one separator + name; an empty dir gives name alone.
std::string join_path(std::string_view dir, std::string_view name);
// Everything before the last separator ("" when there is none; "/" for "/x").
std::string directory_part(std::string_view path);
// Everything after the last separator.
std::string file_part(std::string_view path);
// The full path of the running program and its directory, from the system
// (/proc/self/exe, never argv[0]); "" when the system cannot tell.
std::string executable_path();
std::string executable_directory();

// ---- file status and directories ------------------------------------------

struct FileStatus {
    bool is_directory = false;
    bool is_regular = false;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;   // FILETIME units (see below)
    std::uint64_t accessed = 0;   // FILETIME units
    std::uint64_t device = 0, inode = 0;   // the file's identity
};
// Whether two statuses are of the same file (one file under two names).
bool same_file(const FileStatus& a, const FileStatus& b);
// Bytes read from a file that is not a regular file (a device or a pipe)
// before it is refused as one that may never end.
inline constexpr std::uint64_t kStreamReadLimit = std::uint64_t{64} << 20;
// A whole file's bytes; nullopt, with *error (when given) set to the
// system's error code, when it cannot be read (EFBIG past kStreamReadLimit
// when it is not a regular file).
std::optional<std::vector<std::uint8_t>> read_whole_file(std::string_view path, int* error = nullptr);
// Windows file-name matching: '*' any run, '?' one character; nothing else
// is special.
bool wildcard_match(std::string_view pattern, std::string_view name, bool ignore_case);
// Symbolic links are followed; nullopt when nothing is there.
std::optional<FileStatus> file_status(std::string_view path);
bool file_exists(std::string_view path);         // something other than a directory
bool directory_exists(std::string_view path);
bool make_directory(std::string_view path);      // true when it exists afterwards
bool remove_file(std::string_view path);         // true when it was removed (never a device)
// Names in a directory, without "." and "..", sorted; nullopt when unreadable.
std::optional<std::vector<std::string>> list_directory(std::string_view path);
// Renames (replacing an existing target); true on success.
bool rename_file(std::string_view from, std::string_view to);
// The working directory; "" when the system cannot tell.
std::string current_directory();
bool set_current_directory(std::string_view path);
// The entries a name finds whose last part may hold the wildcards '*' and
// '?' (nothing else is special; a name without them finds itself), in the
// directory's order, "." and ".." included when they match. attributes is
// the Windows attribute word: 16 a directory, 32 a file, plus 1 when the
// owner cannot write and 2 for a name beginning with '.' (but "." and "..").
// A name ending in a separator finds nothing.
struct FoundEntry {
    std::string name;
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;   // FILETIME units
};
std::vector<FoundEntry> find_entries(std::string_view name);
// The path of a shared library already loaded into this process whose file
// name is name (or name with ".so" or a version after it); nothing is loaded.
std::optional<std::string> loaded_module_path(std::string_view name);
// The operating system's name, release and version, one line.
std::string system_description();
// Bytes of physical memory free, and of address space the process may
// still take (its limit, else the free memory and swap).
std::uint64_t available_physical_memory();
std::uint64_t available_virtual_memory();
// A name formed for a case-insensitive file system: the path itself when
// something is there, else the path with its last part replaced by the one
// directory entry equal to it apart from case (the first in sorted order);
// nullopt when neither exists.
std::optional<std::string> find_ignoring_case(std::string_view path);

// ---- temporary files --------------------------------------------------------

// A new file created exclusively (O_CREAT|O_EXCL, mode 0600) in dir, named
// prefix + unique part + suffix; a name already taken is never reused, another
// one is tried. An empty dir means temp_directory(). The caller owns fd (open
// read-write, close-on-exec) and the file. nullopt when the directory cannot
// take a new file.
struct TempFile {
    std::string path;
    int fd = -1;
};
std::optional<TempFile> create_temp_file(std::string_view dir, std::string_view prefix,
                                         std::string_view suffix);
// Writes a whole file through a temporary file beside it that is renamed
// over the target at the end: on failure the target is unchanged (an older
// file stays) and the temporary is gone. The new file gets mode 0666 less
// the umask.
bool replace_file(std::string_view path, const void* data, std::size_t size);
// The directory for temporary files: $TMP, $TMPDIR, then /tmp.
std::string temp_directory();

// ---- processes --------------------------------------------------------------

// Redirection files are named relative to the caller's working directory;
// output files are created or truncated.
struct SpawnOptions {
    std::string stdin_path;      // empty: inherit
    std::string stdout_path;     // empty: inherit
    std::string stderr_path;     // empty: inherit; "&1": same as stdout
    std::string working_directory;   // empty: the caller's
};
struct SpawnResult {
    bool started = false;        // false: the program could not be run
    int status = 0;              // exit status, long statuses included;
                                 // 128 + signal when a signal ended the child
    int signal = 0;              // nonzero when a signal ended the child
    int error = 0;               // errno of the failure when !started
    std::string failed_path;     // when !started: the redirection file that
                                 // could not be opened, if that was the cause
};
// Runs argv[0] with the argument vector as given, no shell, and waits for it.
// A program named without a separator is searched in PATH only (never in the
// current directory first). Standard output and error are flushed first.
SpawnResult run_process(const std::vector<std::string>& argv, const SpawnOptions& opts = {});
// A child whose standard output (kFromChild) or standard input (kToChild)
// is one end of a pipe; the caller holds only the other end, fd. The
// child's other standard handles are the caller's.
enum class PipeDirection { kFromChild, kToChild };
struct PipedChild {
    int pid = -1;
    int fd = -1;
};
struct PipedStart {
    bool started = false;
    PipedChild child;
    int error = 0;   // errno of the failure when !started
};
// argv[0] is found as run_process finds it.
PipedStart start_piped_process(const std::vector<std::string>& argv, PipeDirection direction);
// One read or write on a child's pipe: the byte count, 0 at the end of the
// data (read), -1 with errno set on failure (EPIPE when the reader has gone;
// no signal is raised).
long read_pipe(const PipedChild& child, void* buffer, std::size_t size);
long write_pipe(const PipedChild& child, const void* data, std::size_t size);
// Ends the child (killed when it still runs), waits for it and closes the
// pipe end; the record is reset.
void end_piped_process(PipedChild& child);
// A command line cut into words as the Windows start-up cuts it: blanks and
// tabs separate, double quotes group, 2n backslashes before a quote give n
// and the quote, 2n+1 give n and a literal quote.
std::vector<std::string> split_command_line(std::string_view line);
// The command line that split_command_line cuts back into words.
std::string join_command_line(const std::vector<std::string>& words);

// The full path of an executable regular file named name in the first
// absolute directory of PATH that holds one; relative and empty PATH entries
// (the current directory) are skipped. nullopt when there is none or name
// has a separator.
std::optional<std::string> find_program_on_path(std::string_view name);

// Long exit statuses. A Linux exit status keeps only 8 bits, but our programs
// exit with values such as 8694. run_process opens a pipe for each child and
// names its write end in the environment variable RZQ_STATUS_FD; a child that
// ends through exit_process writes its full status there as 4 little-endian
// bytes before exit(). run_process takes that value when its low 8 bits match
// the exit code the kernel reports and the child was not killed. A program
// uses the variable only when it names, as a decimal number above 2, an open
// writable pipe or FIFO. The full rules are at the top of process.cpp.
inline constexpr const char* kStatusFdVariable = "RZQ_STATUS_FD";
[[noreturn]] void exit_process(int status);
// Writes the status to the channel only (for callers that leave by other ways).
void report_long_status(int status);

// ---- time -------------------------------------------------------------------

// FILETIME: 100 ns units since 1601-01-01 UTC.
inline constexpr std::uint64_t kFiletimeUnixEpoch = 116444736000000000ULL;
std::uint64_t filetime_now();
std::uint64_t filetime_from_unix(std::int64_t seconds, std::uint32_t nanoseconds);
// Whole seconds since 1970 (negative before it).
std::int64_t unix_from_filetime(std::uint64_t filetime);
int process_id();
// Sleeps for the given milliseconds.
void sleep_milliseconds(unsigned milliseconds);
// Broken-down UTC time of a FILETIME (SYSTEMTIME: the day of the week with
// Sunday 0). filetime_to_system_time fails for counts with the top bit set;
// system_time_to_filetime for a field out of range (years 1601 to 30827).
struct SystemTime {
    int year = 0, month = 0, day_of_week = 0, day = 0, hour = 0, minute = 0, second = 0,
        millisecond = 0;
};
bool filetime_to_system_time(std::uint64_t filetime, SystemTime& out);
bool system_time_to_filetime(const SystemTime& time, std::uint64_t& out);

// ---- settings ---------------------------------------------------------------

// The value "Locale" under HKEY_CURRENT_USER "Control Panel\International",
// taken from the environment variable RZQ_LOCALE; nullopt when unset.
inline constexpr const char* kLocaleVariable = "RZQ_LOCALE";
std::optional<std::string> registry_locale();

// ---- memory -----------------------------------------------------------------

// Address space reserved in 64 KB granules and committed on demand
// (VirtualAlloc MEM_RESERVE / MEM_COMMIT). A reservation starts on a 64 KB
// boundary and its size is rounded up to whole granules. Reserved memory is
// inaccessible until committed; commit_memory makes every page touching the
// range readable and writable, and memory committed the first time reads as
// zero (committing again keeps the contents).
inline constexpr std::size_t kAllocationGranule = 64 * 1024;
void* reserve_memory(std::size_t bytes);                  // nullptr on failure
bool commit_memory(void* address, std::size_t bytes);     // false outside a reservation
// Releases the whole reservation that starts at address (bytes as reserved);
// any other address is ignored.
void release_memory(void* address, std::size_t bytes);

}  // namespace rzq::platform
