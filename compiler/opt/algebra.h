// Local algebraic rewrites of CMCC: the comparison pre-pass of a block and
// the algebra step that combines a gen with the gens before it that compute
// its operands.
#pragma once

#include "il/operations.h"

namespace rzq::opt {

// The comparison pre-pass of one block: tests of comparison results
// against 0 and 1, and branches on masked values that can never equal
// their constant.
void MP_cmcc_compare_prepass(il::Oud* block);

// The algebra step for one gen of the block; `resume` receives the gen
// from which the walk continues.
void MP_cmcc_algebra(il::Gen* gen, il::Oud* block, il::Gen** resume);

// 1 when E's result may be consumed by G alone: G's read at `index` is its
// only use, and no gen between E and G defines one of E's variables.
int MP_combine_safe(il::Gen* g, il::Gen* e, il::Oud* block, int index);

// Folds E's constant (at index j of E) into G's (at index i of G): G then
// reads E's other source, takes E's type, and E is deleted. 0 when the
// constants do not fold.
int MP_combine_constants(il::Gen* g, il::Gen* e, int i, int j, int opposite);

// A gen that can hold the operands of the opcode: the gen itself when its
// record is big enough, else a copy in its place.
il::Gen* MP_regen_with_opcode(il::Gen* gen, int opcode);

}  // namespace rzq::opt
