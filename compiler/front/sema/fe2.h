// FE2: the phase driver and its state, entity messages, procedure-name
// resolution, entity completion with specification expressions and storage
// classes, element sizes and COMMON block layout.
#pragma once

#include <cstdint>
#include <string>

#include "driver/base/option_block.h"
#include "front/const/expression_nodes.h"
#include "front/const/declaration_records.h"
#include "front/const/record_arena.h"
#include "front/const/symbols.h"

namespace rzq::sema {

// The front-end phase record (kind 214) carries FE2's head fields.
using FrontEndState = scan::PhaseRecord;

// fe2_message_gate bits.
inline constexpr std::uint32_t kGateSilent = 0x02000000;   // every entity message is dropped
inline constexpr std::uint32_t kGateFolded = 0x04000000;   // names folded; no-message units silent
// fe2_mode_flags bits.
inline constexpr std::uint32_t kModeAddress64 = 0x4;
inline constexpr std::uint32_t kModeUnitOption = 0x8;

inline constexpr int kConstructStackEntries = 76;
inline constexpr std::uint32_t kFe2PhaseNumber = 120001;

// FE2's scratch work areas among the context's; the statement-and-entity
// and expression areas are FE1's.
inline constexpr int kFe2PageArea = 5;       // 4 KB pages; the construct stack
inline constexpr int kFe2BlockArea = 6;      // 64 KB blocks
inline constexpr int kFe2ListArea = 7;       // 64 KB blocks; FE2's lists
inline constexpr int kReferenceArea = 8;     // DXR reference records

// A message the statement walk defers to the end of its unit (2018).
struct DeferredMessage {
    DeferredMessage* next;
    std::uint32_t words[2];
    const void* position;
    il::Var* entity;
};

// FE2's per-unit state, cleared before each unit's steps.
struct Fe2UnitState {
    const void* fe2_position;                 // where FE2 messages go: a SIB, or null
    il::Var* entity_under_completion;
    const scan::StatementNode* walk_statement;
    const scan::StatementNode* walk_next;
    DeferredMessage* deferred_messages;
    void* argument_list_tail;
    std::uint32_t unit_word;
    void** construct_stack;                   // kConstructStackEntries entries
    std::int16_t construct_depth;
    std::uint32_t fe2_mode_flags;             // kMode...
    std::uint32_t fe2_message_gate;           // kGate...
    std::uint8_t fe2_default_convention;
    std::uint8_t promotion[4];
    // The bound item list of the array being completed.
    front::Dex* bound_items;
    front::Dex* bound_items_tail;
    // The statement walk's expression position.
    std::uint16_t expression_nesting;
    const void* expression_position;
};

Fe2UnitState& fe2_unit_state();
void clear_fe2_unit_state();
// The phase record of the run (a private one when FE1 made none).
FrontEndState& front_end_state();
// Where FE2's records go: FE2's list area while FE2 runs, else the arena's own blocks.
scan::RecordArena& fe2_arena();
// The context's FE2 mode (1 normal, 2 the inline second pass).
std::uint8_t& fe2_mode();

// ---- the phase driver ------------------------------------------------------------
// The FE2 phase: the compile group's units, in host-first order.
void fe2_run();
void fe2_open_work_areas();
void fe2_setup();
void fe2_set_default_convention();
void fe2_settle_interface_array_marks();
// Outcome 0, 1, 3 or 4 (any other releases every area).
void fe2_close_work_areas(int outcome);
// The compile group's CUD (null outside a compilation).
il::Cud* compile_group();
// Host-first order over the group: the unit after u (null: the first).
il::Pud* next_program_unit(il::Pud* u, int mode);
bool is_contained_procedure(const il::Pud& u);
// Readies a unit's analysis: clears the unit state, sets the position to the
// unit's header, an empty construct stack and the argument-list tail.
void prepare_unit_procedure(il::Pud& u);
// The COMMON and EQUIVALENCE step.
void associate_storage(il::Pud& u);
// The unit's interface blocks, those it has by USE among them: operator
// interfaces against the intrinsic operations (2532), assignment
// interfaces against intrinsic assignment (2547), specifics that
// cannot be told apart (2278).
void check_unit_interfaces(il::Pud& u);
// The unit kinds of functions and of subroutines (external, module, internal).
inline bool function_unit(int kind) { return kind == 3 || kind == 6 || kind == 9; }
inline bool subroutine_unit(int kind) { return kind == 4 || kind == 5 || kind == 8; }

// An interface block's generic as messages write it: its name,
// "ASSIGNMENT(=)" or "OPERATOR(...)"; empty for a plain block.
std::string generic_written(const scan::GenericBlock& b);

// ---- option names ------------------------------------------------------------------
// One name of the option block's name list.
struct OptionName {
    OptionName* next;
    std::uint16_t length;
    char* text;
};
// "%" becomes "."; a "." after the first character: the last one becomes "::".
void rewrite_option_names(OptionName* list);

// ---- messages ----------------------------------------------------------------------
void fe2_set_current_statement(const void* position);
// The message at fe2_position, naming a VAR, a DIB or a name record (or none).
void fe2_diagnose_entity(int number, const void* entity);
void fe2_diagnose_entity_at(int number, const void* entity, const scan::LineRecord* line, int column);
// The same with a second entity's name as the second insert.
void fe2_diagnose_entities_at(int number, const void* first, const void* second, const scan::LineRecord* line,
                              int column);
// The message without inserts at a source line of its own (no column).
void fe2_diagnose_at_line(int number, const scan::LineRecord* line);
// The same with two name inserts.
void fe2_diagnose_names_at(int number, const il::Spl* first, const il::Spl* second, const scan::LineRecord* line,
                           int column);
// Up to three text inserts at a statement; internal error 998 without one.
int issue_diagnostic_at_statement(int number, const char* insert1, const char* insert2, const char* insert3,
                                  const void* position, int insert_count);

// ---- procedure names -------------------------------------------------------------
// The external reference record (kind 6) on the compile group's routine
// list, and its marks (il/front_records.h).
using il::ExternalReference;
using il::kErdDeclaredExternal;
using il::kErdMarkLinkage3;
using il::kErdMarkLinkage4;
using il::kErdMarkLinkage5;
using il::kErdMarkManaged;
using il::kErdMarkNoConvention;
using il::kErdMarkPure;
using il::kErdMarkReferenced;
void resolve_procedure_names(il::Pud& u);
// The row of the intrinsic function table: 0 when found.
int lookup_intrinsic_function(const void** row, const il::Spl* name);

// ---- entity completion -------------------------------------------------------------
void complete_unit_entities(il::Pud& u);
// The ELEMENTAL rules the entity checks leave: alternate returns (2059)
// of the unit, and the rules on its interface bodies' dummies and results;
// VALUE, INTENT and OPTIONAL of an interface body's other entities too.
void check_elemental_rules(const il::Pud& u);
// The names in the lengths and bounds of the unit's interface bodies'
// entities (2009, 2038, 2047), IMPLICIT NONE's entities without a type
// (2018) and the shapes of results and locals (2027, 2010); an entity with
// a message gets length and bounds of one.
void check_interface_body_specifications(const il::Pud& u);
// CHARACTER*(*): a length that the entity takes from its actual or caller.
bool assumed_length(const il::Var& v);
// Namelist group objects of a type with POINTER, ALLOCATABLE or union parts: 2321.
void check_namelist_objects(const il::Pud& u);
// Mode 1 the whole list; 2, 3, 4 a single entity.
void check_entity_list(il::Pud& u, il::Var* list, int mode);
int complete_entity(il::Pud& u, il::Var& v, int mode);
// The names of a bound or length slot not yet prepared, each judged by
// the rule of a specification expression: 0 accepted, 1 after a message.
int judge_bound_names(const il::Pud& u, const front::Dex* slot);
// A bound, length or extent slot as FE1 keeps it: 0 accepted, 1 after a message.
int prepare_bound_expression(il::Pud& u, front::Dex* slot);
void mark_bound_references(il::Pud& u, front::Dex* slot);
void settle_storage_class(il::Pud& u, il::Var& v);
// The address-size INTEGER constant.
il::Cnt* make_address_constant(std::int64_t value);

// A value that is not a constant, wrapped for the lowering (kind 209).
inline constexpr std::uint8_t kWrappedValueKind = 209;
inline constexpr std::uint8_t kWrappedValueOperator = 47;
struct WrappedValue {
    WrappedValue* next;
    std::uint8_t kind;          // kWrappedValueKind
    std::uint8_t op;            // kWrappedValueOperator
    const void* operand;
    const void* analysed;       // on a specification expression's first node: the whole expression analysed
};

// The bounds expression record of an array (FE3 reads it): the bound item
// list lower, 22, upper, 21, ..., the last item code 37.
inline constexpr std::uint8_t kBoundsRecordKind = 209;
inline constexpr std::uint8_t kBoundItemLower = 22, kBoundItemUpper = 21, kBoundItemLast = 37;
struct BoundsRecord {
    BoundsRecord* next;
    std::uint8_t kind;          // kBoundsRecordKind
    std::uint8_t op;            // 0: a bounds record, not a wrapped value
    front::Dex* items;
};
BoundsRecord* build_bounds_record(front::Dex* items);

// The answer of the specification-expression analysis.
struct AnalysedValue {
    const void* value;          // an entity or a constant
    std::uint8_t type;
    bool array;
};
int analyse_expression(const front::Dex* first, AnalysedValue* out);

// ---- sizes and layout --------------------------------------------------------------
// The misaligned-access mark (first class byte of a VAR).
inline constexpr std::uint8_t kClassByteMisaligned = 0x1;
std::int64_t element_size_by_type(const il::Var& v);
// The element length of the entity in bytes: a constant, or -1.
std::int64_t element_length(const il::Var& v);
std::int64_t storage_size(const il::Var& v);
// 0, or 1 when the unit's storage work stopped on an overflow.
int fe2_lay_out_common_and_equivalence(il::Pud& u);
// The COMMON blocks of the unit's interface bodies, laid out so that a
// reference through one can read a member the unit does not declare.
void fe2_lay_out_interface_blocks(il::Pud& u);
// A module's storage block laid out again around the unit's finished
// EQUIVALENCE classes that reach it (their offsets made block-relative):
// 0, or 1 after an overflow message.
int fe2_lay_out_module_block(il::Pud& u, scan::CommonBlock& b, il::EquivalenceSet* classes);

// ---- derived-type signatures ---------------------------------------------------------
// A component of a derived-type signature.
inline constexpr std::uint32_t kComponentPointer = 0x2, kComponentAllocatable = 0x4, kComponentArray = 0x40,
                               kComponentAssumedLength = 0x800, kComponentLengthNotConstant = 0x1000,
                               kComponentNoName = 0x2000;
inline constexpr std::uint32_t kDimensionUpperNotConstant = 0x1, kDimensionLowerNotConstant = 0x2,
                               kDimensionExtentNotConstant = 0x4;
struct SignatureDimension {
    std::int32_t upper, lower, extent;
    std::uint32_t flags;        // kDimension...
};
struct SignatureComponent {
    SignatureComponent* next;
    std::uint8_t type;          // the type code
    std::uint32_t one;
    std::int64_t value;         // CHARACTER: the constant length; derived: its type's number
    std::int16_t rank;
    std::uint32_t flags;        // kComponent...
    const il::Spl* name;
    std::uint8_t marker;        // 0 a variable component, else the entry's type byte
    SignatureDimension dimensions[decl::kMaxRank];
};
// The signature of a derived type, on the run's list.
inline constexpr std::uint16_t kSignatureSequence = 0x1, kSignatureTypeFlag = 0x2, kSignatureSecondName = 0x4,
                               kSignatureNoName = 0x8;
struct TypeSignature {
    TypeSignature* next;
    std::uint32_t one;
    std::uint32_t number;
    std::uint16_t flags;        // kSignature...
    std::uint32_t component_count;
    const il::Spl* name;
    const void* name_companion;
    const il::Spl* second_name;
    SignatureComponent* components;
};
// The run's recorded signatures (emptied by the set-up), in their order.
TypeSignature*& type_signatures();
// The number of the first recorded signature equal to s, or 0.
std::uint32_t find_equal_type_signature(const TypeSignature* s);

}  // namespace rzq::sema
