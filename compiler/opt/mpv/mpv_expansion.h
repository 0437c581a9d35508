// The pieces of scalar expansion that its tests reach.
#pragma once

#include <vector>

#include "front/const/temporaries.h"
#include "il/operations.h"
#include "il/unit_records.h"

namespace rzq::opt {

// One loop of a region's nest.
struct ExpansionLoop {
    int dimension = 0;  // from 0
    il::Record* extent = nullptr;
    il::ValueTypeCode type = il::type::kI4;
    il::Record* control = nullptr;  // the element index, from 0
    il::Record* trip = nullptr;     // counts down to 0
    il::Gen* guard = nullptr;       // the zero-trip branch, when the extent may be below 1
    il::Oud* body = nullptr;
    double cost = 0;
};

// Orders a nest (outermost first) with constant extents: a loop whose cost
// (|extent x factor| with constant factors, else |extent|) is at least 100
// (1000) times that of the loop inside it moves inwards.
void MPV_order_loops(std::vector<ExpansionLoop>& loops, const front::Sfd* factors);

// Ends the block before `g`; g and what follows form a new block after it.
il::Oud* MPV_split_block_before(il::Pud* unit, il::Oud* block, il::Gen* g);

// The block's call flags from the calls it holds.
void MPV_block_call_summary(il::Oud* block);

}  // namespace rzq::opt
