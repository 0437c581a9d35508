// Services of the call, intrinsic and I/O lowering that FE3 calls; the
// ones not built yet stop with an internal error.
#pragma once

#include "lower/array_regions.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

struct LoweringRequest;

void bind_managed_calls();
void fe3_lower_io_statement();
void fe3_lower_call_statement();
Record* lower_procedure_reference(Record* reference, LoweringRequest* request, std::uint8_t* is_array,
                                  Record** length, int mode);
Record* convert_operand_general(Record* value, int target, int materialise, int vector,
                                Record* vector_operand, Record* destination, Record* store_vector_operand);
// LOGICAL to numeric and numeric to LOGICAL.
Record* convert_logical_numeric(Record* value, int target, int materialise, int vector,
                                Record* vector_operand, Record* destination, Record* store_vector_operand);
Record* materialize_operand(Record** field, int mode);
// The integer value of an INTEGER or LOGICAL constant (the 8-byte kinds
// as INTEGER(4)) and its byte size; -1 (size 0) for other types.
std::int64_t constant_integer_value(const Cnt* constant, int* size = nullptr);

// Entry points and unit exit.
void fe3_unit_entries();
void fe3_lower_unit_exit();

// Shared operand helpers.
Record* materialize_operand_list(Record* list, int mode);
Record* materialize_shape(Record* shape, int mode);
Var* unify_module_entity(Var* variable);

}  // namespace rzq::lower
