// Expression chains (DEX) and their deep copy.
#pragma once

#include <cstdint>

#include "front/const/expression_nodes.h"
#include "front/scan/symbols.h"

namespace rzq::scan {

using front::Dex;
using front::kExpressionKind;
inline constexpr std::uint8_t kProcedureReferenceKind = 167;
inline constexpr std::uint8_t kImpliedDoControlKind = 172;

struct ProcedureReference {
    ProcedureReference* next;        // the scope's procedure-reference list
    std::uint8_t kind;               // kProcedureReferenceKind
    std::uint16_t flags;
    void* callee;
    void* result;
    void* entity;
    const void* statement;
    void* interface;
};

struct ImpliedDoControl {
    void* next;                      // link of the DO variable's back-link
    std::uint8_t kind;               // kImpliedDoControlKind
    std::uint8_t flags;              // bit 0: step written
    std::int16_t column;
    ScopeEntry* do_variable;
    Dex* start;
    Dex* end;
    Dex* step;
    const LineRecord* line;
};


// The areas and lists a copy is made into.
struct ExpressionCopyContext {
    RecordArena* expression_area = nullptr;   // DEX nodes, back-links
    RecordArena* statement_area = nullptr;    // procedure references
    UnitInfo* scope = nullptr;                // current scope
    // The current scope's list of procedure references the copies join;
    // none: the copies join no list.
    ProcedureReference** scope_references = nullptr;
};

// A deep copy of the chain from first: groups, procedure references and
// implied-DO controls are copied; symbols, constants and names are shared.
Dex* copy_expression_tree(ExpressionCopyContext& c, const Dex* first);

}  // namespace rzq::scan
