// Loop descriptors of the loops the lowering builds itself.
#pragma once

#include "lower/lowering_state.h"

namespace rzq::lower {

// A new loop descriptor, a child of the current loop placed among its
// siblings by the position of the current block among the parent's blocks
// (from its initial to its top block); the five values fill its first
// five block slots and the second, a block, names the new descriptor as
// its loop. The new descriptor becomes the current loop. Internal error
// 3073 when it cannot be placed.
il::Iod* make_loop_descriptor(Record* initial, Oud* top, Record* last, Record* fourth, Record* fifth);

}  // namespace rzq::lower
