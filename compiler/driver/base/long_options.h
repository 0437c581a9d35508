// The compiler's option vocabulary: one recorded command-line option turned
// into settings of the current option block and of the context.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/base/option_block.h"

namespace rzq::driver {

// option: the recorded option text ("-K..." or "/K..."); value: the recorded
// value, or null, in which case the text after the letter is used.
void parse_long_options(const char* option, const char* value);

// A decimal number up to a "," or the end into out; 0 when every character
// was a digit, 1 otherwise.
int parse_decimal_field(const char* text, std::int16_t* out);
// A -N value: 1 to 2147483647, or 0 after message 0002.
std::uint32_t parse_number_value(const char* text);
// The -C type-mapping words.
void set_type_mapping(const char* word);
// -f with a number: marks the message suppressed (0002 when it cannot be).
void suppress_message_number(const char* text);
// Whether -f can suppress the message: such a message is never an error.
bool is_suppressible_message(int number);
// Appends a name node to a name list of a block.
void add_module_name(OptionNameNode** list, const char* text, std::size_t length);
// The hexadecimal argument of -KSYSDBG: text from after the "(".
void set_trace_mask(const char* text, std::size_t length);

// -Nopenmp (-Nnoopenmp turns it off again): FE0 reads OpenMP directive lines
// and conditional-compilation lines. One setting for the whole run.
bool openmp_directives();
void set_openmp_directives(bool on);

// Reports of the keyword handlers in command-line mode: a bad argument sets
// the error switch of the call; a bad list item gives message 0002.
void command_line_bad_argument();
void command_line_bad_item(const char* item, std::size_t length);

}  // namespace rzq::driver
