// Block binding: a loop's preheader is merged into the block that falls
// through into it, so that code hoisted out of the loop lands in one
// straight block.
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/copy_propagation.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/scalar_passes.h"
#include "opt/placeholders.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kGoto = 152, kCont = 181, kSid = 176;

Gen* as_gen(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
Gen* before(Gen* g) { return g ? as_gen(reinterpret_cast<Record*>(g->previous)) : nullptr; }

Scr* current_region() {
    MpaWorkArea* w = work_area();
    return w ? static_cast<Scr*>(w->slots[slot::kCurrentRegion].pointer) : nullptr;
}

bool is_branch(int opcode) { return opcode >= 153 && opcode <= 174; }

void or_into(Record* dst, Record* src) {
    if (dst && src) MP_bv_or(static_cast<Bvd*>(dst), static_cast<Bvd*>(src));
}

}  // namespace

void MP_bind_merge_blocks(Oud* a, Oud* b, int mode) {
    if (mode != 0 || next_block(a) != b) return;
    // A's tail: jumps, conts and statement markers that end it go; a branch
    // there leaves both blocks as they are.
    for (Gen* g = before(a->end); g && g != a->begin_marker(); g = before(g)) {
        if (is_branch(g->opcode)) return;
        if (g->opcode != kGoto && g->opcode != kCont && g->opcode != kSid) break;
    }
    for (Gen* g = before(a->end); g && g != a->begin_marker();) {
        if (g->opcode != kGoto && g->opcode != kCont && g->opcode != kSid) break;
        Gen* prev = before(g);
        MP_delete_gen(g, nullptr, 1);
        g = prev;
    }
    // B's gens, its begin marker first, go to A's end in their order; a
    // block A of no operations at all (no marker) is left as it is.
    Gen* last = before(a->end);
    if (!last) return;
    Gen* first_b = b->begin_marker();
    Gen* last_b = before(b->end);
    if (last_b && last_b != first_b) {
        Gen* body = as_gen(first_b->link);
        // Unlink B's begin marker and body as one chain.
        b->begin = b->end;
        b->end->previous = &b->begin;
        first_b->previous = nullptr;
        last_b->link = nullptr;
        first_b->link = body;
        body->previous = &first_b->link;
        // Link the chain after A's last gen.
        last_b->link = a->end;
        a->end->previous = &last_b->link;
        last->link = first_b;
        first_b->previous = &last->link;
    } else {
        Gen* marker = first_b;
        b->begin = b->end;
        b->end->previous = &b->begin;
        marker->link = a->end;
        a->end->previous = &marker->link;
        last->link = marker;
        marker->previous = &last->link;
    }
    a->flags |= b->flags & (il::kOudCallsHelper | il::kOudCallsOther);
    // Vectors of the merged block.
    or_into(a->def, b->def);
    or_into(a->ref, b->ref);
    if (a->dbr && b->dbr && a->ref) {
        const int length = current().glgbit_length;
        Bvd* t = new_bvd(length);
        bv_copy(t, static_cast<Bvd*>(b->dbr));
        Bvd* r = new_bvd(length);
        bv_copy(r, static_cast<Bvd*>(a->ref));
        MP_bv_not(r);
        MP_bv_and(t, r);
        MP_bv_or(static_cast<Bvd*>(a->dbr), t);
    }
    if (a->box && b->box) bv_copy(static_cast<Bvd*>(a->box), static_cast<Bvd*>(b->box));
    // Chain and edges.
    il::Pud* unit = current_pud();
    if (unit) unlink_block(unit, b);
    Oud* s = nullptr;
    for (auto* e = static_cast<Isd*>(b->successors); e; e = static_cast<Isd*>(e->link)) s = e->target;
    if (s) {
        MP_add_edge(a, s);
        MP_remove_edge(b, s);
        s->idom = b->idom;
    }
    MP_remove_edge(a, b);
    if (auto* r = b->region && b->region->kind == il::kind::kScr ? static_cast<Scr*>(b->region) : nullptr) {
        if (r->first_member == b) r->first_member = b->next_in_region;
        for (Oud* m = r->first_member; m; m = m->next_in_region)
            if (m->next_in_region == b) m->next_in_region = b->next_in_region;
        if (r->last_member == b) r->last_member = nullptr;
    }
}

void MP_bind() {
    note_placeholder_call("MP_bind");
    Scr* region = current_region();
    if (!region || !region->parent) return;
    Oud* p = region->back_target;
    if (!p || p->predecessor_count != 1 || p->successor_count != 1) return;
    Oud* a = static_cast<Ipd*>(p->predecessors)->source;
    if (!a || a == p || next_block(a) != p || a->successor_count != 1 || !MP_oud_falls_through(a)) return;
    if (a->region != p->region || !a->def || !a->ref || !a->dbr || !a->box) return;
    auto* parent = p->region && p->region->kind == il::kind::kScr ? static_cast<Scr*>(p->region) : nullptr;
    if (!parent || parent->first_member == p || parent->back_target == p) return;
    // Nothing in A may stop the flow into the loop; A and P hold no call.
    for (Oud* x : {a, p})
        for (Gen* g = as_gen(x->begin); g && g != x->end; g = as_gen(g->link))
            if (MP_is_call_gen(g) || control_class(g->opcode) == cclass::kReturn ||
                control_class(g->opcode) == cclass::kExit)
                return;
    for (Gen* g = before(a->end); g && g != a->begin_marker(); g = before(g))
        if (is_branch(g->opcode)) return;
    MP_bind_merge_blocks(a, p, 0);
    if (next_block(a) == p) return;  // refused
    region->back_target = a;
}

}  // namespace rzq::opt
