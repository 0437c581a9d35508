// Live-range splitting: a variable left without a register gets, in the
// blocks where it is referenced clearly more often than a neighbour that got
// one, fresh numbers for both, with copies where the values cross the
// block's boundaries.
#pragma once

#include "back/ra/newra/allocator.h"

namespace rzq::back::ra::newra {

struct rsplit_tables : RaObject {
    rvar* v;
    rvector* candidates;  // v, then its neighbours located in a precoloured register
    ra_vector* counts;    // per candidate: an int array of references per block
};
rsplit_tables* rsplit_tables_new(regalloc* ra, rvar* v);
// Splits block b for the numbers a (the variable) and u (its neighbour).
void rsplit_block(regalloc* ra, int a, int u, rbasicblock* b, ra_array* pool, ra_vector* tables);
// Inserts a copy of source into target before (or after) a gen.
il::Gen* rsplit_copy_new(regalloc* ra, int target, int source, il::Gen* at, bool after);
// The whole step over the spilled nodes of the allocation record.
void rsplit_run(regalloc* ra);

}  // namespace rzq::back::ra::newra
