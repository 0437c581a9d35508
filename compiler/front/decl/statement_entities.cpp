#include "front/decl/statement_entities.h"

#include "driver/base/diagnostics.h"

namespace rzq::decl::detail {

bool free_form_check(const scan::Fe1Unit& u) {
    return u.options().fixed_form == 0 && u.options().f95_standard_level == 4;
}

il::Var* recreate_host_entity(scan::Fe1Unit& u, scan::ScopeEntry& e) {
    const void* old = e.object;
    il::Var* v = nullptr;
    u.scopes.pending_type = nullptr;
    u.scopes.pending_derived = nullptr;
    scan::make_symbol_entry(u.scopes, &v, e.name, false);
    for (scan::Der* d = static_cast<scan::Der*>(e.list); d; d = d->next) {
        const std::uint8_t kind = scan::record_kind(d->object);
        if (kind == scan::kExpressionKind) {
            auto* node = static_cast<scan::Dex*>(const_cast<void*>(d->object));
            if (node->operand == old) node->operand = v;
        } else if (kind != scan::kImpliedDoControlKind && kind != scan::kReferenceNodeKind && kind != 190) {
            driver::report_fatal_error(101, 1999);
        }
    }
    e.object = v;
    e.flags = static_cast<std::uint16_t>(e.flags & ~(scan::kEntryHostDeclaration | scan::kEntryHostReference));
    e.list = nullptr;
    e.symbol_class = scan::symclass::kDataEntity;
    return v;
}

void note_declaring_statement(scan::Fe1Unit& u, il::Var& v) {
    scan::Attributes* d = scan::attributes_of(&v);
    if (!d || !u.current() || !((v.flags1 & scan::kVar1Dummy) || (v.flags2 & scan::kVar2FunctionResult))) return;
    d->declared_at = u.current()->node;
}

il::Var* variable_entity(scan::Fe1Unit& u, scan::ScopeEntry** entry, std::uint32_t class_mask,
                         const scan::LookupRequest& request, bool* existed) {
    scan::ScopeEntry* e = nullptr;
    *entry = nullptr;
    *existed = false;
    if (scan::lookup_symbol(u.scopes, &e, scan::kLookupLocal, u.scopes.scope, scan::symclass::kDataEntity, class_mask,
                            request, scan::kLookupNormal).status != 0 || !e)
        return nullptr;
    *entry = e;
    if (e->object && (e->flags & scan::kEntryHostDeclaration)) return recreate_host_entity(u, *e);
    if (e->object) {
        *existed = true;
        return scan::record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
    }
    il::Var* v = nullptr;
    u.scopes.pending_type = nullptr;
    u.scopes.pending_derived = nullptr;
    scan::make_symbol_entry(u.scopes, &v, e->name, false);
    e->object = v;
    e->symbol_class = scan::symclass::kDataEntity;
    return v;
}

scan::ProcedureName* new_procedure_name(scan::Fe1Unit& u, scan::ReferenceNode& n, std::uint8_t convention) {
    auto* don = declaration_area(u).make<scan::ProcedureName>(scan::kProcedureNameKind);
    don->level = u.scopes.scope ? u.scopes.scope->nesting_level : 0;
    don->calling_convention = convention;
    don->top_unit = u.scopes.scope && u.scopes.scope->info ? u.scopes.scope->info->top_unit : nullptr;
    don->name = don->external_name = n.name;
    don->type = n.type;
    don->var = n.var;
    don->derived_type = n.derived_type;
    don->node = &n;
    don->statement = u.current() ? u.current()->node : nullptr;
    if (scan::UnitInfo* info = u.scopes.scope ? u.scopes.scope->info : nullptr) {
        don->next = info->procedure_references;
        info->procedure_references = don;
    }
    n.procedure_reference = don;
    return don;
}

}  // namespace rzq::decl::detail
