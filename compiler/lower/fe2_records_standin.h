// Stand-ins for the records FE2 leaves in the statement nodes, until FE2's
// own definitions are on this branch: the value descriptor (DCO), its shape
// record (DYS), the operation node (DDY), the subscripted reference (DSB),
// the component chain (DSE), triplets and operand lists, the analysed
// assignment statement, and where a unit's statements are found.
#pragma once

#include <cstdint>

#include "front/decl/declaration_records.h"
#include "front/scan/assembly.h"
#include "il/records.h"
#include "il/unit_records.h"

namespace rzq::lower {

// DYS (kind 205): the layout of the declarations' extent list (SZD).
inline constexpr std::uint8_t kDysKind = 205;
struct Dys {
    Dys* next;
    std::uint8_t kind;  // kDysKind, or decl::kExtentListKind
    std::uint8_t flags;  // 0x1 an extent is not constant
    std::uint32_t rank;
    const void* element_count;
    const void* extents[decl::kMaxRank];
};

// DCO (kind 193): the value descriptor of an analysed expression, also the
// assignment descriptor of an assignment statement (type: the variable's).
inline constexpr std::uint8_t kDcoKind = 193;
inline constexpr std::uint16_t kDcoShapeNotConstant = 0x0001;  // the shape is taken at run time
inline constexpr std::uint16_t kDcoLogicalNumericMix = 0x0400;
struct Dco {
    Dco* next;
    std::uint8_t kind;  // kDcoKind
    std::uint8_t type;
    std::uint8_t second_type;
    std::uint16_t flags;  // kDco...
    const void* derived_type;
    Dys* shape;  // null for a scalar
};

// DDY (kind 209): an operation node; the nodes of one expression are chained
// through `next` in creation order.
inline constexpr std::uint8_t kDdyKind = 209;
struct Ddy {
    Ddy* next;
    std::uint8_t kind;  // kDdyKind
    std::uint8_t op;
    std::uint8_t flags;
    Dco* descriptor;
    const void* left;   // the only operand of a unary operation
    const void* right;  // null for a unary operation
};

// DSB (kind 192): a subscripted or substring reference, or a whole entity
// (tag kDsbWholeEntity, no subscripts, no substring).
inline constexpr std::uint8_t kDsbKind = 192;
inline constexpr std::uint8_t kDsbWholeEntity = 0x01;
inline constexpr std::uint8_t kDsbSection = 0x20;  // flags_b: a section
struct Dsb {
    Dsb* next;
    std::uint8_t kind;  // kDsbKind
    std::uint8_t type;
    std::uint8_t tag;
    std::uint8_t flags_b;
    Dco* descriptor;
    il::Var* entity;
    const void* subscripts;
    const void* word;  // a further qualifier
    const void* substring;
    il::Var* associated;
};

// DSE (kind 181): a structure component chain; each element, from the base
// variable to the final component, is such a record linked through `next`.
inline constexpr std::uint8_t kDseKind = 181;
inline constexpr std::uint8_t kDseSection = 0x20;
struct Dse {
    Dse* next;
    std::uint8_t kind;  // kDseKind
    std::uint8_t flags;
    il::Record* variable;  // the base variable in the first element, a component in the others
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

// FE2's item of an assignment (codes 1 and 37), in place of FE1's.
struct AnalysedAssignment : scan::StatementItem {
    const void* target_tokens;
    const void* expression_tokens;
    const void* variable;  // VAR, DSE (181) or DSB (192)
    const void* expression;
    Dco* variable_descriptor;
    Dco* expression_descriptor;  // the source attributes
    Dco* assignment_descriptor;  // the target attributes; null: nothing to lower
};

// The first and the last of the unit's statement items, for a unit whose
// statements FE2 has put in no blocks; false when the unit records do not
// hold them (on this branch they never do).
bool unit_statement_range(const il::Pud* unit, scan::StatementItem** first, scan::StatementItem** last);

}  // namespace rzq::lower
