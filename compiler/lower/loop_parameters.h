// Loop parameters computed once at a loop's head.
#pragma once

#include "lower/lowering_state.h"

namespace rzq::lower {

// target := source, of the target's type.
void emit_move_into(Record* target, Record* source);
// A loop parameter kept for the whole loop: a constant of the type, or a
// temporary holding the value computed now (the statement's temporaries
// released after it unless release is false).
Record* settle_loop_parameter(const void* expression, int type, bool release = true);

}  // namespace rzq::lower
