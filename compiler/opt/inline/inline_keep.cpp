// The kept bodies of external procedures: array statements' shapes,
// multipliers and vector temporaries, and the array records of the unit's
// variables, copied as they stand before the unit's own compilation goes on
// (MPV and the renaming passes change those records in place).
#include <cstring>
#include <utility>
#include <vector>

#include "front/const/temporaries.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/unit_copy.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/inline/inline_expansion.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Var;

namespace {

bool array_statement_record(const Record* r) {
    return r->kind == il::kind::kVtd || r->kind == il::kind::kVct || r->kind == il::kind::kSzd ||
           r->kind == il::kind::kSfd;
}

struct PristineCopy {
    il::KeptUnit& kept;
    std::vector<std::pair<const Record*, Record*>> done;
    bool failed = false;

    Record* found(const Record* r) const {
        for (const auto& [from, to] : done)
            if (from == r) return to;
        return nullptr;
    }

    // An entry of a shape, a multiplier list or an array record.
    Record* entry(Record* r) {
        if (!r || failed) return r;
        switch (r->kind) {
            case il::kind::kCnt: case il::kind::kVar:
                return r;  // constants are shared, variables have their kept states
            case il::kind::kStd: case il::kind::kCtd: case il::kind::kPrg:
                if (Record* v = il::kept_body_value(kept, r)) return v;
                failed = true;  // a value no gen of the body defines
                return r;
            default:
                if (array_statement_record(r)) return record(r);
                failed = true;
                return r;
        }
    }

    Record* record(Record* r) {
        if (Record* c = found(r)) return c;
        Record* copy = nullptr;
        switch (r->kind) {
            case il::kind::kVtd:
                copy = il::new_vtd(r->type, kept.body);
                break;
            case il::kind::kVct: {
                auto* v = static_cast<il::Vtd*>(r);
                auto* c = il::new_perm_record<il::Vtd>(il::kind::kVct);
                c->type = v->type;
                done.emplace_back(r, c);
                c->words[0] = entry(v->words[0]);
                c->words[2] = entry(v->words[2]);
                return c;
            }
            case il::kind::kSzd: {
                auto* z = reinterpret_cast<front::Szd*>(r);
                if (z->rank > front::kMaxRank) {
                    failed = true;
                    return r;
                }
                auto* c = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
                std::memcpy(static_cast<void*>(c), z, sizeof(front::Szd));
                done.emplace_back(r, reinterpret_cast<Record*>(c));
                c->count = entry(z->count);
                for (int i = 0; i < z->rank; ++i) c->extents[i] = entry(z->extents[i]);
                return reinterpret_cast<Record*>(c);
            }
            case il::kind::kSfd: {
                auto* f = reinterpret_cast<front::Sfd*>(r);
                if (f->rank > static_cast<std::uint32_t>(front::kMaxRank)) {
                    failed = true;
                    return r;
                }
                auto* c = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
                std::memcpy(static_cast<void*>(c), f, sizeof(front::Sfd));
                done.emplace_back(r, reinterpret_cast<Record*>(c));
                for (std::uint32_t i = 0; i < f->rank; ++i) c->multipliers[i] = entry(f->multipliers[i]);
                return reinterpret_cast<Record*>(c);
            }
            default:
                failed = true;
                return r;
        }
        done.emplace_back(r, copy);
        return copy;
    }

    // A variable's array record: its size, shape, multipliers and bounds.
    Record* array_record(Record* r) {
        auto* a = reinterpret_cast<front::Ard*>(r);
        if (a->kind != front::kArdKind) return r;
        if (Record* c = found(r)) return c;
        auto* c = static_cast<front::Ard*>(il::alloc_perm(sizeof(front::Ard)));
        *c = *a;
        done.emplace_back(r, reinterpret_cast<Record*>(c));
        c->total_size = entry(a->total_size);
        if (a->szd) c->szd = reinterpret_cast<front::Szd*>(entry(reinterpret_cast<Record*>(a->szd)));
        if (a->sfd) c->sfd = reinterpret_cast<front::Sfd*>(entry(reinterpret_cast<Record*>(a->sfd)));
        if (a->uld) {
            if (a->uld->rank > static_cast<std::uint32_t>(front::kMaxRank)) {
                failed = true;
                return r;
            }
            auto* u = static_cast<front::Uld*>(il::alloc_perm(sizeof(front::Uld)));
            *u = *a->uld;
            for (std::uint32_t i = 0; i < a->uld->rank; ++i)
                for (int k = 0; k < 2; ++k) u->bounds[i][k] = entry(a->uld->bounds[i][k]);
            c->uld = u;
        }
        return reinterpret_cast<Record*>(c);
    }
};

bool finish_kept_body(il::KeptUnit& kept) {
    PristineCopy copy{kept, {}};
    Pud* body = kept.body;
    for (Oud* b = body->first_block; b; b = static_cast<Oud*>(b->link)) {
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            for (int i = 1; i <= il::operand_count(g->opcode); ++i)
                if (Record* op = g->operand(i); op && array_statement_record(op)) g->operand(i) = copy.record(op);
            if (il::is_end_marker(g->opcode)) break;
        }
        if (b == body->last_block) break;
    }
    for (auto& [original, state] : kept.variables)
        if (state.array_descriptor) state.array_descriptor = copy.array_record(state.array_descriptor);
    return !copy.failed;
}

constexpr il::KeptBodyExtension kArrayStatementCopy{array_statement_record, finish_kept_body};

}  // namespace

namespace {

// What a later compile unit's copy calls for a contained procedure of a kept
// body: the procedure's name, host, kind and calling convention, without
// the records of its own compilation (which end with its compile unit).
Pud* contained_stand_in(const Pud* c) {
    auto* s = il::new_perm_record<Pud>(il::kind::kPud);
    *s = *c;
    s->kind = il::kind::kPud;
    s->link = nullptr;
    s->variables = nullptr;
    s->prgs = nullptr;
    s->aads = nullptr;
    s->vtds = nullptr;
    s->fp_var = s->sp_var = nullptr;
    s->first_block = s->last_block = s->exit_block = s->return_block = nullptr;
    s->first_child = nullptr;
    s->vk_operand_lists = s->region_root = s->vid_list = nullptr;
    s->esd_list = s->esd_tail = nullptr;
    s->entries = nullptr;
    for (std::uint8_t& b : s->optimizer_state) b = 0;
    s->result = s->result_address = s->result_length = nullptr;
    s->dummies = nullptr;
    s->allocation_link = nullptr;
    s->own_vars_bvd = s->root_iod = s->mp_state = s->control_table = nullptr;
    s->argument_descriptor = nullptr;
    s->entry_label = s->exit_label = nullptr;
    s->common_blocks = nullptr;
    s->dummy_list = nullptr;
    s->data_list = nullptr;
    s->threadprivate = nullptr;
    s->ocl_items = s->ocl_containers = nullptr;
    return s;
}

}  // namespace

void MP_inline_keep_unit_body(Pud* unit) {
    il::keep_unit_body(unit, &kArrayStatementCopy);
    Pud* body = unit->first_child ? il::kept_unit_body(unit) : nullptr;
    if (!body) return;
    std::vector<std::pair<const Pud*, Pud*>> stand_ins;
    for (const Pud* c = unit->first_child; c; c = static_cast<const Pud*>(c->link))
        stand_ins.emplace_back(c, contained_stand_in(c));
    for (Oud* b = body->first_block; b; b = static_cast<Oud*>(b->link)) {
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            for (int i = 1; i <= il::operand_count(g->opcode); ++i)
                for (const auto& [original, stand_in] : stand_ins)
                    if (g->operand(i) == original) g->operand(i) = stand_in;
            if (il::is_end_marker(g->opcode)) break;
        }
        if (b == body->last_block) break;
    }
}

const Var* MP_inline_callee_var_state(const Pud* callee, const Var* v) {
    if (!MP_inline_callee_foreign(callee)) return v;
    const Var* state = il::kept_variable_state(callee, v);
    return state ? state : v;
}

}  // namespace rzq::opt
