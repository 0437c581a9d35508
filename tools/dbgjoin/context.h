// What every step of dbgjoin shares: the message stream, the environment,
// case-insensitive text tests and whole-file reading.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace rzq::dbgjoin {

// The value of an environment variable, nullopt when it is not set.
using Environment = std::function<std::optional<std::string>(const char *name)>;
// The process environment.
Environment process_environment();

// Thrown after a failure's messages are printed; the run ends with status 1.
struct Failure {};

struct Context {
    std::ostream &out;
    Environment env;

    void error(std::string_view text) const;     // "dbgjoin:[error] " text
    void warning(std::string_view text) const;   // "dbgjoin:[warning] " text
    [[noreturn]] void fail(std::string_view text) const;   // error, then Failure
};

// Case-insensitive (ASCII) comparisons.
bool iequals(std::string_view a, std::string_view b);
bool istarts_with(std::string_view text, std::string_view prefix);
bool iends_with(std::string_view text, std::string_view suffix);

// Removes trailing blanks.
std::string trim_trailing_blanks(std::string_view text);

// The file named as dbgjoin forms it, found as formed or apart from case
// (the name itself when neither exists, so that opening it fails).
std::string located(std::string_view name);

// Windows file-name matching: '*' any run, '?' one character, case ignored.
bool wildcard_match(std::string_view pattern, std::string_view name);
// The names of the files (not directories) in dir ("" the current one)
// that match the pattern, sorted.
std::vector<std::string> matching_files(std::string_view dir, std::string_view pattern);

// Reads a whole file. On failure returns nullopt and sets *error to the
// system's error code.
std::optional<std::vector<std::uint8_t>> read_whole_file(std::string_view name, int *error);

// Little-endian fields of a byte buffer.
std::uint16_t get_u16(const std::uint8_t *p);
std::uint32_t get_u32(const std::uint8_t *p);
void put_u32(std::uint8_t *p, std::uint32_t value);

}  // namespace rzq::dbgjoin
