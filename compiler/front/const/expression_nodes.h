// Expression nodes (DEX): the parser's infix chains, which the
// initialization-expression evaluator folds and rewrites.
#pragma once

#include <cstdint>

namespace rzq::scan {
struct ScopeEntry;
struct LineRecord;
}  // namespace rzq::scan

namespace rzq::front {

inline constexpr std::uint8_t kExpressionKind = 208;          // DEX

// Operand forms.
namespace dex_form {
inline constexpr std::uint8_t kOperand = 0;
inline constexpr std::uint8_t kElement = 1;            // array element or section
inline constexpr std::uint8_t kProcedure = 2;          // procedure reference
inline constexpr std::uint8_t kStatementFunction = 3;
inline constexpr std::uint8_t kParenthesised = 4;      // or a substring range
inline constexpr std::uint8_t kArrayConstructor = 5;
inline constexpr std::uint8_t kStructureConstructor = 6;
inline constexpr std::uint8_t kComponents = 7;
inline constexpr std::uint8_t kImpliedDo = 8;
}  // namespace dex_form

struct Dex {
    Dex* next;
    std::uint8_t kind;               // kExpressionKind
    std::uint8_t op;                 // operator that follows the operand
    std::uint8_t form;               // dex_form
    std::uint16_t flags;
    std::uint32_t item_count;
    void* operand;                   // form 0: record; else the group's first node
    void* defined_operator;
    scan::ScopeEntry* scope_entry;   // host-associated entry holding a back-link
    const scan::LineRecord* operand_line;
    const scan::LineRecord* operator_line;
    std::uint16_t operand_column, operator_column;
};

}  // namespace rzq::front
