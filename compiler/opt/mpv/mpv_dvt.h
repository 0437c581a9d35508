// What DVT optimization and DVT allocation share: the places chosen for
// the temporaries and the YDR trees of the loops.
#pragma once

#include <unordered_map>
#include <vector>

#include "opt/mpv/mpv.h"

namespace rzq::il {
struct Scr;
}

namespace rzq::opt {

// Where a temporary is allocated (before allocation_gen) and released
// (after release_gen), as DVT optimization chose, and the operands its size
// is computed from there; the collection of the uses keeps it until the
// allocation has been made.
struct DvtPlacement {
    il::Oud* allocation_block;
    il::Gen* allocation_gen;
    il::Oud* release_block;
    il::Gen* release_gen;
    std::vector<il::Record*> size;  // extents and element size, when computed in front of a loop
};
std::unordered_map<il::Record*, DvtPlacement>& mpv_dvt_placements(il::Pud* unit);

// A loop that DVT optimization's store hoisting and cancellation leave
// alone: OpenMP directives are read (-Nopenmp) or the unit's OpenMP switch
// is on, and a block of the loop holds a FENCE.
bool MPV_loop_has_fence(il::Scr* loop);

// The head of a loop's YDR tree, from the last collection.
Ydr*& mpv_loop_ydr_slot(il::Record* loop);

}  // namespace rzq::opt
