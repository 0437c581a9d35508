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
struct Scr;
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
// A new block on the edge from `from` to `to`, which another block enters
// too: after `from` when `to` follows it, else just before `to` (the block
// that ran on into `to` gets a goto). Branches of `from` to `to` go to the
// new block, which runs on into `to`; `to` is not where the unit or an
// ENTRY starts. The flow is brought up to date.
il::Oud* split_edge(il::Pud* unit, il::Oud* from, il::Oud* to, BlockFlow& flow);
using BlockPredecessors = std::unordered_map<il::Oud*, std::vector<il::Oud*>>;
// A loop region whose every outside successor is entered only from it.
bool closed_loop(const il::Scr* region, BlockPredecessors& preds, BlockFlow& flow);
// The region and its descendants, children first.
void regions_post_order(il::Scr* r, std::vector<il::Scr*>& out);
// A unit's region tree read against its block flow: `root` is null when the
// unit has none (the other fields are then empty).
struct RegionFlow {
    il::Scr* root = nullptr;
    BlockFlow flow;
    BlockPredecessors preds;
    std::vector<il::Scr*> regions;  // children first
};
RegionFlow region_flow_of(il::Pud* unit);

}  // namespace rzq::back
