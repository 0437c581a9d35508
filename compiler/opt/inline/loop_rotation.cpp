#include "opt/inline/loop_rotation.h"

#include <vector>

#include "il/internal_error.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/oct.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kLoad = 1, kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kConv = 16;
constexpr int kBlt = 160, kBle = 161, kBeq = 162, kBge = 163, kBgt = 164, kBne = 165;
constexpr std::uint32_t kGuardBlock = oud_flag::kCmccExcluded;  // the same bit: the guard's block

bool is_kind(const Record* r, std::uint8_t k) { return r && r->kind == k; }

Oud* target_block(Gen* g) {
    Record* t = branch_target(g);
    return is_kind(t, il::kind::kOud) ? static_cast<Oud*>(t) : nullptr;
}

Oud* single_successor(Oud* b) {
    if (b->successor_count != 1 || !b->successors) return nullptr;
    return static_cast<Isd*>(b->successors)->target;
}

bool is_goto(const Gen* g) { return g && control_class(g->opcode) == cclass::kGoto; }

// The block's last real gen when it is an unconditional goto.
Gen* final_goto(Oud* b) {
    Gen* g = MP_last_real_gen(b);
    return is_goto(g) ? g : nullptr;
}

// The block holds nothing but a goto.
Gen* goto_only(Oud* b) {
    Gen* g = MP_first_real_gen(b);
    return g && is_goto(g) && g == MP_last_real_gen(b) ? g : nullptr;
}

bool simple_arith(const Gen* g) {
    switch (g->opcode) {
        case kLoad: case kMove: case kAdd: case kSub: case kMult: case kConv: return true;
        default: return false;
    }
}

// The block holds only simple arithmetic and ends with one conditional
// branch on an integer type that has a negation: that branch.
Gen* single_integer_branch(Oud* b) {
    Gen* last = MP_last_real_gen(b);
    if (!last || control_class(last->opcode) != cclass::kConditional) return nullptr;
    for (Gen* g = MP_first_real_gen(b); g && g != last; g = MP_next_real_gen(g))
        if (!simple_arith(g)) return nullptr;
    if (!target_block(last)) return nullptr;
    if (!il::type_in_class(last->type, il::type_class::kInteger)) return nullptr;
    if (!MP_loop_negated_branch(last)) return nullptr;
    return last;
}

bool reads(Record* r, const Record* value) {
    if (!r) return false;
    if (r == value) return true;
    if (il::is_lgs_kind(r->kind)) {
        auto* l = static_cast<il::Lgs*>(r);
        return reads(l->base(), value) || reads(l->first, value) || reads(l->second, value) ||
               reads(l->third, value);
    }
    if (r->kind == il::kind::kCtd) {
        auto* c = static_cast<il::Ctd*>(r);
        return c->first == value || c->second == value;
    }
    if (r->kind == il::kind::kAad) {
        for (Record* e = static_cast<il::Aad*>(r)->words[0]; e; e = e->link)
            if (reads(static_cast<il::Aae*>(e)->value, value)) return true;
    }
    return false;
}

bool block_reads(Oud* b, const Record* value) {
    for (Gen* g = MP_first_real_gen(b); g; g = MP_next_real_gen(g))
        for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
            Record* r = g->operand(i);
            if (i == 1 && !(r && il::is_lgs_kind(r->kind))) continue;
            if (reads(r, value)) return true;
        }
    return false;
}

// No temporary that the block defines is read in another block: a copy of
// the block defines its own.
bool values_stay_in_block(Oud* b) {
    Oud* first = current_pud()->first_block;
    for (Gen* g = MP_first_real_gen(b); g; g = MP_next_real_gen(g)) {
        Record* r = il::operand_count(g->opcode) > 0 ? g->operand(1) : nullptr;
        if (!is_kind(r, il::kind::kStd)) continue;
        for (Oud* o = first; o; o = next_block(o))
            if (o != b && block_reads(o, r)) return false;
    }
    return true;
}

int loop_level(const Record* r) { return is_kind(r, il::kind::kScr) ? static_cast<const Scr*>(r)->level : 0; }


// Moves the real gens of `from` to the end of `to` (before its end
// marker) or before `place`.
void move_gens(Oud* from, Gen* place) {
    Gen* first = static_cast<Gen*>(from->begin_marker()->link);
    if (!first || first == from->end) return;
    Gen* last = gen_previous(from->end);
    MP_move_gen_range(place, kBefore, first, last);
}

void negate(Gen* branch, Oud* target) {
    branch->opcode = static_cast<std::int16_t>(MP_loop_negated_branch(branch));
    branch_target(branch) = target;
}

void set_flags(Oud* b, std::uint32_t on, std::uint32_t off) { b->flags = (b->flags | on) & ~off; }

bool shape_switch(char letter) {
    const MpaSwitches& s = mpa_switches();
    switch (letter) {
        case 'b': return s.loop_shape_no_bottom_test != 0;
        case 'c': return s.loop_shape_no_top_test != 0;
        default: return false;
    }
}

// A loop either form may rotate: one without a descriptor, or one the
// lowering described as a DO WHILE (or a DO without control) not yet rotated.
bool rotatable(const Scr* region) {
    const il::Iod* d = region->loop;
    return !d || (d->lowering_words[il::iod_slot::kLoopKind] == il::iod_kind::kDoWhile &&
                  !(d->lowering_words[il::iod_slot::kFlagWord] & il::iod_flag::kRotated));
}

// The rotated loop's descriptor names its new blocks; a loop without one
// gets one of the optimizer's kind.
void record_rotation(Scr* region, Oud* entrance, Oud* top, Oud* last) {
    il::Iod* d = region->loop;
    if (!d) {
        MP_new_iod(region, entrance, top, last);
        return;
    }
    d->operands[il::iod_slot::kInitialBlock] = entrance;
    d->operands[il::iod_slot::kTopBlock] = top;
    d->operands[il::iod_slot::kLastBlock] = last;
    d->lowering_words[il::iod_slot::kFlagWord] |= il::iod_flag::kRotated;
}

}  // namespace

int MP_loop_negated_branch(const Gen* branch) {
    switch (branch->opcode) {
        case kBlt: return kBge;
        case kBge: return kBlt;
        case kBle: return kBgt;
        case kBgt: return kBle;
        case kBeq: return kBne;
        case kBne: return kBeq;
        default: return 0;
    }
}

bool MP_loop_match_bottom_test(Scr* region, BottomTestMatch* m) {
    Oud* e = region->back_target;
    if (!e) return false;
    Gen* g = final_goto(e);
    if (!g || !single_successor(e)) return false;
    Oud* t = target_block(g);
    if (!t || t != region->first_member || !next_block(t)) return false;
    if (!(t->optimizer_word & oud_flag2::kRegionExit)) return false;
    Gen* b = single_integer_branch(t);
    if (!b || !values_stay_in_block(t)) return false;
    Oud* after = next_block(t);
    Oud *x = nullptr, *y = nullptr, *goto_block = nullptr;
    if (Gen* n = goto_only(after)) {
        if (after->predecessor_count != 1) return false;
        x = target_block(b);
        y = target_block(n);
        goto_block = after;
    } else {
        x = after;
        y = target_block(b);
    }
    if (!x || !y || loop_level(x->region) >= region->level || y->predecessor_count != 1) return false;
    *m = BottomTestMatch{e, g, t, b, goto_block, x, y};
    return true;
}

void MP_loop_rotate_bottom_test(Scr* region, const BottomTestMatch& m) {
    il::Pud* unit = current_pud();
    const bool top_followed = next_block(m.entrance) == m.top;
    Oud* a = il::clone_oud(unit, m.test);
    chain_after(unit, m.entrance, a);
    a->region = m.entrance->region;
    Gen* guard = MP_last_real_gen(a);
    move_gens(a, m.entry_goto);
    if (m.goto_block) {
        // The guard keeps the test's sense; the bottom test goes back to the top.
        negate(m.branch, m.top);
        Gen* n = goto_only(m.goto_block);
        if (next_block(m.goto_block) == m.exit) MP_delete_gen(n, nullptr, 1);
        else branch_target(n) = m.exit;
    } else {
        negate(guard, m.exit);
    }
    if (top_followed) {
        MP_delete_gen(m.entry_goto, nullptr, 1);
    } else {
        il::unlink_gen(m.entry_goto);
        il::insert_gen_after(m.entry_goto, gen_previous(a->end));
        branch_target(m.entry_goto) = m.top;
    }
    set_flags(m.entrance, oud_flag::kDoInitial, 0);
    set_flags(a, kGuardBlock, oud_flag::kDoTop | oud_flag::kDoLast);
    set_flags(m.top, oud_flag::kDoTop, oud_flag::kDoLast);
    set_flags(m.test, oud_flag::kDoLast, oud_flag::kDoTop);
    MP_oct_move_loop_head(unit, region, m.top);
    record_rotation(region, m.entrance, m.top, m.test);
}

bool MP_loop_find_test_block(Scr* region, GuardGotoMatch* m) {
    Oud* p = m->top;
    for (auto* c = static_cast<Ipd*>(p->predecessors); c; c = static_cast<Ipd*>(c->link)) {
        Oud* t = c->source;
        if (t == m->entrance) continue;
        // A block holding only the goto back stands for the test before it.
        if (goto_only(t) && t->predecessor_count == 1 && t->predecessors &&
            static_cast<Ipd*>(t->predecessors)->source == t->previous)
            t = t->previous;
        if (!t || t->region != region) continue;
        const std::uint32_t want = oud_flag2::kDominatesExits | oud_flag2::kRegionExit;
        if ((t->optimizer_word & want) != want) continue;
        Gen* b = MP_last_real_gen(t);
        if (!b || control_class(b->opcode) != cclass::kConditional || !target_block(b) ||
            !il::type_in_class(b->type, il::type_class::kInteger))
            continue;
        bool other = false;
        for (Gen* g = MP_first_real_gen(t); g && g != b; g = MP_next_real_gen(g))
            other |= (il::opcode_property_table[g->opcode].flags & il::opflag::kControl) != 0;
        if (other) continue;
        Oud* after = next_block(t);
        if (!after) continue;
        if (target_block(b) == p && after->region != t->region) {
            *m = GuardGotoMatch{m->entrance, p, t, b, nullptr, after};
            return true;
        }
        Gen* ng = goto_only(after);
        if (ng && target_block(ng) == p && after->predecessor_count == 1 && after->predecessors &&
            static_cast<Ipd*>(after->predecessors)->source == t && next_block(after) &&
            next_block(after)->region != t->region) {
            *m = GuardGotoMatch{m->entrance, p, t, b, after, target_block(b)};
            return true;
        }
    }
    return false;
}

bool MP_loop_match_guard_goto(Scr* region, GuardGotoMatch* m) {
    Oud* e = region->back_target;
    if (!e || final_goto(e) || !single_successor(e)) return false;
    Oud* p = next_block(e);
    if (!p || p != region->first_member) return false;
    GuardGotoMatch found{e, p, nullptr, nullptr, nullptr, nullptr};
    if (!MP_loop_find_test_block(region, &found)) return false;
    if (!MP_loop_negated_branch(found.branch) || !found.exit || loop_level(found.exit->region) >= region->level)
        return false;
    *m = found;
    return true;
}

void MP_loop_retarget_guard(Scr* region, const GuardGotoMatch& m) {
    if (m.goto_block && next_block(m.goto_block) == m.exit) {
        negate(m.branch, m.top);
        unlink_block(current_pud(), m.goto_block);
    }
    set_flags(m.entrance, oud_flag::kDoInitial, 0);
    set_flags(m.top, oud_flag::kDoTop, 0);
    set_flags(m.test, oud_flag::kDoLast, 0);
    MP_oct_move_loop_head(current_pud(), region, m.top);
    record_rotation(region, m.entrance, m.top, m.test);
}

int MP_loop_shape_bottom_test(Scr* region) {
    if (shape_switch('b') || !rotatable(region)) return 0;
    BottomTestMatch m;
    if (MP_loop_match_bottom_test(region, &m)) {
        MP_loop_rotate_bottom_test(region, m);
        return 1;
    }
    GuardGotoMatch g;
    if (!MP_loop_match_guard_goto(region, &g)) return 0;
    MP_loop_retarget_guard(region, g);
    return 1;
}

bool MP_loop_match_top_test(Scr* region, TopTestMatch* m) {
    Oud* e = region->back_target;
    if (!e) return false;
    Oud* h = next_block(e);
    if (!h || single_successor(e) != h || h->region != region) return false;
    if (Gen* last = MP_last_real_gen(e); last && (il::opcode_property_table[last->opcode].flags & il::opflag::kControl))
        return false;
    if (h->predecessor_count != 2 || h->successor_count != 2) return false;
    Gen* b = single_integer_branch(h);
    if (!b || !values_stay_in_block(h)) return false;
    Oud* x = target_block(b);
    if (!x || x->predecessor_count != 1 || x->region == h->region) return false;
    if (!x->predecessors || static_cast<Ipd*>(x->predecessors)->source != h) return false;
    Oud* d = next_block(h);
    if (!d || d == x || d->region != h->region) return false;
    Oud* l = x->previous;
    if (!l || l == h || single_successor(l) != h || l->region != h->region) return false;
    Gen* g = final_goto(l);
    if (!g || target_block(g) != h) return false;
    *m = TopTestMatch{e, h, b, x, d, l, g};
    return true;
}

void MP_loop_rotate_top_test(Scr* region, const TopTestMatch& m) {
    il::Pud* unit = current_pud();
    Oud* c = il::clone_oud(unit, m.test);
    unlink_block(unit, m.test);
    chain_after(unit, m.entrance, c);
    chain_after(unit, m.latch, m.test);
    c->region = m.entrance->region;
    move_gens(c, m.entrance->end);
    MP_delete_gen(m.back_goto, nullptr, 1);
    negate(m.branch, m.body);
    set_flags(m.entrance, oud_flag::kDoInitial, 0);
    set_flags(c, kGuardBlock, oud_flag::kDoTop | oud_flag::kDoLast);
    set_flags(m.body, oud_flag::kDoTop, oud_flag::kDoLast);
    set_flags(m.test, oud_flag::kDoLast, oud_flag::kDoTop);
    MP_oct_move_loop_head(unit, region, m.body);
    record_rotation(region, m.entrance, m.body, m.test);
}

int MP_loop_shape_top_test(Scr* region) {
    if (shape_switch('c')) return 0;
    if (!rotatable(region)) return 0;
    TopTestMatch m;
    if (!MP_loop_match_top_test(region, &m)) return 0;
    MP_loop_rotate_top_test(region, m);
    return 1;
}

void MP_loop_shape_a(il::Pud* unit) {
    note_placeholder_call("MP_loop_shape_a");
    if (!unit || !unit->first_block) return;
    bool changed = false;
    // One loop at a time, on a fresh flow graph; a rotated loop has a loop
    // descriptor of the optimizer's kind, which neither form takes again.
    // The rebuilt regions do not keep the descriptors, so the loops done
    // are known by their top blocks too (a loop already tested at the
    // bottom matched again after every rebuild).
    std::vector<const Oud*> done;
    auto is_done = [&](const Scr* s) {
        for (const Oud* t : done)
            if (t == s->first_member) return true;
        return false;
    };
    for (bool again = true; again;) {
        again = false;
        auto* root = static_cast<Scr*>(unit->region_root);
        if (!root) break;
        for (Scr* s = il::next_scr_node(1, root); s && s != root; s = il::next_scr_node(1, s)) {
            if (s->level == 0 || s->first_child) continue;
            if (!rotatable(s) || is_done(s)) continue;
            if (MP_loop_shape_bottom_test(s) || MP_loop_shape_top_test(s)) {
                if (s->loop) done.push_back(static_cast<const Oud*>(s->loop->operands[il::iod_slot::kTopBlock]));
                again = changed = true;
                break;
            }
        }
        if (again) {
            MP_build_flow_graph();
            MP_compute_dominators();
            MP_make_scrs();
        }
    }
    if (changed) MP_dataflow_analyze();
}

}  // namespace rzq::opt
