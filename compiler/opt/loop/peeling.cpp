// Loop peeling: one iteration of a counted innermost loop of one straight
// path is copied out of the loop, the first one in front of it (kind 2) or,
// when the loop runs one iteration more than the loop before it, the last
// one after it (kind 1), and the loop's trip count drops by one.
// The copy keeps the body's own increment of the DO variable, so every
// variable holds its usual value in the copy and in the loop.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "il/il_dump.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_nest_dependences.h"
#include "opt/loop/loop_restructure.h"
#include "opt/loop/peel_reroll_rotate.h"
#include "opt/loop/unroll.h"
#include "opt/opt_messages.h"
#include "opt/placeholders.h"
#include "opt/sfg/dep_terms.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kLoad = 1, kStore = 2, kMove = 8, kSid = 176;
constexpr std::int64_t kMinimumTrips = 50;
constexpr int kMinimumAssignments = 4;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

int successor_count(Oud* b) {
    int n = 0;
    for (Record* s = b->successors; s; s = s->link) ++n;
    return n;
}

Gen* statement_marker(Oud* b) {
    Gen* found = nullptr;
    for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link))
        if (g->opcode == kSid) found = g;
    return found;
}

// The loop's loads and stores: at least four make a body worth peeling.
bool enough_assignments(const LoopShape& shape) {
    int n = 0;
    for (Oud* b : shape.blocks)
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link))
            if (g->opcode == kLoad || g->opcode == kStore) ++n;
    return n >= kMinimumAssignments;
}

// The loop that runs just before this one: the first loop block met going
// back from the preheader through blocks of one predecessor and one
// successor, in a loop of the same parent.
Scr* preceding_loop(Scr* s, Oud* preheader) {
    Oud* b = preheader;
    for (int steps = 0; steps < 16 && b && b != pseudo_entry_block(); ++steps) {
        if (b->predecessor_count != 1 || !b->predecessors) return nullptr;
        Oud* p = static_cast<Ipd*>(b->predecessors)->source;
        if (!p || p == pseudo_entry_block() || successor_count(p) < 1) return nullptr;
        if (p->region != s->parent) {
            auto* q = static_cast<Scr*>(p->region);
            return q && q->parent == s->parent && q != s ? q : nullptr;
        }
        if (successor_count(p) != 1) return nullptr;
        b = p;
    }
    return nullptr;
}

// The constant trip count of a counted loop; 0 when it has none.
std::int64_t constant_trips(Scr* q, int* type) {
    CountedLoop l;
    std::int64_t trips = 0;
    if (!MP_counted_loop(q, &l) || !MP_entry_constant(l.preheader, l.bct->operand(1), trips)) return 0;
    *type = l.bct->operand(1)->type;
    return trips;
}

void peel_message(const LoopShape& shape, int kind) {
    if (!mpa_switches().peeling_message) return;
    Gen* marker = statement_marker(shape.preheader);
    if (!marker) marker = MP_first_real_gen(shape.blocks.front());
    if (!marker) return;
    std::FILE* out = il::get_dump_stream() ? il::get_dump_stream() : stdout;
    std::fprintf(out, "!opt-msg: %d: mpa: loop peeling(%d) in %s\n", MP_marker_line(marker), kind,
                 MP_gen_file_name(marker));
}

// Peels one loop by the kind; false leaves it as it is.
bool peel(il::Pud* unit, Scr* s, int kind) {
    LoopShape shape;
    CountedLoop l;
    if (!MP_straight_loop(unit, s, shape) || !shape.counter_set || shape.trips < 2) return false;
    if (!MP_counted_loop(s, &l) || l.bct != shape.bct || !enough_assignments(shape)) return false;
    const int type = shape.counter->type;
    if (kind == 2) {
        if (shape.trips < kMinimumTrips) return false;
        std::int64_t initial = 0, step = 0;
        Gen* initial_set = nullptr;
        if (!MP_entry_constant(shape.preheader, l.forms.variable, initial, &initial_set) ||
            !sfg::dep_constant_value(l.forms.step, &step) || !fits_integer_kind(initial + step, l.forms.variable->type))
            return false;
        // The first iteration, then a block of its own that enters the loop
        // with the DO variable's next value.
        const std::vector<Oud*> copy = MP_copy_loop_body(unit, shape, shape.preheader, s->parent, false);
        Oud* entry = il::new_oud(nullptr, shape.blocks.front()->begin_marker()->operand(1));
        entry->region = s->parent;
        chain_after(unit, copy.back(), entry);
        il::new_gen(kMove, static_cast<il::ValueTypeCode>(l.forms.variable->type), entry->begin_marker(),
                    l.forms.variable, integer_constant(initial + step, l.forms.variable->type));
    } else {
        int before_type = 0;
        Scr* before = preceding_loop(s, shape.preheader);
        if (!before || constant_trips(before, &before_type) != shape.trips - 1 || before_type != type) return false;
        // The last iteration runs after the loop.
        MP_copy_loop_body(unit, shape, shape.blocks.back(), s->parent, false);
    }
    MP_store_operand(shape.counter_set->operand(2), integer_constant(shape.trips - 1, type));
    peel_message(shape, kind);
    ++MP_optimization_count();
    return true;
}

// Peels the unit's innermost loops; true when one changed. Each peeled
// loop makes the regions stale, so the search starts again after it.
bool peel_unit(il::Pud* unit, int kind) {
    bool changed = false;
    std::vector<Oud*> tried;
    for (bool again = true; again;) {
        again = false;
        auto* root = static_cast<Scr*>(unit->region_root);
        if (!root || !root->first_child) break;
        for (Scr* s = il::next_scr_node(1, root); s && s != root && !again; s = il::next_scr_node(1, s)) {
            if (s->first_child || !s->first_member) continue;
            bool seen = false;
            for (Oud* t : tried) seen = seen || t == s->first_member;
            if (seen) continue;
            tried.push_back(s->first_member);
            if (!peel(unit, s, kind)) continue;
            changed = again = true;
            MP_rebuild_flow_and_dataflow(unit, false);
        }
    }
    return changed;
}

}  // namespace

void MP_loop_peeling(int kind) {
    note_placeholder_call("MP_loop_peeling");
    const MpaSwitches& sw = mpa_switches();
    if (!sw.peeling || (kind == 1 && !sw.peeling_last)) return;
    il::Pud* saved = current_pud();
    for (il::Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
        if (!u->first_block || effective_level(u) < 3) continue;
        current_pud() = u;
        MP_restore_unit_state(u);
        MP_dataflow_analyze();
        peel_unit(u, kind);
        MP_save_unit_state(u);
    }
    current_pud() = saved;
    if (saved && saved->first_block && effective_level(saved) > 0) MP_restore_unit_state(saved);
}

}  // namespace rzq::opt
