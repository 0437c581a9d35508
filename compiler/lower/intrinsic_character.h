// Calls of the character intrinsics: INDEX, SCAN, VERIFY, LEN_TRIM, the
// lexical comparisons, ADJUSTL and ADJUSTR with the string lengths passed
// as hidden trailing values; REPEAT and TRIM, whose result length is known
// only at run time, through one parameter block.
#pragma once

#include "lower/intrinsic_lowering.h"

namespace rzq::lower {

// A class-5 reference: answers the call's result (for ADJUSTL and ADJUSTR
// the result temporary).
Record* lower_character_intrinsic_call(scan::ProcedureReference& r, IntrinsicContext& context);
// A class-19 reference (REPEAT, TRIM, CHARNB): answers the result
// temporary; out_length (when given) receives the result-length operand.
// MERGE of CHARACTER or derived-type values with a scalar MASK: the
// run-time entry's copy of the selected source into a result temporary.
Record* lower_merge_call(scan::ProcedureReference& r, IntrinsicContext& context, Record** out_length);
Record* lower_string_result_call(scan::ProcedureReference& r, Record** out_length);
// The CHARACTER type record of the lowered argument's constant length, or
// null when its length is not known at compile time.
const il::Ted* constant_length_type_of(const scan::ActualArgument* argument, const Record* lowered_operand);

}  // namespace rzq::lower
