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
// The directory of the running program, from the system (/proc/self/exe).
std::string executable_directory();

// ---- file status and directories ------------------------------------------

struct FileStatus {
    bool is_directory = false;
    bool is_regular = false;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;   // FILETIME units (see below)
};
std::optional<FileStatus> file_status(std::string_view path);
bool file_exists(std::string_view path);
bool directory_exists(std::string_view path);
bool make_directory(std::string_view path);      // true when it exists afterwards
bool remove_file(std::string_view path);
// Names in a directory, without "." and "..", sorted; nullopt when unreadable.
std::optional<std::vector<std::string>> list_directory(std::string_view path);

// ---- temporary files --------------------------------------------------------

// A new file created exclusively (O_CREAT|O_EXCL, mode 0600) in dir, named
// prefix + unique part + suffix. The caller owns fd and the file.
struct TempFile {
    std::string path;
    int fd = -1;
};
std::optional<TempFile> create_temp_file(std::string_view dir, std::string_view prefix,
                                         std::string_view suffix);
// The directory for temporary files: $TMP, $TMPDIR, then /tmp.
std::string temp_directory();

// ---- processes --------------------------------------------------------------

struct SpawnOptions {
    std::string stdin_path;      // empty: inherit
    std::string stdout_path;     // empty: inherit
    std::string stderr_path;     // empty: inherit; "&1": same as stdout
    std::string working_directory;
};
struct SpawnResult {
    bool started = false;        // false: the program could not be run
    int status = 0;              // exit status, long statuses included
    int signal = 0;              // nonzero when a signal ended the child
};
// Runs argv[0] (searched in PATH when it has no separator) with the argument
// vector as given, no shell, and waits for it.
SpawnResult run_process(const std::vector<std::string>& argv, const SpawnOptions& opts = {});

// Long exit statuses. A Linux exit status keeps only 8 bits, but our programs
// exit with values such as 8694. run_process opens a pipe for each child and
// names its write end in the environment variable RZQ_STATUS_FD; a child that
// ends through exit_process writes its full status there as 4 little-endian
// bytes before exit(). run_process takes that value when its low 8 bits match
// the exit code the kernel reports.
inline constexpr const char* kStatusFdVariable = "RZQ_STATUS_FD";
[[noreturn]] void exit_process(int status);
// Writes the status to the channel only (for callers that leave by other ways).
void report_long_status(int status);

// ---- time -------------------------------------------------------------------

// FILETIME: 100 ns units since 1601-01-01 UTC.
inline constexpr std::uint64_t kFiletimeUnixEpoch = 116444736000000000ULL;
std::uint64_t filetime_now();
std::uint64_t filetime_from_unix(std::int64_t seconds, std::uint32_t nanoseconds);
int process_id();

// ---- settings ---------------------------------------------------------------

// The value "Locale" under HKEY_CURRENT_USER "Control Panel\International",
// taken from the environment variable RZQ_LOCALE; nullopt when unset.
inline constexpr const char* kLocaleVariable = "RZQ_LOCALE";
std::optional<std::string> registry_locale();

// ---- memory -----------------------------------------------------------------

// Address space reserved in 64 KB granules and committed on demand
// (VirtualAlloc MEM_RESERVE / MEM_COMMIT). Reserved memory is inaccessible
// until committed; committed memory reads as zero.
inline constexpr std::size_t kAllocationGranule = 64 * 1024;
void* reserve_memory(std::size_t bytes);                  // nullptr on failure
bool commit_memory(void* address, std::size_t bytes);     // inside a reservation
void release_memory(void* address, std::size_t bytes);    // the whole reservation

}  // namespace rzq::platform
