// Block vectors and the busy-variable solver.
#include <cstring>
#include <vector>

#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;

namespace {

bool in_region(const Oud* b) { return b->region && b->region->kind == il::kind::kScr; }
Bvd* vec(Record* r) { return static_cast<Bvd*>(r); }

bool skipped_marker(int op) {
    return op == 176 || op == 177 || op == 181 || op == 688 || op == 689 || op == 693;
}

void block_sets(Oud* b, bool fence_rule) {
    bool fence = false;
    Gen* begin = b->begin_marker();
    for (Record* x = begin ? begin->link : nullptr; x && x->kind == il::kind::kGen; x = x->link) {
        auto* g = static_cast<Gen*>(x);
        if (skipped_marker(g->opcode)) {
            if (il::is_end_marker(g->opcode)) break;
            continue;
        }
        if (g->opcode == 94) {
            fence = true;
            continue;
        }
        MP_dflow_gen(g, vec(b->def), vec(b->ref), vec(b->dbr));
    }
    if (fence && fence_rule) {
        MpUnitState* s = unit_state_of(current().owner);
        if (s) MP_bv_or(vec(b->def), s->unit_memory_bvd);
    }
}

void local_sets(Pud* u) {
    const int length = current().glgbit_length;
    auto* root = static_cast<il::Scr*>(u->region_root);
    for (Oud* b = u->first_block; b; b = next_block(b)) {
        ensure_bvd(b->ref, length);
        ensure_bvd(b->def, length);
        ensure_bvd(b->dbr, length);
    }
    for (Oud* b = u->first_block; b; b = next_block(b))
        if (in_region(b)) block_sets(b, true);
    if (!root) return;
    Bvd* ref = ensure_bvd(root->ref, length);
    Bvd* def = ensure_bvd(root->def, length);
    for (Oud* b = u->first_block; b; b = next_block(b)) {
        MP_bv_or(ref, vec(b->ref));
        MP_bv_or(def, vec(b->def));
    }
}

void mark_var_with_alias(Bvd* v, il::Var* var) {
    int id = var->coordinate_id;
    if (id <= 0) return;
    bv_set(v, id);
    CurrentUnit& c = current();
    if (c.aliasbvd_tbl && id <= c.bvale_num && c.aliasbvd_tbl[id]) MP_bv_or(v, c.aliasbvd_tbl[id]);
}

}  // namespace

void MP_busy_transfer(Bvd* out, const Bvd* box, const Bvd* ref, const Bvd* dbr) {
    for (int i = 0; i < out->words(); ++i) {
        std::uint32_t live = (box && i < box->words() ? box->bits()[i] : 0) |
                             (ref && i < ref->words() ? ref->bits()[i] : 0);
        if (dbr && i < dbr->words()) live &= ~dbr->bits()[i];
        out->bits()[i] = live;
    }
}

void MP_dataflow_solve() {
    Pud* u = current_pud();
    if (!u || !u->first_block) return;
    auto* root = static_cast<il::Scr*>(u->region_root);
    if (!root || !root->first_member) return;
    Oud* pseudo = root->first_member;
    CurrentUnit& c = current();
    const int length = c.glgbit_length;
    MpUnitState* st = unit_state_of(u);
    ScratchCell* saved = scratch_cursor();
    Bvd* seed = ensure_bvd(pseudo->box, length);
    ensure_bvd(pseudo->ref, length);
    Bvd* pseudo_dbr = ensure_bvd(pseudo->dbr, length);
    const bool main = u->unit_kind == 1;
    const bool keeps_entry = main || mp_unit_options(u).auto_storage ||
                             (u->frame_flags & il::pud_frame::kRecursive);
    std::vector<il::Var*> value_dummies;
    struct Mark {
        int id;
        bool def, dbr;  // set for the solve only
    };
    std::vector<Mark> marked;
    Oud* last = u->last_block;
    if (!main) {
        for (il::Var* v = u->variables; v; v = static_cast<il::Var*>(v->link))
            if (il::is_auto_var(v) && v->coordinate_id > 0) mark_var_with_alias(seed, v);
        MP_bv_not(seed);
        if (c.outside_bvd)
            MP_bv_and(seed, c.outside_bvd);
        else
            clear_bvd(seed, length);
        if (c.outside_bvd) seed->flags = c.outside_bvd->flags;
        if (st) {
            if (mp_unit_options(u).auto_storage || (u->frame_flags & il::pud_frame::kRecursive))
                MP_bv_or(seed, st->unit_static_bvd);
            MP_bv_or(seed, st->host_static_bvd);
        }
        MP_bv_or(seed, c.host_visible_bvd);
        if (il::Var* r = u->result; r && il::var_storage_group(r) != 2) mark_var_with_alias(seed, r);
        for (const il::DummyArgument* cell = u->dummies; cell; cell = cell->next) {
            il::Var* d = cell->address;
            if (!d || d->coordinate_id <= 0) continue;
            if (d->flags & il::var_flag::kValue)
                value_dummies.push_back(d);
            else
                mark_var_with_alias(seed, d);
        }
        // Marked for the solve only; bits the block sets itself stay.
        if (last && last->def && last->dbr)
            for (il::Var* d : value_dummies) {
                int id = d->coordinate_id;
                marked.push_back({id, !bv_test(vec(last->def), id), !bv_test(vec(last->dbr), id)});
                bv_set(vec(last->def), id);
                bv_set(vec(last->dbr), id);
            }
    }
    for (il::Prg* p = u->prgs; p; p = static_cast<il::Prg*>(p->link))
        if (p->coordinate_id > 0) bv_set(pseudo_dbr, p->coordinate_id);
    for (Oud* b = u->first_block; b; b = next_block(b)) ensure_bvd(b->box, length);
    // Order: breadth-first over predecessors from the pseudo block, then the rest.
    std::vector<Oud*> order;
    pseudo->optimizer_word |= oud_flag2::kMark;
    for (Oud* b = u->first_block; b; b = next_block(b)) b->optimizer_word &= ~oud_flag2::kMark;
    order.push_back(pseudo);
    for (std::size_t i = 0; i < order.size(); ++i)
        for (auto* p = static_cast<Ipd*>(order[i]->predecessors); p; p = static_cast<Ipd*>(p->link))
            if (!(p->source->optimizer_word & oud_flag2::kMark)) {
                p->source->optimizer_word |= oud_flag2::kMark;
                order.push_back(p->source);
            }
    for (Oud* b = u->first_block; b; b = next_block(b))
        if (!(b->optimizer_word & oud_flag2::kMark)) order.push_back(b);
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i]->visit_number = static_cast<std::int32_t>(i + 1);
        order[i]->optimizer_word &= ~oud_flag2::kMark;  // processed mark
    }
    Bvd* live = borrow_scratch_bvd();
    Bvd* before = borrow_scratch_bvd();
    for (std::size_t i = 0; i < order.size(); ++i) {
        Oud* b = order[i];
        if (!in_region(b) || (b->optimizer_word & oud_flag2::kMark)) continue;
        MP_busy_transfer(live, vec(b->box), vec(b->ref), vec(b->dbr));
        b->optimizer_word |= oud_flag2::kMark;
        int earliest = 0;
        for (auto* p = static_cast<Ipd*>(b->predecessors); p; p = static_cast<Ipd*>(p->link)) {
            Oud* q = p->source;
            if (!in_region(q)) continue;
            if ((q->optimizer_word & oud_flag2::kPseudoEntry) && keeps_entry) continue;
            Bvd* box = vec(q->box);
            if (b->visit_number < q->visit_number) {
                MP_bv_or(box, live);
                q->optimizer_word &= ~oud_flag2::kMark;
                continue;
            }
            bv_copy(before, box);
            MP_bv_or(box, live);
            if (std::memcmp(before->bits(), box->bits(), static_cast<std::size_t>(box->words()) * 4) != 0) {
                q->optimizer_word &= ~oud_flag2::kMark;
                if (!earliest || q->visit_number < earliest) earliest = q->visit_number;
            }
        }
        if (earliest) i = static_cast<std::size_t>(earliest - 2);  // continue at that block
    }
    for (Oud* b : order) b->optimizer_word &= ~oud_flag2::kMark;
    Bvd* rootbox = ensure_bvd(root->box, length);
    bv_copy(rootbox, seed);
    for (const Mark& m : marked) {
        if (m.def) bv_reset(vec(last->def), m.id);
        if (m.dbr) bv_reset(vec(last->dbr), m.id);
    }
    restore_scratch_cursor(saved);
}

void MP_dataflow_analyze() {
    MP_timer_start("dataflow ana start");
    Pud* u = current_pud();
    if (!u || (u->unit_kind == 2 && !u->first_block) || (u->unit_kind == 7 && !u->first_block) ||
        !u->first_block) {
        MP_timer_stop();
        return;
    }
    for (Bvd* v : current().scratch)
        if (v) clear_bvd(v, current().glgbit_length);
    local_sets(u);
    MP_dataflow_solve();
    auto* root = static_cast<il::Scr*>(u->region_root);
    for_each_scr_postorder(root, [&](il::Scr* s) {
        if (s != root) MP_scr_compute_summaries(s);
    });
    MP_timer_stop();
}

void MP_dataflow_update_pud(Pud* u) {
    MP_timer_start("dataflow pud_update_bvd ana start");
    const int length = current().glgbit_length;
    for (Oud* b = u->first_block; b; b = next_block(b))
        for (Record** v : {&b->def, &b->ref, &b->dbr, &b->box}) ensure_bvd(*v, length);
    MP_dataflow_analyze();
    MP_timer_stop();
}

void MP_block_local_sets(Oud* b) {
    const int length = current().glgbit_length;
    ensure_bvd(b->def, length);
    ensure_bvd(b->ref, length);
    ensure_bvd(b->dbr, length);
    block_sets(b, false);
}

}  // namespace rzq::opt
