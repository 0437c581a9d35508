// Evaluation of initialization expressions: the precedence machine over the
// parser's expression chains, element-by-element operations on array
// constant objects, constructors, implied DOs and designators of named
// constants.
#pragma once

#include <cstdint>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/expression_nodes.h"
#include "front/const/temporaries.h"

namespace rzq::il {
struct Pud;
}
namespace rzq::scan {
struct DerivedTypeDef;
}

namespace rzq::front {

// Operator codes the evaluator meets besides the arithmetic, relational
// and logical ones.
namespace init_op {
inline constexpr std::uint8_t kComma = 21, kColon = 22;
inline constexpr std::uint8_t kSubscriptOpen = 29, kParenOpen = 30, kCallOpen = 31, kLeftParen = 32;
inline constexpr std::uint8_t kRightParen = 37, kFunctionOpen = 39, kArrayOpen = 40, kArrayClose = 41;
inline constexpr std::uint8_t kBottom = 47, kEnd = 48, kUserOperator = 50, kUnaryUser = 58;
inline constexpr std::uint8_t kImpliedDo = 63, kImpliedEnd = 64, kStructureOpen = 65, kClose66 = 66;
}  // namespace init_op

// 0 with the result (a constant node or a constant object), the node after
// the expression and its terminator code; 1 on failure (null, null, 47). No
// message with a null position.
int eval_init_expression(Dex* first, Dex** next, void** result, int* terminator, const void* position);

// Applies the stack node's operator to its operand and the current node's,
// into the current node's operand; 1 on failure.
int apply_init_operator(Dex* stack, Dex* current, const void* position);

// The substring group node that follows an element or component designator
// node (tbl(2)(2:3), c%v(1)(1:2)), or null.
Dex* substring_group_after(const Dex* node);

// Copies one expression (to its comma, colon or unmatched closing code, or
// its end); an operand equal to replace becomes value.
Dex* copy_expression_list(Dex* first, Dex** next, const void* replace, void* value);

// The object receiving an element-by-element result (op 47: a copy of the
// operand's shape and type with lower bounds 1).
il::Var* make_array_result(const il::Var* array, const void* other, int op, const void* position);

// Walks the elements of a scalar (repeated) or an array constant object.
struct ElementCursor {
    const void* operand = nullptr;
    const ValueItem* run = nullptr;
    std::int64_t left = 0;
};
void start_elements(ElementCursor& c, const void* operand);
const void* next_array_element(ElementCursor& c);

// Builds an object's value list run by run, merging equal neighbours.
struct RunBuilder {
    ValueItem* first = nullptr;
    ValueItem* last = nullptr;
    std::int64_t last_count = 0;
    std::int64_t total = 0;
    void add(const void* value, std::int64_t count = 1);
    ValueItem* finish();   // the counts made constants
};

// A character operand meeting a numeric or logical result type: its
// leading bytes as an integer of the type's size (logical operands as the
// integer of their size too).
void character_operand_as_bits(Cnt** operand, Cnt** other, int type);

// Shapes of two operands: 1 when both are arrays of different shapes
// (2317 for an assignment, 2105 otherwise, at the position).
int check_shape_conformance(const void* left, const void* right, int op, const void* position);
int extents_equal(const Cnt* a, const Cnt* b);

// Object queries.
bool is_constant_object(const void* value);
bool is_array_object(const void* value);
std::int64_t element_count(const il::Var* object);
// The named constant's value, or null when the entity is not one.
void* named_constant_value(il::Var* entity);
// The name of an entity, procedure or reference record (null when unknown).
const il::Spl* record_name(const void* record);

// Diagnostics of the evaluators: without a position nothing is issued.
void init_message(int number, const void* position, const il::Spl* name = nullptr);
void init_message_text(int number, const void* position, const char* text);

// Constructors, implied DOs and designators; each rewrites the node's
// operand to the constant (form 0) or answers 1.
int eval_array_constructor(Dex* node, const void* position);
int eval_implied_do(Dex* node, const void* position);
int eval_structure_constructor(Dex* node, const void* position);
// A structure constructor of a type that has a generic interface of its
// name: 0 when it stays the constructor (the constant arguments in values,
// empty without such a generic), 1 after a message when it references a
// specific (no constant: 1184), when two specifics fit (2520) or when an
// argument is no constant.
int analyse_generic_in_constant_expression(Dex* node, const scan::DerivedTypeDef& type, const void* position,
                                           std::vector<void*>& values);
// The specific of the type's generic that the constant values select, or
// null; ambiguous is set when two fit.
il::Pud* resolve_generic_reference_in_expression(const scan::DerivedTypeDef& type, const std::vector<void*>& values,
                                                 int* ambiguous);
int eval_constant_designator(Dex* node, const void* position);

// (end - start + step) / step: the count, or null for exactly zero
// iterations in mode 1; the zero constant for a negative count, a zero step
// or an overflow.
Cnt* implied_do_trip_count(Cnt** out, const Cnt* start, const Cnt* end, const Cnt* step, int type,
                           const void* position, int mode);

// The most elements a constant object gets at compile time; a larger
// constructor, implied DO or result is refused (520, 563) rather than
// built element by element.
inline constexpr std::int64_t kConstantElementLimit = std::int64_t{1} << 24;

// An object of the element type with the given extents; lower bounds from
// lower (1 when null). Null after 520 when its element count overflows.
il::Var* make_shaped_object(int type, std::uint32_t length, const il::Record* attributes, int rank,
                            const Cnt* const* lower, const Cnt* const* extents, const void* position);

// A rank-1 array constant of the element type from runs; null on failure.
il::Var* make_array_constant(int type, std::uint32_t length, const il::Record* attributes,
                             std::int64_t count, ValueItem* runs, bool converted, const void* position);

// A new character constant of the selected characters (start from 1).
Cnt* substring_of(const Cnt* constant, std::uint32_t start, std::uint32_t length);

}  // namespace rzq::front
