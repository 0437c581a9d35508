// The statement lexer's output: the lexeme kinds in the numbering the
// keyword phase reads, and their record layouts.
#pragma once

#include <array>
#include <string_view>

#include "tools/tokscan/framework/token.h"

namespace rzq::tokscan {

extern const std::array<std::string_view, 253> kLexemeNames;
extern const Interface kLexemeTokens;

// The number of a lexeme kind, 0 when there is none of that name.
std::int32_t lexeme_kind(std::string_view name);

}  // namespace rzq::tokscan
