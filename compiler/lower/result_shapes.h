// The shapes of array function results as a caller computes them: the
// callee's bound expressions over the reference's actual arguments, and
// the inquiries of an actual array they ask.
#pragma once

#include <cstdint>

#include "front/const/declaration_records.h"
#include "front/const/expression_copy.h"
#include "front/const/temporaries.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/value_descriptors.h"
#include "lower/call_descriptors.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// The bound slots of an array result as declared (kept when the callee
// has replaced them by its bound temporaries), or null.
const decl::BoundsArray* result_bound_slots(const Var* result);
// Whether a result's bound expressions hold an array constructor, whose
// loops a caller may run at the statement's start.
bool result_bounds_build_loops(const Var* result);
// The same for a CHARACTER result's length expression.
bool result_length_builds_loops(const Var* result);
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
// Array actuals of r that call procedures (not variables), lowered once
// ahead of a result's bounds or length that may read them: the bounds and
// the call then take the same values.
void pre_lower_called_array_actuals(const scan::ProcedureReference& r);
// Such an actual's lowered storage, or null; *described set when it is the
// target of a POINTER result, which need not be contiguous.
const SectionActual* pre_lowered_actual(const scan::ActualArgument* x, bool* described = nullptr);
// Forgets r's lowered actuals once its call is made.
void forget_pre_lowered_actuals(const scan::ProcedureReference& r);
// Forgets every one, at a unit's start.
void forget_pre_lowered_actuals();
// SIZE (dim 0: of the whole array), LBOUND or UBOUND along dim (from 1)
// of an array value as an actual argument gives it with its value
// descriptor (decl::bound_inquiry), in the address-sized INTEGER.
Record* array_value_inquiry(Record* value, const sema::Dco* descriptor, int inquiry, int dim);

}  // namespace rzq::lower
