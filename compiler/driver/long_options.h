// The compiler's option vocabulary: one recorded command-line option turned
// into settings of the current option block and of the context.
#pragma once

namespace rzq::driver {

// option: the recorded option text ("-K..." or "/K..."); value: the recorded
// value, or null, in which case the text after the letter is used.
void parse_long_options(const char* option, const char* value);

}  // namespace rzq::driver
