// Moving a run of blocks to another place of the unit's block chain without
// changing the control flow.
#pragma once

namespace rzq::il {
struct Oud;
}

namespace rzq::opt {

// Moves first..last after `after`; 1 when moved, 0 when refused (outside the
// MPA and MPA2 phases, a segment that is not contiguous, holds `after` or
// lacks a neighbour).
int MP_move_block_segment(il::Oud* first, il::Oud* last, il::Oud* after);
// Makes `successor` the block's chain successor, keeping its control flow.
void MP_relink_block(il::Oud* block, il::Oud* successor);
// A GOTO to the chain successor where the block falls through.
void MP_make_fallthrough_explicit(il::Oud* block);
// Drops a final GOTO to the chain successor, or inverts the branch before it.
void MP_drop_jump_to_successor(il::Oud* block);

}  // namespace rzq::opt
