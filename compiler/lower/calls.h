// The lowering of procedure references: CALL statements and references to
// user functions, their actual-argument lists (addresses, the CHARACTER
// length list, alternate-return labels in a branch table) and function
// results.
#pragma once

#include <cstdint>
#include <vector>

#include "front/const/expression_copy.h"
#include "front/scan/unit_statement_items.h"
#include "il/operations.h"
#include "il/variables.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// Internal-error codes of the procedure references (message 101).
namespace call_error {
inline constexpr long kProcedureKind = 3007;  // a procedure record of an unexpected kind
inline constexpr long kCallForm = 3034;       // a call form other than 1-5
inline constexpr long kNoReference = 3093;    // a CALL statement without its analysed reference
}  // namespace call_error

// Call forms of a reference.
namespace call_form {
inline constexpr int kIntrinsicFunction = 1, kUserFunction = 2, kStatementFunction = 3, kIntrinsicSubroutine = 4,
                     kUserSubroutine = 5;
}  // namespace call_form
int reference_call_form(const scan::ProcedureReference& r);

// The constant length of a CHARACTER value: a constant, a variable or an
// element of an array, a CHAR or ACHAR reference; 0 when it is not known
// at compile time.
std::int64_t character_length_of_actual(const Record* value);

// The number of alternate-return labels among the actual arguments.
int alternate_return_count(const scan::ProcedureReference& r);

// A branch table of alternates + 1 targets after the default target, all
// the fall-through target for now.
il::Btl* make_branch_table(int alternates);

// A CHARACTER constant actual of at most 1992 characters, blank-padded to
// a multiple of 8 characters (longer ones as they are).
Cnt* padded_character_actual(Cnt* constant);

// The argument list the call passes: every ordinary actual by address
// (absent ones as the address-sized 0 by value), the lengths of CHARACTER
// actuals as a length list ("f88len") behind them, the alternate-return
// labels into the table's slots from the second target on. A section not
// contiguous goes through a temporary recorded in copies (without copies
// it stops with message 101); a POINTER or ALLOCATABLE dummy is passed the
// address of the actual's descriptor.
struct SectionCopy;
// Whether lowering the argument list emits loops (copies of sections,
// POINTER array results described for the call).
bool argument_copy_loops(const scan::ProcedureReference& r);
// Whether an actual argument holds an array constructor, whose loops
// split the block.
bool constructor_actual_loops(const scan::ProcedureReference& r);
il::Aad* lower_argument_list(scan::ProcedureReference& r, il::Btl* table,
                             std::vector<SectionCopy>* copies = nullptr);

// What a call names and its opcode: CALLPI for a unit of this file or one
// of its entries, CALLPE for an external routine or a dummy procedure,
// which is called through the address its slot holds.
Record* call_target(Record* procedure, int* opcode);
// The flags of a reference's call GEN: the inline mark FE2 chose.
std::uint32_t call_gen_flags(const scan::ProcedureReference& r);

// One item of an argument list: passed by address or by value.
il::Aae* make_argument_item(Record* value, std::uint16_t position, bool by_value);

// The operand a whole variable is passed through: its storage.
Record* variable_storage_operand(Var* v);
// A scalar value's storage as an actual passes it: a variable's own, a
// constant's, or a temporary holding a computed value (a COMPLEX pair's parts).
Record* scalar_storage_operand(Record* value, int type);
// A derived-type actual that is a value (a constructor, or a variable in
// parentheses copied into a temporary, allocatable components deeply): the
// temporary's operand.
Record* structure_value_actual(const scan::ActualArgument& a, Record* value, bool parenthesised);

// The variable an actual names as a whole, or null.
Var* whole_variable(Record* value);

// A reference to a CHARACTER function, and its call: the caller's buffer
// of the length the caller declares, passed with that length ahead of the
// arguments; answers the buffer as the value and its length.
bool character_function_reference(const scan::ProcedureReference& r);
Record* emit_character_function_call(scan::ProcedureReference& r, Record** length);
// A CHARACTER function result's length: its declared constant, or its
// length expression over the actual arguments; null for another.
Record* character_result_length(const scan::ProcedureReference& r);
// The constant length the function's declaration gives its result (0 for
// a zero-length one), or -1 (a length computed from the actuals).
std::int64_t declared_result_length(const scan::ProcedureReference& r);

// The result of a user function: a pending value (kind 21) of a scalar
// INTEGER, REAL or LOGICAL result; message 101 for the others.
Record* make_function_result(const scan::ProcedureReference& r);

// A statement function reference, expanded in place: its CHARACTER dummies
// take their actuals' values, and the expansion's value, of the function's
// type (a CHARACTER one in a temporary of the function's length), is the
// result.
Record* lower_statement_function_reference(scan::ProcedureReference& r, Record** length);

// The call of a user function or subroutine, with the GOTBL of its
// alternate returns; answers the function's result.
Record* emit_procedure_call(scan::ProcedureReference& r);

}  // namespace rzq::lower
