// Walks over the blocks between a block and its immediate dominator.
#pragma once

#include <vector>

#include "il/operations.h"

namespace rzq::opt {

// The blocks on paths from the block's dominator to the block, the
// dominator excluded: its predecessors, then theirs, each once.
std::vector<il::Oud*> MP_collect_preds(il::Oud* block);
// Marks the coordinate id busy at the exit of the dominator and, for a
// block of several predecessors, of every collected block.
void MP_mark_busy_in_preds(il::Oud* block, int cid);

}  // namespace rzq::opt
