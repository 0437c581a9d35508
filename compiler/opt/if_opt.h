// The if-optimizations of the MPA phase: short if-structures turned into
// selects, the flow-graph helpers they share, and the branch folding and
// straightening passes of GeneralOptimize.
#pragma once

#include "il/operations.h"

namespace rzq::il {
struct Pud;
}

namespace rzq::opt {

// Triangles and diamonds of the unit become selects; then the absolute-value
// idiom and selects of 1 and 0 are folded. Leaves the edge lists of removed
// blocks behind: the caller rebuilds flow graph, dominators and regions.
void MP_if_diamond_opt(il::Pud* unit);
// The select opcode of a branch's condition (opposite = 0) or of its
// opposite; internal error 0x42000a for a branch without one.
int MP_select_code_for_branch(int branch_opcode, bool opposite, bool floating);

// The block's one conditional or computed transfer to a block, or null.
il::Gen* MP_block_end_branch(il::Oud* block);
// 1 when B, A, C form a diamond (is_diamond 1) or a triangle (0).
int MP_if_shape(il::Oud* b, il::Oud* a, il::Oud* c, int* is_diamond);
// 1 when the dominator chain from `from` up to `to` has no side exits.
int MP_dominator_path_clean(il::Oud* from, il::Oud* to);
// A new block on the edge B -> S, placed after P (which preceded S).
il::Oud* MP_split_edge(il::Oud* b, il::Oud* p, il::Oud* s, il::Gen* near);
// Removes the arm of B that a folded branch no longer reaches.
void MP_remove_dead_arm(il::Oud* b, il::Oud* s, int keep_given);
// The block leaves the chain (its neighbours skip it).
void MP_unlink_block(il::Oud* block);

// GeneralOptimize's if-steps on the current unit.
void MP_fold_constant_branches();
void MP_streamline_if();
void Ifopt2GenMove();

}  // namespace rzq::opt
