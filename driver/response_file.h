// Response files ("@name" on the command line) and zt95.fig: words apart
// from blanks, tabs and line ends; a double quote starts or ends a quoted
// part in which blanks belong to the word (the quotes are dropped, \" is a
// quote character); a line whose first non-blank character is "#" is a
// comment; a word "@name" is replaced by the words of that file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace rzq::drv {

inline constexpr int kMaxResponseNesting = 16;
// Bound on the words the response files of one command line hold together,
// a file's words counted each time it is named ("@name" words included).
inline constexpr std::size_t kMaxResponseWords = std::size_t{1} << 20;

// Splits the text of one file into words (a UTF-8 byte-order mark opening
// it is passed over). False, with error set, when a quoted part is not
// closed before its line ends or a word holds a NUL byte (no command-line
// word can).
bool split_response_text(std::string_view text, std::vector<std::string>& words,
                         std::string& error);

// Replaces every "@name" word of words by the words of the file, nested
// files included (each file is read once). False, with error set, when a file cannot be read, a
// quote is not closed, files nest more than kMaxResponseNesting deep
// (which also stops a file that names itself) or the files read hold more
// than kMaxResponseWords words together.
bool expand_response_files(std::vector<std::string>& words, std::string& error);

// The word in double quotes, each quote inside as \", as the split reads
// it back.
std::string quoted_word(const std::string& w);

// The word as a message shows it: as it is when it is all printing
// characters without blanks; else in double quotes, with \" for a quote,
// \\ for a backslash and \xHH for each control byte.
std::string shown_word(const std::string& w);

// Reads a whole file; false when it cannot be read or holds more than
// kTextFileLimit bytes (a device that never ends, as /dev/zero).
inline constexpr std::size_t kTextFileLimit = platform::kStreamReadLimit;
bool read_text_file(const std::string& path, std::string& text);

}  // namespace rzq::drv
