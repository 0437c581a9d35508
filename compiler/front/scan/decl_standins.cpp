// Stand-ins for the declaration services: the dummy-argument list, the
// unit-name check and the type selectors, with the least behaviour the
// headers and derived types need.
#include "front/scan/decl_standins.h"

#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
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
            for (const Der* d = *out; d; d = d->next)
                if (d->object == v) {
                    symbol_message(1330, e->name, true);
                    return 1;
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

// 1374 when the current token, the name of a unit of the file or of an
// external procedure's ENTRY, names an earlier unit of the file.
void Fe1Unit::check_unit_name() {
    if (unit_state != kUnitStart && unit_state != kInUnit) return;
    for (const driver::UnitEntry* u = unit_list; u && u != &unit_; u = u->next) {
        if (u->default_name || !u->name || u->name_length != lexer.length ||
            std::memcmp(u->name, lexer.token, lexer.length) != 0)
            continue;
        expression_message(1374, lexer.token_start, std::string(lexer.written, lexer.length).c_str());
        return;
    }
}

// A selector value: read as an expression; a length that is not known to
// be constant (declaration state 6).
void Fe1Unit::parse_kind_selector() {
    Dex* value = parse_expression(nullptr);
    if (!value || level_without_operand_) {
        scopes.state.declaration_state = 3;
        return;
    }
    // A constant selector keeps its value for the prefix's type record.
    std::int64_t k = 0;
    if (constant_chain_value(value, &k) && k >= 0 && k <= 0x7fffffff) {
        scopes.state.declaration_state = 5;
        prefix_selector_value_ = static_cast<std::int32_t>(k);
        return;
    }
    scopes.state.declaration_state = 6;
}

}  // namespace rzq::scan
