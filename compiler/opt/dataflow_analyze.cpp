// Block vectors and the busy-variable solver.
#include <algorithm>
#include <functional>
#include <queue>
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

bool on_list(const std::vector<Oud*>& order, const Oud* b) {
    return b->visit_number >= 1 && static_cast<std::size_t>(b->visit_number) <= order.size() &&
           order[static_cast<std::size_t>(b->visit_number - 1)] == b;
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
    const int n = out->words();
    const int nbox = box ? std::min(box->words(), n) : 0;
    const int nref = ref ? std::min(ref->words(), n) : 0;
    const int ndbr = dbr ? std::min(dbr->words(), n) : 0;
    std::uint32_t* o = out->bits();
    const std::uint32_t* x = box ? box->bits() : nullptr;
    const std::uint32_t* r = ref ? ref->bits() : nullptr;
    const std::uint32_t* d = dbr ? dbr->bits() : nullptr;
    int i = 0;
    const int all = std::min({nbox, nref, ndbr});
    for (; i + 4 <= all; i += 4) {
        const Words4 live = (load4(x + i) | load4(r + i)) & ~load4(d + i);
        store4(o + i, live);
    }
    for (; i < all; ++i) o[i] = (x[i] | r[i]) & ~d[i];
    for (; i < n; ++i) {
        std::uint32_t live = (i < nbox ? x[i] : 0) | (i < nref ? r[i] : 0);
        if (i < ndbr) live &= ~d[i];
        o[i] = live;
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
    // Order: the reverse post-order of a depth-first walk over predecessors
    // from the pseudo block (a block before the blocks it flows from, loops
    // aside), then the blocks the walk did not reach.
    std::vector<Oud*> order;
    pseudo->optimizer_word |= oud_flag2::kMark;
    for (Oud* b = u->first_block; b; b = next_block(b)) b->optimizer_word &= ~oud_flag2::kMark;
    struct Frame {
        Oud* block;
        Ipd* next;
    };
    std::vector<Frame> walk{{pseudo, static_cast<Ipd*>(pseudo->predecessors)}};
    while (!walk.empty()) {
        Frame& f = walk.back();
        if (!f.next) {
            order.push_back(f.block);
            walk.pop_back();
            continue;
        }
        Oud* q = f.next->source;
        f.next = static_cast<Ipd*>(f.next->link);
        if (!(q->optimizer_word & oud_flag2::kMark)) {
            q->optimizer_word |= oud_flag2::kMark;
            walk.push_back({q, static_cast<Ipd*>(q->predecessors)});
        }
    }
    std::reverse(order.begin(), order.end());
    for (Oud* b = u->first_block; b; b = next_block(b))
        if (!(b->optimizer_word & oud_flag2::kMark)) order.push_back(b);
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i]->visit_number = static_cast<std::int32_t>(i + 1);
        order[i]->optimizer_word &= ~oud_flag2::kMark;
    }
    // Work list in list order: a block is taken again only when its box grew.
    // The kMark bit says a block waits on the list.
    std::priority_queue<std::int32_t, std::vector<std::int32_t>, std::greater<>> pending;
    for (Oud* b : order)
        if (in_region(b)) {
            b->optimizer_word |= oud_flag2::kMark;
            pending.push(b->visit_number);
        }
    Bvd* live = borrow_scratch_bvd();
    while (!pending.empty()) {
        Oud* b = order[static_cast<std::size_t>(pending.top() - 1)];
        pending.pop();
        b->optimizer_word &= ~oud_flag2::kMark;
        MP_busy_transfer(live, vec(b->box), vec(b->ref), vec(b->dbr));
        for (auto* p = static_cast<Ipd*>(b->predecessors); p; p = static_cast<Ipd*>(p->link)) {
            Oud* q = p->source;
            if (!in_region(q)) continue;
            if ((q->optimizer_word & oud_flag2::kPseudoEntry) && keeps_entry) continue;
            if (MP_bv_or_changed(vec(q->box), live) && !(q->optimizer_word & oud_flag2::kMark) &&
                on_list(order, q)) {
                q->optimizer_word |= oud_flag2::kMark;
                pending.push(q->visit_number);
            }
        }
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
