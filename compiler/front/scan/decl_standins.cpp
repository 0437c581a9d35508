// Stand-ins for the declaration services: the dummy-argument list, the
// unit-name check, the type selectors, the attribute list and the entity
// declaration, with the least behaviour the headers and derived types need.
#include "front/scan/decl_standins.h"

#include <cstring>

#include "driver/diagnostics.h"
#include "front/scan/fe1.h"
#include "front/scan/names.h"

namespace rzq::scan {

// "(" dummy, ... ")" after the name: each name a dummy argument (flag
// 0x4000); 1 after a message.
int Fe1Unit::read_dummy_argument_list(Der** out) {
    *out = nullptr;
    Der* tail = nullptr;
    lexer.next_token();
    if (lexer.token_class == tok::kNone && lexer.op == opc::kRightParen) return 0;
    for (;;) {
        void* object = nullptr;
        if (lexer.token_class == tok::kName) {
            ScopeEntry* e = nullptr;
            if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kUnset, 0, {}, kLookupNormal)
                        .status != 0 || !e)
                return 1;
            // The entry keeps its class: a dummy may still become a procedure.
            auto* v = record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
            if (!v) {
                make_symbol_entry(scopes, &v, e->name, false);
                e->object = v;
            }
            v->flags1 |= kVar1Dummy;
            object = v;
        } else if (lexer.token_class == tok::kNone && lexer.op == opc::kStar) {
            // An alternate return: the delimiter after the '*'.
            lexer.next_token();
            if (lexer.token_class != tok::kNone) {
                expression_message(1116, lexer.token_start, nullptr);
                return 1;
            }
        } else {
            expression_message(1110, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
            return 1;
        }
        auto* cell = permanent_.make<Der>(kDerKind);
        cell->object = object;
        if (tail) tail->next = cell;
        else *out = cell;
        tail = cell;
        if (lexer.op == opc::kRightParen) return 0;
        if (lexer.op != opc::kComma) {
            expression_message(1116, lexer.operator_start, nullptr);
            return 1;
        }
        lexer.next_token();
    }
}

// The names of the other units are not compared yet.
void Fe1Unit::check_unit_name() {}

// A selector value: read as an expression; a length that is not known to
// be constant (declaration state 6).
void Fe1Unit::parse_kind_selector() {
    Dex* value = parse_expression(nullptr);
    if (!value || level_without_operand_) {
        scopes.state.declaration_state = 3;
        return;
    }
    scopes.state.declaration_state = 6;
}

// The type record of the type keyword is not made yet: the result keeps
// the type it has.
int Fe1Unit::make_declared_type() { return 1; }

int Fe1Unit::parse_attribute_list(int) {
    driver::report_fatal_error(101, 1999);
    return 1;
}

// One entity of the pending type: a variable, or inside a definition a
// counted component; the lexer is left at the next comma or the end.
il::Var* Fe1Unit::parse_entity_declaration(bool) {
    lexer.next_token();
    if (lexer.token_class != tok::kName) {
        expression_message(1110, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        lexer.skip_to_delimiter(3);
        return nullptr;
    }
    il::Var* declared = nullptr;
    scopes.pending_type = declared_type_;
    scopes.pending_derived = declared_derived_;
    if (open_definition_) {
        il::Var* v = nullptr;
        il::Spl* name = make_name_from_token(lexer, permanent_, options_.a_U != 0);
        make_symbol_entry(scopes, &v, name, true);
        append_component(*open_definition_, *v);
        declared = v;
    } else {
        ScopeEntry* e = nullptr;
        if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kDataEntity, 0, {}, kLookupNormal)
                    .status == 0 && e) {
            il::Var* v = record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
            make_symbol_entry(scopes, &v, e->name, false);
            e->object = v;
            v->flags3 |= kVar3ExplicitType;
            declared = v;
        }
    }
    scopes.pending_type = nullptr;
    scopes.pending_derived = nullptr;
    lexer.skip_to_delimiter(3);
    return declared;
}

}  // namespace rzq::scan
