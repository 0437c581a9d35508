// Peephole rewrites of the MPA phase: constant sinking into the
// predecessors of a join block, helper-call and CHARACTER-move rewrites,
// and the merging of two range branches into one test.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Pud;
struct Cnt;
struct Oud;
struct Gen;
struct Scr;
}

namespace rzq::opt {

// The peephole step of one unit: constant sinking, then the call rewrites.
void MP_peephole(il::Pud* unit);
// Copies the first operation of a join block into its predecessors when one
// of them ends by setting its variable to a constant.
void MP_peephole_move_const(il::Pud* unit);
// Helper calls of ABS, SQRT, SQRT of EXP and IBITS become gens (SQRT of
// EXP only with EVAL permission), double-precision helpers of REAL(4)
// values their single-precision partners under "fmath"; CHARACTER moves of
// constant lengths are evened and one-character comparisons compare codes.
void MP_peephole_math_calls(il::Pud* unit);
// A floating branch on (x op K) against a load y not changed in the loop
// compares x with y op' K; nonzero after the rewrite (message 8209).
int MP_peep_compare_reassoc(il::Oud* block, il::Gen* branch);
// Gens whose temporary result is never read, last to first, are deleted
// (mode 1) or become `cont` (mode 0); 1 when one went.
int MP_delete_dead_gens_block(il::Oud* block, int mode);
// The block form over the blocks of the region.
int MP_delete_dead_gens(il::Scr* region, int mode);
// A BXD of the gen based on a temporary u + K, K + u, u - K or u + v takes
// the constant into its displacement or v as its index; 1 when folded.
int MP_fold_base_register(il::Gen* gen, il::Oud* block);
// x < c1 and x > c2 to one target become one test (Branch Opt).
void MP_peep_branch2(il::Pud* unit);

// The integer constant's value sign-extended from its type's size.
std::int64_t MP_signed_constant_value(const il::Cnt* c);

}  // namespace rzq::opt
