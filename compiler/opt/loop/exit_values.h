// Loop-exit values of the induction variables of one loop region.
#pragma once

namespace rzq::il {
struct Scr;
}

namespace rzq::opt {

// For a loop with one way in, one way back and one way out, whose trip
// count is a constant: each local INTEGER variable that the loop steps by a
// constant once per iteration, with a constant value on entry, has its final
// value propagated into the reads at the start of the block after the loop.
void MP_loop_exit_values(il::Scr* region);

}  // namespace rzq::opt
