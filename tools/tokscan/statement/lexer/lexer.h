// The statement lexer: turns the classifier's marked statement items into
// lexemes (keywords, names, constants, operators, labels, statement ends)
// for the keyword phase: statement keywords read word by word against the
// keyword tables, type declarations with selectors and attributes, IF,
// ELSE and DO forms, I/O statements with their specifier lists, FORMAT
// specifications, headings, USE, IMPLICIT, INTENT, literal constants,
// operators, INCLUDE lines, and the HPF and dollar directives. Not built:
// the HPF VIEW directive and the HPF attributes of declarations, which are
// reported as unexpected input (l-A003) and skipped to the statement end.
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
