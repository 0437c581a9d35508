// Compare-branch folding and single-use forwarding: a `beq`/`bne` of a
// compare result against 0 becomes a compare-and-branch of the compare's
// operands, and a `move` of a once-used value slot is folded into the gen
// that computed it.
#pragma once

#include "il/records.h"

namespace rzq::il {
struct Gen;
struct Pud;
}

namespace rzq::opt {

// Both rewrites over every block of the unit.
void MP_compare_branch_rewrite_unit(il::Pud* unit);
// The gen that computed the move's source writes the move's result and the
// move is deleted; answers whether it was.
bool MP_forward_single_use_result(il::Gen* move);
// The compare-and-branch opcode for a `beq` (branch_when_true false) or
// `bne` of the result of the compare opcode on operands of the type; 0
// for an opcode that is no compare.
int MP_folded_branch_opcode(int compare, bool branch_when_true, il::ValueTypeCode type);

}  // namespace rzq::opt
