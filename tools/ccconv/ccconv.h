// ccconv: turns text written with Fortran carriage control (the first
// character of each line drives the printer) into plain text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rzq::ccconv {

enum class Mode { kNone, kE, kN };   // -e: no invalid-line message; -n: overprint in place

// The plain text for input (line feeds as line ends, a carriage return and
// line feed read as one line feed); invalid counts the lines whose first
// character is no control character. The characters after the last line
// feed are no line and are dropped.
std::string convert(std::string_view input, Mode mode, int& invalid);

// An overprint line o merged into the pending line p (texts without their
// line feeds).
std::string merge_overprint_line(std::string_view p, std::string_view o, Mode mode);

// One run over the arguments (program name left out): 0 after a
// conversion, 1 after an error message on standard error.
int run(const std::vector<std::string>& args);

}  // namespace rzq::ccconv
