// Peephole rewrites of the MPA phase: constant sinking into the
// predecessors of a join block, helper-call and CHARACTER-move rewrites,
// and the merging of two range branches into one test.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Pud;
struct Cnt;
}

namespace rzq::opt {

// The peephole step of one unit: constant sinking, then the call rewrites.
void MP_peephole(il::Pud* unit);
// Copies the first operation of a join block into its predecessors when one
// of them ends by setting its variable to a constant.
void MP_peephole_move_const(il::Pud* unit);
// Helper calls become gens; CHARACTER moves of constant lengths are evened.
void MP_peephole_math_calls(il::Pud* unit);
// x < c1 and x > c2 to one target become one test (Branch Opt).
void MP_peep_branch2(il::Pud* unit);

// The integer constant's value sign-extended from its type's size.
std::int64_t MP_signed_constant_value(const il::Cnt* c);

}  // namespace rzq::opt
