#include <algorithm>
#include <vector>

#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/if_opt.h"
#include "opt/pred_walks.h"
#include "opt/regions.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;

namespace {

constexpr int kGoto = 152, kSid = 176, kEfu = 177;

bool is_control(const Gen* g) {
    return (il::opcode_property_table[static_cast<std::uint16_t>(g->opcode) & 0x3ff].flags & il::opflag::kControl) != 0;
}

template <class F>
void each_gen_from(Record* first, Oud* b, F&& f) {
    for (Record* r = first; r && r != b->end && r->kind == il::kind::kGen;) {
        Record* next = r->link;
        f(static_cast<Gen*>(r));
        r = next;
    }
}

int control_gens(Oud* b) {
    int n = 0;
    each_gen_from(b->begin ? b->begin->link : nullptr, b, [&](Gen* g) { n += is_control(g) ? 1 : 0; });
    return n;
}

Oud* first_successor(Oud* b) { return b->successors ? static_cast<Isd*>(b->successors)->target : nullptr; }

Oud* other_successor(Oud* b, Oud* s) {
    for (auto* e = static_cast<Isd*>(b->successors); e; e = static_cast<Isd*>(e->link))
        if (e->target != s) return e->target;
    return nullptr;
}

bool has_pred(Oud* b, Oud* p) {
    for (auto* e = static_cast<Ipd*>(b->predecessors); e; e = static_cast<Ipd*>(e->link))
        if (e->source == p) return true;
    return false;
}

// The block leaves its region's member chain.
void leave_region_chain(Oud* r) {
    auto* s = static_cast<il::Scr*>(r->region);
    if (!s) return;
    Oud* prev = nullptr;
    for (Oud* m = s->first_member; m; m = m->next_in_region) {
        if (m == r) {
            if (prev)
                prev->next_in_region = r->next_in_region;
            else
                s->first_member = r->next_in_region;
            if (s->last_member == r) s->last_member = prev;
            return;
        }
        prev = m;
    }
}

// Deletes the block's last gen when it is a goto to the block that follows.
void drop_goto_to_next(Oud* b) {
    Gen* last = MP_last_real_gen(b);
    if (last && last->opcode == kGoto && last->operand(1) == next_block(b)) MP_delete_gen(last, nullptr, 1);
}

void remove_arm_block(Oud* b, Oud* r, Oud* k) {
    leave_region_chain(r);
    MP_remove_edge(b, r);
    MP_remove_edge(r, k);
    unlink_block(current_pud(), r);
    drop_goto_to_next(b);
}

}  // namespace

Gen* MP_block_end_branch(Oud* block) {
    Gen* found = nullptr;
    int n = 0;
    Gen* from = MP_oud_insert_point(block);
    each_gen_from(from ? static_cast<Record*>(from) : (block->begin ? block->begin->link : nullptr), block, [&](Gen* g) {
        if (is_control(g)) {
            ++n;
            found = g;
        }
    });
    if (n != 1 || found->opcode == kGoto || il::operand_count(found->opcode) == 0) return nullptr;
    Record* target = found->operand(1);
    return target && target->kind == il::kind::kOud ? found : nullptr;
}

int MP_if_shape(Oud* b, Oud* a, Oud* c, int* is_diamond) {
    *is_diamond = 0;
    il::Pud* u = current_pud();
    if (u && (u->flag_byte & il::pud_byte::kKeepMarkedBlocks) &&
        ((a->flags | c->flags) & oud_flag::kKeptBlocks))
        return 0;
    if (b->successor_count != 2 || a->predecessor_count != 1 || a->idom != b || c->idom != b) return 0;
    if (c->predecessor_count == 1) {
        if (a->successor_count != 1 || c->successor_count != 1) return 0;
        Oud* j = first_successor(a);
        if (!j || first_successor(c) != j || next_block(c) != j) return 0;
        *is_diamond = 1;
        return 1;
    }
    if (c->predecessor_count == 2) {
        if (!has_pred(c, a) || next_block(a) != c || control_gens(a) != 0) return 0;
        return 1;
    }
    return 0;
}

int MP_dominator_path_clean(Oud* from, Oud* to) {
    std::vector<Oud*> work;
    for (Oud* x = from; x && x != to; x = x->idom) {
        std::vector<Oud*> preds = MP_collect_preds(x);
        for (Oud* p : preds)
            if (p != x->idom) work.push_back(p);
        std::vector<Oud*> check = preds;
        if (x->idom) check.push_back(x->idom);
        for (Oud* p : check) {
            if (p->successor_count <= 1) continue;
            for (auto* e = static_cast<Isd*>(p->successors); e; e = static_cast<Isd*>(e->link))
                if (e->target != x && std::find(work.begin(), work.end(), e->target) == work.end()) return 0;
        }
        if (!x->idom) break;
    }
    return 1;
}

Oud* MP_split_edge(Oud* b, Oud* p, Oud* s, Gen* near) {
    Gen* sid = nullptr;
    for (Gen* g = near; g; g = gen_previous(g))
        if (g->opcode == kSid) {
            sid = g;
            break;
        }
    Oud* n = il::new_oud(nullptr, sid ? sid->operand(1) : nullptr);
    n->link = s;
    n->previous = p;
    n->next_in_region = p->next_in_region;
    n->idom = s->idom;
    n->region = b->region;
    const int length = current().glgbit_length;
    n->def = new_bvd(length);
    n->ref = new_bvd(length);
    n->dbr = new_bvd(length);
    n->box = new_bvd(length);
    // B's edge and its branch go to N.
    for (auto* e = static_cast<Isd*>(b->successors); e; e = static_cast<Isd*>(e->link))
        if (e->target == s) e->target = n;
    for (Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end && r->kind == il::kind::kGen; r = r->link) {
        auto* g = static_cast<Gen*>(r);
        if (is_control(g) && il::operand_count(g->opcode) > 0 && g->operand(1) == s) {
            g->operand(1) = n;
            break;
        }
    }
    n->successors = nullptr;
    n->predecessors = nullptr;
    n->successor_count = 0;
    n->predecessor_count = 0;
    for (auto* e = static_cast<Ipd*>(s->predecessors); e; e = static_cast<Ipd*>(e->link))
        if (e->source == b) e->source = n;
    // N's own edges: from B, to S.
    auto* isd = static_cast<Isd*>(il::new_perm_record<Isd>(kind::kIsd));
    isd->target = s;
    isd->attribute = -1;
    n->successors = isd;
    n->successor_count = 1;
    auto* ipd = static_cast<Ipd*>(il::new_perm_record<Ipd>(kind::kIpd));
    ipd->source = b;
    n->predecessors = ipd;
    n->predecessor_count = 1;
    // P no longer falls into S.
    p->link = n;
    p->next_in_region = n;
    il::new_gen(kGoto, il::type::kNone, il::ListPosition(p->end->previous), s);
    s->previous = n;
    (void)kEfu;
    return n;
}

void MP_remove_dead_arm(Oud* b, Oud* s, int keep_given) {
    for (Gen* g = MP_oud_insert_point(b); g && g != b->end; g = static_cast<Gen*>(g->link)) {
        if (g->kind != il::kind::kGen) break;
        const int op = g->opcode;
        if ((op >= 160 && op <= 165) || (op >= 153 && op <= 156) || (op >= 168 && op <= 174) || op == 77 || op == 78 ||
            op == 122)
            return;
        if ((il::opcode_property_table[op & 0x3ff].flags & il::opflag::kCall) && g->operand(1) &&
            g->operand(1)->kind == 8 && g->operands()[0] && g->operands()[0]->kind == 72)
            return;
    }
    if (b->successor_count > 2 || (b->successor_count == 1 && first_successor(b) == s)) return;
    Oud* t = other_successor(b, s);
    if (!t) return;
    Oud* k = keep_given ? s : t;
    Oud* r = keep_given ? t : s;
    Oud* k1 = first_successor(k);
    Oud* r1 = first_successor(r);
    if (r1 == k && k1 != r1) {
        if (r->predecessor_count == 1 && r->successor_count == 1 && k->predecessor_count <= 2)
            remove_arm_block(b, r, k);
    } else if (k1 == r && k1 != r1) {
        if (k->predecessor_count == 1 && k->successor_count == 1 && r->predecessor_count <= 2) {
            MP_remove_edge(b, r);
            r->idom = k;
            k->optimizer_word |= b->optimizer_word & 0x1;
        }
    } else if (k1 && k1 == r1) {
        Oud* j = k1;
        if (r->predecessor_count == 1 && r->successor_count == 1 && k->predecessor_count == 1 &&
            k->successor_count == 1 && j->predecessor_count <= 2) {
            remove_arm_block(b, r, j);
            drop_goto_to_next(k);
            j->idom = k;
            k->optimizer_word |= b->optimizer_word & 0x1;
        }
    }
}

void MP_unlink_block(Oud* block) {
    Oud* prev = block->previous;
    Oud* next = next_block(block);
    if (prev) prev->link = next;
    if (next) next->previous = prev;
}

}  // namespace rzq::opt
