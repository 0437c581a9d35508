// Loop interchange of perfect two-loop nests.
#pragma once

namespace rzq::il {
struct Pud;
}

namespace rzq::opt {

// Exchanges the loops of each perfect nest of two counted loops (constant
// set-up, no calls, no scalar defined but the loops' own) whose pairs allow
// it and whose outer variable stands in the earlier subscript dimensions;
// message 8211 for each. True when the unit changed (its flow graph,
// regions and data flow are then rebuilt).
bool MP_loop_interchange_unit(il::Pud* unit);

}  // namespace rzq::opt
