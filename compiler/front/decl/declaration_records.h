// Records of the declaration handlers that FE1's name checks and lexer read:
// namelist groups, statement functions, and the values and array marks of
// entities. Only the fields read so far are here.
#pragma once

#include <cstdint>

#include "front/scan/symbols.h"

namespace rzq::decl {

using scan::NameRecord;
using scan::SymbolEntry;

inline constexpr std::uint8_t kNamelistGroupKind = 136;        // NLN
inline constexpr std::uint8_t kStatementFunctionKind = 176;    // DFT

// NLN flag word
inline constexpr std::uint32_t kNamelistPrivate = 0x1;
struct NamelistGroup {
    NamelistGroup* next;        // the unit's namelist groups
    std::uint8_t kind;          // kNamelistGroupKind
    std::uint32_t flags;        // kNamelist...
    NameRecord* name;
};

// DFT flag word
inline constexpr std::uint32_t kStatementFunctionTyped = 0x2;
struct StatementFunction {
    StatementFunction* next;    // the scope's statement functions, newest first
    std::uint8_t kind;          // kStatementFunctionKind
    std::uint32_t flags;        // kStatementFunction...
    NameRecord* name;
};

// The value of an INTEGER named constant. The PARAMETER handler attaches it;
// until the attribute record holds the value item, it is kept beside the
// entity.
void attach_integer_value(const SymbolEntry& constant, std::int64_t value);
// 1 with *value when the named constant has an integer value, else 0.
int integer_value(const SymbolEntry& constant, std::int64_t* value);
// Forgets every attached value and array mark (a new compilation).
void clear_entity_marks();

// The array flag of an entity (its shape flags' bit 3). The DIMENSION and
// type-declaration handlers set it; until the entity holds its shape flags,
// the mark is kept beside it.
void mark_array(const SymbolEntry& entity);
int is_array(const SymbolEntry& entity);

}  // namespace rzq::decl
