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

// The interchange log (-zmpa=mj): appends to "loop_opt_debug_file" in the
// current directory the unit's source file name and, for each of its first
// 100 outermost counted loops, the line of the innermost loop and the DO
// variables from the outermost loop inwards. Nothing is written when the
// file cannot be opened.
void MP_write_interchange_log(il::Pud* unit);

}  // namespace rzq::opt
