// Loop interchange: two counted loops of a perfect nest exchange their
// controls (set-up moves and increments) when the nest's dependences
// allow it and the outer loop's variable stands in an earlier subscript
// dimension than the inner's. The bodies stay where they are.
#include "opt/loop/loop_interchange.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_nest_dependences.h"
#include "opt/loop/loop_restructure.h"
#include "opt/oct.h"
#include "opt/opt_messages.h"
#include "opt/regions.h"
#include "opt/sfg/linear_forms.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

bool is_call(const Gen* g) { return il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kCall; }

bool is_marker(const Gen* g) { return il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kMarker; }

int exit_count(const Scr* s) {
    int n = 0;
    for (const Record* e = s->exits; e; e = e->link) ++n;
    return n;
}

// The block holds nothing but markers and the given gens.
bool only(Oud* b, std::initializer_list<const Gen*> allowed) {
    for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
        if (is_marker(g)) continue;
        bool listed = false;
        for (const Gen* a : allowed) listed = listed || a == g;
        if (!listed) return false;
    }
    return true;
}

// The inner loop defines no variable but its own DO variable and counter,
// and calls nothing.
bool inner_body_plain(Scr* inner, const CountedLoop& l) {
    for (Oud* b : region_blocks(inner))
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            if (is_marker(g)) continue;
            if (is_call(g)) return false;
            const DflowEntry e = dflow_entry(g->opcode);
            for (int p = 1; p <= il::operand_count(g->opcode); ++p) {
                Record* r = g->operand(p);
                if (!(e.def_mask & (1u << p)) || !r) continue;
                if ((r->kind == il::kind::kVar || r->kind == il::kind::kPrg) && r != l.forms.variable &&
                    r != l.forms.control)
                    return false;
            }
        }
    return true;
}

int sign_of(int v) {
    if (v == 0 || v == sfg::dep::kNone) return 0;
    if (v == sfg::dep::kPlus || v == sfg::dep::kZeroPlus || (v >= 1 && v <= 100)) return 1;
    if (v == sfg::dep::kMinus || v == sfg::dep::kZeroMinus || (v >= -100 && v <= -1)) return -1;
    return 2;  // "*", "#", "?"
}

bool is_control(const Record* r, const CountedLoop& o, const CountedLoop& i) {
    return r == o.forms.variable || r == o.forms.control || r == i.forms.variable || r == i.forms.control;
}

int subscript_count(const sfg::Zelm* z) {
    int n = 0;
    for (const il::Sst* s = sfg::subscript_list_of(z->element); s; s = static_cast<const il::Sst*>(s->link)) ++n;
    return n;
}

// Every pair allows the exchange: known values at both levels, no two of
// opposite directions, and arrays of two subscripts at least.
bool pairs_allow(const CountedLoop& o, const CountedLoop& i) {
    for (const sfg::Sfg* p = sfg::sfg_state().pairs; p; p = p->next) {
        Record* bf = sfg::MP_sfg_ref_operand(p->f);
        Record* bg = sfg::MP_sfg_ref_operand(p->g);
        if (bf == bg && is_control(bf, o, i)) continue;
        const int so = sign_of(p->value(1)), si = sign_of(p->value(2));
        if (p->value(1) == sfg::dep::kNone || p->value(2) == sfg::dep::kNone) continue;
        if (so == 2 || si == 2 || so * si < 0) return false;
        if (subscript_count(p->f) < 2 || subscript_count(p->g) < 2) return false;
    }
    return true;
}

// The outer loop's variable stands in earlier subscript dimensions than the
// inner's (or in as many, by more references): it becomes the inner one.
bool profitable(Scr* inner, const CountedLoop& o, const CountedLoop& i) {
    long sum_o = 0, sum_i = 0, count_o = 0, count_i = 0;
    auto mentions = [](const il::Sst* s, Record* v) {
        for (int k = 0; k < s->count; ++k)
            if (const_cast<il::Sst*>(s)->entries()[k].operand == v) return true;
        return false;
    };
    for (Oud* b : region_blocks(inner))
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link))
            for (int p = 1; p <= il::operand_count(g->opcode); ++p) {
                Record* r = g->operand(p);
                if (!r || !il::is_lgs_kind(r->kind)) continue;
                int k = 1;
                for (const il::Sst* s = il::subscript_forms_of(static_cast<il::Lgs*>(r)); s;
                     s = static_cast<const il::Sst*>(s->link), ++k) {
                    if (s->flags & sfg::sst_flag::kTriplet) continue;
                    if (mentions(s, o.forms.variable)) sum_o += k, ++count_o;
                    if (mentions(s, i.forms.variable)) sum_i += k, ++count_i;
                }
            }
    if (!count_o || !count_i) return false;
    return sum_o < sum_i || (sum_o == sum_i && count_i < count_o);
}

void swap_operands(Gen* a, Gen* b, int first, int last) {
    for (int p = first; p <= last; ++p) {
        Record* t = a->operand(p);
        a->operand(p) = b->operand(p);
        b->operand(p) = t;
    }
}

bool try_pair(Scr* outer, Scr* inner) {
    // A loop's own optimization-control line speaks of it as written.
    for (const Scr* s : {outer, inner})
        if (s->oct && static_cast<const Oct*>(s->oct)->container) return false;
    CountedLoop o, i;
    ConstantSetUp so, si;
    if (!MP_counted_loop(outer, &o) || !MP_counted_loop(inner, &i)) return false;
    if (o.forms.variable->type != i.forms.variable->type || o.increment->type != i.increment->type ||
        o.bct->operand(1)->type != i.bct->operand(1)->type)
        return false;
    if (!MP_constant_set_up(o, &so) || !MP_constant_set_up(i, &si)) return false;
    // A perfect nest: the outer loop's own blocks are the inner loop's
    // preheader (its header) and its latch.
    if (i.preheader != outer->first_member || exit_count(outer) != 1 || exit_count(inner) != 1) return false;
    int own = 0;
    for (Oud* b : region_blocks(outer)) own += region_contains(inner, b) ? 0 : 1;
    if (own != 2 || !only(i.preheader, {si.initial, si.trips}) || !only(o.bct_block, {o.increment, o.bct}))
        return false;
    if (!inner_body_plain(inner, i) || !profitable(inner, o, i)) return false;
    if (!MP_nest_dependences(outer) || !pairs_allow(o, i)) return false;
    // The outer loop now runs the inner's variable and trips, and the inner the outer's.
    swap_operands(so.initial, si.initial, 1, 2);
    swap_operands(so.trips, si.trips, 2, 2);
    swap_operands(o.increment, i.increment, 1, il::operand_count(o.increment->opcode));
    Gen* mo = MP_prev_statement_marker(o.preheader->end);
    Gen* mi = MP_prev_statement_marker(i.preheader->end);
    if (mo && mi) MP_issue_loop_pair_message_at(8211, mo, mi);
    // Each loop's descriptor now names the variable it runs.
    il::Iod* d[2] = {nullptr, nullptr};
    for (int k = 0; k < 2; ++k) {
        Scr* s = k ? inner : outer;
        if (s->loop && s->loop->kind == il::kind::kIod) d[k] = s->loop;
    }
    for (il::Iod* x : d)
        if (x) x->lowering_words[il::iod_slot::kDone] |= il::iod_done::kIndexExchanged;
    if (d[0] && d[1]) std::swap(d[0]->operands[il::iod_slot::kVariable], d[1]->operands[il::iod_slot::kVariable]);
    return true;
}

}  // namespace

bool MP_loop_interchange_unit(il::Pud* unit) {
    bool changed = false;
    // An exchanged nest is no longer profitable the other way round; the
    // bound only guards the repetition.
    for (int round = 0, again = 1; again && round < 170; ++round) {
        again = 0;
        auto* root = static_cast<Scr*>(unit->region_root);
        std::vector<Scr*> pending;
        for (Scr* r = root ? root->first_child : nullptr; r; r = static_cast<Scr*>(r->link)) pending.push_back(r);
        while (!pending.empty() && !again) {
            Scr* s = pending.back();
            pending.pop_back();
            Scr* child = s->first_child;
            if (child && !child->link && !child->first_child && try_pair(s, child)) {
                again = 1;
                changed = true;
                MP_rebuild_flow_and_dataflow(unit, false);
                break;
            }
            for (Scr* c = child; c; c = static_cast<Scr*>(c->link)) pending.push_back(c);
        }
    }
    return changed;
}

}  // namespace rzq::opt
