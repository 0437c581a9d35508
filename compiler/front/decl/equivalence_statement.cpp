// The EQUIVALENCE statement: a set record per parenthesised list, one object
// record per object with its subscripts and substring start folded to
// constants of the default integer kind.
#include "front/decl/declaration_statements.h"
#include "front/decl/statement_entities.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

constexpr std::uint32_t kEquivalenceClassMask = 0x7ff7fbe;
constexpr scan::LookupRequest kEquivalenceRequest{486, 511, 0x47c203d};
constexpr int kSubscriptWarning = 7;

bool punctuation(const scan::Lexer& lx) { return lx.token_class == tok::kNone; }

// An integer constant of the default kind from the expression at the scan
// position; null when it is none (no message).
const void* integer_part(scan::Fe1Unit& u) {
    scan::Dex* last = nullptr;
    scan::Dex* e = u.parse_expression(&last);
    void* result = nullptr;
    std::int64_t v = 0;
    if (!e || empty_expression(e, last) || evaluate_constant(e, &result, nullptr) != 0 ||
        !integer_constant_value(result, &v))
        return nullptr;
    const int type = default_integer_type(&u.options());
    return static_cast<il::Cnt*>(result)->type == type ? result : convert_integer(result, type);
}

bool next_is(scan::Fe1Unit& u, std::uint8_t code) {
    scan::Lexer& lx = u.lexer;
    const Checkpoint cp = save(lx);
    const bool quiet = lx.suppress;
    lx.suppress = true;
    lx.next_token();
    const bool is = punctuation(lx) && lx.op == code;
    lx.suppress = quiet;
    restore(lx, cp);
    return is;
}

EquivalenceObject* read_equivalence_object(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    // After a message inside the object: to its ")", then to the next ")"
    // or "," of the set.
    auto drop = [&]() -> EquivalenceObject* {
        if (lx.op != opc::kRightParen) lx.skip_to_delimiter(4);
        if (lx.op != opc::kEnd) lx.next_token();
        lx.skip_to_delimiter(2);
        return nullptr;
    };
    lx.next_token();
    const scan::TokenPlace at = current_place(u);
    if (lx.token_class != tok::kName && lx.token_class != 3) return report(u, 1110, at), drop();
    scan::ScopeEntry* e = nullptr;
    bool existed = false;
    il::Var* v = variable_entity(u, &e, kEquivalenceClassMask, kEquivalenceRequest, &existed);
    if (!v) {
        if (e) report(u, 1110, at);
        lx.skip_to_delimiter(2);
        return nullptr;
    }
    const il::Spl* name = v->name.spelling;
    if (v->flags2 & scan::kVar2NamedConstant) {
        report(u, 1715, at, name);
        lx.skip_to_delimiter(2);
        return nullptr;
    }
    if (existed && (v->flags1 & scan::kVar1Target)) report(u, 1798, at, name);
    const void* subscripts[kEquivalenceSubscriptLimit] = {};
    int count = 0;
    std::uint16_t form = 0;
    const void* start = nullptr;
    auto substring = [&]() -> bool {
        form |= kEquivalenceSubstring;
        const void* end = nullptr;
        if (next_is(u, opc::kColon)) {
            lx.next_token();
            form |= kEquivalenceStartOmitted;
        } else {
            start = integer_part(u);
            if (!start) return report(u, 1705, at, name), false;
            if (lx.op != opc::kColon) return report(u, 1104, delimiter_place(u)), false;
        }
        if (next_is(u, opc::kRightParen)) {
            lx.next_token();
            form |= kEquivalenceEndOmitted;
        } else {
            end = integer_part(u);
            if (!end) return report(u, 1705, at, name), false;
            if (lx.op != opc::kRightParen) return report(u, 1104, delimiter_place(u)), false;
        }
        std::int64_t a = 0, b = 0;
        if (start && end && integer_constant_value(start, &a) && integer_constant_value(end, &b) && a > b)
            return report(u, 1188, at, name), false;
        return true;
    };
    if (lx.op == opc::kLeftParen) {
        const int kind = classify_parenthesis(u);
        if (kind == 1) {
            if (!(v->shape_flags & scan::kShapeArray)) v->flags3 |= scan::kVar3NoCompletion;
            for (;;) {
                if (count == kEquivalenceSubscriptLimit) return report(u, 1094, at, name), drop();
                if (count >= kSubscriptWarning && u.options().managed_target) report(u, 4009, at);
                const void* c = integer_part(u);
                if (!c) return report(u, 1705, at, name), drop();
                subscripts[count++] = c;
                if (lx.op == opc::kRightParen) break;
                if (lx.op != opc::kComma) return report(u, 1104, delimiter_place(u)), drop();
            }
            form |= kEquivalenceSubscripted;
            if (count > kSubscriptWarning && !u.options().managed_target) report(u, 1096, at, name);
            lx.next_token();
            if (!punctuation(lx)) {
                report(u, 1104, current_place(u));
                lx.skip_to_delimiter(2);
            } else if (lx.op == opc::kLeftParen) {
                if (!substring()) return drop();
                lx.next_token();
                if (!punctuation(lx)) {
                    report(u, 1104, current_place(u));
                    lx.skip_to_delimiter(2);
                }
            }
        } else if (kind == 2) {
            if (!substring()) return drop();
            lx.next_token();
            if (!punctuation(lx)) {
                report(u, 1104, current_place(u));
                lx.skip_to_delimiter(2);
            }
        } else {
            return report(u, 1104, delimiter_place(u)), drop();
        }
    }
    if (lx.op != opc::kComma && lx.op != opc::kRightParen) {
        report(u, 1104, delimiter_place(u));
        lx.skip_to_delimiter(2);
    }
    auto* o = declaration_area(u).make<EquivalenceObject>(kEquivalenceObjectKind);
    o->variable = v;
    o->substring_start = start;
    o->subscript_count = static_cast<std::uint8_t>(count);
    o->form = form;
    for (int i = 0; i < count; ++i) o->subscripts[i] = subscripts[i];
    if (u.references.cross_reference && u.current())
        scan::add_reference(u.references, u.current()->node, v, 2, 1, nullptr);
    v->flags2 |= scan::kVar2Equivalenced;
    if (scan::Attributes* d = scan::attributes_of(v)) {
        d->attributes |= scan::kAttrEquivalenced;
        if (u.scopes.scope && u.scopes.scope->unit_kind == 7) d->size_flags |= scan::kSizeModuleEquivalence;
    }
    return o;
}

EquivalenceSet* read_equivalence_set(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    auto recover = [&]() -> EquivalenceSet* {
        if (lx.op != opc::kComma && lx.op != opc::kEnd) lx.skip_to_delimiter(3);
        return nullptr;
    };
    if (!punctuation(lx) || lx.op != opc::kLeftParen) {
        report(u, 1117, punctuation(lx) ? delimiter_place(u) : current_place(u));
        return recover();
    }
    auto* set = declaration_area(u).make<EquivalenceSet>(kEquivalenceSetKind);
    set->statement = u.current() ? u.current()->node : nullptr;
    EquivalenceObject* last = nullptr;
    for (;;) {
        if (EquivalenceObject* o = read_equivalence_object(u)) {
            if (last) last->next = o;
            else set->first = o;
            last = o;
        }
        if (lx.op == opc::kEnd) return set;
        if (lx.op == opc::kRightParen) break;
    }
    lx.next_token();
    if (!punctuation(lx) || (lx.op != opc::kComma && lx.op != opc::kEnd)) {
        report(u, 1116, current_place(u));
        return recover();
    }
    return set;
}

}  // namespace

EquivalenceSet* equivalence_sets(const il::Pud& unit) {
    return unit.info ? unit.info->equivalence_sets : nullptr;
}

DataItem* initialization_items(const il::Pud& unit) {
    return unit.info ? static_cast<DataItem*>(unit.info->initializations) : nullptr;
}

void fe1_equivalence_statement(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    lx.read_keyword_text(11);
    lx.next_token();
    il::Pud* unit = u.scopes.scope;
    for (bool first = true; lx.op != opc::kEnd; first = false) {
        if (!first) lx.next_token();
        EquivalenceSet* set = read_equivalence_set(u);
        if (!set || !unit || !unit->info) continue;
        EquivalenceSet** tail = &unit->info->equivalence_sets;
        while (*tail) tail = &(*tail)->next;
        *tail = set;
    }
}

}  // namespace rzq::decl
