// The services the declaration and header handlers of FE1 share: type
// keywords and selectors, array specifications, declared sizes, calling
// conventions, DATA items and initial values, dummy-argument lists and the
// PARAMETER statement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "front/const/declaration_records.h"
#include "front/scan/declared_sizes.h"
#include "front/scan/fe1.h"

namespace rzq::decl {

// The declaration state of the FE1 work area.
struct WorkArea {
    // TypeKeywordCode of the declaration being read.
    std::uint8_t type_class = 0;
    // Selector state (kSelector...), value and constant (a CNT, or the length
    // expression in state 6).
    std::uint8_t selector_state = 2;
    std::int32_t selector_value = 0;
    const void* selector_constant = nullptr;
    std::uint8_t resolved_type = 0;   // the ValueTypeCode make_declared_type chose
    bool system_module = false;       // one of the system's own modules is compiled
    bool enum_statement = false;      // the type specification of an ENUM
    bool specification_expression = false;   // a bound or length is being read
    bool not_constant = false;        // the array specification has a bound that is not constant
    bool parameter_seen = false;
    std::uint8_t deepest_implied_do = 0;
    // The last DATA and initialization items appended and the units whose
    // lists (the PUD's DATA list, the DPL's initialization list) they end.
    DataItem* data_tail = nullptr;
    const il::Pud* data_unit = nullptr;
    DataItem* initialization_tail = nullptr;
    const il::Pud* initialization_unit = nullptr;
    // Derived types named before their definition, newest first.
    scan::TypeNameBinding* forward_types = nullptr;
    // The statement's attribute-set word (kAttribute... bits), its DIMENSION
    // specification, and the statement-level copies every entity starts from.
    std::uint32_t attribute_set = 0;
    ArraySpec* dimension = nullptr;
    il::Ted* statement_type = nullptr;
    std::uint8_t statement_selector_state = 2;
    std::int32_t statement_selector_value = 0;
    const void* statement_selector_constant = nullptr;
    std::uint8_t statement_resolved_type = 0;
    bool statement_not_constant = false;
    std::uint8_t attribute_convention = 0;   // of DLLEXPORT, DLLIMPORT, CHANGEENTRY
    const void* statement_derived = nullptr;   // the DDT of a TYPE(name) statement
    // Per open CONTAINS part, innermost last: the procedures it has held.
    std::vector<int> contained_counts;
    // The open interface blocks, innermost last.
    std::vector<scan::GenericBlock*> interface_blocks;
    // MODULE PROCEDURE names of generic blocks, listed once the module's
    // procedures are known (at the END of the unit that holds the block).
    struct ModuleProcedureName {
        scan::GenericBlock* block;
        const il::Pud* host;   // the scope the name is looked up in
        const il::Pud* owner;  // the scope of the block
        std::string name;
        std::string spelling;  // as written, for a message
        scan::TokenPlace at;
    };
    std::vector<ModuleProcedureName> module_procedure_names;
};

// Attribute-set word bits.
namespace attr {
inline constexpr std::uint32_t kParameter = 1u << 0, kPublic = 1u << 1, kPrivate = 1u << 2, kAllocatable = 1u << 3,
                               kDimension = 1u << 4, kExternal = 1u << 5, kIntentIn = 1u << 6, kIntentOut = 1u << 7,
                               kIntentInout = 1u << 8, kIntrinsic = 1u << 9, kOptional = 1u << 10,
                               kPointer = 1u << 11, kSave = 1u << 12, kTarget = 1u << 13, kValue = 1u << 14,
                               kAutomatic = 1u << 15, kStatic = 1u << 16, kDllExport = 1u << 17,
                               kDllImport = 1u << 18, kChangeEntry = 1u << 19, kVolatile = 1u << 20,
                               kReference = 1u << 21;
inline constexpr std::uint32_t kIntent = kIntentIn | kIntentOut | kIntentInout;
}  // namespace attr

// The unit's declaration state (made on first use).
WorkArea& work_area(scan::Fe1Unit& u);

// TypeKeywordCode values.
namespace keyword {
inline constexpr std::uint8_t kInteger = 1, kReal = 2, kComplex = 3, kLogical = 4, kDoublePrecision = 5,
                              kCharacter = 6, kDouble = 8, kDoubleInteger = 9, kDoublePrecisionComplex = 10,
                              kDoubleComplex = 11, kUndefined = 12, kType = 13, kByte = 14, kVoid = 15,
                              kUinteger = 16, kNone = 17;
}  // namespace keyword

// Selector states.
inline constexpr std::uint8_t kSelectorNone = 2, kSelectorError = 3, kSelectorStar = 4, kSelectorConstant = 5,
                              kSelectorExpression = 6, kSelectorAssumed = 7;

// Reads the value of the kind or length selector whose form the current
// token's code tells ('*', '=' or '('); 1326 and state 3 on error.
void parse_type_selector(scan::Fe1Unit& u);
// The type of the type class and selector: the type record into *slot and
// the resolved type code. 0 when made (or nothing to make), 1 after 1326 at
// the position.
int make_declared_type(scan::Fe1Unit& u, il::Ted** slot, bool fresh, const scan::LineRecord* line, int column);
// The KIND value of a CHARACTER selector (the current token is the one before
// it): 0 when it is the constant 1, else 1 after 1326.
int check_character_kind_selector(scan::Fe1Unit& u);
// A type specification at the next token: the TED of an intrinsic type with
// a selector, the DDT of TYPE(name), null without a selector (type class and
// state 2 left for the caller) or after a message.
void* parse_type_specification(scan::Fe1Unit& u);
// A placeholder DDT of a type named before its definition, on the unit's
// list of type definitions and the forward-reference list.
scan::TypeNameBinding* make_forward_type_definition(scan::Fe1Unit& u, il::Spl* name);

// The array specification at the current "(": its dimension record, or null
// after a message at (line, column) naming the entity.
ArraySpec* read_array_spec(scan::Fe1Unit& u, il::Var* entity, const scan::LineRecord* line, int column);
// A copy of a statement's specification for one of its entities: each
// entity completes its own extents and strides (the bound expressions
// are shared).
ArraySpec* copy_array_spec(scan::Fe1Unit& u, const ArraySpec& spec);
// The specification read for the entity becomes its shape: the entity is
// an array, its DPD holds the specification and the statement, the first
// dimension is padded, and bounds not constant are noted (the work area's
// not-constant mark is consumed).
void give_array_spec(scan::Fe1Unit& u, il::Var& entity, ArraySpec& spec);

// Folds the declared sizes of the entities that LEN, LBOUND, UBOUND, SIZE or
// SHAPE inquire about in the expression.
void resolve_inquiry_arguments(scan::Fe1Unit& u, scan::Dex* first);

// The calling convention of the keyword at the current token (or the
// default with no_keyword): false when found, true when the token is no
// keyword (the default is written).
bool calling_convention(scan::Fe1Unit& u, std::uint8_t* out, bool no_keyword);

// DATA items: mode 0 the DATA list, mode 1 the initialization list.
DataItem* append_data_item(scan::Fe1Unit& u, scan::Dex* objects, scan::ValueItem* values, int mode);
// The initialization at the current token ("/", "=", "=>"): its value
// records, or null (no initialization, or after a message).
scan::ValueItem* read_initial_values(scan::Fe1Unit& u);
// A DATA implied-DO list after its "(": the object chain (its last node
// through *tail), or null after a message.
scan::Dex* read_data_implied_do(scan::Fe1Unit& u, scan::Dex** tail);
// From a "(": 1 a subscript list, 2 a substring range, 0 neither.
int classify_parenthesis(scan::Fe1Unit& u);

// The dummy-argument list after a procedure name: 0 with the list (null
// for none), 1 when the statement ended inside it.
int read_dummy_argument_list(scan::Fe1Unit& u, DummyList** out);
// The dummies up to ")": the first node with the counts, null after a message.
DummyNode* read_dummy_arguments(scan::Fe1Unit& u, std::uint32_t* count, std::uint32_t* named);

// The checks END and CONTAINS make of the unit they end (before its nesting
// is left): the words after END (1066-1075), a CONTAINS part without
// procedures (1190), an internal or module procedure's END without its word
// (1387), text after CONTAINS (1121), undefined labels (1027) and the
// declared sizes still pending. True when the END of a contained procedure
// names its host's kind (END PROGRAM, END MODULE), which it ends too.
bool check_unit_end(scan::Fe1Unit& u, std::uint8_t code);
// END (code 30) and CONTAINS (code 65): their checks, the constructs left
// open closed, then the unit's nesting left or its contained part opened.
void fe1_end_statement(scan::Fe1Unit& u);
void fe1_contains_statement(scan::Fe1Unit& u);
// The end-of-unit marks of the current unit. The pass-by-value option: the
// scalar dummies (of the unit and its ENTRY points) that allow it become
// VALUE and INTENT(IN).
void mark_value_dummy_arguments(scan::Fe1Unit& u);
// The COMMON blocks of the unit's THREADPRIVATE directive record become
// THREADPRIVATE; a block named again leaves the record.
void finish_threadprivate_list(scan::Fe1Unit& u);
// Members of COMMON blocks that a chained unit also has get the shared mark.
void mark_shared_common_blocks(scan::Fe1Unit& u);
// PURE procedures: 1090 for a function's dummy without INTENT(IN), 1089 for a
// subroutine's without INTENT (POINTER dummies and dummy procedures exempt).
void check_pure_dummy_intents(scan::Fe1Unit& u);
// A contained procedure named like a dummy argument of its host (or of the
// host's ENTRY points): 1279 with the dummy's name at the procedure's header.
void check_dummy_internal_name_clash(scan::Fe1Unit& u);
// The ENTRY statement (code 73): its placement (1319, 1371, 1372, 1401),
// the entry name's binding, the ENTRY record with its label, dummies and
// result, appended to the unit's ENTRY list.
void fe1_entry_statement(scan::Fe1Unit& u);
// The FUNCTION statement (code 78): the prefixes, the unit's kind and
// name, the function's symbol entry, its dummy arguments and RESULT.
void fe1_function_statement(scan::Fe1Unit& u);
// Runs the handler of a declaration statement code; false for a code
// without one here.
bool dispatch_declaration_statement(scan::Fe1Unit& u, std::uint8_t code);
// The intrinsic type declaration statements (codes 62, 64, 69, 81, 84, 94,
// 105-107, 128, 135, 136, 230).
void fe1_intrinsic_type_declaration(scan::Fe1Unit& u);
// 1 when a "::" stands at parenthesis depth zero before the statement's end.
int double_colon_follows(scan::Fe1Unit& u);
// The attribute list from the current ",": 0 when it ended with "::" without
// a conflict, 2 when it did after conflicts were reported (the attribute set
// then holds the ones kept), 1 after any other message. Mode 1 type
// declarations, 2 components, 3 the TYPE statement.
int parse_attribute_list(scan::Fe1Unit& u, int mode);
// The keyword of attribute number n (0-29).
const char* spell_attribute(const scan::Fe1Unit& u, int n);
// One entity of a type declaration up to its "," or the statement's end:
// inside a derived-type definition a component of it. Answers the entity
// or component declared (null after a message).
il::Var* parse_entity_declaration(scan::Fe1Unit& u, bool double_colon);

// The value of the named constant v (binding e) after its "=": read,
// checked, converted and attached; 1 after a message or a failed value.
int define_named_constant(scan::Fe1Unit& u, scan::ScopeEntry* e, il::Var* v, const scan::TokenPlace& at);
// The COMMON statement (code 63).
void fe1_common_statement(scan::Fe1Unit& u);
// The PARAMETER statement (code 89).
void fe1_parameter_statement(scan::Fe1Unit& u);
// The numeric or logical constant of the type whose bytes are the string's
// first characters, padded with blanks.
il::Cnt* character_to_numeric_constant(const il::Cnt* text, int type);

}  // namespace rzq::decl
