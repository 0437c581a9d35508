// FE2's CALL statement: the called procedure, the actual-argument list,
// the intrinsic subroutines and the keyword order of intrinsic arguments.
#pragma once

#include <cstdint>
#include <vector>

#include "front/sema/procedure_references.h"

namespace rzq::sema {

// The FE2 handler of the CALL statement (the current statement).
void fe2_call_statement();

// The argument step of a CALL: every entry analysed, procedure names
// resolved, alternate returns and hidden lengths counted. 0, or 1 after a
// message.
int analyse_call_arguments(scan::ProcedureReference& r);
// A procedure's name passed as an actual argument (a name record, DON,
// reference node or SED): the procedure it passes; 1 after a message.
int pass_procedure_name(scan::ActualArgument& e);

// Finds (by name and module name) or makes the ERD of a called procedure
// and points the reference at it.
ExternalReference* make_external_reference(int procedure_kind, const il::Spl* name, const il::Spl* module_name,
                                           il::Pud* unit, scan::ProcedureReference& r);

// A procedure name passed as an actual argument (a DON or a generic
// block): the IND of the intrinsic's routine, or the ERD of the external
// procedure, with the result's DCO; 1 after a message (2243, 2212). code:
// the enclosing intrinsic reference's, or 0.
int resolve_procedure_name_argument(int code, const void* record, void** procedure, Dco** result);
// The name is passed as the intrinsic of that name.
bool passed_as_intrinsic(const void* record);
// A procedure-name record (DON) of an external procedure, not an
// intrinsic: an intrinsic of its name does not take its references.
bool names_external_procedure(const scan::ProcedureName* don);
// The intrinsic subroutine check: 1 when the name is an intrinsic
// subroutine here (failed tells that a message ended the check), 0 when it
// is not. analysed: the arguments already carry their values.
int check_intrinsic_subroutine_call(const il::Spl* name, scan::ProcedureReference& r, bool analysed, int* failed);

// Intrinsic keyword arguments: the entries put in the order of the
// intrinsic's dummies. table 1 the functions, 0 the subroutines; min_args
// the row's minimum argument count (-1: from the keyword row). Result 0 in
// order, 41 unknown keyword, 42 position given twice, 43 a required
// argument missing, 44 keywords not allowed, 45 positional after keyword.
inline constexpr int kKeywordUnknown = 41, kKeywordTwice = 42, kKeywordMissing = 43, kKeywordNotAllowed = 44,
                     kKeywordPositionalAfter = 45;
int match_intrinsic_keywords(scan::ArgumentList* list, int code, int table, int min_args, int row_class);

// The leading token of an expression's token list: 1 a unary plus, 32 an
// opening parenthesis, else 0.
int leading_token_code(const front::Dex* first);

// The pointer-assignment rules on an analysed pointer assignment: 0, or 1
// after a message.
int check_pointer_assignment(AnalysedAssignment& a);

// The operand analysis of a statement-function reference (the token of
// its group): 0 with the DFR in the top operand slot, 1 failed.
int analyse_statement_function_reference(front::Dex* token);

// What a pointer may point at: 0 for a POINTER or TARGET designator or a
// pointer function result (its entities get their address-taken mark),
// 2397 a vector subscript, 2395 anything else.
int pointer_target_message(const void* target);

// The type class of a constructor value: 1 numeric, 2 logical, 3
// character, 4 national character, 5 derived, 0 any other.
int constructor_type_class(int type);
// The operand analysis of a structure constructor token: 0 with the DTS in
// the top operand slot, 1 failed.
int analyse_structure_constructor(front::Dex* token);

// Defined assignment: the assignment rewritten as a CALL of the fitting
// specific of the unit's ASSIGNMENT(=) interface (the CALL becomes the
// current statement): 0. 1 when none applies or after a message; stop is
// set for 2552, which ends the assignment's check.
int resolve_defined_assignment(AnalysedAssignment& a, int* stop);

// The operand analysis of a component reference token (base%part...): 0
// with the DSE chain in the top operand slot (its first part carrying the
// whole reference's descriptor), 1 failed.
int analyse_component_reference(front::Dex* token);
// The part tokens of a component token, from the base to the last part.
void collect_parts(front::Dex* token, std::vector<front::Dex*>& parts);

// True when evaluating the analysed expression may read v (records not
// known here may; so may a part through a POINTER component).
bool expression_may_read(const void* expression, const il::Var* v);

// The constant length of a CHARACTER value (designators, substrings,
// concatenations and what sema::constant_length_value knows), or -1.
std::int64_t character_constant_length(const void* value);

// Whether the current statement stands in the body of a FORALL.
bool inside_forall_body();

// The row of a code in a keyword table: its keywords (empty strings end
// it), or null.
const char* const* intrinsic_keyword_row(int code, int table);

}  // namespace rzq::sema
