// Loop-exit values of the induction variables of a loop region: the loop
// passes provide the analysis, and CMCC asks for it after it has worked on
// the block before a child loop.
#pragma once

namespace rzq::il {
struct Oud;
struct Scr;
}  // namespace rzq::il

namespace rzq::opt {

// The analysis of one loop region; installed by the MPA entry (null: none).
using LoopExitValues = void (*)(il::Scr* region);
LoopExitValues& loop_exit_values_service();

// After CMCC's work on `block` of `region`: the exit values of each child
// loop region of `region` whose back-target block is `block`.
void MP_exit_values_after_block(il::Scr* region, il::Oud* block);

}  // namespace rzq::opt
