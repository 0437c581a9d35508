// Elementwise references of the character intrinsics on arrays.
#pragma once

#include <cstdint>

#include "front/const/expression_copy.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

struct LoweringRequest;

// An intrinsic reference of the character-function or character-code class
// whose result is an array because an argument is (LEN_TRIM, INDEX, SCAN,
// VERIFY, the lexical comparisons, ADJUSTL, ADJUSTR, ICHAR, IACHAR, CHAR,
// ACHAR).
bool elemental_character_reference(const scan::ProcedureReference& r);

// Its value: an array temporary of the first array argument's shape,
// filled element by element by the scalar call in loops emitted before
// the statement's region (an open region stops with message 101); the
// request receives the temporary's strides and shape.
Record* lower_elemental_character_call(scan::ProcedureReference& r, LoweringRequest* request, std::uint8_t* is_array);

// MERGE of CHARACTER or derived-type values with an array among its
// arguments; its value is made the same way, each element copied from
// TSOURCE or FSOURCE by MASK's element.
bool elemental_merge_reference(const scan::ProcedureReference& r);
Record* lower_elemental_merge(scan::ProcedureReference& r, LoweringRequest* request, std::uint8_t* is_array);

// An elemental user function reference (or subroutine CALL) with array
// actuals that the vector call does not take: a CHARACTER or derived-type result, or a
// derived-type argument or CHARACTER argument whose length is not a
// constant. Its value is made the same way, by the scalar call on each
// element.
bool elemental_user_loop_reference(const scan::ProcedureReference& r);
Record* lower_elemental_user_call(scan::ProcedureReference& r, LoweringRequest* request, std::uint8_t* is_array);
// The element length of such a reference's CHARACTER result, the function
// not called (its array arguments are lowered, before any region).
Record* elemental_user_result_length(scan::ProcedureReference& r);
// A CALL of an elemental subroutine with such an argument: the scalar
// CALL on each element, in loops at the statement.
void lower_elemental_user_subroutine_call(scan::ProcedureReference& r);

}  // namespace rzq::lower

namespace rzq::lower {

// Before a request's region opens: the elementwise character references
// and the array constructors among the operations and elementwise
// arguments of its source evaluated into their temporaries, each operand
// replaced by an item of the temporary and its strides.
void prelower_region_operands(LoweringRequest& request);

}  // namespace rzq::lower
