// Stand-ins for the records FE2 leaves in the statement nodes, until FE2's
// own definitions exist: the value descriptor (DCO), its shape record (DYS),
// the operation node (DDY) and the analysed assignment statement.
#pragma once

#include <cstdint>

#include "front/scan/assembly.h"
#include "il/records.h"

namespace rzq::lower {

// DYS (kind 205): element count, rank, flags, one extent per dimension.
inline constexpr std::uint8_t kShapeRecordKind = 205;
struct ShapeRecord {
    il::Record* element_count;
    std::int16_t rank;
    std::uint8_t flags;  // 0x01 extents not all constant
    il::Record** extents() { return reinterpret_cast<il::Record**>(this + 1); }
};

// DCO (kind 193): the value descriptor of an analysed expression, also the
// assignment descriptor of an assignment statement.
inline constexpr std::uint8_t kValueDescriptorKind = 193;
struct ValueDescriptor {
    void* derived_type;
    std::uint8_t kind;         // kValueDescriptorKind
    std::uint8_t type;         // the target type code
    std::uint8_t second_type;  // the source type code
    std::uint16_t flags;       // 0x001 shape taken at run time; 0x400 LOGICAL and numeric mixed
    ShapeRecord* shape;        // null for a scalar
};
namespace dco_flag {
inline constexpr std::uint16_t kShapeAtRunTime = 0x001;
inline constexpr std::uint16_t kLogicalNumericMix = 0x400;
}  // namespace dco_flag

// DDY (kind 209): an operation node of an analysed expression; the nodes of
// one expression are chained through `link` in evaluation order. `value`
// is FE3's: the pending value the node was lowered to.
inline constexpr std::uint8_t kOperationKind = 209;
struct OperationNode {
    OperationNode* link;
    std::uint8_t kind;  // kOperationKind
    std::uint8_t operator_code;
    std::uint8_t flags;
    ValueDescriptor* descriptor;
    il::Record* left;
    il::Record* right;
    il::Record* value;
};

// The statement node of an assignment (codes 1 and 37) after FE2: FE1's two
// token lists, which then hold the variable's and the expression's value
// descriptors, the analysed variable and expression, and the assignment
// descriptor (null when nothing is to be lowered).
struct AssignmentStatement : scan::StatementItem {
    ValueDescriptor* variable_descriptor;
    ValueDescriptor* expression_descriptor;  // the source attributes
    il::Record* variable;                    // VAR, DSE (181) or DSB (192)
    il::Record* expression;
    ValueDescriptor* descriptor;             // the target attributes
};

}  // namespace rzq::lower

namespace rzq::lower {

// DSE (kind 181): a structure component chain; each element, from the base
// variable to the final component, is such a record linked through `next`.
inline constexpr std::uint8_t kComponentChainKind = 181;
struct ComponentChain {
    ComponentChain* next;
    std::uint8_t kind;   // kComponentChainKind
    std::uint8_t flags;  // 0x20 a section
    il::Record* variable;  // the base variable in the first element, a component in the others
    il::Record* subscripts;
    il::Record* substring;
    il::Record* qualifier;
};

// DSB (kind 192): a subscripted or substring reference.
inline constexpr std::uint8_t kSubscriptedKind = 192;
struct SubscriptedReference {
    il::Record* link;
    std::uint8_t kind;   // kSubscriptedKind
    std::uint8_t flags;  // 0x20 a section
    il::Record* array;
    il::Record* subscripts;
    il::Record* substring;
    il::Record* qualifier;
};

// A subscript triplet (kind 194); with flag bit 0 it holds a single operand
// in the upper-bound place.
inline constexpr std::uint8_t kTripletKind = 194;
struct SubscriptTriplet {
    il::Record* link;
    std::uint8_t kind;
    std::uint8_t flags;
    il::Record* lower;
    il::Record* upper;
    il::Record* stride;
};

// A counted operand list (kind 196).
inline constexpr std::uint8_t kOperandListKind = 196;
struct CountedOperands {
    il::Record* link;
    std::uint8_t kind;
    std::uint16_t count;
    il::Record** operands() { return reinterpret_cast<il::Record**>(this + 1); }
};

}  // namespace rzq::lower
