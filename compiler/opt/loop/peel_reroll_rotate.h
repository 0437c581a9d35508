// Loop peeling, the rerolling of hand-unrolled loops and reverse loop
// rotation: three passes that reshape counted DO loops one at a time.
#pragma once

namespace rzq::il {
struct Pud;
struct Record;
struct Scr;
}

namespace rzq::opt {

// Peels the first iteration (kind 2) or the last (kind 1) of counted
// innermost loops of every unit at level 3 and above.
void MP_loop_peeling(int kind);

// Rerolls the hand-unrolled innermost loops of every unit at level 3 and
// above when `first`, the first unit, is at that level.
void MP_reroll_main(il::Pud* first);

// The outer-loop unrolling check: an outermost counted loop of constant
// start and constant step k (4 to 20) whose innermost loop's body uses its
// variable in one block, ending in a store of a chain of k - 1 adds (one
// group of gens per add and the store), was unrolled by hand; interchange
// leaves its nest as written. Only tests.
bool MP_outer_loop_unrolled(il::Scr* loop);

// The <f,g> pair pass over the unit's innermost loops: it has no work to do
// unless the pair-pass switch is set, and no option sets it.
void MP_innermost_pair_pass(il::Pud* unit);

// Runs the loops of the unit that the candidate test accepts backwards
// when no pair of their references depends across iterations.
using RotationPredicate = int (*)(il::Record* loop);
void MP_reverse_loop_rotation(il::Pud* unit, RotationPredicate predicate);
// The candidate test of the pass sequence: the loop shares data with the
// loop that follows it.
int MP_rotation_candidate(il::Record* loop);
// The candidate test of the loop-optimization step: the following loop runs
// over the same range the other way, and reads nothing this one sets but
// the loops' controls, so that the two can be fused once this one is
// turned round.
int MP_rotation_candidate_fusion(il::Record* loop);

}  // namespace rzq::opt
