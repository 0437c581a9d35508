// The control flow of a unit's machine gens: the blocks each block's
// branches and fall-through reach, read from the gens themselves (the
// optimizer's edges no longer match them after instruction expansion).
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rzq::il {
struct Pud;
struct Oud;
}  // namespace rzq::il

namespace rzq::back {

// The blocks control reaches from each block, and how many ways each
// block is entered; `known` is false when a jump's targets are not known.
struct BlockFlow {
    std::unordered_map<il::Oud*, std::vector<il::Oud*>> successors;
    std::unordered_map<il::Oud*, int> entries;
    std::unordered_map<il::Oud*, bool> falls;  // control runs on into the next block
    std::unordered_set<il::Oud*> entry_blocks;  // the unit's start and its ENTRY points
    bool known = true;
};
BlockFlow block_flow_of(il::Pud* unit);
// The predecessors of each block, from the successors.
std::unordered_map<il::Oud*, std::vector<il::Oud*>> block_predecessors(const BlockFlow& flow);

}  // namespace rzq::back
