// The services the declaration and header handlers of FE1 share: type
// keywords and selectors, array specifications, declared sizes, calling
// conventions, DATA items and initial values, dummy-argument lists and the
// PARAMETER statement.
#pragma once

#include <cstdint>

#include "front/decl/declaration_records.h"
#include "front/decl/declared_sizes.h"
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
    // The unit's DATA and initialization items, in order.
    DataItem* data_items = nullptr;
    DataItem* data_tail = nullptr;
    DataItem* initializations = nullptr;
    DataItem* initialization_tail = nullptr;
    // Derived types named before their definition, newest first.
    scan::TypeNameBinding* forward_types = nullptr;
};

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

// Runs the handler of a declaration statement code; false for a code
// without one here.
bool dispatch_declaration_statement(scan::Fe1Unit& u, std::uint8_t code);
// The PARAMETER statement (code 89).
void fe1_parameter_statement(scan::Fe1Unit& u);
// The numeric or logical constant of the type whose bytes are the string's
// first characters, padded with blanks.
il::Cnt* character_to_numeric_constant(const il::Cnt* text, int type);

}  // namespace rzq::decl
