// Array element references of a scalar assignment lowered ahead of it.
#pragma once

#include "lower/requests.h"

namespace rzq::lower {

// Under the subscript check alone (no other run-time check, no WHERE mask,
// outside FORALL), a scalar assignment that is neither CHARACTER nor of
// derived type and whose
// sides are built only of scalar variables, constants, array elements of
// such subscripts, references of functions (not statement functions) whose
// arguments are of these forms and neither arrays nor CHARACTER, and
// operations other than concatenation gets its array element references
// lowered first: the target's, then the source's (function arguments among
// them), each replaced by the lowered operand.
void preevaluate_subscripts(LoweringRequest& request);

// Whether the node is of that form.
bool is_simple_operand(const void* node);

}  // namespace rzq::lower
