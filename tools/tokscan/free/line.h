// The free-form line phase: passes the characters of each physical line
// up one record each, tells comment, directive and statement lines apart at
// the line start, marks column 132 with end_of_default_line, cuts lines off
// at column 141 and waits at each statement's first character so that an
// INCLUDE file can be read in before it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "tools/tokscan/framework/token.h"

namespace rzq::tokscan {

const TokenRecord *free_line_phase_next();
void reset_free_line_phase();
// The grammar symbols, [0] the error state, and their frame sizes.
std::span<const std::string_view> free_line_symbols();
std::span<const std::uint8_t> free_line_frame_sizes();

// Tabs met in the current free-form file; the line phase clears it at its
// start and when an INCLUDE file begins.
int &free_tab_count();

}  // namespace rzq::tokscan
