// The source reader: the lowest phase. It delivers the characters of the
// current source file as character-kind records, frames files with BEGIN-,
// INCLUDE-BEGIN-, INCLUDE-END- and END-MARKER records, keeps the include
// levels and the last 40 lines of every open file for the source echo.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/tokscan/framework/token.h"

namespace rzq::tokscan {

inline constexpr int kMaxIncludeLevel = 20;     // a file may not open at this level
inline constexpr int kHistoryLines = 40;
inline constexpr int kHistoryLineBytes = 143;   // 142 characters and the line end
inline constexpr std::size_t kMaxNameLength = 1023;

// Per-run reset: no file open, empty name table, open request pending for
// the source name.
void reset_source_reader();

// The pull function; every call returns the same record, refilled.
const TokenRecord *source_reader();

// Opens an INCLUDE file: saves the source name, puts name into it, sets the
// open request at the position of the INCLUDE line and pulls once. The
// result is INCLUDE-BEGIN-FILE, or ERROR_TERMINAL (a copy) when the file
// cannot open: the current record is then the one before the call.
const TokenRecord *include_push(std::string_view name, std::uint32_t position);
// Restores the source name the latest include_push saved.
void include_pop();

// The source-name buffer and the include-directory list (';'-separated).
std::string &source_name_buffer();
std::string &include_directories();

// Copies the source-name buffer into the current level's name field.
void reset_level_name();

// The position of the character delivered last.
std::uint32_t current_position();
int current_level();

// The name a level prints as (its interned name), nullptr when none.
const char *interned_name(unsigned level);
// The highest level at or below the current one whose opened name is name, -1 if none.
int find_level_opened_as(const char *name);
// The line number of a level's current line.
std::uint32_t level_line(unsigned level);
// Line n of a level from its history, with its line end; empty when gone.
std::string_view history_line(unsigned level, std::uint32_t n);

}  // namespace rzq::tokscan
