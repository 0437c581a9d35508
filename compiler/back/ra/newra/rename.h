// Live-range renaming: every definition-to-last-use range of a variable
// inside a block but the last one gets a fresh variable number.
#pragma once

#include "back/ra/newra/allocator.h"

namespace rzq::back::ra::newra {

// The numbers from 41 up to the first scratch register that no statement
// mentions and no spill slot belongs to; for renaming the three just below the scratch registers are left
// out (include_reserved false).
ra_array* rcfg_free_numbers(rproc* p, bool include_reserved);
// The first number of the pool not yet taken (marked -1), or -1.
int take_free_number(ra_array* pool);
// Renames over the blocks in depth-first order.
void rcfg_rename_register(rcfg* g, regalloc* ra);
void rename_in_block(rcfg* g, regalloc* ra, rbasicblock* b, ra_array* pool, int a, ra_array* counts,
                     rvarset* constraint);

}  // namespace rzq::back::ra::newra
