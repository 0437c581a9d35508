// Inline expansion of complex powers with a small non-negative integer
// exponent into complex multiplications on the real and imaginary parts.
#pragma once

#include <cstdint>

#include "il/constants.h"
#include "il/operations.h"
#include "il/variables.h"

namespace rzq::opt {

// The run-time power routines whose calls may be expanded inline.
bool MP_power_is_inline_code(std::uint32_t code);
// 1 when the call was replaced by multiplications.
int MP_power_inline(il::Gen* call, il::Oud* block, int limit);
// The exponent's real constant, or null; a `complx` gen that formed a
// complex exponent goes to `former`.
il::Cnt* MP_power_exponent_constant(il::Record* y, il::Gen** former);
// n when the constant equals n for some n from 0 to the limit, else -1.
int MP_power_integer_exponent(il::Cnt* constant, int limit);
// (o_re, o_im) = (a_re, a_im) * (b_re, b_im) in six gens before `position`.
void MP_power_emit_complex_mult(il::Gen* position, il::Record* o_re, il::Record* o_im, il::Record* a_re,
                                il::Record* a_im, il::Record* b_re, il::Record* b_im);
il::Std* MP_power_new_temp(il::ValueTypeCode type);

}  // namespace rzq::opt
