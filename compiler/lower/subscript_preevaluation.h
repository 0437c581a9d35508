// Array element references of a scalar assignment lowered ahead of it.
#pragma once

#include "lower/requests.h"

namespace rzq::lower {

// Under the subscript check alone (no other run-time check, no WHERE mask,
// outside FORALL), a scalar assignment that is neither CHARACTER nor of
// derived type and whose
// sides are built only of scalar variables, constants, array elements of
// such subscripts and operations other than concatenation gets its array
// element references lowered first: the target's, then the source's, each
// replaced in the request by the lowered operand.
void preevaluate_subscripts(LoweringRequest& request);

// Whether the node is of that form.
bool is_simple_operand(const void* node);

}  // namespace rzq::lower
