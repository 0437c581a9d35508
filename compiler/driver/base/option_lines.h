// In-source option lines (@FORTRAN for the file; @OPTIONS, @PROCESS and
// *PROCESS at a unit's head) and the directive keywords they hold. Some
// keyword handlers also serve command-line letters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/base/option_block.h"

namespace rzq::driver {

// Applies one option line. text: the line from its first character (NUL-
// terminated); at_file_head: 1 when the line stands before the first program
// unit of the file.
void process_option_line(const char* text, int at_file_head);

// Fills the block fields of the switch keywords; once per run.
void fill_keyword_offsets();

// Queues a diagnostic at the current source file and line (inserts may be null).
void report_option_line_error(int number, const char* insert1, const char* insert2);

// Run-wide switches the option words set.
struct OptionSwitches {
    std::uint8_t double_seen;       // the DOUBLE handler (or -Ad) has run
    std::uint8_t quad_seen;         // the QUAD handler (or -Aq) has run
    std::uint8_t co_switch;         // -Kco
    std::uint8_t dm_switch;         // -Kdm
    char language_level;            // -X6, -X7, -X9
    char form_letter;               // 'r' -Free, 'x' -Fixed
    std::uint8_t count_limit_given[2];  // INLINE count limit given: [0] command line, [1] lines
};
extern OptionSwitches option_switches;

// Keyword handlers called by the command-line letters. argument: the text
// from its "(" on (upper case), or null with length 0. In command-line mode a
// bad argument sets the command line's error switch and a bad list item gives
// message 0002.
void command_line_keyword(const char* keyword, const char* argument, std::size_t length);

}  // namespace rzq::driver
