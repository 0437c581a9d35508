// Records of the declaration handlers: namelist groups, statement
// functions, dimension records with their bounds and size lists, DATA items,
// dummy-argument lists, the scope prefix cache and managed member records,
// the value of a named constant and the declared extents of a component.
#pragma once

#include <cstdint>

#include "front/const/symbols.h"

namespace rzq::front {
struct Vid;
}

namespace rzq::scan {

inline constexpr std::uint8_t kStatementFunctionKind = 176;    // DFT

// NLN flag word
inline constexpr std::uint32_t kNamelistPrivate = 0x1;
inline constexpr std::uint8_t kNamelistMemberKind = 137;    // NLE
struct NamelistGroup;
// One object of a group, in the group's order.
struct NamelistMember {
    NamelistMember* next;
    std::uint8_t kind;          // kNamelistMemberKind
    NamelistGroup* group;
    front::Vid* item;           // the entity's namelist item
    std::int32_t index;         // from 1 across the scope's NAMELIST statements
    const StatementNode* statement;
    il::Spl* name;              // the name the object is listed under
};
struct NamelistGroup {
    NamelistGroup* next;        // the unit's namelist groups
    std::uint8_t kind;          // il::kind::kNln
    std::uint8_t level;         // nesting level of the unit
    std::uint32_t flags;        // kNamelist...
    il::Spl* name;
    NamelistMember* members;
    NamelistMember* last_member;
    const void* imported;       // the group it was imported from; such a group is not extended
    void* descriptor;           // the lowering's group descriptor
};

// DFT flag word
inline constexpr std::uint32_t kStatementFunctionBeingDefined = 0x1;
inline constexpr std::uint32_t kStatementFunctionTyped = 0x2;
inline constexpr std::uint32_t kStatementFunctionPromoted = 0x4;
inline constexpr std::uint32_t kStatementFunctionUntyped = 0x20;   // no type: 2018 given
inline constexpr std::uint32_t kStatementFunctionDefective = 0x40;
inline constexpr std::uint8_t kStatementDummyKind = 220;     // DAN
inline constexpr std::uint8_t kStatementDummyListKind = 222;     // DAM
// One dummy argument of a statement function: its entity and position.
struct StatementDummy {
    StatementDummy* next;
    std::uint8_t kind;          // kStatementDummyKind
    il::Var* symbol;
    std::int32_t position;      // 1 for the first
};
struct StatementDummyList {
    StatementDummyList* next;
    std::uint8_t kind;          // kStatementDummyListKind
    std::int32_t count;
    StatementDummy* head;
};
struct StatementFunction {
    StatementFunction* next;    // the scope's statement functions, newest first
    std::uint8_t kind;          // kStatementFunctionKind
    std::uint32_t flags;        // kStatementFunction...
    il::Spl* name;
    il::Ted* type;              // the result's
    StatementDummyList* dummies;  // null without dummies
    void* expression;           // DEX chain, the dummies' operands their StatementDummy records
    void* cross_reference;
    const void* type_data;      // derived type or length data of the result
    const void* statement;      // SIB of the definition
};

inline constexpr std::uint8_t kArraySpecKind = 26;         // ARD
inline constexpr std::uint8_t kBoundsArrayKind = 27;       // ULD
inline constexpr std::uint8_t kExtentListKind = 28;        // SZD
inline constexpr std::uint8_t kStrideListKind = 29;        // SFD
inline constexpr std::uint8_t kDummyListKind = 37;         // ADD
inline constexpr std::uint8_t kDummyNodeKind = 38;         // ADE
inline constexpr std::uint8_t kSectionTripletKind = 53;    // SST
inline constexpr std::uint8_t kDataItemKind = 144;         // IVL
inline constexpr std::uint8_t kScopePrefixKind = 224;
inline constexpr std::uint8_t kModuleNoteKind = 249;
inline constexpr std::uint8_t kMemberNodeKind = 254;

inline constexpr int kMaxRank = 30;

// ULD: a {lower, upper} bound expression pair per dimension (a folded bound
// is one node holding a constant; an absent bound is null).
struct BoundsArray {
    BoundsArray* next;
    std::uint8_t kind;          // kBoundsArrayKind
    std::uint32_t rank;
    scan::Dex* bounds[2 * kMaxRank];
    scan::Dex*& lower(int d) { return bounds[2 * d]; }
    scan::Dex*& upper(int d) { return bounds[2 * d + 1]; }
};

// SZD: the element count and per-dimension extents (constants).
struct ExtentList {
    ExtentList* next;
    std::uint8_t kind;          // kExtentListKind
    std::uint8_t not_constant;  // an extent is not constant
    std::uint32_t rank;
    const void* element_count;
    const void* extents[kMaxRank];
};

// SFD: the per-dimension byte strides.
struct StrideList {
    StrideList* next;
    std::uint8_t kind;          // kStrideListKind
    std::uint32_t rank;
    const void* strides[kMaxRank];
};

// SST: lower bound, upper bound and stride of one dimension.
struct SectionTriplet {
    SectionTriplet* next;
    std::uint8_t kind;          // kSectionTripletKind
    const void* lower;
    const void* upper;
    const void* stride;
};

// ARD shape bytes
inline constexpr std::uint8_t kShapeAssumedSize = 0x1, kShapeAssumedShape = 0x2;   // shape
inline constexpr std::uint8_t kShapeExplicit = 0x1, kShapeDeferred = 0x2;          // shape2
struct ArraySpec {
    ArraySpec* next;
    std::uint8_t kind;          // kArraySpecKind
    std::uint8_t shape;         // kShapeAssumed...
    std::uint8_t shape2;        // kShapeExplicit, kShapeDeferred
    std::uint32_t rank;
    il::Ted* element_type;
    const void* total_size;
    StrideList* strides;
    ExtentList* extents;
    BoundsArray* bounds;
    const void* bounds_expression;
    const scan::StatementNode* statement;   // the declaring statement
    SectionTriplet* triplets;   // named-constant arrays, one per dimension
};

// IVL: a DATA statement group or an initialization.
struct DataItem {
    DataItem* next;
    std::uint8_t kind;          // kDataItemKind
    std::uint16_t sequence;     // managed target: the DATA item's number
    scan::Dex* objects;
    scan::ValueItem* values;
    const scan::StatementNode* statement;
};

// ADE flag word
inline constexpr std::uint32_t kDummyAlternateReturn = 0x1;
struct DummyNode {
    DummyNode* next;
    std::uint8_t kind;          // kDummyNodeKind
    il::Var* symbol;            // null for an alternate return
    std::uint32_t number;       // counting named dummies
    std::uint32_t flags;        // kDummy...
};
struct DummyList {
    DummyList* next;
    std::uint8_t kind;          // kDummyListKind
    DummyNode* last;
    std::uint32_t named;
    std::uint32_t count;
    DummyNode* first;
};

// A resolved dotted prefix in a scope's cache.
struct ScopePrefix {
    ScopePrefix* next;
    std::uint8_t kind;          // kScopePrefixKind
    il::Spl* name;
    void* unit;
};

// A module kept in memory, or a managed method unit.
inline constexpr std::uint32_t kModuleNoteHasClass = 0x100, kModuleNoteNoNested = 0x20;
struct ModuleNote {
    ModuleNote* next;
    std::uint8_t kind;          // kModuleNoteKind
    std::uint8_t unit_kind;
    std::uint32_t flags;        // kModuleNote...
    il::Spl* name;
    void* managed_class;
};

// A managed class member.
struct MemberNode {
    MemberNode* next;
    std::uint8_t kind;          // kMemberNodeKind
    il::Spl* name;
    void* member;               // DIB
    const scan::StatementNode* statement;
};

// The value of an INTEGER named constant: the INTEGER(1)-INTEGER(8)
// constant node of its value item. 1 with *value, else 0 (no value item, or
// a value that is no integer constant).
int integer_value(const il::Var& constant, std::int64_t* value);

// The extents of an explicit-shape array component from the bounds of its
// array specification, when each is one node holding an INTEGER constant
// (an absent lower bound is 1): the rank, or 0 when a bound is not such a
// constant or the component has no explicit shape.
int declared_constant_extents(const il::Var& component, std::int64_t (&extents)[kMaxRank]);
// Their product (at most past INT32_MAX by one factor), or -1 without them.
std::int64_t declared_constant_elements(const il::Var& component);

}  // namespace rzq::scan

// The declaration handlers name them as their own.
namespace rzq::decl {
using scan::ArraySpec;
using scan::BoundsArray;
using scan::DataItem;
using scan::DummyList;
using scan::DummyNode;
using scan::ExtentList;
using scan::MemberNode;
using scan::ModuleNote;
using scan::NamelistGroup;
using scan::NamelistMember;
using scan::ScopePrefix;
using scan::SectionTriplet;
using scan::StatementDummy;
using scan::StatementDummyList;
using scan::StatementFunction;
using scan::StrideList;
using scan::declared_constant_extents;
using scan::integer_value;
using scan::kArraySpecKind;
using scan::kBoundsArrayKind;
using scan::kDataItemKind;
using scan::kDummyAlternateReturn;
using scan::kDummyListKind;
using scan::kDummyNodeKind;
using scan::kExtentListKind;
using scan::kMaxRank;
using scan::kMemberNodeKind;
using scan::kModuleNoteHasClass;
using scan::kModuleNoteKind;
using scan::kModuleNoteNoNested;
using scan::kNamelistPrivate;
using scan::kScopePrefixKind;
using scan::kSectionTripletKind;
using scan::kShapeAssumedShape;
using scan::kShapeAssumedSize;
using scan::kShapeDeferred;
using scan::kShapeExplicit;
using scan::kStatementDummyKind;
using scan::kStatementDummyListKind;
using scan::kStatementFunctionBeingDefined;
using scan::kStatementFunctionDefective;
using scan::kStatementFunctionKind;
using scan::kStatementFunctionPromoted;
using scan::kStatementFunctionTyped;
using scan::kStrideListKind;
}  // namespace rzq::decl
