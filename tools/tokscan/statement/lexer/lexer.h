// The statement lexer: turns the classifier's marked statement items into
// lexemes (keywords, names, constants, operators, labels, statement ends)
// for the keyword phase. Built so far: the statement sequence, statement
// labels, the dropping of unfilled reservations at statement ends, the text
// pool's statement-end check, the END statements, assignments and the CALL,
// CONTINUE, GOTO, PROGRAM, RETURN, STOP and SUBROUTINE statements with an
// expression lexer of names, integer and character constants, parentheses,
// commas and operators. Any other statement is reported as unexpected input
// (l-A001 or l-A003) and skipped to its end.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "tools/tokscan/framework/token.h"

namespace rzq::tokscan {

const TokenRecord *stmt_lexer_phase_next();
void reset_stmt_lexer_phase();
// The grammar symbols, [0] the error state, and the words of their frames.
std::span<const std::string_view> stmt_lexer_symbols();
std::span<const std::uint8_t> stmt_lexer_frame_sizes();

}  // namespace rzq::tokscan
