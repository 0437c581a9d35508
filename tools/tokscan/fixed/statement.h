// The fixed-form statement phase: gathers character, Hollerith and integer
// constants, classifies dots, drops blanks and trailing comments, splits
// statements at ';' and passes names letter by letter.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "tools/tokscan/framework/token.h"

namespace rzq::tokscan {

const TokenRecord *fixed_stmt_phase_next();
void reset_fixed_stmt_phase();
std::span<const std::string_view> fixed_stmt_symbols();

inline constexpr std::size_t kTextStoreSize = 12000;

}  // namespace rzq::tokscan
