// FE2's analysis of procedure references: function references by name,
// the association of actual with dummy arguments, the procedure FE3 calls
// and the marks of the actual arguments.
#pragma once

#include <cstdint>

#include "front/const/expression_copy.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/expression_analysis.h"

namespace rzq::sema {

// Internal-error detail codes of the procedure references.
inline constexpr int kErrorIntrinsicReference = 2931;   // an intrinsic reference reached its check

// The operator of a keyword argument's node (its operand the keyword),
// before the node of its value.
inline constexpr std::uint8_t kKeywordArgumentCode = 52;
// The operand analysis of a function reference (a DEX token of the
// procedure form): 0 with the DFR on top of the operand stack, 1 failed.
// With constructor_too a generic none of whose specifics fits fails without
// a message (no_specific_silently() tells).
int analyse_function_reference(front::Dex* token, bool constructor_too = false);
// The name a function reference calls by, as written (null when none).
const il::Spl* function_reference_name(const scan::ProcedureReference& r);
// Completes a reference to a procedure that is not intrinsic: 0 analysed.
int analyse_procedure_reference(scan::ProcedureReference& r, bool may_be_intrinsic);
using scan::mark_function_name;
// Ties the actual arguments to the dummies of the referenced procedure
// (a PUD): 0 associated. The chosen procedure receives the PUD whose
// dummies were used; insert names the messages; silent keeps the
// no-specific message back.
int associate_actual_arguments(scan::ProcedureReference& r, void** chosen, const void* insert, bool silent);
// A call through a dummy procedure with an interface body: the actuals
// associated with the body's dummies (the callee stays the dummy). 1 when
// a message was issued.
int associate_with_interface_body(scan::ProcedureReference& r, const void* insert);
// A reference without an explicit interface: 2551 for each NULL() among
// its actuals (the analysis goes on).
void diagnose_null_actuals(const scan::ProcedureReference& r);
// The passing mode the dummy asks of its actual, in the entry's flags:
// pointer, by value, allocatable or assumed shape (with the dummy's shape).
void mark_passing_mode(scan::ActualArgument& e, const il::Var& d);
// The last association failed without a message: no specific of a generic
// fitted while the caller could still take another reading.
bool no_specific_silently();
// Unlinks the placeholders of a list and renumbers its entries.
void drop_argument_placeholders(scan::ArgumentList& list);
// Finds or makes the ERD of name (and module) and points the reference at it.
ExternalReference* note_external_procedure(const il::Spl* name, const il::Spl* module_name,
                                           scan::ProcedureReference& r, int procedure_kind, void* procedure);
// Forgets the ERDs note_external_procedure found (a new group's CUD may
// have the same address).
void forget_external_references();
// The result fields of the reference from the result variable of a unit.
int set_function_result_type(scan::ProcedureReference& r, const il::Pud& unit);
// A CHARACTER result length of the unit's dummies that no completion
// prepared (an interface body's, a module procedure's made by USE): 0
// prepared now, 1 after a message.
int prepare_result_length(il::Pud& u);
// The extents of an interface body's explicit-shape array result, which no
// completion made: its bounds prepared, each extent a constant where both
// bounds are (else none); 0 done or nothing to do, 1 after a message.
int complete_interface_result_extents(il::Pud& u);
// The array result's bounds that no completion prepared and that hold an
// intrinsic reference (LEN(C) of a dummy, in a module procedure made by
// USE) prepared, so that the caller evaluates them from the actuals; 0
// done or nothing to do, 1 after a message.
int prepare_result_bound_references(il::Pud& u);
// The result's extents and lower bounds from the actual arguments (an
// explicit-shape result of an internal or module function).
void substitute_result_bounds(scan::ProcedureReference& r);
// 0 when the bound value is built only of constants, dummies of the unit
// and references to functions that are not intrinsic.
int is_restricted_expression(const void* x, const il::Pud& unit);
// The variables a definition through the token list may change: the
// entity it names (2042 for an INTENT(IN) dummy), its subscripts' variables
// referenced; association: the definition is a pointer assignment's.
void mark_defined_actual(const front::Dex* first, bool association = false);
void mark_defined_operand(const front::Dex* t);
// Whether a definition of the component chain t defines the target of a
// POINTER part after its base rather than the base object: any part for a
// value definition, a part before the last for a pointer association
// (pointer assignment, ALLOCATE, DEALLOCATE, NULLIFY).
bool defined_through_pointer(const front::Dex* t, bool association);
// The internal or module procedure of that name visible from the unit:
// the unit itself, its contained procedures, then those of its hosts.
il::Pud* visible_unit(il::Pud* from, const il::Spl* name);
// The actual arguments of the reference whose group starts at head, each
// analysed as an expression into its argument list: 0, or 1 failed.
int analyse_actual_arguments(front::Dex* head, scan::ProcedureReference& r);
// The ENTRY point of that name of the current unit or of its host when
// that unit is not RECURSIVE (a reference to it needs RECURSIVE: 2231).
const il::Sed* entry_without_recursive(const il::Spl* name);
// The ENTRY point a unit record stands for (FE1 gives each ENTRY name a
// unit record of its own), or null.
const il::Sed* entry_of_descriptor(const il::Pud& u);
// The module a procedure is linked under: the host of a module procedure,
// or of the module procedure an ENTRY point belongs to; null for others.
const il::Spl* linked_module_name(const il::Pud& u);
// A message at the reference's position, naming insert.
void diagnose_at_reference(int number, const void* insert, const scan::ProcedureReference& r);
// Inside a WORKSHARE construct a reference to a procedure that is not
// ELEMENTAL is refused: 2819 naming insert (the analysis goes on).
void check_workshare_reference(bool elemental, const void* insert, const scan::ProcedureReference& r);
// The same naming the dummy argument too (the second insert).
void diagnose_dummy_at_reference(int number, const void* insert, const void* dummy, const scan::ProcedureReference& r);
// A reference with a vector subscript (a section, or a component chain
// with such a part).
bool vector_subscripted(const void* value);
// An actual argument with a vector subscript is not definable: its dummy
// may not be INTENT(OUT) or INTENT(INOUT) (2523, the dummy's name).
int check_vector_subscripted_actuals(const scan::ProcedureReference& r, const il::Pud* unit);
// The dummy VARs of a unit, in order (null for an alternate return).
int dummy_count(const il::Pud& unit);

}  // namespace rzq::sema
