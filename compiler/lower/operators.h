// Operator nodes of an expression: the chain walk of the evaluation
// requests, the arithmetic, relational, logical and concatenation handlers,
// exponentiation, and the operand helper they share.
#pragma once

#include <cstdint>

#include "lower/fe2_records.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

struct LoweringRequest;

// Lowers the request's operator chain: the tree under its last node, the
// operands first. When the last node delivered the result into the
// request's target, the request's first work word names it.
Record* lower_operator_chain_value(LoweringRequest& request);
// One operation node (its operand nodes first); its value is kept as the node's.
Record* lower_operator_node(Ddy* node, LoweringRequest& request);

Record* lower_arithmetic_operator(Ddy* node, LoweringRequest& request);
Record* lower_relational_operator(Ddy* node, LoweringRequest& request);
Record* lower_logical_operator(Ddy* node, LoweringRequest& request);
// The run of concatenations under the node.
Record* lower_concatenation(Ddy* node, LoweringRequest& request);

// The expression lowered as an operand: loaded unless CHARACTER (mode 1).
Record* lower_expression_operand(Record** value, int* type, std::uint8_t* vector, Record* expression,
                                 LoweringRequest* request);

// Exponentiation.
int power_may_be_inlined(int exponent_type, const Cnt* exponent);
Record* expand_power_inline(int vector_offset, Record* base, std::int32_t exponent, int result_type);
Record* emit_power_call(int op, int result_type, int vector, Record* base, Record* exponent);
// CALLI of the helper routine of the code with the operands by reference
// (codes 297-302: the right operand alone); the result value, a pair for COMPLEX.
Record* emit_arithmetic_helper_call(int vector, int code, int type, Record* left, Record* right);
// The argument list of a helper call: the values by reference, each item
// of the type, chained on the unit's argument lists.
il::Aad* helper_argument_list(Record* const* values, int count, int type);
// The length operand of a CHARACTER operand record.
Record* operand_length(const Record* operand);
// The routine code of base ** exponent by their types; 0 for no routine.
int power_routine_code(int base_type, int exponent_type);

// Whether the -znoinline= word gave the digit (1 to 9).
bool developer_digit(int digit);

// The LOGICAL type of comparison values (LOGICAL(8) under the default, LOGICAL(1) managed).
int logical_result_type();
// One operation into result, or (null) into a new value of its type: a
// comparison's is the LOGICAL result type, others their left operand's.
Record* emit_il_operation(int opcode, int vector, Record* result, Record* left, Record* right);
// The opcode of a CHARACTER relation's value (relation 8 EQ .. 13 GE).
int character_relation_opcode(int relation);

// CHARACTER operands: a constant padded with blanks to the other's length.
void pad_character_constant(Record** left, Record** right);
// a + b or a - b (ADD 9, SUB 10, MIN 22) of address-size lengths, folded
// when both are constants; a constant 0 leaves the other operand.
Record* emit_length_operation(int opcode, Record* a, Record* b);

// The marks the condition lowering sets on FE2's operation nodes (Ddy::flags):
// the node is lowered as conditional branches, and the comparison is the
// negation of the source's, so unordered REAL operands take the branch.
// (The negation mark is not 0x10, which is FE2's kDdyLogicalAsInteger.)
inline constexpr std::uint8_t kDdyBranchForm = 0x02;
inline constexpr std::uint8_t kDdyNegatedUnordered = 0x08;

// Branch sense: with flag 1 the lowering state's branch_on_true, else
// whether the condition junction is OR (15).
int condition_sense(int flag);
// 1 when nothing but conditions follow the node in its chain.
int chain_rest_is_condition_only(const Ddy* node);

// The condition-marker record (kind 230) of a node lowered in branch form.
inline constexpr std::uint8_t kConditionMarkerKind = 230;
Record* new_condition_marker();

}  // namespace rzq::lower
