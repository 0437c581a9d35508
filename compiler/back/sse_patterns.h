// Instruction patterns of the SSE gens (vector loads, stores, moves,
// arithmetic, conversions and compares).
#pragma once

#include <span>

#include "back/gen_patterns.h"

namespace rzq::back {

// The pattern group of an SSE opcode, or 0 when the opcode is not one.
int sse_group_of(const il::Gen* gen);
// The SSE pattern rows, in group order.
std::span<const Pattern> sse_patterns();

}  // namespace rzq::back
