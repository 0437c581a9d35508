// Under -Hx: a definition of a COMMON variable that shares its storage
// with the active DO variable of an open loop.
#include "front/decl/equivalence_records.h"
#include "front/sema/control_statements.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {

namespace {

bool active_do(const il::Var* v) { return v && (v->flags3 & scan::kVar3ActiveDo); }

// A COMMON member of block b that shares an EQUIVALENCE set with v: v's
// storage key (its offset in the block) through that member; false when none.
bool equivalence_key(const decl::EquivalenceSet* sets, const scan::CommonBlock* b, const il::Var* v,
                     std::int32_t* key) {
    for (const decl::EquivalenceSet* s = sets; s; s = s->next) {
        const decl::EquivalenceObject* own = nullptr;
        for (const decl::EquivalenceObject* o = s->first; o; o = o->next)
            if (o->variable == v) own = o;
        if (!own) continue;
        for (const decl::EquivalenceObject* o = s->first; o; o = o->next)
            for (const scan::CommonMember* m = b->members; m; m = m->next)
                if (o != own && m->symbol == o->variable) {
                    *key = m->offset - o->offset + own->offset;
                    return true;
                }
    }
    return false;
}

void check_common_overlap(const scan::CommonBlock* b, il::Var* v, bool via_equivalence, std::int32_t key,
                          const decl::EquivalenceSet* sets) {
    for (const scan::CommonMember* m = b->members; m; m = m->next) {
        if (m->symbol != v && active_do(m->symbol) && m->offset == key) {
            fe2_diagnose_entity(2342, v);
            return;
        }
    }
    if (via_equivalence) return;
    // Another variable equivalenced onto the same storage of the block.
    for (const decl::EquivalenceSet* s = sets; s; s = s->next)
        for (const decl::EquivalenceObject* o = s->first; o; o = o->next) {
            std::int32_t other = 0;
            if (o->variable != v && active_do(o->variable) && equivalence_key(sets, b, o->variable, &other) &&
                other == key) {
                fe2_diagnose_entity(2342, v);
                return;
            }
        }
}

}  // namespace

void check_common_member_definition(il::Var* v) {
    const driver::OptionBlock* o = fe2_options();
    const il::Pud* u = front_end_state().current_unit;
    if (!v || !u || !o || !o->extended_undefined_check) return;
    if (is_array_entity(v) || active_do(v)) return;
    const decl::EquivalenceSet* sets = unit_equivalence_sets(*u);
    for (const scan::CommonBlock* b = u->common_blocks; b; b = b->next) {
        for (const scan::CommonMember* m = b->members; m; m = m->next) {
            if (m->symbol == v) {
                check_common_overlap(b, v, false, m->offset, sets);
                return;
            }
        }
        std::int32_t key = 0;
        if (equivalence_key(sets, b, v, &key)) {
            check_common_overlap(b, v, true, key, sets);
            return;
        }
    }
}

}  // namespace rzq::sema
