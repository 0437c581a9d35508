// Constant folding and simplification of one gen (PCON), and the unit-wide
// constant propagation of GeneralOptimize.
#pragma once

#include <cstdint>

#include "il/constants.h"
#include "il/operations.h"
#include "opt/gen_utils.h"

namespace rzq::il {
struct Pud;
}

namespace rzq::opt {

// A gen that PCON leaves alone.
inline constexpr std::uint32_t kGenNoPcon = 0x200000;

// The four-letter name of the running local step ("CMCC", "FOLD", "SIMS",
// "PCON", ...); "" when none runs.
const char*& MP_pass_tag();

// MP_fold where the IL base folds cleanly: null for a type or conversion it
// has no rule for, and for any fold status but 0.
il::Cnt* MP_pcon_fold(int fold_code, il::ValueTypeCode type, const il::Cnt* a, const il::Cnt* b);

// The opcodes PCON folds (0-255).
bool MP_pcon_opcode(int opcode);

// Folds or simplifies the gen. When the result is a new form of the gen,
// `scratch` holds it (header and result copied from the gen) and `done` is
// 1; the caller copies it over the gen (MP_apply_pcon_rewrite). ABS, SIGN,
// SQRT and UMIN of constants become MOVEs in place, with `done` 0. A fold
// that fails leaves the gen as it is. `region` (or null) gives the EVAL
// permission.
void MP_pcon_fold_gen(il::Record* region, il::Gen* gen, int* done, GenTemplate* scratch);

// Copies the rewritten form over the gen with the STD use counts moved;
// answers the gen that now holds it.
il::Gen* MP_apply_pcon_rewrite(const GenTemplate& scratch, il::Gen* gen);

// The same rules for an operation given only by its fold code (5 add,
// 6 subtract, 7 multiply, 8 divide, 24 power), type and two operands: sets
// `done` and the simplified operand, or leaves `done` 0.
void MP_simplify_binary(il::Record* a, il::Record* b, int code, il::ValueTypeCode type, int* done,
                        il::Record** result);

// Constant propagation over the unit: every gen PCON folds, under the
// pass tag "PCON", with the EVAL permission of its block's region.
void MP_pcon(il::Pud* unit);

}  // namespace rzq::opt
