// Structure constructors as values.
#pragma once

#include "lower/lowering_state.h"

namespace rzq::lower {

// The constructor (an FE2 structure constructor node) lowered into a new
// temporary of its type, component by component: answers the temporary's
// operand (a nested constructor is built first and copied as a block).
Record* lower_structure_constructor(Record* node);

}  // namespace rzq::lower
