// Loop restructuring: a counted loop's `bct` becomes a compare of its
// induction variable against the final value, and a loop whose effects
// nobody reads is bypassed.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_restructure.h"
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

constexpr int kMove = 8;
constexpr int kBlt = 160, kBle = 161, kBge = 163, kBgt = 164, kGoto = 152, kBct = 174;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

bool is_variable(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }

// The gen before `g` in the block; null at its begin marker.
Gen* earlier(Gen* g, Oud* b) {
    if (!g || g == b->begin_marker() || !g->previous) return nullptr;
    Gen* p = gen_of(reinterpret_cast<Record*>(g->previous));
    return p == b->begin_marker() ? nullptr : p;
}

}  // namespace

GenEffect MP_gen_effect(Gen* g, int id) {
    ScratchCell* saved = scratch_cursor();
    Bvd* def = borrow_scratch_bvd();
    Bvd* ref = borrow_scratch_bvd();
    MP_dflow_gen(g, def, ref, nullptr);
    const GenEffect answer{bv_test(def, id), bv_test(ref, id), (def->flags & bvd_flag::kUntracked) != 0};
    restore_scratch_cursor(saved);
    return answer;
}

namespace {

bool is_call(const Gen* g) { return (il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kCall) != 0; }

bool address_taken(const Record* variable) {
    return variable->kind == il::kind::kVar && (static_cast<const il::Var*>(variable)->flags & il::var_flag::kAdref);
}

}  // namespace

std::vector<Gen*> MP_call_gens(Oud* first) {
    std::vector<Gen*> calls;
    for (Oud* b = first; b; b = next_block(b))
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link))
            if (is_call(g)) calls.push_back(g);
    return calls;
}

bool MP_reached_by_calls(Record* variable, const std::vector<Gen*>& calls) {
    if (address_taken(variable)) return true;
    for (Gen* g : calls)
        if (is_call(g) && MP_replace_operand_uses(variable, variable, g, g, 1).found > 0) return true;
    return false;
}

bool MP_reached_by_calls(Record* variable, Oud* first, const std::vector<Oud*>* blocks) {
    if (address_taken(variable)) return true;
    auto scan = [&](Oud* b) {
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            if (!is_call(g)) continue;
            if (MP_replace_operand_uses(variable, variable, g, g, 1).found > 0) return true;
        }
        return false;
    };
    if (blocks) {
        for (Oud* b : *blocks)
            if (scan(b)) return true;
        return false;
    }
    for (Oud* b = first; b; b = next_block(b))
        if (scan(b)) return true;
    return false;
}

bool MP_entry_constant(Oud* start, Record* variable, std::int64_t& value, Gen** writer) {
    const int id = coordinate_id_of(variable);
    if (!is_variable(variable) || id <= 0) return false;
    Oud* b = start;
    for (int blocks = 0; b && blocks < 3; ++blocks) {
        if (!b->end) return false;
        for (Gen* g = earlier(b->end, b); g; g = earlier(g, b)) {
            const GenEffect e = MP_gen_effect(g, id);
            if (e.defines) {
                if (writer) *writer = g;
                return g->opcode == kMove && g->operand(1) == variable && integer_constant_value(g->operand(2), value);
            }
            if (e.untracked) return false;
        }
        if (b->predecessor_count != 1 || !b->predecessors) return false;
        b = static_cast<Ipd*>(b->predecessors)->source;
    }
    return false;
}

namespace {

// --- bct to a compare of the induction variable ------------------------------------------

struct BctAnswers {
    bool all = false, none = false;
};

bool ask_bct_change(Scr* s, BctAnswers& answers) {
    if (!(mpa_switches().bct_scaling_iifu_mask & 0x02) || answers.all) return !answers.none;
    if (answers.none) return false;
    std::printf(" ++bcttobge scr is %8.8x. Change? (y/n/g/b)-> ",
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(s)));
    std::fflush(stdout);
    char line[64] = {};
    if (!std::fgets(line, sizeof line, stdin)) return false;
    switch (line[0]) {
        case 'y': return true;
        case 'g': answers.all = true; return true;
        case 'b': answers.none = true; return false;
        default: return false;
    }
}

}  // namespace

bool MP_loop_counter_private(Scr* s, Record* counter, Gen* branch) {
    const int id = coordinate_id_of(counter);
    if (id <= 0 || induction_id_visible_outside(id) || shares_storage(counter)) return false;
    const std::vector<Oud*> blocks = region_blocks(s);
    if (MP_reached_by_calls(counter, nullptr, &blocks)) return false;
    for (Scr* c = s->first_child; c; c = static_cast<Scr*>(c->link))
        for (Record* v : {c->ref, c->def})
            if (!v || bv_test(static_cast<Bvd*>(v), id)) return false;
    if (!s->box || bv_test(static_cast<Bvd*>(s->box), id)) return false;
    for (Oud* b : region_blocks(s))
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            if (g == branch) continue;
            const GenEffect e = MP_gen_effect(g, id);
            if (e.defines || e.references) return false;
        }
    return true;
}

InductionVar* MP_bct_induction(Scr* s, Oud* exit, Gen* bct, bool constant_start) {
    const RegionInductions& inductions = region_inductions();
    if (!bct || bct->opcode != kBct || !inductions.preheader) return nullptr;
    Record* counter = bct->operand(1);
    if (!is_variable(counter) || !il::is_integer_type(bct->type) || counter->type != bct->type) return nullptr;
    // The induction variable stepped in the exit block before the branch,
    // with a constant step (and, when asked, a constant initial value).
    std::int64_t step = 0, init = 0;
    for (Gen* g = earlier(bct, exit); g; g = earlier(g, exit))
        for (InductionVar* v : inductions.variables) {
            if (v->increment != g || v->variable == counter || v->variable->type != counter->type) continue;
            if (!constant_start && v->base) continue;  // a variable derived from the DO variable
            if (v->variable->kind == il::kind::kVar && il::var_storage_group(static_cast<il::Var*>(v->variable)) != 2)
                continue;
            if (!integer_constant_value(v->step, step) || step == 0 || v->step->type != v->variable->type) continue;
            if (constant_start && !MP_entry_constant(inductions.preheader, v->variable, init)) continue;
            const std::vector<Oud*> blocks = region_blocks(s);
            if (MP_reached_by_calls(v->variable, nullptr, &blocks)) continue;
            return v;
        }
    return nullptr;
}

bool MP_bct_as_compare(Scr* s, Oud* exit, Gen* bct, BctCompare& out) {
    const RegionInductions& inductions = region_inductions();
    InductionVar* iv = MP_bct_induction(s, exit, bct, true);
    if (!iv) return false;
    Record* counter = bct->operand(1);
    std::int64_t trips = 0, step = 0, init = 0;
    if (!MP_entry_constant(inductions.preheader, counter, trips) || trips < 1) return false;
    if (!integer_constant_value(iv->step, step) || !MP_entry_constant(inductions.preheader, iv->variable, init))
        return false;
    if (iv->subtract) step = -step;
    const __int128 final_value = static_cast<__int128>(init) + static_cast<__int128>(trips) * step;
    if (final_value < INT64_MIN || final_value > INT64_MAX ||
        !fits_integer_kind(static_cast<std::int64_t>(final_value), counter->type))
        return false;
    Record* bound = integer_constant(static_cast<std::int64_t>(final_value), counter->type);
    if (!bound || !MP_loop_counter_private(s, counter, bct)) return false;
    out = BctCompare{iv, bound, final_value < init ? kBgt : kBlt};
    return true;
}

Gen* MP_bct_to_compare(Gen* bct, const BctCompare& c) {
    Record* target = bct->operand(2);
    Gen* branch = MP_change_gen_opcode(bct, c.opcode);
    branch->type = c.iv->variable->type;
    branch->operand(1) = target;
    branch->operand(2) = c.iv->variable;
    branch->operand(3) = c.bound;
    return branch;
}

namespace {

bool bct_rule(Scr* s, Oud* exit, Gen* bct, BctAnswers& answers) {
    BctCompare c;
    if (!MP_bct_as_compare(s, exit, bct, c) || !ask_bct_change(s, answers)) return false;
    MP_bct_to_compare(bct, c);
    if (mpa_switches().bct_scaling_iifu_mask & 0x02)
        std::printf("    Now scr bct is %8.8x. Change !! \n",
                    static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(s)));
    return true;
}

}  // namespace

void MP_bct_to_bge(il::Pud* unit) {
    note_placeholder_call("MP_bct_to_bge");
    // The induction variables come from the MPA region set-up; elsewhere the
    // pass declines.
    if (!unit || phase_mode() != 0 || (mpa_switches().mpa_pass_mask & 0x80)) return;
    if (!unit->first_block) return;
    MP_rebuild_flow_and_dataflow(unit, false);
    auto* root = static_cast<Scr*>(unit->region_root);
    if (!root) return;
    bool changed = false;
    BctAnswers answers;
    for_each_scr_postorder(root, [&](Scr* s) {
        if (!s->parent || !s->back_target) return;
        MP_collect_inductions(s);
        if (!region_inductions().preheader) return;
        for (Record* e = s->exits; e; e = e->link) {
            Oud* exit = static_cast<Eol*>(e)->block;
            Gen* last = exit ? MP_last_real_gen(exit) : nullptr;
            if (last && last->opcode == kBct && bct_rule(s, exit, last, answers)) {
                changed = true;
                break;
            }
        }
    });
    region_inductions().region = nullptr;
    if (changed) MP_dataflow_analyze();
}

namespace {

// --- dead-loop deletion ------------------------------------------------------------------

bool meets(const Bvd* a, const Bvd* b) {
    if (!a || !b) return false;
    const int words = a->words() < b->words() ? a->words() : b->words();
    for (int i = 0; i < words; ++i)
        if (a->bits()[i] & b->bits()[i]) return true;
    return false;
}

// Something the loop defines may be read after the unit returns or by
// another unit.
bool defines_outliving(const Bvd* def) {
    const CurrentUnit& c = current();
    for (const Bvd* v : {c.outside_bvd, c.call_touched_bvd, c.host_visible_bvd, c.other_outside_bvd,
                         c.common_member_bvd, c.adref_bvd})
        if (meets(def, v)) return true;
    return false;
}

bool exact_summary(const Record* r) {
    auto* v = static_cast<const Bvd*>(r);
    return v && !(v->flags & bvd_flag::kUntracked);
}

// Block dominates `b` (both in the unit's dominator tree).
bool dominates(Oud* block, Oud* b) {
    for (int n = 0; b && n < 100000; b = b->idom, ++n)
        if (b == block) return true;
    return false;
}

// Every way back to the loop's entrance passes `block`.
bool on_every_cycle(Scr* s, Oud* block) {
    Oud* entrance = s->first_member;
    if (!entrance) return false;
    bool any = false;
    for (auto* p = static_cast<Ipd*>(entrance->predecessors); p; p = static_cast<Ipd*>(p->link)) {
        if (!region_contains(s, p->source)) continue;
        any = true;
        if (!dominates(block, p->source)) return false;
    }
    return any;
}

// A gen that writes nothing but its scalar result: its effect is all in the
// summaries' bits of that variable (storage references are not, their ids
// name elements that whole-variable reads elsewhere do not).
bool writes_only_a_scalar(Gen* g) {
    const DflowEntry e = dflow_entry(g->opcode);
    if (e.def_mask == 0) return true;
    if (e.def_mask != 0x02) return false;
    Record* r = g->operand(1);
    if (!r || (r->kind != il::kind::kStd && !is_variable(r))) return false;
    if (r->kind == il::kind::kVar &&
        (shares_storage(r) || il::var_storage_group(static_cast<il::Var*>(r)) != 2))
        return false;
    return il::type_in_class(r->type, il::type_class::kInteger | il::type_class::kReal) &&
           !il::type_in_class(r->type, il::type_class::kComplex);
}

// Only gens that cannot leave the unit or stop, and that write scalars.
bool plain_body(Scr* s) {
    for (Oud* b : region_blocks(s)) {
        if (b->flags & 0x3c00000u) return false;
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            if (g->opcode >= il::op::kFirstMachineOpcode) return false;
            if (il::opcode_property_table[g->opcode].flags & il::opflag::kCall) return false;
            switch (control_class(g->opcode)) {
                case cclass::kOrdinary: case cclass::kBegin: case cclass::kEnd: case cclass::kGoto:
                case cclass::kConditional: case cclass::kCount: break;
                default: return false;
            }
            if (!writes_only_a_scalar(g)) return false;
            // What a call reads through its arguments is not in the summaries.
            Record* r = g->operand(1);
            if (dflow_entry(g->opcode).def_mask && is_variable(r) &&
                MP_reached_by_calls(r, current_pud()->first_block, nullptr))
                return false;
        }
    }
    return true;
}

int continue_opcode(Gen* branch, Scr* s, bool& invert) {
    Record* target = branch_target(branch);
    if (!target || target->kind != il::kind::kOud) return 0;
    invert = !region_contains(s, static_cast<Oud*>(target));
    return branch->opcode;
}

// The loop ends: its exit test is a counted branch on a private counter
// with a positive constant start, or a compare of a basic induction
// variable that steps toward an invariant bound.
bool terminates(Scr* s, Oud* exit, Gen* branch) {
    const RegionInductions& inductions = region_inductions();
    if (!il::is_integer_type(branch->type)) return false;
    if (branch->opcode == kBct) {
        Record* counter = branch->operand(1);
        std::int64_t trips = 0;
        const int id = coordinate_id_of(counter);
        if (!is_variable(counter) || id <= 0 || id >= static_cast<int>(inductions.definitions.size()) ||
            inductions.definitions[static_cast<std::size_t>(id)] != 1)
            return false;
        return MP_entry_constant(inductions.preheader, counter, trips) && trips >= 1;
    }
    if (branch->opcode != kBlt && branch->opcode != kBle && branch->opcode != kBge && branch->opcode != kBgt)
        return false;
    bool invert = false;
    int op = continue_opcode(branch, s, invert);
    Record* a = branch->operand(2);
    Record* b = branch->operand(3);
    InductionVar* iv = MP_find_induction(a);
    Record* bound = b;
    if (!iv) {
        iv = MP_find_induction(b);
        bound = a;
        // v on the right: the mirrored compare with v on the left.
        op = op == kBlt ? kBgt : op == kBle ? kBge : op == kBge ? kBle : kBlt;
    }
    if (!iv || iv->variable->kind == il::kind::kStd || MP_find_induction(bound) || !is_region_invariant(bound))
        return false;
    std::int64_t step = 0;
    if (!integer_constant_value(iv->step, step) || step == 0) return false;
    if (iv->subtract) step = -step;
    if (invert) op = op == kBlt ? kBge : op == kBle ? kBgt : op == kBge ? kBlt : kBle;
    const bool upward = op == kBlt || op == kBle;
    if ((step > 0) != upward) return false;
    // The step is taken once between two tests.
    return on_every_cycle(s, iv->block) && (iv->block == exit || dominates(iv->block, exit) || dominates(exit, iv->block));
}

bool removable(Scr* s, Oud*& exit) {
    if (s->call_flags != 0 || !s->back_target || !s->first_member) return false;
    if (!exact_summary(s->def) || !exact_summary(s->ref) || !exact_summary(s->box)) return false;
    auto* def = static_cast<Bvd*>(s->def);
    if (bv_test(def, 0) || meets(def, static_cast<Bvd*>(s->box)) || defines_outliving(def)) return false;
    int exits = 0;
    for (Record* e = s->exits; e; e = e->link) {
        ++exits;
        exit = static_cast<Eol*>(e)->block;
    }
    if (exits != 1 || !exit || s->back_target->successor_count != 1) return false;
    if (!plain_body(s)) return false;
    MP_collect_inductions(s);
    if (!region_inductions().preheader || !on_every_cycle(s, exit)) return false;
    Gen* branch = MP_last_real_gen(exit);
    int branches = 0;
    for (Gen* g = gen_of(exit->begin); g && g != exit->end; g = gen_of(g->link))
        if (control_class(g->opcode) == cclass::kConditional || control_class(g->opcode) == cclass::kCount) ++branches;
    return branch && branches == 1 && terminates(s, exit, branch);
}

// The back-target block goes to the loop's exit target instead of its entrance.
bool bypass(Scr* s, Oud* exit) {
    Oud* target = nullptr;
    for (auto* e = static_cast<Isd*>(exit->successors); e; e = static_cast<Isd*>(e->link))
        if (e->target && !region_contains(s, e->target)) target = e->target;
    Oud* bt = s->back_target;
    if (!target || !bt->end) return false;
    Gen* last = MP_last_real_gen(bt);
    if (last && control_class(last->opcode) != cclass::kOrdinary && control_class(last->opcode) != cclass::kBegin) {
        if (last->opcode != kGoto || last->operand(1) != s->first_member) return false;
        last->operand(1) = target;
    } else {
        Gen* place = MP_oud_insert_point(bt);
        if (!place) return false;
        Gen* g = MP_new_gen(place, 0, kGoto);
        g->operand(1) = target;
    }
    if (mpa_switches().mpa_pass_mask & 0x04) {
        std::printf(" === Delete scr(%x)\n", static_cast<unsigned>(s->scr_id));
        std::printf("     bt line:%d\n", MP_block_line(bt));
        std::printf("    ent line:%d\n", MP_block_line(s->first_member));
    }
    return true;
}

}  // namespace

void MP_rebuild_flow_and_dataflow(il::Pud* unit, bool sweep) {
    MP_build_flow_graph();
    if (sweep) {
        MP_delete_unreachable_ouds_opt(unit);
        MP_build_flow_graph();
    }
    MP_compute_dominators();
    MP_make_scrs();
    MP_dataflow_analyze();
}

void MP_restructure_loops(il::Pud* unit) {
    note_placeholder_call("MP_restructure_loops");
    if (!unit || !unit->first_block || phase_mode() != 0 || (mpa_switches().mpa_pass_mask & 0x01)) return;
    // The summaries must describe the gens as they are now.
    MP_rebuild_flow_and_dataflow(unit, false);
    for (int pass = 0; pass < 64; ++pass) {
        auto* root = static_cast<Scr*>(unit->region_root);
        if (!root) break;
        bool bypassed = false;
        for_each_scr_postorder(root, [&](Scr* s) {
            Oud* exit = nullptr;
            if (bypassed || !s->parent || !removable(s, exit)) return;
            bypassed = bypass(s, exit);
        });
        region_inductions().region = nullptr;
        if (!bypassed) break;
        MP_rebuild_flow_and_dataflow(unit, true);
    }
}

}  // namespace rzq::opt
