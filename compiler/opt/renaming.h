// Renaming of variables' lifetimes inside blocks.
#pragma once

namespace rzq::il {
struct Gen;
struct Pud;
struct Record;
}

namespace rzq::opt {

// The gen's only effect is writing x through its result slot, x a PRG or a
// local scalar VAR that no other storage shares (not COMMON, EQUIVALENCE,
// volatile, a target or address-taken).
bool MP_local_result_only(il::Gen* gen, il::Record* x);

// Within each member block of the region, in member order, up to the first
// block that renaming stops at.
void MP_renaming(il::Record* region);
// Every block of the unit in chain order, passing over those blocks.
void MP_renaming_unit(il::Pud* unit);
// The Renaming step on the current unit: the whole unit under the
// "exrename" word at level 3, else each innermost loop that loops.
void MP_renaming_step();

}  // namespace rzq::opt
