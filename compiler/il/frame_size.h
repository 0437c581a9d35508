// The frame size of a program unit, for the prologue's stack adjustment.
#pragma once

#include <cstdint>

namespace rzq::il {

struct Pud;

// The unit's frame extent and its frame slots' bytes, rounded up to a
// multiple of 4.
std::int32_t pud_frame_size(const Pud* unit);

}  // namespace rzq::il
