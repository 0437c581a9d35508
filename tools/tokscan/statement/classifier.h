// The statement classifier: copies the statement items of the fixed-form or
// free-form statement phase and puts in front of each statement its class
// mark (keyword, assignment, DO, IF or WHERE with an assignment, reference,
// construct name), in front of some parentheses a complex-literal or
// array-constructor mark, and decides the kind of a held comma.
#pragma once

#include <span>
#include <string_view>

#include "tools/tokscan/framework/token.h"

namespace rzq::tokscan {

const TokenRecord *stmt_classifier_phase_next();
void reset_stmt_classifier_phase();
// The grammar symbols, [0] the error state.
std::span<const std::string_view> stmt_classifier_symbols();
std::span<const std::uint8_t> stmt_classifier_frame_sizes();

}  // namespace rzq::tokscan
