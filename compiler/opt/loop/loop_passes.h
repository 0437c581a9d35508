// The general loop passes that MPA and MPA2 run on the current loop region:
// invariant movement, strength reduction and induction-variable elimination,
// over their per-gen operations.
#pragma once

namespace rzq::il {
struct Gen;
struct Oud;
struct Scr;
struct Record;
}

namespace rzq::opt {

void MP_mvcc(int mode);
void MP_srcc();
void MP_ivelm();

// Per-gen operations of the passes. An operand may be read before its block
// runs (no attribute of this system forbids it).
bool MP_operand_readable_early(il::Record* operand, il::Scr* region);
// Reading the storage reference (of the value type) before the current
// MVCC loop could fault: false for a constant place inside a local
// variable, and for an address the code before the loop already read or
// wrote, its address operands unchanged since and in the loop.
bool MP_access_may_fault(il::Oud* block, il::Record* reference, int type);
bool MP_gen_movable(il::Gen* gen, il::Oud* block, il::Scr* region);
void MP_hoist_gen(il::Gen* gen, il::Oud* block, il::Scr* region);
bool MP_check_dead_definition(il::Gen* gen, il::Oud* block, il::Scr* region);
bool MP_is_self_copy_store(il::Gen* gen);
bool MP_invariant_divisor_to_reciprocal(il::Gen* gen, il::Oud* block, il::Scr* region);
// Strength reduction and test replacement (strength_reduction.cpp,
// iv_elimination.cpp). 0: not an induction use; otherwise the use's pattern code.
int MP_induction_pattern(il::Gen* gen, il::Scr* region);
bool MP_reduce_iv_use(il::Gen* gen, il::Oud* block, il::Scr* region, int pattern);
bool MP_replace_loop_test(il::Gen* test, il::Oud* block, il::Scr* region);
void MP_restore_eliminated_ivs(il::Oud* block, il::Scr* region);

}  // namespace rzq::opt
