// References to functions with array results.
#pragma once

#include <cstdint>

#include "front/const/expression_copy.h"
#include "front/const/temporaries.h"
#include "front/sema/value_descriptors.h"
#include "lower/array_temporaries.h"
#include "lower/call_descriptors.h"
#include "lower/lowering_state.h"
#include "lower/requests.h"

namespace rzq::lower {

// The most elements a result temporary of constant shape holds in the
// caller's static area.
inline constexpr std::int64_t kConstantResultLimit = 1000;

// The operand of an array function result (array_result_operand), then
// under -He its extents (its temporary area's) against the statement's
// other operands, named by the function.
Record* checked_array_result_operand(const scan::ProcedureReference& r, const ArrayTemporary& area,
                                     LoweringRequest* request, std::uint8_t* is_array);

// The shape of a result as the temporaries take it (the extents clamped at
// 0) and its element count, when every extent is a constant; else null.
front::Szd* constant_result_shape(const sema::Dys* shape, std::int64_t* count);
// The result variable of the callee or of its interface body, where the
// reference reaches one.
const Var* callee_result(const scan::ProcedureReference& r);
// A reference whose result is an array.
bool array_function_reference(const scan::ProcedureReference& r);
// The shape of an array result the caller supplies, as the call computes
// it: constant bounds (*count the element count), or bounds from the
// actuals (*from_actuals set; *count -1 unless constant); null for others.
front::Szd* caller_result_shape(const scan::ProcedureReference& r, std::int64_t* count, bool* from_actuals);
// Scalar CHARACTER, INTEGER and REAL actual arguments that call procedures,
// and structure function results, evaluated once ahead of a result's length or bounds
// that read them (LEN(S) of a dummy given TRIM(F(X)), bounds N given
// F(5)): the call then passes the values they were computed from.
void evaluate_called_actuals(scan::ProcedureReference& r, bool before_loops = false);
// The call of a function whose array result the caller supplies (constant
// bounds, or bounds of the dummies' values): a temporary of the result's
// shape passed ahead of the arguments as the hidden result address, static
// up to the limit, else allocated for the statement; answers the temporary.
// Other array results stop with message 101.
ArrayTemporary emit_array_function_call(scan::ProcedureReference& r);
// The reference's result as an operand, as a reference to the temporary
// would be lowered.
Record* lower_array_function_result(scan::ProcedureReference& r, LoweringRequest* request, std::uint8_t* is_array,
                                    int mode);
// The result temporary of an array function reference (the call is
// emitted), or null for any other node and for a result whose storage may
// be allocated (its reference lowers it).
Var* array_result_temporary(Record* node);
// A reference of a user function whose result is a POINTER or ALLOCATABLE
// array: lowered as a reference, it reads the elements through the
// caller's descriptor.
bool descriptor_array_reference(const Record* node);
// The result area of an array function reference, static or allocated
// (the call is emitted); false for any other node.
bool array_function_area(Record* node, ArrayTemporary* out);
// An array function reference as an actual argument: the call is emitted
// and `out` describes the result's storage (its first element, a CHARACTER
// one with its length, and per dimension the extent and byte stride); false,
// nothing emitted, for any other node. *described is set when the storage
// is the target of a POINTER or ALLOCATABLE result, which need not be
// contiguous.
bool array_function_actual(Record* node, SectionActual* out, bool* described);
// A scalar COMPLEX or derived-type result, which the callee stores through
// the hidden result address ahead of the arguments.
bool result_through_address(const scan::ProcedureReference& r);
// The caller's temporary for such a result.
Var* make_address_result_temporary(const scan::ProcedureReference& r);
// The temporary's address as the list's first item, the others moved up
// by `hidden` positions.
void prepend_result_address(il::Aad* arguments, Record* area, Record* length = nullptr);

}  // namespace rzq::lower
