// What DVT optimization and DVT allocation share: the places chosen for
// the temporaries and the YDR trees of the loops.
#pragma once

#include <unordered_map>
#include <vector>

#include "opt/mpv/mpv.h"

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

// The head of a loop's YDR tree, from the last collection.
Ydr*& mpv_loop_ydr_slot(il::Record* loop);

}  // namespace rzq::opt
