// The fixed-form column phase: cuts each line into label field,
// continuation column and statement field, marks comment, directive and
// '$' lines, and passes every character the upper phases need.
#pragma once

#include <span>
#include <string_view>

#include "tools/tokscan/framework/token.h"

namespace rzq::tokscan {

const TokenRecord *fixed_column_phase_next();
void reset_fixed_column_phase();
// Tabs met in the leading blanks of statement fields; the statement phase
// adds the tabs of statement text.
int &statement_tab_count();
// The phase's symbols, in number order ([0] unused).
std::span<const std::string_view> fixed_column_symbols();

}  // namespace rzq::tokscan
