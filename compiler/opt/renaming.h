// Renaming of variables' lifetimes inside blocks.
#pragma once

namespace rzq::il {
struct Pud;
struct Record;
}

namespace rzq::opt {

// Within each member block of the region, in member order, up to the first
// block that renaming stops at.
void MP_renaming(il::Record* region);
// Every block of the unit in chain order, passing over those blocks.
void MP_renaming_unit(il::Pud* unit);
// The Renaming step on the current unit: the whole unit under the
// "exrename" word at level 3, else each innermost loop that loops.
void MP_renaming_step();

}  // namespace rzq::opt
