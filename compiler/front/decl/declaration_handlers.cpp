// FE1's members that read the declaration services (an attribute
// statement's array specification, a function prefix's type) and the
// table through which FE1 reaches this library's handlers.
#include "front/decl/declaration_handlers.h"

#include "front/decl/declaration_services.h"
#include "front/decl/declaration_statements.h"
#include "front/decl/service_helpers.h"
#include "front/scan/declaration_handlers.h"

namespace rzq::scan {

// The array specification after an attribute statement's entity (the
// current token's operator is its "("): read and given to the entity, the
// lexer left after its ")". With deferred_only a shape other than a deferred
// one is 1345. False after a message.
bool Fe1Unit::attribute_array_spec(ScopeEntry& e, il::Var& v, bool deferred_only) {
    TokenPlace at{nullptr, 0};
    if (current_ && lexer.operator_start >= 0) at = token_position(*current_, lexer.operator_start);
    decl::ArraySpec* spec = decl::read_array_spec(*this, &v, at.line, at.column);
    if (!spec) return false;
    lexer.next_token();
    if (deferred_only && !(spec->shape2 & decl::kShapeDeferred)) {
        symbol_message(1345, e.name, true);
        return false;
    }
    decl::give_array_spec(*this, v, *spec);
    return true;
}

// The type record of a prefix type keyword without a selector, with a
// constant kind, size or CHARACTER length, or with an assumed CHARACTER
// length, made by the declaration service as the pending type. A selector
// that is an expression (a CHARACTER length of the dummies) is read again
// by the declaration's own type reader, the lexer back at the type keyword
// (2 when the length stays an expression); it reports a kind that is not
// constant.
int Fe1Unit::make_declared_type() {
    const std::uint8_t state = scopes.state.declaration_state;
    if (state == decl::kSelectorExpression) {
        decl::WorkArea& w = decl::work_area(*this);
        const std::uint8_t type_class = w.type_class, selector_state = w.selector_state;
        const std::int32_t selector_value = w.selector_value;
        const void* selector_constant = w.selector_constant;
        auto* type = static_cast<il::Ted*>(decl::parse_type_specification(*this));
        const bool length_expression = type && type->type == 17 && w.selector_state == decl::kSelectorExpression;
        w.type_class = type_class;
        w.selector_state = selector_state;
        w.selector_value = selector_value;
        w.selector_constant = selector_constant;
        if (!type) return 1;
        if (length_expression) {
            il::Ted* own = make_type_record(types, permanent_area(), 17, nullptr);
            own->size = type->size;
            type = own;
        }
        scopes.pending_type = type;
        return length_expression ? 2 : 0;
    }
    const bool constant = state == decl::kSelectorConstant;
    const bool assumed = state == decl::kSelectorAssumed && scopes.state.type_keyword == decl::keyword::kCharacter;
    if (state != decl::kSelectorNone && !constant && !assumed) return 1;
    decl::WorkArea& w = decl::work_area(*this);
    const std::uint8_t type_class = w.type_class, selector_state = w.selector_state;
    const std::int32_t selector_value = w.selector_value;
    const void* selector_constant = w.selector_constant;
    w.type_class = scopes.state.type_keyword;
    w.selector_state = constant ? decl::kSelectorConstant : assumed ? decl::kSelectorAssumed : decl::kSelectorNone;
    w.selector_value = constant ? prefix_selector_value_ : 0;
    // A CHARACTER prefix's constant length.
    if (constant && w.type_class == decl::keyword::kCharacter)
        w.selector_constant = decl::detail::address_constant(*this, prefix_selector_value_);
    il::Ted* type = nullptr;
    const int failed = decl::make_declared_type(*this, &type, true, nullptr, 0);
    w.type_class = type_class;
    w.selector_state = selector_state;
    w.selector_value = selector_value;
    w.selector_constant = selector_constant;
    if (failed || !type) return 1;
    scopes.pending_type = type;
    return 0;
}

}  // namespace rzq::scan

namespace rzq::decl {

void install_declaration_handlers() {
    scan::DeclarationHandlers h;
    h.statement = dispatch_declaration_statement;
    h.remaining = dispatch_remaining_declaration;
    h.attribute_array_spec = [](scan::Fe1Unit& u, scan::ScopeEntry& e, il::Var& v, bool deferred_only) {
        return u.attribute_array_spec(e, v, deferred_only);
    };
    h.type_definition = [](scan::Fe1Unit& u) { u.fe1_type_definition(); };
    h.type_declaration = [](scan::Fe1Unit& u) { u.fe1_type_declaration(); };
    h.prefix_type = [](scan::Fe1Unit& u) { return u.make_declared_type(); };
    scan::set_declaration_handlers(h);
}

}  // namespace rzq::decl
