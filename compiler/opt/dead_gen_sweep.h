// The dead-gen sweep: stores nobody reads again, definitions nobody needs,
// and moves and conversions that copy propagation can dissolve, removed
// block by block from the end of each block backwards.
#pragma once

namespace rzq::il {
struct Gen;
struct Oud;
struct Pud;
struct Scr;
}

namespace rzq::opt {

// The dead-store test the sweep asks about a `store`; null (the default)
// keeps every store. The loop layer's test is set by the pass sequencer.
using DeadStoreTest = bool (*)(il::Gen* store, il::Oud* block, il::Scr* region);
DeadStoreTest& dead_store_test();

// Every region of the unit, innermost first, ending with the root region.
void MP_sweep_dead_gens(il::Pud* unit);
// Only the blocks of the unit's outermost level.
void MP_sweep_dead_gens_root(il::Pud* unit);

}  // namespace rzq::opt
