// The OPTIONAL, INTENT, INTRINSIC and EXTERNAL statements: one attribute
// for each name of the list; INTRINSIC and EXTERNAL keep a procedure-name
// record (DON) for the name.
#include <cstring>

#include "front/decl/declaration_statements.h"
#include "front/decl/statement_entities.h"
#include "front/const/services.h"
#include "front/scan/type_records.h"

namespace rzq::decl {

using namespace detail;
namespace tok = scan::tok;
namespace opc = scan::opc;

namespace {

constexpr std::uint8_t kIntrinsicRole = 7;
// Reference-node flags copied from the former entity.
constexpr std::uint32_t kRefFunctionReference = 0x1;
constexpr std::uint32_t kRefExplicitType = 0x10, kRefNoConstant = 0x20, kRefReferenced = 0x40;
// Cross-reference usages.
constexpr std::uint8_t kUsageIntrinsic = 26, kUsageIntrinsicTyped = 12;
constexpr std::uint8_t kUsageExternal = 6, kUsageExternalTyped = 5;

bool procedure_unit(std::uint8_t kind) { return (kind >= 3 && kind <= 6) || kind == 8 || kind == 9; }
bool name_class(std::uint8_t cls) { return cls == tok::kName || cls == 3; }

scan::TokenPlace keyword_place(scan::Fe1Unit& u) {
    return u.current() ? scan::token_position(*u.current(), u.lexer.token_start) : scan::TokenPlace{nullptr, 0};
}

// The keyword, the "::" (3606 under the Fortran 90 conformance option when
// asked) and the first token of the list; 3137 for a name glued to the
// keyword. The keyword's place.
scan::TokenPlace read_list_start(scan::Fe1Unit& u, int length, bool colon_message) {
    scan::Lexer& lx = u.lexer;
    lx.read_keyword_text(length);
    const scan::TokenPlace keyword_at = keyword_place(u);
    const int keyword_end = lx.operator_start;
    lx.next_token();
    if (name_class(lx.token_class) && lx.token_start == keyword_end && free_form_check(u))
        report(u, 3137, current_place(u));
    if (lx.token_class == tok::kNone && lx.op == opc::kDoubleColon) {
        if (colon_message && u.options().f95_extension_check) report(u, 3606, current_place(u));
        lx.next_token();
    }
    return keyword_at;
}

// After a name: 1 at "," (the next token read), 0 at the end, -1 after 1116.
int next_item(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    if (lx.op == opc::kComma) {
        lx.next_token();
        return 1;
    }
    if (lx.op == opc::kEnd) return 0;
    report(u, 1116, delimiter_place(u));
    return -1;
}

void clear_pending_sizes(il::Var& v) {
    v.flags2 &= ~scan::kVar2LengthNotConstant;
    if (scan::Attributes* d = scan::attributes_of(v))
        d->size_flags &= ~(scan::kSizeBoundsPending | scan::kSizeLengthFromImplicit);
}

void cross_reference(scan::Fe1Unit& u, const void* object, std::uint8_t usage) {
    if (u.references.cross_reference && u.current() && object)
        scan::add_reference(u.references, u.current()->node, object, 2, usage, nullptr);
}

// The reference node that takes over a symbol entry's binding.
scan::ReferenceNode* procedure_node(scan::Fe1Unit& u, scan::ScopeEntry& e, il::Var* v) {
    if (v && (v->flags2 & scan::kVar2LengthNotConstant)) {
        scan::Attributes* d = scan::attributes_of(v);
        if (d && (d->size_flags & scan::kSizeLengthFromImplicit))
            evaluate_declared_sizes(u.scopes, v, nullptr, scan::kSizeNoteLength);
    }
    scan::ReferenceNode* n = nullptr;
    il::Ted* type = v ? v->descriptor : nullptr;
    if (v && !type) type = u.types.get(3);
    scan::make_reference_node(u.scopes, &n, e.name, type, true);
    if (v) {
        n->var = v;
        if (v->flags3 & scan::kVar3ExplicitType) n->flags |= kRefExplicitType;
        if (v->flags3 & scan::kVar3NoConstant) n->flags |= kRefNoConstant;
        if (v->flags3 & scan::kVar3Referenced) n->flags |= kRefReferenced;
        if (v->flags2 & scan::kVar2Promoted) n->flags |= scan::kRefPromoted;
        if (scan::Attributes* d = scan::attributes_of(v)) n->derived_type = d->derived_type;
    }
    e.object = n;
    return n;
}

scan::ProcedureName* make_procedure_name(scan::Fe1Unit& u, scan::ReferenceNode& n, std::uint32_t flags,
                                         std::uint8_t convention) {
    scan::ProcedureName* don = new_procedure_name(u, n, convention);
    don->flags = flags;
    if (n.var && (n.var->flags2 & scan::kVar2Promoted)) don->flags |= scan::kDonPromoted;
    if (n.var && (n.var->flags2 & scan::kVar2Private)) don->flags |= scan::kDonPrivate;
    if (n.flags & kRefExplicitType) don->flags |= scan::kDonFunction;
    return don;
}

std::uint8_t default_convention(scan::Fe1Unit& u) {
    std::uint8_t c = 0;
    calling_convention(u, &c, true);
    return c;
}

// The lookup of the current token in the current scope.
scan::ScopeEntry* bind(scan::Fe1Unit& u, int role, const scan::LookupRequest& request = {}) {
    scan::ScopeEntry* e = nullptr;
    if (scan::lookup_symbol(u.scopes, &e, scan::kLookupLocal, u.scopes.scope, role, 0, request, scan::kLookupNormal)
                .status != 0)
        return nullptr;
    return e;
}

// A name already declared EXTERNAL cannot become INTRINSIC (1766), nor an
// INTRINSIC or POINTER one EXTERNAL (1767, 1773).
constexpr scan::LookupRequest kIntrinsicRequest{0, 0x10, 0};
constexpr scan::LookupRequest kExternalRequest{0, 0x20, 0x10};

void intrinsic_item(scan::Fe1Unit& u, bool) {
    scan::Lexer& lx = u.lexer;
    const scan::TokenPlace at = current_place(u);
    scan::ScopeEntry* e = bind(u, scan::symclass::kUnset, kIntrinsicRequest);
    if (!e) {
        lx.skip_to_delimiter(3);
        return;
    }
    const std::uint8_t former_role = e->symbol_class;
    if (e->object && (e->flags & scan::kEntryHostDeclaration)) recreate_host_entity(u, *e);
    const bool subroutine = front::intrinsic_subroutine_code(e->name, 0, 0) != 0;
    std::uint8_t usage = kUsageIntrinsic;
    const std::uint8_t convention = u.options().managed_target ? 10 : 4;
    const std::uint8_t kind = scan::record_kind(e->object);
    if (kind == il::kind::kVar) {
        auto* v = static_cast<il::Var*>(e->object);
        if ((v->flags3 & scan::kVar3ExplicitType) && subroutine) return report(u, 1056, at, e->name);
        usage = make_intrinsic_variable(u, *e, *v);
    } else if (kind == scan::kReferenceNodeKind) {
        auto* n = static_cast<scan::ReferenceNode*>(e->object);
        if ((n->flags & kRefFunctionReference) && subroutine) return report(u, 1719, at, e->name);
        if (n->var && (n->var->flags3 & scan::kVar3ExplicitType) && subroutine) return report(u, 1056, at, e->name);
        if (n->var && (n->var->flags1 & scan::kVar1Dummy)) return report(u, 1760, at, e->name);
        if (auto* don = static_cast<scan::ProcedureName*>(n->procedure_reference)) don->flags |= scan::kDonIntrinsic;
        else make_procedure_name(u, *n, scan::kDonIntrinsic, convention);
    } else if (!e->object) {
        scan::ReferenceNode* n = procedure_node(u, *e, nullptr);
        make_procedure_name(u, *n, scan::kDonIntrinsic, convention);
    } else {
        return report(u, 1723, at, e->name);
    }
    take_intrinsic_role(*e, former_role);
    cross_reference(u, e->object, usage);
}

}  // namespace

void detail::take_intrinsic_role(scan::ScopeEntry& e, std::uint8_t former_role) {
    if (former_role == scan::symclass::kUnset || former_role == scan::symclass::kReductionName ||
        former_role == scan::symclass::kDataEntity)
        e.symbol_class = kIntrinsicRole;
}

std::uint8_t detail::make_intrinsic_variable(scan::Fe1Unit& u, scan::ScopeEntry& e, il::Var& v) {
    make_procedure_name(u, *procedure_node(u, e, &v), scan::kDonIntrinsic, u.options().managed_target ? 10 : 4);
    return (v.flags3 & scan::kVar3ExplicitType) ? kUsageIntrinsicTyped : kUsageIntrinsic;
}

std::uint8_t detail::make_external_variable(scan::Fe1Unit& u, scan::ScopeEntry& e, il::Var& v,
                                            std::uint32_t marks) {
    std::uint8_t usage = kUsageExternal;
    note_declaring_statement(u, v);
    if (v.flags1 & scan::kVar1Dummy) v.flags2 |= scan::kVar2DummyProcedure;
    if (v.flags3 & scan::kVar3ExplicitType) {
        e.symbol_class = scan::symclass::kFunction;
        usage = kUsageExternalTyped;
    } else {
        e.symbol_class = scan::symclass::kGenericName;
    }
    make_procedure_name(u, *procedure_node(u, e, &v), marks, default_convention(u));
    return usage;
}

namespace {

void external_item(scan::Fe1Unit& u, bool ampersand) {
    scan::Lexer& lx = u.lexer;
    const scan::TokenPlace at = current_place(u);
    const std::uint32_t marks = scan::kDonExternal | (ampersand ? scan::kDonAmpersand : 0);
    scan::ScopeEntry* e = bind(u, scan::symclass::kGenericName, kExternalRequest);
    if (!e) {
        lx.skip_to_delimiter(3);
        return;
    }
    if (e->object && (e->flags & scan::kEntryHostDeclaration)) recreate_host_entity(u, *e);
    std::uint8_t usage = kUsageExternal;
    const std::uint8_t kind = scan::record_kind(e->object);
    if (kind == il::kind::kVar) {
        auto* v = static_cast<il::Var*>(e->object);
        if (scan::is_use_associated_variable(*v)) return report(u, 1763, at, e->name);
        usage = make_external_variable(u, *e, *v, marks);
    } else if (kind == scan::kReferenceNodeKind) {
        auto* n = static_cast<scan::ReferenceNode*>(e->object);
        const auto* body = static_cast<const il::Pud*>(n->procedure);
        if ((e->symbol_class == scan::symclass::kFunction || e->symbol_class == scan::symclass::kSubroutine) && body &&
            (body->flags & scan::kUnitInterfaceBody))
            return report(u, e->symbol_class == scan::symclass::kFunction ? 1712 : 1711, at, e->name);
        auto* don = static_cast<scan::ProcedureName*>(n->procedure_reference);
        if (don && (don->flags & scan::kDonExternal)) return report(u, 1053, at, e->name);
        if (don) don->flags |= marks;
        else make_procedure_name(u, *n, marks, default_convention(u));
    } else if (!e->object) {
        scan::ReferenceNode* n = procedure_node(u, *e, nullptr);
        make_procedure_name(u, *n, marks, default_convention(u));
        e->symbol_class = scan::symclass::kGenericName;
    } else {
        return report(u, 1723, at, e->name);
    }
    cross_reference(u, e->object, usage);
}

// INTRINSIC and EXTERNAL share the list: an item that is not a name is 1333.
// In the old dialect (-X6) an EXTERNAL name may be written after "&" (1040).
void procedure_list(scan::Fe1Unit& u, int length, void (*item)(scan::Fe1Unit&, bool)) {
    scan::Lexer& lx = u.lexer;
    read_list_start(u, length, true);
    for (;;) {
        bool ampersand = false;
        if (item == external_item && lx.token_class == tok::kNone && lx.op == opc::kAmpersand &&
            u.options().language_level == '6') {
            report(u, 1040, current_place(u));
            lx.next_token();
            ampersand = true;
        }
        if (!name_class(lx.token_class)) {
            report(u, 1333, current_place(u));
            lx.skip_to_delimiter(3);
        } else {
            item(u, ampersand);
        }
        if (lx.op != opc::kComma && lx.op != opc::kEnd) {
            report(u, 1116, delimiter_place(u));
            lx.skip_to_delimiter(3);
        }
        if (lx.op == opc::kEnd) return;
        lx.next_token();
    }
}

}  // namespace

void fe1_optional_statement(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    const scan::TokenPlace keyword_at = read_list_start(u, 8, false);
    const il::Pud* unit = u.scopes.scope;
    if (!unit || !procedure_unit(unit->unit_kind)) return report(u, 1363, keyword_at);
    for (;;) {
        const scan::TokenPlace at = current_place(u);
        if (!name_class(lx.token_class)) return report(u, 1110, at);
        scan::ScopeEntry* e = bind(u, scan::symclass::kUnset);
        if (!e) return;
        il::Var* v = nullptr;
        const std::uint8_t kind = scan::record_kind(e->object);
        if (kind == il::kind::kVar) {
            v = (e->flags & scan::kEntryHostDeclaration) ? recreate_host_entity(u, *e) : static_cast<il::Var*>(e->object);
        } else if (kind == scan::kReferenceNodeKind) {
            auto* n = static_cast<scan::ReferenceNode*>(e->object);
            if (!n->var) {
                u.scopes.pending_type = n->type;
                u.scopes.pending_derived = n->derived_type;
                scan::make_symbol_entry(u.scopes, &n->var, e->name, false);
            }
            v = n->var;
            if (v->flags3 & scan::kVar3NoConstant) report(u, 1772, at, e->name);
        } else if (!e->object) {
            u.scopes.pending_type = nullptr;
            u.scopes.pending_derived = nullptr;
            scan::make_symbol_entry(u.scopes, &v, e->name, false);
            e->object = v;
            e->symbol_class = scan::symclass::kDataEntity;
        } else {
            return report(u, 1715, at, e->name);
        }
        if (v->flags2 & scan::kVar2Optional) return report(u, 1772, at, e->name);
        clear_pending_sizes(*v);
        v->flags2 |= scan::kVar2Optional;
        cross_reference(u, v, 0);
        if (next_item(u) <= 0) return;
    }
}

void fe1_intent_statement(scan::Fe1Unit& u) {
    scan::Lexer& lx = u.lexer;
    lx.read_keyword_text(6);
    const scan::TokenPlace keyword_at = keyword_place(u);
    const il::Pud* unit = u.scopes.scope;
    if (!unit || !procedure_unit(unit->unit_kind)) return report(u, 1324, keyword_at);
    lx.next_token();
    if (lx.token_class != tok::kNone || lx.op != opc::kLeftParen) return report(u, 1117, current_place(u));
    lx.next_token();
    if (u.options().a_U == 1) lx.fold_token_case();
    const scan::TokenPlace word_at = current_place(u);
    std::uint32_t intent = 0;
    if (lx.token_class == tok::kName && std::strcmp(lx.token, "IN") == 0) {
        intent = scan::kVar1IntentIn;
    } else if (lx.token_class == tok::kName && std::strcmp(lx.token, "OUT") == 0) {
        intent = scan::kVar1IntentOut;
    } else if (lx.token_class == tok::kName && std::strcmp(lx.token, "INOUT") == 0) {
        intent = scan::kVar1IntentInout;
    } else {
        report(u, 1403, word_at);
        lx.skip_to_delimiter(3);
        return;
    }
    if (intent == scan::kVar1IntentIn && lx.op == opc::kPrimaryFollows) {
        // IN OUT written apart.
        const Checkpoint cp = save(lx);
        lx.next_token();
        if (u.options().a_U == 1) lx.fold_token_case();
        if (lx.token_class == tok::kName && std::strcmp(lx.token, "OUT") == 0) intent = scan::kVar1IntentInout;
        else restore(lx, cp);
    }
    if (lx.op != opc::kRightParen) {
        report(u, 1118, delimiter_place(u));
        lx.skip_to_delimiter(3);
        return;
    }
    lx.next_token();
    if (lx.token_class == tok::kNone && lx.op == opc::kDoubleColon) lx.next_token();
    for (;;) {
        const scan::TokenPlace at = current_place(u);
        if (!name_class(lx.token_class)) {
            report(u, 1110, at);
            lx.skip_to_delimiter(3);
            return;
        }
        scan::ScopeEntry* e = bind(u, scan::symclass::kDataEntity);
        if (!e) {
            lx.skip_to_delimiter(3);
            return;
        }
        il::Var* v = nullptr;
        if (!e->object) {
            u.scopes.pending_type = nullptr;
            u.scopes.pending_derived = nullptr;
            scan::make_symbol_entry(u.scopes, &v, e->name, false);
            e->object = v;
            e->symbol_class = scan::symclass::kDataEntity;
        } else if (scan::record_kind(e->object) != il::kind::kVar) {
            // A procedure name or another record: no dummy data object.
            report(u, 1715, at, e->name);
            lx.skip_to_delimiter(3);
            return;
        } else {
            v = (e->flags & scan::kEntryHostDeclaration) ? recreate_host_entity(u, *e) : static_cast<il::Var*>(e->object);
        }
        if (v->flags2 & scan::kVar2Pointer) {
            report(u, 1771, at, e->name);
            lx.skip_to_delimiter(3);
            return;
        }
        if ((v->flags2 & scan::kVar2Value) && intent != scan::kVar1IntentIn) {
            report(u, 1649, at, e->name);
            lx.skip_to_delimiter(3);
            return;
        }
        // An INTENT given before (VALUE's own INTENT(IN) may be written).
        if ((v->flags1 & scan::kVar1Intent) && !(v->flags2 & scan::kVar2Value)) {
            report(u, 1771, at, e->name);
            lx.skip_to_delimiter(3);
            return;
        }
        v->flags1 |= intent;
        if (scan::Attributes* d = scan::attributes_of(v)) d->attributes |= scan::kAttrDummyArgument;
        clear_pending_sizes(*v);
        cross_reference(u, v, 0);
        const int next = next_item(u);
        if (next < 0) lx.skip_to_delimiter(3);
        if (next <= 0) return;
    }
}

void fe1_intrinsic_statement(scan::Fe1Unit& u) { procedure_list(u, 9, intrinsic_item); }

void fe1_external_statement(scan::Fe1Unit& u) { procedure_list(u, 8, external_item); }

}  // namespace rzq::decl
