// Whether an operation is the only definition of its result in a loop region.
#pragma once

namespace rzq::il {
struct Gen;
struct Oud;
struct Scr;
}  // namespace rzq::il

namespace rzq::opt {

// 1 when the operation (in `block`, a member of `region`) is the only
// definition of its result variable in the region: no other operation of
// its block, no other member block (def vectors) and no child region
// defines it; else 0 (also for an untracked result).
int MP_gen_sole_def_in_region(il::Gen* operation, il::Oud* block, il::Scr* region);

}  // namespace rzq::opt
