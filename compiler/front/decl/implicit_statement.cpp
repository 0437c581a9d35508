// The IMPLICIT statement: the scope's implicit rules, and the entities the
// header (or earlier statements) typed by the rules it changes.
#include <cctype>
#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
#include "front/decl/service_helpers.h"
#include "front/decl/declaration_statements.h"
#include "front/decl/statement_entities.h"
#include "front/scan/names.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

struct Rule {
    il::Ted* type = nullptr;            // null: no implicit type
    const void* derived = nullptr;
    scan::ScopeEntry* host = nullptr;   // the binding of a host's derived type
    bool fresh = false;                 // each entity gets its own character type
    bool length_not_constant = false;
};

bool letter_matches(const il::Var& v, int letter) {
    const il::Spl* name = v.name.spelling;
    if (!name || !name->length) return false;
    return letter < 0 || scan::implicit_letter(name->text()[0]) == letter;
}

void retype_entity(scan::Fe1Unit& u, il::Var& v, int letter, const Rule& rule) {
    if (!letter_matches(v, letter)) return;
    if (!rule.type) {
        v.type = 0;
        v.descriptor = nullptr;
        return;
    }
    il::Ted* t = rule.type;
    if (rule.fresh) {
        il::Ted* copy = declaration_area(u).make<il::Ted>(il::kind::kTed);
        *copy = *t;
        copy->link = nullptr;
        t = copy;
    }
    u.scopes.pending_type = t;
    u.scopes.pending_derived = rule.type->type == 18 ? rule.derived : nullptr;
    il::Var* slot = &v;
    scan::make_symbol_entry(u.scopes, &slot, nullptr, false);
    if (rule.length_not_constant) v.flags2 |= scan::kVar2LengthNotConstant;
}

bool exempt(const il::Var& v) {
    return (v.flags2 & (scan::kVar2NamedConstant | scan::kVarCalled)) || (v.flags3 & scan::kVar3ExplicitType);
}

// The scope's entities typed by the letter's rule, re-typed by the new rule
// (letter -1: every letter).
void retype_implicit_entities(scan::Fe1Unit& u, int letter, const Rule& rule) {
    il::Pud* unit = u.scopes.scope;
    if (!unit) return;
    // Results and dummy arguments the header made are on the list too.
    for (il::Var* v = unit->variables; v; v = static_cast<il::Var*>(v->link))
        if (!exempt(*v)) retype_entity(u, *v, letter, rule);
    // The function name stands for a reference node typed like its result.
    const bool function = unit->unit_kind == 3 || unit->unit_kind == 6 || unit->unit_kind == 9;
    if (!function || !unit->result || !unit->info || !unit->info->scope_table) return;
    const il::Var* result = unit->result;
    if (result->flags3 & scan::kVar3ExplicitType) return;
    const il::Spl* name = unit->name;
    if (!name) return;
    scan::ScopeEntry* e =
        scan::find_entry_of_class(*unit->info->scope_table, name->text(), name->length, scan::symclass::kDataEntity);
    if (e && scan::record_kind(e->object) == scan::kReferenceNodeKind) {
        auto* node = static_cast<scan::ReferenceNode*>(e->object);
        if (node->procedure == unit) node->type = result->descriptor;
    }
}

void recover(scan::Lexer& lx) {
    if (lx.op != opc::kComma && lx.op != opc::kEnd) lx.skip_to_delimiter(3);
}

// One letter or letter range and the rule given it; false when the item
// must end (after a message).
bool parse_letter_spec(scan::Fe1Unit& u, const Rule& rule, bool* stop) {
    scan::Lexer& lx = u.lexer;
    const bool keep_case = u.options().a_U == 1;
    lx.next_token();
    if (keep_case) lx.fold_token_case();
    if (lx.token_class != tok::kName || lx.length != 1 || scan::implicit_letter(lx.token[0]) < 0)
        return report(u, 1457, current_place(u)), false;
    const int first = scan::implicit_letter(lx.token[0]);
    int last = first;
    if (lx.op == opc::kMinus) {
        lx.next_token();
        if (keep_case) lx.fold_token_case();
        if (lx.token_class != tok::kName || lx.length != 1 || scan::implicit_letter(lx.token[0]) < 0)
            return report(u, 1457, current_place(u)), false;
        last = scan::implicit_letter(lx.token[0]);
        if (last <= first) return report(u, 1354, current_place(u)), false;
    }
    if (lx.op != opc::kComma && lx.op != opc::kRightParen) return report(u, 1116, delimiter_place(u)), false;
    scan::ImplicitTable* table = u.scopes.implicit;
    if (!table) driver::report_fatal_error(101, 1999);
    auto* declaring = declaration_area(u).make<scan::ImplicitDeclaration>(0);
    declaring->statement = u.current() ? u.current()->node : nullptr;
    declaring->host_binding = rule.host;
    for (int i = first; i <= last; ++i) {
        for (int twin = 0; twin < (keep_case && i < 26 ? 2 : 1); ++twin) {
            const int index = twin ? i + 27 : i;
            scan::ImplicitLetter& l = table->letters[index];
            if (l.flags & scan::kLetterFromStatement) {
                const bool assumed = [](const il::Ted* a, const il::Ted* b) {
                    return a && b && a->type == 17 && b->type == 17 && (a->flags & scan::kTypeCopyPerEntity) &&
                           (b->flags & scan::kTypeCopyPerEntity) && !a->size && !b->size;
                }(l.type, rule.type);
                if (l.type != rule.type && !assumed) {
                    u.report_at(1356, nullptr, 0);
                    *stop = true;
                    return true;
                }
                u.report_at(1602, nullptr, 0);
            }
            l.type = rule.type;
            l.derived_type = rule.type ? rule.derived : nullptr;
            l.declaring = declaring;
            l.flags = static_cast<std::uint8_t>(scan::kLetterFromStatement |
                                                (rule.length_not_constant ? scan::kLetterLengthNotConstant : 0) |
                                                (rule.host ? scan::kLetterKeepBackLinks : 0));
            retype_implicit_entities(u, index, rule);
        }
    }
    return true;
}

// TYPE(name) or CLASS(name) at the "(": the definition, or null after a
// message.
const scan::DerivedTypeDef* implicit_derived_type(scan::Fe1Unit& u, bool class_form, scan::ScopeEntry** host) {
    scan::Lexer& lx = u.lexer;
    if (lx.token_class != tok::kNone || lx.op != opc::kLeftParen) lx.next_token();
    if (lx.op != opc::kLeftParen) return report(u, 1117, delimiter_place(u)), nullptr;
    lx.next_token();
    if (lx.token_class != tok::kName) return report(u, 1110, current_place(u)), nullptr;
    const scan::TokenPlace name_at = current_place(u);
    scan::ScopeEntry* e = nullptr;
    if (scan::lookup_symbol(u.scopes, &e, scan::kLookupHostReference, u.scopes.scope, scan::symclass::kDerivedType, 0,
                            {}, scan::kLookupNormal).status != 0 || !e)
        return nullptr;
    const scan::DerivedTypeDef* definition = nullptr;
    if (scan::record_kind(e->object) == scan::kTypeNameBindingKind) {
        definition = static_cast<scan::TypeNameBinding*>(e->object)->definition;
    } else if (!e->object) {
        il::Spl* name = scan::make_name_from_token(lx, declaration_area(u), u.options().a_U != 0);
        scan::TypeNameBinding* forward = make_forward_type_definition(u, name);
        e->object = forward;
        e->symbol_class = scan::symclass::kDerivedType;
        definition = forward->definition;
    } else {
        driver::report_fatal_error(101, 1999);
    }
    if (class_form && definition && !(definition->type_flags & scan::kTypeFlagExtensible))
        report(u, 1299, name_at, e->name);
    if (e->flags & (scan::kEntryHostReference | scan::kEntryHostDeclaration)) *host = e;
    if (lx.op != opc::kRightParen) return report(u, 1118, delimiter_place(u)), nullptr;
    lx.next_token();
    if (lx.token_class != tok::kNone || lx.op != opc::kLeftParen) return report(u, 1117, current_place(u)), nullptr;
    return definition;
}

// From "(" after a type keyword: 1 when it opens a kind or length selector
// (the position left where the selector parser starts), 0 when it is the
// letter list (the position before it).
int implicit_paren_is_selector(scan::Fe1Unit& u, bool character) {
    scan::Lexer& lx = u.lexer;
    const Checkpoint cp = save(lx);
    const bool quiet = lx.suppress;
    lx.suppress = true;
    auto answer = [&](int selector) {
        lx.suppress = quiet;
        restore(lx, cp);
        if (selector && !character) lx.op = opc::kAssign;
        return selector;
    };
    lx.next_token();
    if (u.options().a_U == 1) lx.fold_token_case();
    if (lx.token_class != tok::kName) return answer(1);
    if (lx.op == opc::kAssign && (std::strcmp(lx.token, "LEN") == 0 || std::strcmp(lx.token, "KIND") == 0))
        return answer(1);
    if (lx.op == opc::kMinus || lx.op == opc::kRightParen) {
        if (lx.op == opc::kMinus) lx.skip_to_delimiter(4);
        // After the ")" closing the parenthesis: another "(" means it was a selector.
        if (lx.op != opc::kRightParen) return answer(0);
        lx.next_token();
        return answer(lx.token_class == tok::kNone && lx.op == opc::kLeftParen ? 1 : 0);
    }
    if (lx.op == opc::kComma) return answer(character ? 1 : 0);
    return answer(1);
}

void parse_implicit_item(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    WorkArea& w = work_area(u);
    const scan::TokenPlace at = peek_place(u);
    {
        const Checkpoint cp = save(lx);
        const bool quiet = lx.suppress;
        lx.suppress = true;
        lx.next_token();
        const bool name = lx.token_class == tok::kName;
        lx.suppress = quiet;
        if (!name) {
            lx.suppress = true;
            lx.next_token();
            lx.suppress = quiet;
            (void)cp;
            report(u, 1326, at);
            return recover(lx);
        }
        restore(lx, cp);
    }
    const std::string text = letters_ahead(u);
    const TypeKeyword* found = nullptr;
    for (const TypeKeyword& k : kTypeKeywords) {
        const std::size_t n = std::strlen(k.text);
        if (text.compare(0, n, k.text) != 0) continue;
        // The keyword must stand alone before "(", "*" or the letters' list.
        if (k.type_class == keyword::kDoublePrecisionComplex && u.options().language_level != '6') continue;
        if (k.type_class == keyword::kUinteger && !u.options().managed_target) continue;
        if (text.size() != n) continue;
        found = &k;
        break;
    }
    if (!found) {
        lx.next_token();
        report(u, 1326, at);
        return recover(lx);
    }
    const std::uint8_t cls = found->type_class;
    if ((cls == keyword::kByte || cls == keyword::kUinteger || cls == keyword::kUndefined ||
         cls == keyword::kDoubleComplex) && u.options().f95_standard_level == 4)
        report(u, 3118, at);
    for (int n : found->words)
        if (n) lx.read_keyword_text(n);
    Rule rule;
    if (cls == keyword::kType) {
        const scan::DerivedTypeDef* d = implicit_derived_type(u, found->words[0] == 5, &rule.host);
        if (!d) return recover(lx);
        rule.type = d->type;
        rule.derived = d;
    } else if (cls == keyword::kUndefined) {
        lx.next_token();
        if (lx.token_class != tok::kNone || lx.op != opc::kLeftParen) {
            report(u, 1117, delimiter_place(u));
            return recover(lx);
        }
    } else {
        const bool character = cls == keyword::kCharacter;
        // "(2, 1)" after CHARACTER is a length and a kind, no complex constant.
        const bool complex_allowed = !lx.sw.no_complex;
        if (character) lx.sw.no_complex = true;
        lx.next_token();
        lx.sw.no_complex = !complex_allowed;
        w.type_class = cls;
        w.selector_state = kSelectorNone;
        w.selector_value = 0;
        w.selector_constant = nullptr;
        bool star = false;
        bool selector = false;
        if (lx.token_class == tok::kNone && lx.op == opc::kStar) {
            if (!character && u.options().f95_standard_level == 4) report(u, 3101, current_place(u));
            if (character && u.options().f95_obsolescent_check) report(u, 3910, current_place(u));
            const Checkpoint cp = save(lx);
            lx.next_token();
            if (lx.token_class == tok::kNone && lx.op == opc::kLeftParen) {
                selector = true;
            } else {
                restore(lx, cp);
                lx.op = opc::kStar;
                star = true;
            }
        } else if (lx.token_class == tok::kNone && lx.op == opc::kLeftParen) {
            selector = implicit_paren_is_selector(u, character) != 0;
        }
        if (star) {
            parse_type_selector(u);
            if (w.selector_state == kSelectorError) return recover(lx);
        } else if (selector && character) {
            if (character_selector_list(u)) return recover(lx);
        } else if (selector) {
            const Checkpoint cp = save(lx);
            lx.next_token();
            if (u.options().a_U == 1) lx.fold_token_case();
            if (!token_is(lx, "KIND", opc::kAssign)) {
                restore(lx, cp);
                lx.op = opc::kAssign;
            }
            parse_type_selector(u);
            if (w.selector_state == kSelectorError) return recover(lx);
        }
        il::Ted* t = nullptr;
        if (make_declared_type(u, &t, true, at.line, at.column)) return recover(lx);
        if (t && t->type == 17) {
            // Each CHARACTER rule has a type record of its own.
            auto* own = declaration_area(u).make<il::Ted>(il::kind::kTed);
            *own = *t;
            own->link = nullptr;
            t = own;
        }
        rule.type = t;
        rule.fresh = t && t->type == 17 &&
                     (w.selector_state == kSelectorExpression || w.selector_state == kSelectorAssumed);
        rule.length_not_constant = t && t->type == 17 && w.selector_state == kSelectorExpression;
        if (selector) {
            lx.next_token();
            if (lx.token_class != tok::kNone) {
                report(u, 1117, current_place(u));
                return recover(lx);
            }
        }
        if (lx.op != opc::kLeftParen) {
            report(u, 1117, delimiter_place(u));
            return recover(lx);
        }
    }
    bool stop = false;
    for (;;) {
        if (!parse_letter_spec(u, rule, &stop)) return recover(lx);
        if (stop) {
            lx.skip_to_delimiter(3);
            return;
        }
        if (lx.op == opc::kRightParen || lx.op == opc::kEnd) break;
    }
    if (lx.op == opc::kEnd) return;
    lx.next_token();
    if (lx.token_class != tok::kNone || (lx.op != opc::kComma && lx.op != opc::kEnd)) {
        report(u, 1116, current_place(u));
        recover(lx);
    }
}

// Whether a statement of the code stands before the current one in the scope.
bool seen_before(scan::Fe1Unit& u, std::uint8_t code) {
    const scan::StatementNode* current = u.current() ? u.current()->node : nullptr;
    for (const scan::StatementNode* n = u.scopes.scope ? u.scopes.scope->first_statement : nullptr;
         n && n != current; n = n->next)
        if (n->code == code) return true;
    return false;
}

}  // namespace

void fe1_implicit_statement(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    lx.read_keyword_text(8);
    const scan::AssembledStatement* s = u.current();
    if (!s) return;
    const scan::TokenPlace keyword_at = scan::token_position(*s, lx.token_start);
    const int keyword_end = lx.operator_start;
    scan::ImplicitTable* table = u.scopes.implicit;
    if (!table) driver::report_fatal_error(101, 1999);
    if (u.executable_started() || seen_before(u, scan::code::kStatementFunction))
        return report(u, 1130, keyword_at, "IMPLICIT");
    // Out of place, but taken (1603), unless it is refused.
    const bool late = (u.scopes.state.flags & scan::frame::kSpecificationSeen) || seen_before(u, scan::code::kData);
    if (table->flags & scan::kImplicitNoneSeen) return report(u, 1353, keyword_at);
    // The next token, looked at.
    const Checkpoint cp = save(lx);
    const bool quiet = lx.suppress;
    lx.suppress = true;
    lx.next_token();
    lx.suppress = quiet;
    if (lx.token_class == tok::kName && lx.token_start == keyword_end && free_form_check(u))
        report(u, 3137, current_place(u));
    if (u.options().a_U == 1) lx.fold_token_case();
    if (lx.token_class == tok::kName && std::strcmp(lx.token, "NONE") == 0) {
        if (lx.op != opc::kEnd) report(u, 1121, delimiter_place(u));
        if (seen_before(u, scan::code::kParameter)) return report(u, 1130, keyword_at, "IMPLICIT");
        if (table->flags & scan::kImplicitStatementSeen) return report(u, 1353, keyword_at);
        if (late) report(u, 1603, keyword_at);
        for (scan::ImplicitLetter& l : table->letters) l.type = nullptr;
        table->flags |= scan::kImplicitNoTyping | scan::kImplicitNoneSeen;
        retype_implicit_entities(u, -1, Rule{});
        return;
    }
    restore(lx, cp);
    if (late) report(u, 1603, keyword_at);
    do {
        parse_implicit_item(u);
    } while (lx.op != opc::kEnd);
    table->flags |= scan::kImplicitStatementSeen;
}

}  // namespace rzq::decl
