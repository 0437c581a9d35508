// FE2's statement walk and expression analysis: the state the statement
// checks share (stacks, operation chain, flags), the value-descriptor and
// shape services, the operator-precedence pass and the operations, the
// statement checks of the walk and the I/O statement checks.
#pragma once

#include <cstdint>

#include "front/const/expression_nodes.h"
#include "front/scan/specification_items.h"
#include "front/sema/entity_shapes.h"
#include "front/sema/fe2.h"
#include "front/sema/value_descriptors.h"

namespace rzq::sema {

// ---- phase flags (fe2_message_gate) and mode flags (fe2_mode_flags) ----------------
namespace phase {
inline constexpr std::uint32_t kFoldFailed = 0x1;
inline constexpr std::uint32_t kNoFolding = 0x2;           // no folding, no reference recording
inline constexpr std::uint32_t kTrialAnalysis = 0x4;
inline constexpr std::uint32_t kInternalFile = 0x8;
inline constexpr std::uint32_t kListDirected = 0x10;
inline constexpr std::uint32_t kInIoList = 0x40;
inline constexpr std::uint32_t kBranchSpecifier = 0x400;
inline constexpr std::uint32_t kCondition = 0x800;         // a condition is analysed: 2315 enabled
inline constexpr std::uint32_t kDebugBlocks = 0x4000;
inline constexpr std::uint32_t kArrayContext = 0x200000;
inline constexpr std::uint32_t kArrayOperand = 0x400000;
}  // namespace phase
namespace mode {
inline constexpr std::uint32_t kArrayStatement = 0x1;      // the statement met an array value
inline constexpr std::uint32_t kPointerValue = 0x10;       // a NULL target passes
inline constexpr std::uint32_t kAllowNull = 0x20, kAllowVal = 0x40, kAllowCarg = 0x100;
inline constexpr std::uint32_t kAfterAtomic = 0x800;
}  // namespace mode

// A held entity: stored inside another object (its holder).
inline constexpr std::uint32_t kVar1Used = 1u << 1;                      // first flag word: referenced
inline constexpr std::uint32_t kVar3WholeArrayUse = 1u << 15;              // third flag word
inline constexpr std::uint32_t kVar2HeldInside = 1u << 26;               // second flag word
inline constexpr std::uint32_t kAttrHeldInside = 1u << 22, kAttrHeldApart = 1u << 21;   // DPD flag word

// Internal-error detail codes of the walk and the expressions.
inline constexpr int kErrorNoCheck = 2902;          // a statement case without a check
inline constexpr int kErrorShapeKind = 2921;
inline constexpr int kErrorTypeKind = 2922;
inline constexpr int kErrorOperandCode28 = 2923;
inline constexpr int kErrorPrecedence = 2924;
inline constexpr int kErrorRedirectKind = 2959;
// A held entity without its holder.
inline constexpr int kErrorHeldEntity = 2930;

inline constexpr int kOperandSlots = 508;
inline constexpr int kOperatorSlots = 254;

// The part of FE2's per-unit state the statement walk and the expression
// analysis keep; cleared with the walk of each unit.
struct Fe2StatementState {
    scan::StatementItem* current_statement;
    scan::StatementItem* previous_statement;
    scan::StatementItem* last_item;        // the end of the unit's item list
    il::Pud* unit;
    std::uint32_t statement_counter;
    std::int16_t function_expansion_depth;
    std::uint32_t pending_omp_word;
    void* open_do_record;
    // The expression analysis.
    front::Dex* current_token;
    std::uint16_t expression_flags;       // kDco... bits
    Ddy* chain_head;
    Ddy* chain_tail;
    const void* operands[kOperandSlots + 1];
    int operand_top;                       // index of the top slot; -1 empty
    std::uint8_t operators[kOperatorSlots + 1];
    front::Dex* operator_tokens[kOperatorSlots + 1];
    const void* defined_operators[kOperatorSlots + 1];
    int operator_top;
    // Set when an operand met has no analysis yet: the failure comes
    // without a message and the statement stays as FE1 left it.
    bool analysis_deferred;
    // Set for the expression of an actual argument, read and cleared as
    // its analysis starts: a whole assumed-size array may stand there.
    bool actual_argument;
    // The I/O statements.
    il::Lbd* noted_routine;
    std::int32_t implied_do_depth;
    // The control statements: the unit's branch tables, first and last;
    // an alternate RETURN has been accepted in the unit.
    il::Record* branch_tables;
    il::Record* last_branch_table;
    bool alternate_return_seen;
    // The analysed mask of the innermost WHERE construct, or null.
    const void* where_mask;
    // Set while a FORALL header's bounds, strides and mask are analysed.
    bool forall_header;
    // The FORALL depth before forall_walk_item of the unit's item list
    // walked from forall_walk_first to forall_walk_end; replacing or
    // inserting items forgets it.
    const scan::StatementItem* forall_walk_first;
    const scan::StatementItem* forall_walk_item;
    const scan::StatementItem* forall_walk_end;
    int forall_walk_depth;
};
Fe2StatementState& fe2_statement_state();
void clear_fe2_statement_state();

// The unit's option block (the context's current one when the unit has none).
const driver::OptionBlock* fe2_options();
bool managed_target();
// An entity's array specification; assumed size (is_array_entity: entity_shapes.h).
const decl::ArraySpec* array_spec(const il::Var* v);
bool assumed_size_array(const il::Var* v);
// The work area converted constants are interned from.
driver::WorkArea* constant_area();
bool run_time_checks_on(const driver::OptionBlock* o);

// ---- the walk ---------------------------------------------------------------------------
inline constexpr int kDispatchCodes = 200;
// The dispatch case of a statement code (fe2_dispatch_table); 19 for a code
// of 200 or more.
int fe2_dispatch_case(int code);
// Walks the unit's executable statements, then its FORMAT expressions and
// debug record.
void fe2_walk_unit(il::Pud& u);
void fe2_walk_block();
void fe2_check_item_expressions();
void fe2_check_debug_record();
// Splices replacement in place of the current statement (its successor kept)
// and makes it current.
void replace_current_statement(scan::StatementItem* replacement);
// Inserts s after the current statement and makes it current.
void insert_after_current_statement(scan::StatementItem* s);
void fe2_assignment_statement();
// The variable a designator's tokens begin with, or null.
const il::Var* designator_base(const front::Dex* t);
// Whether a PURE unit may define the variable: not one of a COMMON block,
// a module or a host. Other units may define any.
bool defined_in_pure(const il::Pud& unit, const il::Var& v);

// ---- value descriptors and shapes -------------------------------------------------------
Dco* new_value_descriptor(int type, int second_type, Dys* shape);
Dco* make_value_descriptor(const void* entity_or_constant);
Dys* operand_shape(Dys** out, const void* operand);
void operand_type_code(int* out, const void* operand);
int operand_type(const void* operand);
const void* expression_derived_type(const void* expression);
int check_operand_type_class(const void* operand, int type_class, int message, const scan::LineRecord* line,
                             int column);
Dys* conform_operand_shapes(Dys** out, const void* left, const void* right, int mode);
// An array component's declared shape when its extents are constants (the
// type's layout folds them), else null.
Dys* component_constant_shape(const il::Var& component);
// An operand's shape for comparing extents: a component reference whose
// ranked part is a whole array component has the component's constant shape.
const Dys* declared_operand_shape(const void* operand);
// Two shapes of one rank whose extents are constants and differ.
bool constant_extents_differ(const Dys* a, const Dys* b);
// A whole-entity reference of a dummy argument (the holder chain when its
// associated variable is held inside another object).
const void* make_entity_section_reference(il::Var* entity);
// An entity held inside another object: a reference to it becomes the
// chain holder % entity.
bool is_held_entity(const il::Var* e);
const void* redirect_entity_reference(const void* reference);
// The shape record of an entity (its declared extents), or null.
Dys* entity_shape(const il::Var& v);
bool is_named_constant_operand(const void* operand);
// A named constant's value node (recording its use under cross-reference).
const void* named_constant_value(const il::Var& v);
// The analysed value's descriptor (the record's own one, or a new one).
Dco* descriptor_of(const void* value);

// ---- expressions ---------------------------------------------------------------------------
void prescan_expression_tokens(front::Dex* first);
// The token list at the current token; 0 with the outputs, 1 after a message.
int analyse_expression(const void** value, const void** stack_result, Dco** descriptor);
int operator_precedence_pass();
// The whole analysis of one token list: cursor, prescan, chain and flags
// cleared; the cursor is left on the terminating token.
int analyse_token_list(front::Dex* first, const void** value, Dco** descriptor);
// A message at the innermost expression (the current statement outside one).
void diagnose_at_expression(int number, const void* entity);

// ---- set/use recording -------------------------------------------------------------------
// Under the cross-reference option, outside statement-function expansions,
// trial analyses and unfolded analyses.
bool references_recorded();
// Mode 1 a use, 3 a definition.
void fe2_record_references(const void* node, int mode);
// The actual arguments of a procedure reference, each passed by address.
void fe2_record_argument_references(const scan::ProcedureReference& r);

// ---- operations ---------------------------------------------------------------------------
int analyse_binary_operation(int op, const void* left, const void* right);
int analyse_unary_operation(int op, const void* operand);
int operands_fit_intrinsic_operator(int op, int left_type, int right_type);
int unary_operand_fits(int op, int type);
int make_operation_node(int op, const void* first, const void* other, Dco* descriptor);
int regroup_concatenation(Dco* descriptor, Ddy* node, const void* right);
int operation_keeps_precision_mark(const void* left, const void* right, int result, int left_type,
                                   int right_type);
int operand_precision_mark(const void* operand);
// 2 a defined operation was made, 1 an error, 0 no user operator applies.
int resolve_defined_operation(const void* left, const void* right, const void* interface, int op);
// 0 with the folded constant on the operand stack; non-zero when not folded.
int fold_binary_operation(int op, int result_type, int left_type, int right_type, const void* left,
                          const void* right);

// ---- I/O statements -------------------------------------------------------------------------
void fe2_io_statement();
int fe2_arrange_io_specifiers(IoStatement& s, const scan::ControlRecord* control);
// False when a check stopped the list before its end.
bool fe2_check_io_list(IoStatement& s);

}  // namespace rzq::sema
