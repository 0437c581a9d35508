// Reverse loop rotation: a counted DO loop of step 1 from a constant start
// runs from its last value down to its first when no pair of its
// references depends across its iterations. The DO variable's entry value
// becomes the last value (the start plus the trip counter's entry value,
// less one) and its increment -1; the loop's blocks stay as they are.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "il/il_dump.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_nest_dependences.h"
#include "opt/loop/loop_restructure.h"
#include "opt/loop/peel_reroll_rotate.h"
#include "opt/oct.h"
#include "opt/opt_messages.h"
#include "opt/placeholders.h"
#include "opt/sfg/dep_terms.h"
#include "opt/sfg/sfg.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kAddr = 5, kMove = 8, kAdd = 9, kGoAddress = 153, kGoExternal = 155, kSid = 176;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
bool is_marker(const Gen* g) { return il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kMarker; }
bool is_call(const Gen* g) { return il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kCall; }
bool is_variable(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }
bool is_character(int type) { return type == il::type::kChar || type == il::type::kNchar || type == il::type::kStruct; }

Gen* statement_marker(Oud* b) {
    Gen* found = nullptr;
    for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link))
        if (g->opcode == kSid) found = g;
    return found;
}

int count_links(const Record* r) {
    int n = 0;
    for (; r; r = r->link) ++n;
    return n;
}

int successor_count(Oud* b) { return count_links(b->successors); }

bool known(const Record* v) { return v && !(static_cast<const Bvd*>(v)->flags & bvd_flag::kUntracked); }

// The loop that follows this one in the same parent, reached from its exit
// through blocks of the parent that go on to the next block (a zero-trip
// test may also jump past the loop).
Scr* following_loop(Scr* s, const CountedLoop& l) {
    auto* next = static_cast<Scr*>(s->link);
    if (!next || !next->first_member) return nullptr;
    Oud* b = next_block(l.bct_block);
    for (int steps = 0; b && steps < 64; ++steps, b = next_block(b)) {
        if (b == next->first_member) return next;
        const int n = successor_count(b);
        if (b->region != s->parent || n < 1 || n > 2) return nullptr;
        bool falls_through = false;
        for (Record* e = b->successors; e; e = e->link)
            falls_through = falls_through || static_cast<Isd*>(e)->target == next_block(b);
        if (!falls_through) return nullptr;
    }
    return nullptr;
}

// The DO variables and trip counters of a loop and of its counted inner loops.
void control_ids(Scr* s, std::vector<int>& ids) {
    CountedLoop l;
    if (MP_counted_loop(s, &l)) {
        ids.push_back(coordinate_id_of(l.forms.variable));
        ids.push_back(coordinate_id_of(l.bct->operand(1)));
    }
    for (Scr* c = s->first_child; c; c = static_cast<Scr*>(c->link)) control_ids(c, ids);
}

bool listed(const std::vector<int>& ids, int id) {
    for (int x : ids)
        if (x == id) return true;
    return false;
}

// The variables the loop names, as operands or as the bases of elements,
// but its controls.
std::vector<Record*> variables_used(Scr* s, const std::vector<int>& controls) {
    std::vector<Record*> out;
    auto note = [&](Record* r) {
        if (!is_variable(r) || listed(controls, coordinate_id_of(r))) return;
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    };
    for (Oud* b : region_blocks(s))
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link))
            for (int p = 1; p <= il::operand_count(g->opcode); ++p) {
                Record* r = g->operand(p);
                if (r && il::is_lgs_kind(r->kind)) note(static_cast<il::Lgs*>(r)->link);
                else note(r);
            }
    return out;
}

// An inner loop's control variable: it belongs to that loop, read and set
// only in its blocks and in its set-up, which sets it before reading it.
struct InnerControl {
    Record* variable;
    Scr* loop;
    std::vector<Oud*> set_up;
};

// An inner loop's set-up: its preheader and, before it, the outer loop's
// own blocks of one predecessor (its zero-trip test), first block first.
std::vector<Oud*> set_up_blocks(Scr* s, Oud* preheader) {
    std::vector<Oud*> out{preheader};
    for (Oud* b = preheader; out.size() < 3 && b->predecessor_count == 1 && b->predecessors;) {
        b = static_cast<Ipd*>(b->predecessors)->source;
        if (b->region != s) break;
        out.insert(out.begin(), b);
    }
    return out;
}

// The first gen of the set-up that touches the variable sets it.
bool set_before_read(const std::vector<Oud*>& set_up, Record* v) {
    const int id = coordinate_id_of(v);
    for (Oud* b : set_up)
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            if (is_marker(g)) continue;
            const GenEffect e = MP_gen_effect(g, id);
            if (e.untracked || e.references) return false;
            if (e.defines) return g->operand(1) == v;
        }
    return false;
}

bool collect_inner_controls(Scr* s, std::vector<InnerControl>& out) {
    for (Scr* c = s->first_child; c; c = static_cast<Scr*>(c->link)) {
        CountedLoop l;
        if (!MP_counted_loop(c, &l) || !region_contains(s, l.preheader)) return false;
        const std::vector<Oud*> set_up = set_up_blocks(s, l.preheader);
        for (Record* v : {l.forms.variable, l.bct->operand(1)}) {
            if (!set_before_read(set_up, v)) return false;
            out.push_back(InnerControl{v, c, set_up});
        }
        // The compiler's temporaries of the set-up (a trip count known at
        // run time) count as its controls.
        for (Oud* b : set_up)
            for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
                Record* v = is_marker(g) || !il::operand_count(g->opcode) ? nullptr : g->operand(1);
                if (!v || v->kind != il::kind::kVar || !(static_cast<il::Var*>(v)->flags & il::var_flag::kNumbered) ||
                    !MP_gen_effect(g, coordinate_id_of(v)).defines)
                    continue;
                bool listed_already = false;
                for (const InnerControl& x : out) listed_already = listed_already || x.variable == v;
                if (listed_already) continue;
                if (!set_before_read(set_up, v)) return false;
                out.push_back(InnerControl{v, c, set_up});
            }
        if (!collect_inner_controls(c, out)) return false;
    }
    return true;
}

// The body: no call, no address taken, no computed jump, no CHARACTER
// value, no element without subscript forms; the only variables it sets
// are the loop's own controls and those of its inner loops, none of them
// wanted after the loop.
bool body_plain(Scr* s, const CountedLoop& l) {
    std::vector<InnerControl> inner;
    if (!collect_inner_controls(s, inner)) return false;
    const auto* box = static_cast<const Bvd*>(s->box);
    if (!known(s->def) || !known(s->ref) || !box || (box->flags & bvd_flag::kUntracked)) return false;
    for (const InnerControl& c : inner) {
        const int id = coordinate_id_of(c.variable);
        if (id <= 0 || shares_storage(c.variable) || bv_test(box, id)) return false;
    }
    Record* v = l.forms.variable;
    const int vid = coordinate_id_of(v);
    if (vid <= 0 || shares_storage(v) || bv_test(box, vid)) return false;
    const std::vector<Oud*> blocks = region_blocks(s);
    if (MP_reached_by_calls(v, nullptr, &blocks)) return false;
    for (Oud* b : blocks)
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            if (is_marker(g)) continue;
            if (g->opcode >= il::op::kFirstMachineOpcode || is_call(g) || g->opcode == kAddr ||
                g->opcode == kGoAddress || g->opcode == kGoExternal || is_character(g->type))
                return false;
            for (int p = 1; p <= il::operand_count(g->opcode); ++p) {
                Record* r = g->operand(p);
                if (!r) continue;
                if (is_character(r->type)) return false;
                if (il::is_lgs_kind(r->kind)) {
                    auto* e = static_cast<il::Lgs*>(r);
                    if (e->first && !il::subscript_forms_of(e)) return false;
                }
                if (!is_variable(r)) continue;
                const int id = coordinate_id_of(r);
                if (id <= 0) return false;
                const GenEffect e = MP_gen_effect(g, id);
                if (e.untracked) return false;
                if (r == v) {
                    if (e.defines && g != l.increment) return false;
                    continue;
                }
                if (r == l.bct->operand(1)) {
                    if (g != l.bct) return false;
                    continue;
                }
                bool control = false;
                for (const InnerControl& c : inner)
                    if (c.variable == r) {
                        control = true;
                        if (std::find(c.set_up.begin(), c.set_up.end(), b) == c.set_up.end() &&
                            !region_contains(c.loop, b))
                            return false;
                    }
                if (!control && e.defines) return false;
            }
        }
    return true;
}

// No pair of references but those of the controls depends across the
// loop's iterations.
bool iterations_independent(Scr* s) {
    std::vector<int> controls;
    control_ids(s, controls);
    // A reference paired with itself too: an element stored in every
    // iteration is the last one's after the loop.
    sfg::SfgState& state = sfg::sfg_state();
    const bool self_pairs = state.self_pairs;
    state.self_pairs = true;
    const bool built = MP_nest_dependences(s);
    state.self_pairs = self_pairs;
    if (!built) return false;
    for (const sfg::Sfg* p = sfg::sfg_state().pairs; p; p = p->next) {
        Record* f = sfg::MP_sfg_ref_operand(p->f);
        Record* g = sfg::MP_sfg_ref_operand(p->g);
        if (f == g && is_variable(f) && listed(controls, coordinate_id_of(f))) continue;
        const int value = p->value(1);
        if (value != 0 && value != sfg::dep::kNone) return false;
    }
    return true;
}

bool selected(Scr* s) {
    const MpaSwitches& sw = mpa_switches();
    if (sw.revloop_inner) return !s->first_child;
    if (sw.revloop_except_inner) return s->first_child != nullptr;
    if (sw.revloop_outer) return s->first_child && s->parent && !static_cast<Scr*>(s->parent)->parent;
    return true;
}

void rotation_message(Gen* marker) {
    if (!mpa_switches().revloop_message || !marker) return;
    std::FILE* out = il::get_dump_stream() ? il::get_dump_stream() : stdout;
    std::fprintf(out, "!opt-msg: %d: mpa: reverse loop rotation in %s\n", MP_marker_line(marker),
                 MP_gen_file_name(marker));
}

// The value the trip counter was set from on the way into the loop (the
// preheader, then blocks of one predecessor): the source of the move that
// last set it, when nothing changes that variable from there on nor in the
// loop; else the counter itself. The loop's forms can then be read from it
// (the counter changes in the loop).
Record* trip_value(Scr* s, Oud* preheader, Record* counter) {
    const int cid = coordinate_id_of(counter);
    const auto* def = static_cast<const Bvd*>(s->def);
    std::vector<Gen*> after;
    Oud* b = preheader;
    for (int blocks = 0; b && blocks < 4; ++blocks) {
        for (Gen* g = MP_last_real_gen(b); g; g = MP_prev_real_gen(g)) {
            const GenEffect e = MP_gen_effect(g, cid);
            if (e.untracked || is_call(g)) return counter;
            if (!e.defines) {
                after.push_back(g);
                continue;
            }
            Record* t = g->opcode == kMove && g->operand(1) == counter ? g->operand(2) : nullptr;
            const int tid = coordinate_id_of(t);
            if (!is_variable(t) || t->type != counter->type || tid <= 0 || shares_storage(t) || !known(def) ||
                tid >= def->words() * 32 || bv_test(def, tid))
                return counter;
            for (Gen* x : after) {
                const GenEffect f = MP_gen_effect(x, tid);
                if (f.defines || f.untracked) return counter;
            }
            return t;
        }
        if (b->predecessor_count != 1 || !b->predecessors) return counter;
        b = static_cast<Ipd*>(b->predecessors)->source;
    }
    return counter;
}

// Runs one loop backwards; false leaves it as written.
bool rotate(Scr* s) {
    CountedLoop l;
    if (!s->parent || !MP_counted_loop(s, &l) || count_links(s->exits) != 1 || !selected(s)) return false;
    if (s->oct && static_cast<const Oct*>(s->oct)->container) return false;
    Gen* marker = statement_marker(l.preheader);
    if (marker && mpa_switches().revloop_line && MP_marker_line(marker) == mpa_switches().revloop_line) return false;
    Record* v = l.forms.variable;
    Record* counter = l.bct->operand(1);
    std::int64_t step = 0, initial = 0, trips = 0;
    Gen* initial_set = nullptr;
    if (!sfg::dep_constant_value(l.forms.step, &step) || step != 1 ||
        !MP_entry_constant(l.preheader, v, initial, &initial_set))
        return false;
    // The counter holds the trip count on entry: a constant one folds into
    // the last value, else the preheader computes it from the counter.
    const bool constant = MP_entry_constant(l.preheader, counter, trips);
    Gen* last = MP_last_real_gen(l.preheader);
    if (constant ? trips < 2 || !fits_integer_kind(initial + trips - 1, v->type)
                 : counter->type != v->type || !fits_integer_kind(initial - 1, v->type) || !last ||
                       (il::opcode_property_table[last->opcode & 0x3ff].flags & il::opflag::kControl))
        return false;
    // The entry value is set in the preheader, read by nothing after it there.
    bool after = false, in_preheader = false;
    for (Gen* g = gen_of(l.preheader->begin); g && g != l.preheader->end; g = gen_of(g->link)) {
        if (g == initial_set) {
            in_preheader = after = true;
            continue;
        }
        if (after && !is_marker(g) && MP_gen_effect(g, coordinate_id_of(v)).references) return false;
    }
    if (!in_preheader || !MP_loop_counter_private(s, counter, l.bct) || !body_plain(s, l)) return false;
    if (!iterations_independent(s)) return false;
    const auto type = static_cast<il::ValueTypeCode>(v->type);
    if (constant) MP_store_operand(initial_set->operand(2), integer_constant(initial + trips - 1, v->type));
    else if (initial == 1) il::new_gen(kMove, type, last, v, trip_value(s, l.preheader, counter));
    else il::new_gen(kAdd, type, last, v, trip_value(s, l.preheader, counter), integer_constant(initial - 1, v->type));
    for (int p = 2; p <= 3; ++p)
        if (l.increment->operand(p) != v) MP_store_operand(l.increment->operand(p), integer_constant(-1, v->type));
    if (s->loop && s->loop->kind == il::kind::kIod)
        s->loop->lowering_words[il::iod_slot::kDone] |= il::iod_done::kRotationReversed;
    rotation_message(marker ? marker : MP_first_real_gen(s->first_member));
    ++MP_optimization_count();
    return true;
}

// The counted loop that follows s, with both loops' forms, when both
// loops' definition and reference sets are known; else null.
Scr* counted_pair(Scr* s, CountedLoop& l, CountedLoop& m) {
    if (!s->parent || !MP_counted_loop(s, &l)) return nullptr;
    Scr* next = following_loop(s, l);
    if (!next || !MP_counted_loop(next, &m)) return nullptr;
    for (const Scr* x : {s, next})
        if (!known(x->def) || !known(x->ref)) return nullptr;
    return next;
}

}  // namespace

int MP_rotation_candidate(Record* loop) {
    auto* s = static_cast<Scr*>(loop);
    const MpaSwitches& sw = mpa_switches();
    if (sw.revloop_force2 || effective_level(current_pud()) >= 4) return 1;
    CountedLoop l, m;
    Scr* next = counted_pair(s, l, m);
    if (!next) return 0;
    std::int64_t a = 0, b = 0;
    if (!sfg::dep_constant_value(l.forms.step, &a) || !sfg::dep_constant_value(m.forms.step, &b) || a != b) return 0;
    // A variable both use that is not one of their controls.
    std::vector<int> controls;
    control_ids(s, controls);
    control_ids(next, controls);
    const std::vector<Record*> mine = variables_used(s, controls);
    for (Record* v : variables_used(next, controls))
        if (std::find(mine.begin(), mine.end(), v) != mine.end()) return 1;
    return 0;
}

int MP_rotation_candidate_fusion(Record* loop) {
    auto* s = static_cast<Scr*>(loop);
    if (mpa_switches().revloop_force1) return 1;
    CountedLoop l, m;
    Scr* next = counted_pair(s, l, m);
    if (!next) return 0;
    // Mirrored bounds and opposite steps.
    std::int64_t a = 0, b = 0;
    if (!sfg::dep_constant_value(l.forms.step, &a) || !sfg::dep_constant_value(m.forms.step, &b) || a != -b ||
        !sfg::dep_equal(m.forms.initial, l.forms.limit) || !sfg::dep_equal(m.forms.limit, l.forms.initial))
        return 0;
    // What this loop sets and the next one reads or sets is a control.
    std::vector<int> controls;
    control_ids(s, controls);
    control_ids(next, controls);
    const auto* d1 = static_cast<const Bvd*>(s->def);
    const auto* d2 = static_cast<const Bvd*>(next->def);
    const auto* r2 = static_cast<const Bvd*>(next->ref);
    const int words = std::min(d1->words(), std::min(d2->words(), r2->words()));
    for (int id = 1; id < words * 32; ++id)
        if (bv_test(d1, id) && (bv_test(d2, id) || bv_test(r2, id)) && !listed(controls, id)) return 0;
    return 1;
}

void MP_reverse_loop_rotation(il::Pud* unit, RotationPredicate predicate) {
    note_placeholder_call("MP_reverse_loop_rotation");
    auto* root = unit ? static_cast<Scr*>(unit->region_root) : nullptr;
    if (!root || !root->first_child || !predicate) return;
    sfg::MP_sfg_prepare_unit();
    bool changed = false;
    for (Scr* s = il::next_scr_node(1, root); s && s != root; s = il::next_scr_node(1, s))
        if (predicate(s) && rotate(s)) changed = true;
    if (changed) MP_dataflow_analyze();
}

}  // namespace rzq::opt
