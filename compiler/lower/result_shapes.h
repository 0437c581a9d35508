// The shapes of array function results as a caller computes them: the
// callee's bound expressions over the reference's actual arguments, and
// the inquiries of an actual array they ask.
#pragma once

#include <cstdint>

#include "front/const/declaration_records.h"
#include "front/const/expression_copy.h"
#include "front/const/temporaries.h"
#include "front/sema/value_descriptors.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// The bound slots of an array result as declared (kept when the callee
// has replaced them by its bound temporaries), or null.
const decl::BoundsArray* result_bound_slots(const Var* result);
// Forgets the bounds and lengths kept for the callers of the units lowered
// so far: a compile unit's records go with it, and a later one's may take
// their addresses.
void forget_kept_result_forms();
// The shape of an adjustable result as the caller of one reference
// computes it, the callee's dummies taken as the reference's actual
// arguments, each extent at least 0; *count the element count when it is
// a constant, else -1. Null when the result has no such bounds.
front::Szd* reference_result_shape(const Pud* callee, const Var* result, const scan::ProcedureReference& r,
                                   std::int64_t* count);
// SIZE (dim 0: of the whole array), LBOUND or UBOUND along dim (from 1)
// of an array value as an actual argument gives it with its value
// descriptor (decl::bound_inquiry), in the address-sized INTEGER.
Record* array_value_inquiry(Record* value, const sema::Dco* descriptor, int inquiry, int dim);

}  // namespace rzq::lower
