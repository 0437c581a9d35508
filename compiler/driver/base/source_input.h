// Source input: the INCLUDE stack and the line reader through which FE0 reads
// the source file and its INCLUDE files. One file is open at a time: opening
// an INCLUDE file records the including file's position and closes it.
#pragma once

#include <cstdint>
#include <cstdio>

namespace rzq::driver {

struct SourceFileEntry;

inline constexpr int kIncludeLevels = 17;     // the source file and 16 INCLUDE levels
inline constexpr int kLineBufferSize = 260;   // a line buffer holds at least this
inline constexpr int kLineKept = 259;         // characters kept of a long line

// Answers of open_include_file.
inline constexpr int kIncludeOpened = 0;
inline constexpr int kIncludeNotFound = 12;
inline constexpr int kIncludeRecursive = 24;

// Answers of read_stacked_line.
inline constexpr int kLineRead = 0;
inline constexpr int kIncludeEnded = 1;
inline constexpr int kSourceEnded = -1;
inline constexpr int kReopenFailed = 12;

// Resets the stack before a source file: entry 0 takes base_name, the depth
// becomes 0 and the line counts are cleared (whole level states with
// clear_all, as list mode does). The source file may hold kSourceSizeLimit
// bytes (a larger one is refused now), a device or pipe the stream limit;
// the lines read stop the compilation past it.
void reset_include_stack(const char* base_name, bool clear_all);

// Opens an INCLUDE file and pushes it: kIncludeOpened with its path and the
// path's length, kIncludeNotFound or kIncludeRecursive.
int open_include_file(const char* name, const char** out_name, std::uint32_t* out_length);

// The largest source file: its positions are kept in 32 bits.
inline constexpr std::uint64_t kSourceSizeLimit = 0x7FFFFFFF;

// A candidate path that exists as a regular file, opened for reading; else null.
std::FILE* open_for_reading(const char* path);

// The record's name becomes the line-directive source name.
void set_source_name(const SourceFileEntry* file_record);

// Reads the next line into buffer (kLineBufferSize characters, NUL-terminated);
// out_length is the line's full length.
int read_stacked_line(char* buffer, std::uint32_t* out_length);

// The line count of the level being read (the number of the line last read).
std::int32_t stacked_line_number();
// The name on the stack entry of the level being read.
const char* stacked_file_name();
// The saved line of a level (blank-filled to kLineBufferSize) and its length.
const char* saved_line(int level, std::uint32_t* length);

}  // namespace rzq::driver
