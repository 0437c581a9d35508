// Loop distribution: a loop L whose body is array statements S followed by
// an inner loop C becomes two nests. A copy of the nest (L and the loops
// around it), with C emptied, runs S alone in front; the loops' set-up is
// given again after it, and the nest itself runs without S.
#include "opt/loop/distribution.h"

#include <cstdio>
#include <set>
#include <vector>

#include "il/il_dump.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/fusion.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_nest_dependences.h"
#include "opt/loop/loop_restructure.h"
#include "opt/regions.h"
#include "opt/sfg/sfg.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kMove = 8;
constexpr int kMaxLoops = 3;  // the loops of a nest that may be distributed

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
std::uint8_t op_flags(const Gen* g) { return il::opcode_property_table[g->opcode & 0x3ff].flags; }
bool is_marker(const Gen* g) { return op_flags(g) & il::opflag::kMarker; }
bool is_variable(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }

std::vector<Gen*> gens_of(Oud* b) {
    std::vector<Gen*> list;
    for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) list.push_back(g);
    return list;
}

int depth_of(const Scr* r) {
    int deepest = 0;
    for (const Scr* c = r->first_child; c; c = static_cast<const Scr*>(c->link))
        deepest = std::max(deepest, depth_of(c));
    return deepest + 1;
}

// A loop of the nest with its constant set-up.
struct NestLoop {
    PlainLoop plain;
    Gen* set_up[2] = {};
};

bool nest_loop(Scr* s, NestLoop* out) {
    ConstantSetUp set_up;
    if (!MP_plain_loop(s, &out->plain) || !MP_constant_set_up(out->plain.counted, &set_up)) return false;
    out->set_up[0] = set_up.initial;
    out->set_up[1] = set_up.trips;
    return true;
}

bool in(const std::vector<Gen*>& list, const Gen* g) { return std::find(list.begin(), list.end(), g) != list.end(); }

// An STD the operand reads that is not in the set.
bool foreign_value(Record* r, const std::set<const Record*>& defined, int depth = 0) {
    if (!r || depth > 4) return false;
    if (r->kind == il::kind::kStd) return !defined.count(r);
    if (!il::is_lgs_kind(r->kind)) return false;
    auto* l = static_cast<il::Lgs*>(r);
    for (Record* part : {l->link, l->first, l->second, l->third, l->fourth_operand()})
        if (foreign_value(part, defined, depth + 1)) return true;
    return false;
}

// Every STD a gen of the blocks reads is defined earlier in its own block.
bool block_local_values(const std::vector<Oud*>& blocks) {
    for (Oud* b : blocks) {
        std::set<const Record*> defined;
        for (Gen* g : gens_of(b)) {
            const int n = il::operand_count(g->opcode);
            for (int p = 1; p <= n; ++p) {
                Record* r = g->operand(p);
                if (p == 1 && r && r->kind == il::kind::kStd) continue;
                if (foreign_value(r, defined)) return false;
            }
            if (Record* d = n ? g->operand(1) : nullptr; d && d->kind == il::kind::kStd) defined.insert(d);
        }
    }
    return true;
}

bool lexically_forward(const sfg::Sfg* p, int levels) {
    for (int l = 1; l <= levels; ++l) {
        const int v = p->value(l);
        if (v == sfg::dep::kNone || v == sfg::dep::kPlus || (v >= 1 && v <= sfg::dep::kMaxDistance)) return true;
        if (v != 0 && v != sfg::dep::kZeroPlus) return false;
    }
    return true;
}

struct Plan {
    std::vector<NestLoop> loops;  // the outermost first, L last
    NestLoop inner;               // C
    std::vector<Gen*> statements; // S
};

bool trace() { return mpa_switches().loop_transformation_message & 0x8; }

bool refuse(Scr* s, const char* why) {
    if (trace()) {
        std::FILE* out = il::get_dump_stream() ? il::get_dump_stream() : stdout;
        std::fprintf(out, "distribution refused at line %d: %s\n", MP_region_line(s), why);
    }
    return false;
}

bool plan_for(Scr* l, Plan* plan) {
    Scr* c = l->first_child;
    if (!c || c->link || !l->parent) return false;
    std::vector<Scr*> chain;
    for (Scr* s = l; s && s->parent; s = s->parent) chain.insert(chain.begin(), s);
    if (static_cast<int>(chain.size()) + depth_of(c) > kMaxLoops) return refuse(l, "more than three loops");
    for (Scr* s : chain) {
        NestLoop n;
        if (!nest_loop(s, &n)) return refuse(l, "a loop of the nest is not plain");
        plan->loops.push_back(n);
    }
    if (!nest_loop(c, &plan->inner)) return refuse(l, "the inner loop is not plain");
    // Each enclosing loop holds its only child and that child's set-up.
    for (std::size_t k = 0; k + 1 < plan->loops.size(); ++k) {
        const NestLoop& e = plan->loops[k];
        const NestLoop& child = plan->loops[k + 1];
        if (e.plain.loop->first_child != child.plain.loop || child.plain.loop->link)
            return refuse(l, "an enclosing loop holds more");
        for (Oud* b : e.plain.chain) {
            if (child.plain.holds(b)) continue;
            for (Gen* g : gens_of(b))
                if (!is_marker(g) && g != e.plain.counted.increment && g != e.plain.counted.bct &&
                    g != child.set_up[0] && g != child.set_up[1])
                    return refuse(l, "an enclosing loop holds statements");
        }
    }
    // L: straight statements, then C, then L's latch.
    const PlainLoop& lp = plan->loops.back().plain;
    const PlainLoop& cp = plan->inner.plain;
    if (next_block(cp.latch()) != lp.latch()) return refuse(l, "statements after the inner loop");
    for (Oud* b : lp.chain) {
        if (cp.holds(b) || b == lp.latch()) continue;
        for (Gen* g : gens_of(b)) {
            if (is_marker(g) || g == plan->inner.set_up[0] || g == plan->inner.set_up[1]) continue;
            if (op_flags(g) & (il::opflag::kControl | il::opflag::kCall)) return refuse(l, "a branch or call in front");
            plan->statements.push_back(g);
        }
    }
    bool stores = false;
    for (Gen* g : plan->statements) {
        Record* d = il::operand_count(g->opcode) ? g->operand(1) : nullptr;
        if (d && il::is_lgs_kind(d->kind)) stores = true;
    }
    return stores || refuse(l, "no array statement in front");
}

// S defines no scalar and reads none the nest defines but the loops' variables.
bool scalars_allow(const Plan& plan) {
    const PlainLoop& outer = plan.loops.front().plain;
    const LoopScalars nest = MP_loop_scalars(outer.chain);
    if (nest.untracked) return false;
    std::set<const Record*> controls;
    for (const NestLoop& n : plan.loops) controls.insert(n.plain.counted.forms.variable);
    for (Gen* g : plan.statements) {
        const DflowEntry e = dflow_entry(g->opcode);
        for (int p = 1; p <= il::operand_count(g->opcode); ++p) {
            Record* r = g->operand(p);
            if ((e.def_mask & (1u << p)) && (is_variable(r) || MP_scalar_in_memory(r))) return false;
        }
    }
    for (Gen* g : plan.statements)
        for (const Record* r : nest.defined) {
            if (controls.count(r)) continue;
            for (int p = 1; p <= il::operand_count(g->opcode); ++p)
                if (MP_operand_mentions(g->operand(p), r)) return false;
        }
    // The values S computes serve S only.
    for (Oud* b : outer.chain)
        for (Gen* g : gens_of(b)) {
            if (in(plan.statements, g)) continue;
            for (Gen* s : plan.statements) {
                Record* d = il::operand_count(s->opcode) ? s->operand(1) : nullptr;
                if (!d || d->kind != il::kind::kStd) continue;
                for (int p = 1; p <= il::operand_count(g->opcode); ++p)
                    if (MP_operand_mentions(g->operand(p), d)) return false;
            }
        }
    return block_local_values(outer.chain);
}

// Every pair between S's references and C's leaves S in front.
bool pairs_allow(const Plan& plan) {
    const PlainLoop& outer = plan.loops.front().plain;
    if (!MP_blocks_dependences(outer.loop, outer.chain)) return false;
    const int levels = static_cast<int>(plan.loops.size());
    for (const sfg::Sfg* p = sfg::sfg_state().pairs; p; p = p->next) {
        const bool f_front = in(plan.statements, p->f->gen), g_front = in(plan.statements, p->g->gen);
        const bool f_inner = plan.inner.plain.holds(p->f->oud), g_inner = plan.inner.plain.holds(p->g->oud);
        if (f_front && g_inner) {
            if (!lexically_forward(p, levels)) return false;
        } else if (f_inner && g_front) {
            return false;  // pairs are ordered by their gens
        }
    }
    return true;
}

void distribute(il::Pud* unit, const Plan& plan) {
    const PlainLoop& outer = plan.loops.front().plain;
    const NestLoop& top = plan.loops.front();
    const std::vector<Oud*>& chain = outer.chain;
    Oud* place = outer.head()->previous;
    std::vector<Oud*> copies;
    for (Oud* b : chain) {
        Oud* c = il::clone_oud(unit, b);
        c->region = b->region;
        c->loop = b->loop;
        chain_after(unit, place, c);
        place = c;
        copies.push_back(c);
    }
    // Branches of the copy stay in the copy.
    for (Oud* c : copies)
        for (Gen* g : gens_of(c)) {
            if (!(op_flags(g) & il::opflag::kControl)) continue;
            for (int p = 1; p <= il::operand_count(g->opcode); ++p)
                for (std::size_t k = 0; k < chain.size(); ++k)
                    if (g->operand(p) == chain[k]) g->operand(p) = copies[k];
        }
    // The copy keeps S and the loops' control: C and its set-up go.
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const std::vector<Gen*> originals = gens_of(chain[k]);
        const std::vector<Gen*> cloned = gens_of(copies[k]);
        const bool inner = plan.inner.plain.holds(chain[k]);
        for (std::size_t j = 0; j < originals.size() && j < cloned.size(); ++j) {
            Gen* g = originals[j];
            if (is_marker(g)) continue;
            if (inner || g == plan.inner.set_up[0] || g == plan.inner.set_up[1]) MP_delete_gen(cloned[j], nullptr, 1);
        }
    }
    // The outermost loop is set up again for the nest.
    Oud* again = il::new_oud(nullptr, outer.head()->begin_marker()->operand(1));
    again->region = outer.head()->previous->region;
    chain_after(unit, place, again);
    Gen* at = again->begin_marker();
    for (Gen* g : top.set_up)
        at = il::new_gen(kMove, static_cast<il::ValueTypeCode>(g->type), at, g->operand(1), g->operand(2));
    // The nest runs without S.
    for (Gen* g : plan.statements) MP_delete_gen(g, nullptr, 1);
    if (trace()) {
        std::FILE* out = il::get_dump_stream() ? il::get_dump_stream() : stdout;
        std::fprintf(out, "Loop distribution. line: %d\n", MP_region_line(plan.loops.back().plain.loop));
    }
}

bool try_distribute(il::Pud* unit, Scr* l) {
    Plan plan;
    if (!plan_for(l, &plan)) return false;
    const PlainLoop& outer = plan.loops.front().plain;
    Oud* before = outer.head()->previous;
    if (!before || before != outer.counted.preheader || !before->successors ||
        static_cast<Isd*>(before->successors)->link)
        return refuse(l, "the nest's set-up");
    for (Oud* b : outer.chain)
        if (b->flags & (oud_flag::kAssignedLabel | oud_flag::kNeverRemoved)) return refuse(l, "a kept block");
    if (!scalars_allow(plan)) return refuse(l, "a scalar of the statements");
    if (!pairs_allow(plan)) return refuse(l, "a backward dependence");
    distribute(unit, plan);
    return true;
}

}  // namespace

bool MP_loop_distribution_unit(il::Pud* unit) {
    if (!MP_loop_target_allows(unit, 5)) return false;
    bool changed = false;
    // Each distribution leaves one loop without statements in front; the
    // bound only guards the repetition.
    for (int round = 0; round < 170; ++round) {
        auto* root = static_cast<Scr*>(unit->region_root);
        if (!root) break;
        bool done = false;
        for_each_scr_postorder(root, [&](Scr* s) {
            if (!done && s->parent && s->first_child) done = try_distribute(unit, s);
        });
        if (!done) break;
        changed = true;
        // The copy's blocks belong to no region yet: no sweep.
        MP_rebuild_flow_and_dataflow(unit, false);
    }
    return changed;
}

}  // namespace rzq::opt
