// The top of the phase chain as the listing sees it.
#pragma once

#include "tools/tokscan/framework/token.h"

namespace rzq::tokscan {

// The final-token stream.
const TokenRecord *keyword_phase_next();
// Sets the first-call flag of every phase.
void reset_phase_chain();

}  // namespace rzq::tokscan
