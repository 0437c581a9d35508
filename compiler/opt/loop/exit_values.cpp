// Loop-exit values: after a counted loop with a known trip count, the final
// value of each induction variable stepped by a constant once per iteration
// is known. It is offered to the copy propagation at the start of the block
// the loop leaves to, so that the reads there see a constant; the variable
// itself keeps being stored by the loop.
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/exit_values.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_restructure.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kMove = 8, kAdd = 9, kSub = 10;
constexpr int kBlt = 160, kBle = 161, kBeq = 162, kBge = 163, kBgt = 164, kBct = 174;
constexpr std::uint32_t kNoExitValues = 0x02;       // mpa_unit_mask
constexpr std::uint32_t kTraceExitValues = 0x1000;  // B trace mask

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
bool is_variable(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }

struct Shape {
    Oud* preheader = nullptr;
    Oud* latch = nullptr;   // the entrance's in-loop predecessor, holding the only exit
    Oud* target = nullptr;  // the block the loop leaves to
    Gen* branch = nullptr;  // the latch's loop test, jumping back to the entrance
    std::vector<Oud*> blocks;
};

// Whether a block of the loop itself (not of a loop inside it) lies on a
// cycle that does not pass the entrance: its gens could run more than once
// in an iteration.
bool cycle_inside(Scr* s, const std::vector<Oud*>& blocks) {
    // Tarjan's strongly connected components over the loop's blocks, the
    // edges back to the entrance left out.
    std::unordered_map<Oud*, int> index, low;
    std::vector<Oud*> stack;
    std::unordered_set<Oud*> on_stack;
    int next = 0;
    bool found = false;
    std::function<void(Oud*)> visit = [&](Oud* b) {
        index[b] = low[b] = next++;
        stack.push_back(b);
        on_stack.insert(b);
        for (auto* e = static_cast<Isd*>(b->successors); e; e = static_cast<Isd*>(e->link)) {
            Oud* t = e->target;
            if (!t || t == s->first_member || !region_contains(s, t)) continue;
            if (t == b && b->region == s) found = true;
            if (!index.count(t)) {
                visit(t);
                low[b] = std::min(low[b], low[t]);
            } else if (on_stack.count(t)) {
                low[b] = std::min(low[b], index[t]);
            }
        }
        if (low[b] != index[b]) return;
        std::vector<Oud*> component;
        Oud* x = nullptr;
        do {
            x = stack.back();
            stack.pop_back();
            on_stack.erase(x);
            component.push_back(x);
        } while (x != b);
        if (component.size() > 1)
            for (Oud* c : component)
                if (c->region == s) found = true;
    };
    for (Oud* b : blocks)
        if (!index.count(b)) visit(b);
    return found;
}

// One way in (the preheader), one way back (the latch), and one way out,
// from the latch's loop test to a block that nothing else enters.
bool loop_shape(Scr* s, Shape& shape) {
    Oud* entrance = s->first_member;
    Oud* pre = s->back_target;
    if (!entrance || !pre || region_contains(s, pre) || pre->successor_count != 1) return false;
    auto* only = static_cast<Isd*>(pre->successors);
    if (!only || only->target != entrance || entrance->predecessor_count != 2) return false;
    Oud* latch = nullptr;
    for (auto* p = static_cast<Ipd*>(entrance->predecessors); p; p = static_cast<Ipd*>(p->link))
        if (p->source != pre) latch = p->source;
    if (!latch || latch->region != s) return false;
    shape.blocks = region_blocks(s);
    int exits = 0;
    for (Oud* b : shape.blocks)
        for (auto* e = static_cast<Isd*>(b->successors); e; e = static_cast<Isd*>(e->link))
            if (e->target && !region_contains(s, e->target)) {
                if (b != latch) return false;
                shape.target = e->target;
                ++exits;
            }
    if (exits != 1 || !shape.target || shape.target->predecessor_count != 1 || !shape.target->begin_marker() ||
        latch->successor_count != 2)
        return false;
    Gen* branch = MP_last_real_gen(latch);
    if (!branch) return false;
    Record* back = branch->opcode == kBct ? branch->operand(2) : branch->operand(1);
    if (back != entrance) return false;
    if (branch->opcode != kBct && (branch->opcode < kBlt || branch->opcode > kBgt || branch->opcode == kBeq))
        return false;
    if (cycle_inside(s, shape.blocks)) return false;
    shape.preheader = pre;
    shape.latch = latch;
    shape.branch = branch;
    return true;
}

// The number of gens of the loop that define each coordinate id; false when
// some gen defines what the vectors cannot name.
bool count_definitions(const Shape& shape, std::vector<int>& definitions) {
    const int length = current().glgbit_length;
    if (length <= 0) return false;
    definitions.assign(static_cast<std::size_t>(length) * 8, 0);
    ScratchCell* saved = scratch_cursor();
    Bvd* def = borrow_scratch_bvd();
    bool known = true;
    for (Oud* b : shape.blocks)
        for (Gen* g = gen_of(b->begin); known && g && g != b->end; g = gen_of(g->link)) {
            clear_bvd(def, length);
            MP_dflow_gen(g, def, nullptr, nullptr);
            if (def->flags & bvd_flag::kUntracked) known = false;
            for (int w = 0; known && w < def->words() && static_cast<std::size_t>(w) * 32 < definitions.size(); ++w)
                if (def->bits()[w])
                    for (int id = w * 32; id < w * 32 + 32 && static_cast<std::size_t>(id) < definitions.size(); ++id)
                        if (bv_test(def, id)) ++definitions[static_cast<std::size_t>(id)];
        }
    restore_scratch_cursor(saved);
    return known;
}

struct Step {
    Record* variable = nullptr;
    Gen* update = nullptr;
    std::int64_t step = 0;  // signed: a `sub` of c steps by -c
};

// A variable only this unit's loop sees: a local scalar or a PRG, on no
// call's argument list, and the loop's only definition of it.
bool private_variable(Record* x, const Shape& shape, const std::vector<int>& definitions) {
    const int id = coordinate_id_of(x);
    if (!is_variable(x) || id <= 0 || id >= static_cast<int>(definitions.size()) ||
        definitions[static_cast<std::size_t>(id)] != 1 || !il::is_integer_type(x->type))
        return false;
    if (x->kind == il::kind::kVar) {
        auto* v = static_cast<il::Var*>(x);
        if (il::var_storage_group(v) != 2 || shares_storage(v) ||
            (v->flags & (il::var_flag::kVolatile | il::var_flag::kTarget | il::var_flag::kAdref)))
            return false;
    }
    return !induction_id_visible_outside(id) && !MP_reached_by_calls(x, nullptr, &shape.blocks);
}

// The variables stepped by a constant in the blocks every iteration runs:
// the latch and its dominators up to the entrance, members of the loop
// itself (not of a loop inside it).
std::vector<Step> constant_steps(Scr* s, const Shape& shape, const std::vector<int>& definitions) {
    std::vector<Step> out;
    for (Oud* b = shape.latch; b; b = b->idom) {
        if (b->region != s) break;
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            if ((g->opcode != kAdd && g->opcode != kSub) || g->vector_length > 1) continue;
            Record* x = g->operand(1);
            if (!x || x->type != g->type) continue;
            Record* c = nullptr;
            if (g->operand(2) == x) c = g->operand(3);
            else if (g->opcode == kAdd && g->operand(3) == x) c = g->operand(2);
            std::int64_t value = 0;
            if (!c || c->type != g->type || !integer_constant_value(c, value) || value == 0) continue;
            if (!private_variable(x, shape, definitions)) continue;
            out.push_back(Step{x, g, g->opcode == kSub ? -value : value});
        }
        if (b == s->first_member) break;
    }
    return out;
}

// The loop's trip count: the constant start of a `bct` counter, or the
// iterations of a compare of a stepped variable with a constant bound,
// stepped before the compare in every iteration.
bool trip_count(const Shape& shape, const std::vector<Step>& steps, const std::vector<int>& definitions,
                std::int64_t& trips) {
    Gen* b = shape.branch;
    if (b->opcode == kBct) {
        Record* counter = b->operand(1);
        const int id = coordinate_id_of(counter);
        if (!is_variable(counter) || id <= 0 || id >= static_cast<int>(definitions.size()) ||
            definitions[static_cast<std::size_t>(id)] != 1 || !il::is_integer_type(counter->type))
            return false;
        return MP_entry_constant(shape.preheader, counter, trips) && trips >= 1;
    }
    int op = b->opcode;
    Record* v = b->operand(2);
    Record* k = b->operand(3);
    std::int64_t bound = 0;
    if (!integer_constant_value(k, bound)) {
        std::swap(v, k);
        if (!integer_constant_value(k, bound)) return false;
        op = op == kBlt ? kBgt : op == kBle ? kBge : op == kBge ? kBle : kBlt;
    }
    if (!il::is_integer_type(b->type) || v->type != b->type) return false;
    const Step* s = nullptr;
    for (const Step& st : steps)
        if (st.variable == v) s = &st;
    std::int64_t init = 0;
    if (!s || !MP_entry_constant(shape.preheader, v, init) || init == bound) return false;
    __int128 last = 0;  // the last value after which the loop goes on
    if (init < bound && s->step > 0 && (op == kBlt || op == kBle)) last = op == kBlt ? bound - static_cast<__int128>(1) : bound;
    else if (init > bound && s->step < 0 && (op == kBge || op == kBgt))
        last = op == kBge ? bound : bound + static_cast<__int128>(1);
    else return false;
    __int128 distance = last - init;
    if (distance < 0) distance = -distance;
    const __int128 step = s->step < 0 ? -static_cast<__int128>(s->step) : s->step;
    const __int128 n = distance / step + 1;
    if (n > INT64_MAX) return false;
    trips = static_cast<std::int64_t>(n);
    return true;
}

void trace(Record* x, Record* value) {
    if (!(mpa_switches().thr_trace_mask & kTraceExitValues) || x->kind != il::kind::kVar) return;
    auto* v = static_cast<il::Var*>(x);
    if ((v->flags & il::var_flag::kNumbered) || !v->name.spelling) return;
    std::int64_t n = 0;
    integer_constant_value(value, n);
    if (x->type == il::type::kI8)
        std::printf("! The Value of %s at loop-exit is %.8x%.8x . \n", v->name.spelling->text(),
                    static_cast<unsigned>(static_cast<std::uint64_t>(n) >> 32), static_cast<unsigned>(n));
    else
        std::printf("! The Value of %s at loop-exit is %d . \n", v->name.spelling->text(), static_cast<int>(n));
}

}  // namespace

void MP_loop_exit_values(Scr* region) {
    if (!region || phase_mode() != 0 || (mpa_switches().mpa_unit_mask & kNoExitValues)) return;
    Shape shape;
    if (!loop_shape(region, shape)) return;
    std::vector<int> definitions;
    if (!count_definitions(shape, definitions)) return;
    const std::vector<Step> steps = constant_steps(region, shape, definitions);
    std::int64_t trips = 0;
    if (steps.empty() || !trip_count(shape, steps, definitions, trips)) return;
    for (const Step& s : steps) {
        std::int64_t init = 0;
        if (!MP_entry_constant(shape.preheader, s.variable, init)) continue;
        const __int128 final_value = init + static_cast<__int128>(s.step) * trips;
        if (final_value < INT64_MIN || final_value > INT64_MAX ||
            !fits_integer_kind(static_cast<std::int64_t>(final_value), s.variable->type))
            continue;
        Record* value = integer_constant(static_cast<std::int64_t>(final_value), s.variable->type);
        if (!value) continue;
        trace(s.variable, value);
        // Only the substitutions the copy propagation makes stay: the block
        // keeps its word (where the propagation notes the move) and its
        // vectors (they still hold for fewer reads).
        Oud* t = shape.target;
        const std::uint32_t word = t->optimizer_word;
        ScratchCell* saved = scratch_cursor();
        Bvd* kept[4] = {};
        Record* vectors[4] = {t->def, t->ref, t->dbr, t->box};
        for (int i = 0; i < 4; ++i)
            if (vectors[i]) bv_copy(kept[i] = borrow_scratch_bvd(), static_cast<Bvd*>(vectors[i]));
        Gen* move = MP_make_gen_from_template(kMove, s.variable->type, s.variable, value, nullptr,
                                              t->begin_marker(), kAfter);
        int removable = 0, source_is_std = 0;
        MP_sims(move, t, &removable, &source_is_std, nullptr);
        MP_delete_gen(move, nullptr, 1);
        t->optimizer_word = word;
        for (int i = 0; i < 4; ++i)
            if (kept[i]) bv_copy(static_cast<Bvd*>(vectors[i]), kept[i]);
        restore_scratch_cursor(saved);
    }
}

}  // namespace rzq::opt
