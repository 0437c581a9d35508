// Loop fusion of adjacent counted loops over one range.
#pragma once

namespace rzq::il {
struct Pud;
}

namespace rzq::opt {

// Whether the unit's loops may be fused: the MPA letter F or the option
// "fuse", and not the MPA letter w2.
bool MP_fusion_enabled(const il::Pud* unit);

// Fuses each two sibling counted loops with equal control forms when
// nothing but the second one's set-up stands between them, neither calls
// anything but a square root, and no dependence between their references
// or scalars runs backwards; message 8210 for each. True when the unit
// changed (its flow graph, regions and data flow are then rebuilt).
bool MP_loop_fusion_unit(il::Pud* unit);

}  // namespace rzq::opt
