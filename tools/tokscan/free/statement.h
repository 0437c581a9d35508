// The free-form statement phase: reads the free-form line phase's records
// and writes the statement items the classifier reads: line starts with
// their WAITER records, labels, statement ends at line ends, ';' and '!'
// comments, '&' continuation lines (also inside names, numbers, labels and
// character constants), character and Hollerith constants with their kind
// prefixes, digit strings and the decimal points of numbers, !HPF$ and $
// directives, INCLUDE files and the phase's messages.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "tools/tokscan/framework/token.h"

namespace rzq::tokscan {

const TokenRecord *free_stmt_phase_next();
void reset_free_stmt_phase();
// The phase's symbols, [0] the error state, and their frame sizes.
std::span<const std::string_view> free_stmt_symbols();
std::span<const std::uint8_t> free_stmt_frame_sizes();

}  // namespace rzq::tokscan
