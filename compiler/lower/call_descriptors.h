// The descriptors a caller passes for assumed-shape dummies.
#pragma once

#include <vector>

#include "lower/lowering_state.h"

namespace rzq::lower {

// The descriptor of a whole-array actual: per dimension its extent and
// byte stride, address-sized words of a record temporary filled here.
Var* make_actual_descriptor(Record* actual);
// The words appended after the hidden lengths: one per argument position
// up to the last descriptor, each a descriptor's address or null.
il::Esd* descriptor_words(const std::vector<Var*>& by_position);

}  // namespace rzq::lower
