// The declaration statements' handlers, which the declaration library
// gives FE1 (decl::install_declaration_handlers); FE1 calls them through
// this table. An entry not given stops with an internal error.
#pragma once

#include <cstdint>

#include "front/const/symbols.h"

namespace rzq::scan {

class Fe1Unit;

struct DeclarationHandlers {
    // The handler of a declaration statement code; false for another code.
    bool (*statement)(Fe1Unit& unit, std::uint8_t code) = nullptr;
    // The handler of IMPLICIT, DIMENSION, DATA, INTERFACE and the other
    // remaining declaration statements; false for another code.
    bool (*remaining)(Fe1Unit& unit, std::uint8_t code) = nullptr;
    // An attribute statement's array specification given to the entity.
    bool (*attribute_array_spec)(Fe1Unit& unit, ScopeEntry& entry, il::Var& entity, bool deferred_only) = nullptr;
    // TYPE of a derived-type definition.
    void (*type_definition)(Fe1Unit& unit) = nullptr;
    // TYPE(name) and CLASS(name) declarations.
    void (*type_declaration)(Fe1Unit& unit) = nullptr;
    // The pending type of a function prefix's type keyword; 1 when not made,
    // 2 when made with a CHARACTER length that is an expression.
    int (*prefix_type)(Fe1Unit& unit) = nullptr;
};

const DeclarationHandlers& declaration_handlers();
void set_declaration_handlers(const DeclarationHandlers& handlers);

}  // namespace rzq::scan
