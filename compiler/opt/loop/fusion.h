// Loop fusion of adjacent counted loops over one range, and the loop shapes
// that fusion and distribution share.
#pragma once

#include <algorithm>
#include <set>
#include <vector>

#include "opt/loop/loop_nest_dependences.h"

namespace rzq::il {
struct Pud;
}

namespace rzq::opt {

// A counted loop whose blocks are one stretch of the chain, head first and
// latch last, entered at its head from the block before it only and left
// at its latch only; it calls nothing but a square root, has no branch
// table, and its latch holds nothing but its increment and `bct`.
struct PlainLoop {
    il::Scr* loop = nullptr;
    CountedLoop counted;
    std::vector<il::Oud*> chain;

    il::Oud* head() const { return chain.front(); }
    il::Oud* latch() const { return chain.back(); }
    bool holds(const il::Oud* b) const { return std::find(chain.begin(), chain.end(), b) != chain.end(); }
};
bool MP_plain_loop(il::Scr* s, PlainLoop* out);

// The scalars (variables and PRGs, not arrays) the gens of the blocks
// define and reference, and whether a gen's effects are not tracked.
struct LoopScalars {
    std::set<const il::Record*> defined, referenced;
    bool untracked = false;
};
LoopScalars MP_loop_scalars(const std::vector<il::Oud*>& blocks);
// A storage reference whose base is a scalar variable (a dummy's, a COMMON
// member's): a store into it defines that scalar.
bool MP_scalar_in_memory(const il::Record* r);

// Whether the record stands in the operand, directly or as a part of a
// storage reference or an argument list.
bool MP_operand_mentions(il::Record* operand, const il::Record* record, int depth = 0);

// Whether the MPA letter L, in the form that keeps the target's word (5:
// distribution, "LD"; 8: fusion, "LF"), lets the pass work on the unit: it
// must then name the unit ("-zmpa=LF:NAME").
bool MP_loop_target_allows(const il::Pud* unit, int target);

// Whether the unit's loops may be fused: the MPA letter F or the option
// "fuse", and not the MPA letter w2 nor an "LF" naming another unit.
bool MP_fusion_enabled(const il::Pud* unit);

// Fuses each two sibling counted loops with equal control forms when
// nothing but the second one's set-up stands between them, neither calls
// anything but a square root, and no dependence between their references
// or scalars runs backwards; message 8210 for each. True when the unit
// changed (its flow graph, regions and data flow are then rebuilt).
bool MP_loop_fusion_unit(il::Pud* unit);

}  // namespace rzq::opt
