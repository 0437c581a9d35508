// Opcode maps of comparisons and conditional branches: the opposite
// condition, the condition with its operands exchanged, the compare a branch
// evaluates, and the target of an unconditional jump. 0 (or null) means no
// mapping; callers then leave the gen alone.
#pragma once

#include "il/operations.h"

namespace rzq::opt {

// The compare with the opposite truth value; ordered floating compares
// negate into their not-forms.
int MP_negate_compare_code(const il::Gen* gen);
// The conditional branch taken exactly when the given one is not.
int MP_negate_branch_code(const il::Gen* gen);
// The conditional branch of the same result with the compared operands exchanged.
int MP_swap_branch_code(int opcode);
// The compare that a conditional branch evaluates.
int MP_branch_to_compare_code(int opcode);
// The target label of goto (152, 664) and jmp (666); null for any other gen.
il::Record* MP_jump_target_label(il::Gen* gen);

}  // namespace rzq::opt
