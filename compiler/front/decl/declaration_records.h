// Records of the declaration handlers that FE1's name checks and lexer read:
// namelist groups, statement functions, and the value of a named constant.
// Only the fields read so far are here.
#pragma once

#include <cstdint>

#include "front/scan/symbols.h"

namespace rzq::decl {


inline constexpr std::uint8_t kStatementFunctionKind = 176;    // DFT

// NLN flag word
inline constexpr std::uint32_t kNamelistPrivate = 0x1;
struct NamelistGroup {
    NamelistGroup* next;        // the unit's namelist groups
    std::uint8_t kind;          // il::kind::kNln
    std::uint32_t flags;        // kNamelist...
    il::Spl* name;
};

// DFT flag word
inline constexpr std::uint32_t kStatementFunctionBeingDefined = 0x1;
inline constexpr std::uint32_t kStatementFunctionTyped = 0x2;
inline constexpr std::uint32_t kStatementFunctionPromoted = 0x4;
inline constexpr std::uint32_t kStatementFunctionDefective = 0x40;
inline constexpr std::uint8_t kDummyNodeKind = 220;     // DAN
inline constexpr std::uint8_t kDummyListKind = 222;     // DAM
// One dummy argument of a statement function: its entity and position.
struct DummyNode {
    DummyNode* next;
    std::uint8_t kind;          // kDummyNodeKind
    il::Var* symbol;
    std::int32_t position;      // 1 for the first
};
struct DummyList {
    DummyList* next;
    std::uint8_t kind;          // kDummyListKind
    std::int32_t count;
    DummyNode* head;
};
struct StatementFunction {
    StatementFunction* next;    // the scope's statement functions, newest first
    std::uint8_t kind;          // kStatementFunctionKind
    std::uint32_t flags;        // kStatementFunction...
    il::Spl* name;
    il::Ted* type;              // the result's
    DummyList* dummies;         // null without dummies
    void* expression;           // DEX chain, the dummies' operands their DummyNodes
    void* cross_reference;
    const void* type_data;      // derived type or length data of the result
    const void* statement;      // SIB of the definition
};

// The value of an INTEGER named constant: the INTEGER(1)-INTEGER(8)
// constant node of its value item. 1 with *value, else 0 (no value item, or
// a value that is no integer constant).
int integer_value(const il::Var& constant, std::int64_t* value);

}  // namespace rzq::decl
