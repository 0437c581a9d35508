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
inline constexpr std::uint32_t kStatementFunctionTyped = 0x2;
struct StatementFunction {
    StatementFunction* next;    // the scope's statement functions, newest first
    std::uint8_t kind;          // kStatementFunctionKind
    std::uint32_t flags;        // kStatementFunction...
    il::Spl* name;
};

// The value of an INTEGER named constant: the INTEGER(1)-INTEGER(8)
// constant node of its value item. 1 with *value, else 0 (no value item, or
// a value that is no integer constant).
int integer_value(const il::Var& constant, std::int64_t* value);

}  // namespace rzq::decl
