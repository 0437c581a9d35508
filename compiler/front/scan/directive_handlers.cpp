#include "front/scan/directive_handlers.h"

#include <cstring>

#include "front/scan/fe1.h"
#include "front/scan/names.h"
#include "front/scan/scopes.h"

namespace rzq::scan {

namespace {

constexpr std::uint8_t kConventionC = 0, kConventionStdcall = 1, kConventionWinMain = 7;

// STDCALL for a function named exactly WinMain in a window program: the
// convention of the program's entry point.
std::uint8_t function_convention(const Fe1Unit& fe1, std::uint8_t convention, const il::Spl* name) {
    if (convention == kConventionStdcall && fe1.options().window_program && name_equals(name, "WinMain", 7))
        return kConventionWinMain;
    return convention;
}

// The entry of the current token in the current scope or a host whose
// object is a reference node or a symbol entry; the scope it stands in.
ScopeEntry* procedure_entry(Fe1Unit& fe1, il::Pud** where) {
    fe1.lexer.hash_token_name();
    for (il::Pud* s = fe1.scopes.scope; s; s = s->parent) {
        ScopeEntry* e = nullptr;
        for (int mode = 0; find_name_in_scope(fe1.scopes, &e, s, mode); mode = 1) {
            const std::uint8_t kind = record_kind(e->object);
            if (kind == kReferenceNodeKind || kind == il::kind::kVar) {
                *where = s;
                return e;
            }
        }
    }
    return nullptr;
}

// The function unit whose result the symbol entry is: the scope's own, or a
// contained unit's.
il::Pud* function_of_result(il::Pud* scope, const il::Var* v) {
    if (!scope) return nullptr;
    if (scope->result == v && scope->unit_kind == 6) return scope;
    for (il::Pud* c = scope->first_child; c; c = static_cast<il::Pud*>(c->link))
        if (c->result == v && c->unit_kind == 6) return c;
    return nullptr;
}

// The convention of one name: false after 1098.
bool set_name_convention(Fe1Unit& fe1, std::uint8_t convention, ProcedureNameOf procedure_name) {
    il::Pud* where = nullptr;
    ScopeEntry* e = procedure_entry(fe1, &where);
    ReferenceNode* node = e && record_kind(e->object) == kReferenceNodeKind ? static_cast<ReferenceNode*>(e->object)
                                                                            : nullptr;
    il::Pud* unit = node ? static_cast<il::Pud*>(node->procedure) : nullptr;
    if (!unit && e && !node) unit = function_of_result(where, static_cast<il::Var*>(e->object));
    if (unit && (unit->unit_kind == 5 || unit->unit_kind == 6 || unit->unit_kind == 3 || unit->unit_kind == 4 ||
                 unit->unit_kind == 8 || unit->unit_kind == 9)) {
        if (node && (node->flags & kRefConventionGiven)) return false;
        const bool function = unit->unit_kind == 3 || unit->unit_kind == 6 || unit->unit_kind == 9;
        unit->convention = function ? function_convention(fe1, convention, unit->name) : convention;
        if (node) node->flags |= kRefConventionGiven;
        return true;
    }
    // Not yet a procedure: a procedure name of the current scope.
    e = nullptr;
    if (lookup_symbol(fe1.scopes, &e, kLookupLocal, fe1.scopes.scope, symclass::kGenericName, 0x76ff3fc,
                      {0, 0x164, 0x7fffffd}, kLookupQuiet).status != 0 ||
        !e)
        return false;
    const std::uint8_t kind = record_kind(e->object);
    if (kind == kReferenceNodeKind) {
        node = static_cast<ReferenceNode*>(e->object);
        if ((node->flags & kRefConventionGiven) || node->procedure) return false;
    } else if (kind == il::kind::kVar) {
        auto* v = static_cast<il::Var*>(e->object);
        make_reference_node(fe1.scopes, &node, e->name, v->descriptor, true);
        node->var = v;
        if (v->flags1 & kVar1Dummy) v->flags2 |= kVar2DummyProcedure;
        e->object = node;
        e->symbol_class = (v->flags3 & kVar3ExplicitType) ? symclass::kFunction : symclass::kGenericName;
    } else if (!e->object) {
        make_reference_node(fe1.scopes, &node, e->name, nullptr, true);
        e->object = node;
        e->symbol_class = symclass::kGenericName;
    } else {
        return false;
    }
    ProcedureName* don = procedure_name(fe1, *node);
    // Declared in this unit: a later type declaration of the name is its own.
    if (!don->top_unit && fe1.scopes.scope && fe1.scopes.scope->info)
        don->top_unit = fe1.scopes.scope->info->top_unit;
    don->calling_convention =
        e->symbol_class == symclass::kFunction ? function_convention(fe1, convention, e->name) : convention;
    if (convention == kConventionC) don->flags |= kDonConventionC;
    // Under -Ag (names folded) the procedure is linked by its name as written.
    if (fe1.options().a_g && fe1.options().a_U != 1)
        don->external_name = make_written_name(fe1.lexer, fe1.permanent_area());
    node->flags |= kRefConventionGiven;
    return true;
}

// "(" name {"," name} ")" after a convention word; false after 1098.
bool set_calling_convention(Fe1Unit& fe1, std::uint8_t convention, ProcedureNameOf procedure_name) {
    Lexer& lx = fe1.lexer;
    if (lx.op != opc::kLeftParen) return false;
    for (;;) {
        lx.next_token();
        if (lx.token_class != tok::kName) return false;
        if (!set_name_convention(fe1, convention, procedure_name)) return false;
        if (lx.op == opc::kRightParen) break;
        if (lx.op != opc::kComma) return false;
    }
    lx.next_token();
    return lx.token_class == tok::kNone;
}

}  // namespace

// "$PRAGMA" convention "(" names ")" {"," convention "(" names ")"}: C or
// STDCALL for each name; an error ends the line, conventions set stay.
int fe1_pragma_line(Fe1Unit& fe1, const LineRecord& line, const front::FileNameRecord* file,
                    ProcedureNameOf procedure_name) {
    (void)line;
    (void)file;
    Lexer& lx = fe1.lexer;
    lx.read_keyword_text(7);
    for (;;) {
        lx.next_token();
        if (fe1.options().a_U == 1) lx.fold_token_case();
        std::uint8_t convention = 0;
        if (lx.token_class == tok::kName && std::strcmp(lx.token, "C") == 0) convention = kConventionC;
        else if (lx.token_class == tok::kName && std::strcmp(lx.token, "STDCALL") == 0) convention = kConventionStdcall;
        else return 1098;
        if (!set_calling_convention(fe1, convention, procedure_name)) return 1098;
        if (lx.op == opc::kEnd) return 0;
        if (lx.op != opc::kComma) return 1098;
    }
}

void fe1_nca_line(Fe1Unit& fe1, const LineRecord& line, const front::FileNameRecord* file) {
    (void)fe1;
    (void)line;
    (void)file;
}

}  // namespace rzq::scan
