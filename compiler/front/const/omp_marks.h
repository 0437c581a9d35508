// The data-clause marks of OpenMP constructs on their entities and COMMON
// blocks.
#pragma once

#include "front/const/omp_constructs.h"
#include "front/const/symbols.h"

namespace rzq::front {

// Sets (mark 1) or clears (mark 0) the clause bits of the construct's list
// items, and of the following constructs with chain mode 1; with propagate 1
// the members of a named COMMON block get the entity bit too. The last
// construct handled.
const scan::OmpConstruct* mark_omp_clause_variables(const scan::OmpConstruct* first, int mark, int chain_mode,
                                                    int propagate);

// The current unit's record of the COMMON block (by name), or null.
scan::CommonBlock* common_block_record(const scan::CommonBlock* block);

}  // namespace rzq::front
