// Walks over the blocks between a block and its immediate dominator.
#pragma once

#include <vector>

#include "il/operations.h"

namespace rzq::opt {

// The blocks on paths from the block's dominator to the block, the
// dominator excluded: its predecessors, then theirs, each once. With a
// limit, the walk stops once it has more blocks than that (the list then
// holds limit + 1 blocks).
std::vector<il::Oud*> MP_collect_preds(il::Oud* block, std::size_t limit = 0);
// Marks the coordinate id busy at the exit of the dominator and, for a
// block of several predecessors, of every collected block.
void MP_mark_busy_in_preds(il::Oud* block, int cid);

}  // namespace rzq::opt
