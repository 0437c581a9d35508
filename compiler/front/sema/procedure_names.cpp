// Procedure-name resolution: each name used as a procedure becomes an
// intrinsic or an external procedure; each external name gets one external
// reference record per compile group.
#include <cstring>

#include "driver/context.h"
#include "front/const/services.h"
#include "front/sema/fe2.h"

namespace rzq::sema {

namespace {

il::Cud* compile_group() {
    if (!driver::g_context || !driver::ctx().compile_unit) return nullptr;
    return reinterpret_cast<il::Cud*>(driver::ctx().compile_unit);
}

void note_external(const scan::ProcedureName& d) {
    il::Cud* cu = compile_group();
    if (!cu) return;
    for (il::Record* r = cu->routine_list; r; r = r->link)
        if (r->kind == il::kind::kErd &&
            il::same_spelling(static_cast<ExternalReference*>(static_cast<void*>(r))->name, d.name))
            return;
    auto* e = fe2_arena().make<ExternalReference>(il::kind::kErd);
    e->type_code = d.type ? d.type->type : 0;
    e->name = d.name;
    e->type = d.type;
    e->convention = d.calling_convention;
    if (d.flags & scan::kDonExternal) e->flags |= kErdDeclaredExternal;
    e->link = cu->routine_list;
    cu->routine_list = reinterpret_cast<il::Record*>(e);
}

// Where messages about the name go: its entity's declaration, else the unit's header.
const void* position_of(const scan::ProcedureName& d, const il::Pud& u) {
    if (d.var && scan::attributes_of(d.var) && scan::attributes_of(d.var)->declared_at)
        return scan::attributes_of(d.var)->declared_at;
    return u.first_statement;
}

// A COMMON block of the unit named like a procedure of the unit or of a
// host (2521, at the block's COMMON statement).
void check_common_names(il::Pud& u) {
    for (scan::CommonBlock* b = u.common_blocks; b; b = b->next) {
        if (!b->name) continue;
        bool clash = false;
        for (const il::Pud* h = &u; h && !clash; h = h->parent)
            for (const scan::ProcedureName* d = h->info ? h->info->procedure_references : nullptr; d && !clash;
                 d = d->next)
                clash = !d->var && (d->flags & (scan::kDonIntrinsic | scan::kDonExternal)) &&
                        il::same_spelling(d->name, b->name);
        if (!clash) continue;
        fe2_set_current_statement(b->statement ? static_cast<const void*>(b->statement) : u.first_statement);
        fe2_diagnose_entity(2521, b->name);
    }
}

}  // namespace

// The intrinsic table is not consulted yet: every name is "not found".
int lookup_intrinsic_function(const void** row, const il::Spl*) {
    if (row) *row = nullptr;
    return 1;
}

void resolve_procedure_names(il::Pud& u) {
    if (!u.info) return;
    const void* saved = fe2_unit_state().fe2_position;
    for (scan::ProcedureName** p = &u.info->procedure_references; *p;) {
        if ((*p)->flags & scan::kDonDiscard) {
            *p = (*p)->next;
            continue;
        }
        p = &(*p)->next;
    }
    for (scan::ProcedureName* d = u.info->procedure_references; d; d = d->next) {
        const bool intrinsic = (d->flags & scan::kDonIntrinsic) != 0;
        if (!intrinsic && !(d->flags & scan::kDonExternal) &&
            ((d->flags & scan::kDonTreatExternal) || d->calling_convention != 4))
            d->flags |= scan::kDonExternal;
        if (d->flags & scan::kDonExternal) {
            if (!d->var) note_external(*d);
            continue;
        }
        const void* row = nullptr;
        if (lookup_intrinsic_function(&row, d->name) == 0) continue;
        const int g = front::intrinsic_subroutine_code(d->name, 0, 0);
        if (g != 0) continue;
        if (intrinsic) {
            fe2_set_current_statement(position_of(*d, u));
            fe2_diagnose_entity(2002, d->name);
            d->flags &= ~scan::kDonIntrinsic;
        }
        d->flags |= scan::kDonExternal;
    }
    check_common_names(u);
    fe2_set_current_statement(saved);
}

}  // namespace rzq::sema
