// Loop-shape rotation of innermost test loops: a loop tested at its top, or
// entered by a jump to a test at its bottom, becomes a guard test before
// the loop, a body entered by falling through and a test at the bottom.
#pragma once

#include "il/operations.h"
#include "il/walkers.h"

namespace rzq::il {
struct Pud;
}

namespace rzq::opt {

// Visits the innermost loops of the unit, rotates those of the two shapes
// and rebuilds the flow graph, regions and data flow when one changed.
void MP_loop_shape_a(il::Pud* unit);

// Form 1: a loop entered by a jump to its bottom test; 1 when rotated.
int MP_loop_shape_bottom_test(il::Scr* region);
// Form 2: a loop tested at its top; 1 when rotated.
int MP_loop_shape_top_test(il::Scr* region);

// The parts of a bottom-test loop.
struct BottomTestMatch {
    il::Oud* entrance = nullptr;  // the block before the loop
    il::Gen* entry_goto = nullptr;
    il::Oud* test = nullptr;      // T, at the bottom
    il::Gen* branch = nullptr;    // B
    il::Oud* goto_block = nullptr;  // the block after T holding only a goto, or null
    il::Oud* exit = nullptr;      // X
    il::Oud* top = nullptr;       // Y
};
bool MP_loop_match_bottom_test(il::Scr* region, BottomTestMatch* match);
void MP_loop_rotate_bottom_test(il::Scr* region, const BottomTestMatch& match);

// The parts of a loop entered by falling into its top, with its test at
// the bottom: the test block T and its branch B, the block after T that
// holds only a goto back to the top (or null), and the exit.
struct GuardGotoMatch {
    il::Oud* entrance = nullptr;  // E
    il::Oud* top = nullptr;       // P, right after E
    il::Oud* test = nullptr;      // T
    il::Gen* branch = nullptr;    // B
    il::Oud* goto_block = nullptr;  // Ng's block
    il::Oud* exit = nullptr;
};
bool MP_loop_match_guard_goto(il::Scr* region, GuardGotoMatch* match);
// The test block among the top's predecessors other than E; false when none.
bool MP_loop_find_test_block(il::Scr* region, GuardGotoMatch* match);
void MP_loop_retarget_guard(il::Scr* region, const GuardGotoMatch& match);

// The parts of a top-test loop.
struct TopTestMatch {
    il::Oud* entrance = nullptr;  // E
    il::Oud* test = nullptr;      // H
    il::Gen* branch = nullptr;    // B, exit to X when the condition holds
    il::Oud* exit = nullptr;      // X
    il::Oud* body = nullptr;      // D
    il::Oud* latch = nullptr;     // L
    il::Gen* back_goto = nullptr;  // G, from L to H
};
bool MP_loop_match_top_test(il::Scr* region, TopTestMatch* match);
void MP_loop_rotate_top_test(il::Scr* region, const TopTestMatch& match);

// Of an integer conditional branch: the branch taken exactly when it is
// not; 0 when there is none.
int MP_loop_negated_branch(const il::Gen* branch);

}  // namespace rzq::opt
