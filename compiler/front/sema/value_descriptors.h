// FE2's expression and I/O records that FE3 lowers: value descriptors
// (DCO) with their shape records (DYS), operation nodes (DDY), whole-entity
// references (DSB), the analysed statements that replace FE1's items, and
// the I/O control table (DCT) with its specifiers and list items (DIO, DDO).
// Every record kind, field and flag bit is named here once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "front/const/expression_nodes.h"
#include "front/const/declaration_records.h"
#include "front/const/assembly.h"
#include "il/variables.h"

namespace rzq::sema {

// ---- record kinds --------------------------------------------------------------------
inline constexpr std::uint8_t kDseKind = 181;             // a part of a component reference chain
inline constexpr std::uint8_t kDsbKind = 192;             // whole-entity / subscripted reference
inline constexpr std::uint8_t kDcoKind = 193;             // value descriptor
inline constexpr std::uint8_t kDctKind = 198;             // I/O control table
inline constexpr std::uint8_t kDdoKind = 199;             // array I/O item
inline constexpr std::uint8_t kDioKind = 200;             // I/O item
inline constexpr std::uint8_t kDysKind = 205;             // shape record
inline constexpr std::uint8_t kDdyKind = 209;             // operation node
inline constexpr std::uint8_t kIoSpecifierKind = 164;     // a checked control specifier

// ---- operator codes ------------------------------------------------------------------
namespace op {
inline constexpr std::uint8_t kUnaryPlus = 1, kUnaryMinus = 2, kPlus = 3, kMinus = 4, kTimes = 5, kDivide = 6,
                              kPower = 7;
inline constexpr std::uint8_t kEq = 8, kNe = 9, kLt = 10, kLe = 11, kGt = 12, kGe = 13;
inline constexpr std::uint8_t kNot = 14, kOr = 15, kAnd = 16, kEqv = 17, kNeqv = 18, kXor = 19, kEor = 34;
inline constexpr std::uint8_t kConcat = 20, kDefinedBinary = 50, kDefinedUnary = 58;
}  // namespace op

// ---- DYS: shape record ---------------------------------------------------------------
// The same layout as the declarations' extent list (SZD, kind 28), which is
// read as a shape record too.
inline constexpr std::uint8_t kShapeNotConstant = 0x1;     // an extent is not constant
inline constexpr std::uint8_t kShapeMismatch = 0x2;        // the two shapes combined do not conform
inline constexpr std::uint8_t kShapeConstructorScalar = 0x4;   // an array constructor combined with a scalar
struct Dys {
    Dys* next;
    std::uint8_t kind;          // kDysKind, or decl::kExtentListKind
    std::uint8_t flags;         // kShape...
    std::uint32_t rank;
    const void* element_count;  // an interned constant, or null
    const void* extents[decl::kMaxRank];   // interned constants (equal extents: the same node), or null
};
static_assert(offsetof(Dys, flags) == offsetof(decl::ExtentList, not_constant));
static_assert(offsetof(Dys, rank) == offsetof(decl::ExtentList, rank));
static_assert(offsetof(Dys, element_count) == offsetof(decl::ExtentList, element_count));
static_assert(offsetof(Dys, extents) == offsetof(decl::ExtentList, extents));

// ---- DCO: value descriptor -----------------------------------------------------------
inline constexpr std::uint16_t kDcoShapeNotConstant = 0x0001;
inline constexpr std::uint16_t kDcoTransformational = 0x0002;   // expression flag: a transformational was referenced
inline constexpr std::uint16_t kDcoStructureValue = 0x0020;
inline constexpr std::uint16_t kDcoPrecision = 0x0200;          // precision mark
inline constexpr std::uint16_t kDcoLogicalNumericMix = 0x0400;  // an assignment mixes LOGICAL and numeric (511)
struct Dco {
    Dco* next;
    std::uint8_t kind;          // kDcoKind
    std::uint8_t type;          // ValueTypeCode of the value
    std::uint8_t second_type;   // the type an operation is evaluated or compared in
    std::uint16_t flags;        // kDco...
    const void* derived_type;   // DDT, or null
    Dys* shape;                 // null for a scalar
};

// ---- DDY: operation node -------------------------------------------------------------
// An expression's nodes are chained in creation order; the tree's root is
// the value FE2 stores.
inline constexpr std::uint8_t kDdyWidened = 0x01;          // single precision combined with double by its parent
inline constexpr std::uint8_t kDdyLogicalAsInteger = 0x10; // logical operands computed as integers
inline constexpr std::uint8_t kDdyParenthesized = 0x40;
struct Ddy {
    Ddy* next;                  // the expression's operation chain, in creation order
    std::uint8_t kind;          // kDdyKind
    std::uint8_t op;            // op::
    std::uint8_t flags;         // kDdy...
    Dco* descriptor;
    const void* left;           // the only operand of a unary operation
    const void* right;          // null for a unary operation
};

// ---- DSB: a reference to a whole entity (dummy arguments) --------------------------
inline constexpr std::uint8_t kDsbWholeEntity = 0x01;      // tag: no subscripts, no substring
struct Dsb {
    Dsb* next;
    std::uint8_t kind;          // kDsbKind
    std::uint8_t type;          // the entity's type code
    std::uint8_t tag;           // kDsb...
    std::uint8_t flags_b;
    Dco* descriptor;
    il::Var* entity;
    const void* subscripts;     // null: a whole-entity reference
    const void* word;
    const void* substring;
    il::Var* associated;        // the variable the dummy's attribute record names
};

// DSB flag byte B: the marks carried into a component part.
inline constexpr std::uint8_t kDsbMark5 = 0x20, kDsbMark6 = 0x40, kDsbMark7 = 0x80;

// ---- DSE: one part of a component reference chain ------------------------------------
// Flag byte A.
inline constexpr std::uint8_t kDsePointer = 0x01;          // a POINTER component
inline constexpr std::uint8_t kDseCopied = 0x02;           // carried from the reference
inline constexpr std::uint8_t kDseArrayReference = 0x04;   // the reference is an array
inline constexpr std::uint8_t kDseArrayComponent = 0x08;   // the component is an array
inline constexpr std::uint8_t kDseMark5 = 0x20, kDseMark6 = 0x40;
// Flag byte B.
inline constexpr std::uint8_t kDseHolderPart = 0x20;       // the holder of a held entity
struct Dse {
    Dse* next;                  // the next part of the chain
    std::uint8_t kind;          // kDseKind
    std::uint8_t flags_a;       // kDse... (byte A)
    std::uint8_t flags_b;       // kDseHolderPart
    il::Var* component;         // the part's entity or component
    const void* subscripts;
    const void* substring;
    const void* words[2];       // taken over from a DSB: its word and base object
    Dco* descriptor;
};

// ---- DTS, DTE: a structure constructor and its component values --------------------
inline constexpr std::uint8_t kDtsKind = 211;
inline constexpr std::uint8_t kDteKind = 212;
inline constexpr std::uint8_t kDteSignedOrParenthesized = 0x01;   // the value began with + or (
struct Dte {
    Dte* next;
    std::uint8_t kind;          // kDteKind
    std::uint8_t type;          // the value's type code
    std::uint8_t flags;         // kDte...
    Dco* descriptor;            // the value's, with the component's type code
    const void* value;          // the analysed value
    il::Var* component;
};
struct Dts {
    Dts* next;
    std::uint8_t kind;          // kDtsKind
    std::uint8_t type;          // 18
    Dco* descriptor;            // type 18, kDcoStructureValue
    std::uint32_t count;        // the number of values
    const void* derived_type;   // the type's DDT
    Dte* values;                // one per component, in order
};

// ---- analysed statements (DSY) -------------------------------------------------------
// FE2 replaces FE1's item of an assignment (codes 1 and 37) by this one.
struct AnalysedAssignment : scan::StatementItem {
    front::Dex* target_tokens;
    front::Dex* expression_tokens;
    const void* variable;       // the analysed variable (null when left unanalysed)
    const void* expression;     // the analysed expression: the root of its tree
    Dco* variable_descriptor;
    Dco* expression_descriptor;
    Dco* assignment_descriptor; // the expression's, with the variable's type as second type
};

// ---- I/O: specifiers, control table, items --------------------------------------------
// IoSpecifier::state (UNIT=).
inline constexpr std::uint8_t kUnitStateNumber = 0, kUnitStateDefault = 1, kUnitStateInternal = 2;
// IoSpecifier::form (FMT=).
inline constexpr std::uint8_t kFormatLabel = 0, kFormatListDirected = 1, kFormatExpression = 2,
                              kFormatArray = 3, kFormatLabelVariable = 6;
// IoSpecifier::flags.
inline constexpr std::uint8_t kSpecifierKeys = 0x2, kSpecifierCond = 0x4;
struct IoSpecifier {
    IoSpecifier* next;          // the control table's chain, by ascending code
    std::uint8_t kind;          // kIoSpecifierKind
    std::uint8_t code;          // specifier code 1-71
    std::uint8_t state;         // kUnitState...
    std::uint8_t form;          // kFormat...
    std::uint8_t flags;         // kSpecifier...
    Dco* descriptor;            // of the checked value
    const void* value;          // the analysed value (a label, FND or namelist record as FE1 left it)
};

inline constexpr std::uint8_t kDctNoList = 0x1, kDctKeyed = 0x2, kDctBranch = 0x4;
inline constexpr std::uint32_t kDctIdForm = 0x1;
struct Dct {
    Dct* next;
    std::uint8_t kind;          // kDctKind
    il::Record* first_item;     // of the statement's own transfer (DIO or DDO)
    std::uint8_t flags;         // kDct...
    std::int16_t positional_count;
    IoSpecifier* first_specifier;
    IoSpecifier* last_significant;
    std::uint32_t flags2;       // kDctIdForm
};

inline constexpr std::uint8_t kItemLast = 0x1;              // the statement's last item
struct Dio {
    il::Record* next;           // the next item of the same transfer
    std::uint8_t kind;          // kDioKind
    std::uint8_t flags;         // kItem...
    const void* item;           // the root of the analysed item (null: the end-of-statement record)
    Dco* descriptor;
};

// Ddo::form
inline constexpr std::uint8_t kDdoNest = 1, kDdoSection = 2, kDdoAssumedShape = 3, kDdoPointer = 4;
// One level of an implied-DO nest transferred as one array item (form 1):
// the analysed parameters (constants in the DO variable's type) and the
// constant trip count (null when not constant).
struct DdoLevel {
    il::Var* variable;
    const void* step;           // null: 1
    const void* end;
    const void* start;
    const void* trip_count;
};
struct Dsu;
struct Ddo {
    Dco* descriptor;            // in the link word's place
    std::uint8_t kind;          // kDdoKind
    il::Record* next;           // the next item of the same transfer
    std::uint8_t flags;         // kItem...
    std::uint8_t form;          // kDdo...
    std::int16_t rank;          // form 1: the nest depth
    std::int16_t count;         // form 1: the number of items
    const void* item;           // form 1: the first item
    // Form 1: the levels, innermost first; per item its analysed element
    // reference and its subscripts' terms (a subscript record whose slots
    // hold DSS chains).
    DdoLevel* levels;
    const void** items;
    Dsu** terms;
};

// An I/O statement as FE2 leaves it (its FE1 item replaced), and each
// further transfer of its items: an item-transfer statement with the same
// code and position, whose control table is null.
struct IoStatement : scan::StatementItem {
    Dct* control;               // null in an item-transfer statement
    il::Lbd* routine;           // the noted run-time routine, or null
    front::Dex* list;           // FE1's item list
    il::Record* first_item;     // an item-transfer statement's items
    bool unanalysed;            // a specifier or item was left without its analysis
};

}  // namespace rzq::sema
