// The fixed-form line phase: joins continuation lines to their statement,
// drops comment lines and file boundaries, ends every statement.
#pragma once

#include <span>
#include <string_view>

#include "tools/tokscan/framework/token.h"

namespace rzq::tokscan {

const TokenRecord *fixed_line_phase_next();
void reset_fixed_line_phase();
std::span<const std::string_view> fixed_line_symbols();

}  // namespace rzq::tokscan
