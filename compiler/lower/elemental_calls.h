// References of elemental user procedures with array actuals.
#pragma once

#include <cstdint>

#include "front/const/expression_copy.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

struct LoweringRequest;

// An elemental function reference inside the array statement of the
// request: one call per element, its result a vector value; without a
// request the elements go to an array temporary.
Record* lower_elemental_function_reference(scan::ProcedureReference& r, LoweringRequest* request,
                                           std::uint8_t* is_array);

// A CALL of an elemental subroutine with array actuals: a region of the
// actuals' shape; INTENT(OUT) and INTENT(INOUT) elements stored back.
void lower_elemental_subroutine_call(scan::ProcedureReference& r);

}  // namespace rzq::lower
