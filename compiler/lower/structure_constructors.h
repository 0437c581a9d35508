// Structure constructors as values.
#pragma once

#include "lower/fe2_records.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// The constructor (an FE2 structure constructor node) lowered into a new
// temporary of its type, component by component: answers the temporary's
// operand (a nested constructor is built first and copied as a block).
Record* lower_structure_constructor(Record* node);

// target = constructor stored component by component straight into the
// target variable when no value can read it: answers 1 when it took the
// statement, else 0 (the constructor then goes through a temporary).
int expand_structure_constructor(const void* target, const void* source, const sema::Dco* descriptor);

}  // namespace rzq::lower
