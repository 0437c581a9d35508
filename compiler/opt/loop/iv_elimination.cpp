// Induction-variable elimination: the basic variables of a loop region,
// test replacement of a loop-exit branch on a basic variable by a branch on
// a variable derived from it, and the recomputation of a basic variable at
// the head of an exit block from its derived variable.
#include <algorithm>
#include <vector>

#include "il/constant_fold.h"
#include "il/constants.h"
#include "il/operations.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_dataflow.h"
#include "opt/loop/loop_passes.h"
#include "opt/loop/loop_restructure.h"
#include "opt/loop/unroll.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kMove = 8, kAdd = 9, kSub = 10, kMult = 11;
constexpr int kBlt = 160, kBle = 161, kBeq = 162, kBge = 163, kBgt = 164, kBne = 165, kBct = 174;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

bool is_variable(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }

bool in_region(Scr* region, Oud* b) { return region_contains(region, b); }

Bvd* scratch_vector() { return induction_scratch_vector(); }

bool visible_outside(int id) { return induction_id_visible_outside(id); }

// The comparison with its operands exchanged, and its negation.
int mirrored(int op) {
    switch (op) {
        case kBlt: return kBgt;
        case kBle: return kBge;
        case kBge: return kBle;
        case kBgt: return kBlt;
        default: return op;
    }
}
int negated(int op) {
    switch (op) {
        case kBlt: return kBge;
        case kBle: return kBgt;
        case kBge: return kBlt;
        case kBgt: return kBle;
        case kBeq: return kBne;
        default: return kBeq;
    }
}

// The gen before `g` in the block, statement markers included; null at its
// begin marker.
Gen* earlier(Gen* g, Oud* b) {
    if (!g || g == b->begin_marker() || !g->previous) return nullptr;
    Gen* p = gen_of(reinterpret_cast<Record*>(g->previous));
    return p == b->begin_marker() ? nullptr : p;
}

int defines(Gen* g, int id, bool& untracked) {
    Bvd* def = scratch_vector();
    Bvd* ref = scratch_vector();
    MP_dflow_gen(g, def, ref, nullptr);
    untracked = (def->flags & bvd_flag::kUntracked) != 0;
    return bv_test(def, id);
}

bool apply_definition(const InductionVar* d, __int128 x, __int128& out);
bool fits(__int128 v, int type);

// The constant value the variable has on entry to the loop: the last
// definition before the preheader's end along its chain of single
// predecessors is a MOVE of a constant, or the initialisation of a derived
// variable from a base with such a value.
bool entry_value(InductionVar* iv, Oud* preheader, std::int64_t& value, int depth = 0) {
    Oud* b = preheader;
    for (int blocks = 0; b && blocks < 8; ++blocks) {
        for (Gen* g = earlier(b->end, b); g; g = earlier(g, b)) {
            bool untracked = false;
            if (defines(g, iv->id, untracked)) {
                if (g->opcode == kMove && g->operand(1) == iv->variable) return integer_constant_value(g->operand(2), value);
                std::int64_t base = 0;
                __int128 image = 0;
                if (g != iv->definition || !iv->base || depth > 8 || !entry_value(iv->base, preheader, base, depth + 1) ||
                    !apply_definition(iv, base, image) || !fits(image, iv->variable->type))
                    return false;
                value = static_cast<std::int64_t>(image);
                return true;
            }
            if (untracked) return false;
        }
        if (b->predecessor_count != 1 || !b->predecessors) return false;
        b = static_cast<Ipd*>(b->predecessors)->source;
    }
    return false;
}

// Every cycle of the region through the increment's block passes the test's
// block: between two evaluations of the test the variable moves one step
// at most.
bool test_on_every_cycle(Scr* region, Oud* test_block, Oud* increment_block) {
    if (test_block == increment_block) return true;
    std::vector<Oud*> stack{increment_block}, seen;
    while (!stack.empty()) {
        Oud* b = stack.back();
        stack.pop_back();
        for (auto* s = static_cast<Isd*>(b->successors); s; s = static_cast<Isd*>(s->link)) {
            Oud* t = s->target;
            if (!t || t == test_block || !in_region(region, t)) continue;
            if (t == increment_block) return false;
            if (std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
            seen.push_back(t);
            stack.push_back(t);
        }
    }
    return true;
}

bool usable_for_test(const InductionVar* d) {
    return d->pattern == iv_pattern::kPlusInvariant || d->pattern == iv_pattern::kInvariantMinus ||
           d->pattern == iv_pattern::kPositiveFactor;
}

// f(x) of the derived variable's definition, exact; false when its
// invariant is not a constant.
bool apply_definition(const InductionVar* d, __int128 x, __int128& out) {
    std::int64_t c = 0;
    if (!integer_constant_value(d->invariant, c)) return false;
    switch (d->pattern) {
        case iv_pattern::kPlusInvariant: out = d->definition->opcode == kSub ? x - c : x + c; return true;
        case iv_pattern::kInvariantMinus: out = c - x; return true;
        case iv_pattern::kPositiveFactor: out = x * c; return true;
        default: return false;
    }
}

bool fits(__int128 v, int type) {
    return v >= INT64_MIN && v <= INT64_MAX && fits_integer_kind(static_cast<std::int64_t>(v), type);
}

// The values an integer operand can hold: an interval, the whole range of
// its type when nothing narrower is known.
struct Range {
    __int128 low = 0, high = 0;
};

bool type_range(int type, Range& r) {
    switch (type) {
        case il::type::kI1: r = {INT8_MIN, INT8_MAX}; return true;
        case il::type::kI2: r = {INT16_MIN, INT16_MAX}; return true;
        case il::type::kI4: r = {INT32_MIN, INT32_MAX}; return true;
        case il::type::kI8: r = {INT64_MIN, INT64_MAX}; return true;
        default: return false;
    }
}

constexpr int kDiv = 12, kMod = 13, kMax = 21, kMin = 22, kConv = 43, kAnd = 48;

bool range_before(Record* op, Oud* b, Gen* from, int depth, Range& r);

// The interval of a gen's result from its operands' intervals; false when
// the gen is of another form or the result may leave the type and wrap.
bool gen_range(Gen* g, Oud* b, int depth, Range& r) {
    if (il::operand_count(g->opcode) < 2 || !g->operand(1)) return false;
    const int type = g->operand(1)->type;
    Range a, c, t;
    if (!type_range(type, t)) return false;
    Record* x = g->operand(2);
    Record* y = il::operand_count(g->opcode) >= 3 ? g->operand(3) : nullptr;
    if (!x || !il::is_integer_type(x->type) || !range_before(x, b, g, depth + 1, a)) return false;
    if (g->opcode != kConv && (x->type != type || g->type != type || (y && y->type != type))) return false;
    if (g->opcode == kMove) {
        r = a;
    } else if (g->opcode == kConv) {
        if (x->type > type) return false;  // a narrowing conversion may wrap
        r = a;
    } else {
        if (!y || !il::is_integer_type(y->type) || !range_before(y, b, g, depth + 1, c)) return false;
        switch (g->opcode) {
            case kAdd: r = {a.low + c.low, a.high + c.high}; break;
            case kSub: r = {a.low - c.high, a.high - c.low}; break;
            case kMult: {
                const __int128 p[4] = {a.low * c.low, a.low * c.high, a.high * c.low, a.high * c.high};
                r = {*std::min_element(p, p + 4), *std::max_element(p, p + 4)};
                break;
            }
            case kDiv: {
                // By a constant other than 0: truncation is monotonic in the dividend.
                if (c.low != c.high || c.low == 0) return false;
                const __int128 x = a.low / c.low, y = a.high / c.low;
                r = {std::min(x, y), std::max(x, y)};
                break;
            }
            case kMin: r = {std::min(a.low, c.low), std::min(a.high, c.high)}; break;
            case kMax: r = {std::max(a.low, c.low), std::max(a.high, c.high)}; break;
            case kMod: {
                // Below the divisor in magnitude; not negative for a dividend and
                // a divisor that are not (truncated or floored alike).
                if (c.low != c.high || c.low == 0) return false;
                const __int128 m = (c.low > 0 ? c.low : -c.low) - 1;
                r = {c.low > 0 && a.low >= 0 ? 0 : -m, m};
                break;
            }
            case kAnd:
                if (c.low == c.high && c.low >= 0) r = {0, c.low};
                else if (a.low == a.high && a.low >= 0) r = {0, a.low};
                else return false;
                break;
            default: return false;
        }
    }
    return r.low >= t.low && r.high <= t.high;
}

// The interval of `op` just before the gen `from` of block `b` (at the
// block's end when `from` is null): a constant's value, or what its last
// definition on the chain of single predecessors gives.
bool range_before(Record* op, Oud* b, Gen* from, int depth, Range& r) {
    if (!op || !il::is_integer_type(op->type) || !type_range(op->type, r)) return false;
    std::int64_t value = 0;
    if (integer_constant_value(op, value)) {
        r = {value, value};
        return true;
    }
    Gen* g = from ? earlier(from, b) : earlier(b->end, b);
    if (op->kind == il::kind::kStd) {
        // A temporary of the block, set once before its uses.
        for (; g && depth <= 8; g = earlier(g, b))
            if (il::operand_count(g->opcode) >= 1 && g->operand(1) == op) {
                Range found;
                if (gen_range(g, b, depth, found)) r = found;
                return true;
            }
        return true;
    }
    const int id = is_variable(op) ? coordinate_id_of(op) : 0;
    if (id <= 0 || depth > 8 || shares_storage(op) || visible_outside(id)) return true;
    for (int blocks = 0; b && blocks < 8; ++blocks) {
        for (; g; g = earlier(g, b)) {
            bool untracked = false;
            if (defines(g, id, untracked)) {
                Range found;
                if (il::operand_count(g->opcode) >= 1 && g->operand(1) == op && gen_range(g, b, depth, found))
                    r = found;
                return true;
            }
            if (untracked) return true;
        }
        if (b->predecessor_count != 1 || !b->predecessors) return true;
        b = static_cast<Ipd*>(b->predecessors)->source;
        g = b ? earlier(b->end, b) : nullptr;
    }
    return true;
}

// The operand's interval on entry to the loop.
Range entry_range(Record* op, Oud* preheader) {
    Range r;
    if (!range_before(op, preheader, nullptr, 0, r)) type_range(il::type::kI8, r);
    return r;
}

// A test on `iv` rewritten as a test on a variable derived from it: the
// derived variable, the bound and the opcode.
struct TestPlan {
    InductionVar* derived = nullptr;
    Record* bound = nullptr;
    int opcode = 0;
};

// f(bound) computed once in the preheader, as the derived variable's
// definition computes f(i).
Record* derived_bound(const InductionVar* d, Record* bound) {
    Gen* g = d->definition;
    Record* a = d->use_kind == 2 ? g->operand(2) : bound;
    Record* b = d->use_kind == 2 ? bound : g->operand(3);
    return MP_preheader_value(g->opcode, a, b, d->variable->type);
}

// The plan for the branch `opcode` comparing `left` with `right` (one of
// them iv's variable) and going to `target`; false when the test stays.
// The test is only rewritten when the intervals of the entry value and of
// the bound prove that neither the values the test sees nor their images
// leave the type: within it f is monotonic and the tests agree. A bound
// still to be made (`later`, with its interval `known`) is null among the
// operands and is made only when the plan holds.
struct LaterBound {
    Range known;
    Record* (*make)(void*) = nullptr;
    void* context = nullptr;
};

bool plan_replacement(int opcode, Record* left, Record* right, Record* target_record, Oud* block, Scr* region,
                      InductionVar* iv, TestPlan& plan, const LaterBound* later = nullptr) {
    RegionInductions& s = region_inductions();
    const int position = left == iv->variable ? 2 : 3;
    Record* bound = position == 2 ? right : left;
    std::int64_t b = 0, step = 0;
    const bool constant_bound = !later && integer_constant_value(bound, b);
    if (later) {
        if (bound || !later->make) return false;
    } else if (!constant_bound && !is_region_invariant(bound)) {
        return false;
    }
    if (!later && (!bound || bound->type != iv->variable->type)) return false;
    if (!integer_constant_value(iv->step, step) || step == 0) return false;
    if (iv->subtract) step = -step;
    InductionVar* d = nullptr;
    for (InductionVar* v : s.variables)
        if (v->base == iv && usable_for_test(v) && v->definition && v->variable->type == iv->variable->type &&
            v->definition->operand(2)->type == v->definition->type &&
            v->definition->operand(3)->type == v->definition->type) {
            d = v;
            break;
        }
    if (!d) return false;
    // The condition on which the loop goes on, with the variable on the left.
    auto* target = static_cast<Oud*>(target_record);
    if (!target || target->kind != il::kind::kOud) return false;
    int relation = position == 2 ? opcode : mirrored(opcode);
    bool other_inside = false, other_outside = false;
    for (auto* e = static_cast<Isd*>(block->successors); e; e = static_cast<Isd*>(e->link))
        if (e->target && e->target != target) (in_region(region, e->target) ? other_inside : other_outside) = true;
    int going_on = 0;
    if (!in_region(region, target) && other_inside && !other_outside) going_on = negated(relation);
    else if (in_region(region, target) && other_outside && !other_inside) going_on = relation;
    else return false;
    const bool upward = step > 0;
    if (upward ? (going_on != kBlt && going_on != kBle) : (going_on != kBgt && going_on != kBge)) return false;
    // The values the test sees run from the entry value towards the bound,
    // one step beyond it at most; they, and their images under f, must not
    // leave the type. A bound beyond the entry value the other way is
    // clamped to one step before the first value, which keeps every
    // outcome of the test and keeps f(bound) in the type too.
    if (!test_on_every_cycle(region, block, iv->block)) return false;
    const Range start = entry_range(iv->variable, s.preheader);
    const Range limit = later ? later->known : constant_bound ? Range{b, b} : entry_range(bound, s.preheader);
    const int type = iv->variable->type;
    const __int128 magnitude = step > 0 ? step : -static_cast<__int128>(step);
    const __int128 low = upward ? start.low - 1 : std::min(start.low, limit.low) - magnitude;
    const __int128 high = upward ? std::max(start.high, limit.high) + magnitude : start.high + 1;
    const __int128 clamp = upward ? low : high;
    const bool clamped = upward ? limit.low < clamp : limit.high > clamp;
    __int128 f_low = 0, f_high = 0, f_bound = 0;
    if (!fits(low, type) || !fits(high, type)) return false;
    if (!apply_definition(d, low, f_low) || !apply_definition(d, high, f_high)) return false;
    if (!fits(f_low, type) || !fits(f_high, type)) return false;
    if (constant_bound) {
        const __int128 kept = clamped ? clamp : b;
        if (!apply_definition(d, kept, f_bound) || !fits(f_bound, type)) return false;
        plan.bound = integer_constant(static_cast<std::int64_t>(f_bound), type);
    } else {
        // Each new variable needs an id.
        const CurrentUnit& u = current();
        if (u.cid_overflow || u.bvgne_num + (clamped ? 2 : 1) + (later ? 2 : 0) > u.bvmxn_num) return false;
        if (later && clamped) return false;
        if (later) bound = later->make(later->context);
        if (!bound) return false;
        Record* kept = bound;
        if (clamped) {
            Record* c = integer_constant(static_cast<std::int64_t>(clamp), type);
            kept = c ? MP_preheader_value(upward ? kMax : kMin, bound, c, type) : nullptr;
        }
        plan.bound = kept ? derived_bound(d, kept) : nullptr;
    }
    if (!plan.bound) return false;
    plan.derived = d;
    plan.opcode = d->pattern == iv_pattern::kInvariantMinus ? mirrored(opcode) : opcode;
    return true;
}

// The branch made a test of the plan's variable, which takes iv's position.
void apply_plan(Gen* test, Oud* block, int position, const TestPlan& plan) {
    test->opcode = static_cast<std::int16_t>(plan.opcode);
    test->operand(position) = plan.derived->variable;
    test->operand(position == 2 ? 3 : 2) = plan.bound;
    for (Record* v : {plan.derived->variable, plan.bound}) {
        const int id = is_variable(v) ? coordinate_id_of(v) : 0;
        if (block->ref && id > 0) bv_set(static_cast<Bvd*>(block->ref), id);
        if (block->dbr && id > 0) bv_reset(static_cast<Bvd*>(block->dbr), id);
    }
}

// One replacement of the test on `iv` by a test on a variable derived from
// it; answers that variable, or null when the test stays.
InductionVar* replace_once(Gen* test, Oud* block, Scr* region, InductionVar* iv) {
    TestPlan plan;
    if (!plan_replacement(test->opcode, test->operand(2), test->operand(3), branch_target(test), block, region, iv,
                          plan))
        return nullptr;
    apply_plan(test, block, test->operand(2) == iv->variable ? 2 : 3, plan);
    return plan.derived;
}

// The trip counter's interval on entry to the loop: what its definitions
// give, raised above the constant of the zero-trip test it passes on the
// only way in (the preheader, which leaves the counter alone, is the
// fall-through of `ble counter, c` or `blt counter, c` to elsewhere).
Range counter_entry_range(Record* counter, Oud* preheader) {
    Range r = entry_range(counter, preheader);
    const int id = coordinate_id_of(counter);
    if (id <= 0 || preheader->predecessor_count != 1 || !preheader->predecessors) return r;
    for (Gen* g = earlier(preheader->end, preheader); g; g = earlier(g, preheader)) {
        bool untracked = false;
        if (defines(g, id, untracked) || untracked) return r;
    }
    Oud* guard = static_cast<Ipd*>(preheader->predecessors)->source;
    Gen* test = guard && guard->end ? earlier(guard->end, guard) : nullptr;
    std::int64_t c = 0;
    if (!test || (test->opcode != kBle && test->opcode != kBlt) || test->operand(2) != counter ||
        !integer_constant_value(test->operand(3), c) || test->type != counter->type)
        return r;
    auto* target = static_cast<Oud*>(branch_target(test));
    if (!target || target == preheader || next_block(guard) != preheader) return r;
    const __int128 floor = test->opcode == kBle ? static_cast<__int128>(c) + 1 : c;
    if (floor > r.low) r.low = floor;
    return r;
}

// The value of the DO variable after the last trip, v + counter * step,
// made at the end of the preheader.
struct FinalValue {
    InductionVar* iv = nullptr;
    Record* counter = nullptr;
    std::int64_t step = 0;
};

Record* make_final_value(void* context) {
    auto* f = static_cast<FinalValue*>(context);
    const int type = f->iv->variable->type;
    Record* step = integer_constant(f->step, type);
    Record* span = f->step == 1 ? f->counter : step ? MP_preheader_value(kMult, f->counter, step, type) : nullptr;
    return span ? MP_preheader_value(kAdd, f->iv->variable, span, type) : nullptr;
}

// A counted loop whose trip count is known at run time only: the compare
// against v + counter * step, when the intervals of the counter (at least
// 1 past the zero-trip test) and of the entry value keep it in the type.
Gen* replace_variable_count_branch(Gen* bct, Oud* block, Scr* region) {
    RegionInductions& s = region_inductions();
    InductionVar* iv = MP_bct_induction(region, block, bct, false);
    Record* counter = bct->operand(1);
    std::int64_t step = 0;
    if (!iv || !integer_constant_value(iv->step, step) || !MP_loop_counter_private(region, counter, bct)) return nullptr;
    if (iv->subtract) step = -step;
    const int type = iv->variable->type;
    const Range count = counter_entry_range(counter, s.preheader);
    const Range start = entry_range(iv->variable, s.preheader);
    if (count.low < 1 || !fits(count.high, type)) return nullptr;
    const __int128 span_low = step > 0 ? count.low * step : count.high * step;
    const __int128 span_high = step > 0 ? count.high * step : count.low * step;
    const Range final_range{start.low + span_low, start.high + span_high};
    if (!fits(span_low, type) || !fits(span_high, type) || !fits(final_range.low, type) ||
        !fits(final_range.high, type))
        return nullptr;
    FinalValue f{iv, counter, step};
    const LaterBound later{final_range, make_final_value, &f};
    TestPlan plan;
    if (!plan_replacement(step > 0 ? kBlt : kBgt, iv->variable, nullptr, bct->operand(2), block, region, iv, plan,
                          &later))
        return nullptr;
    Gen* test = MP_bct_to_compare(bct, BctCompare{iv, plan.bound, step > 0 ? kBlt : kBgt});
    apply_plan(test, block, 2, plan);
    return test;
}

// A counted loop's `bct` becomes a compare on a derived variable when the
// compare it equals can be replaced. A loop of one straight path keeps its
// `bct`: the unroller needs it.
Gen* replace_count_branch(Gen* bct, Oud* block, Scr* region) {
    BctCompare c;
    LoopShape shape;
    if (MP_straight_loop(current_pud(), region, shape)) return nullptr;
    if (!MP_bct_as_compare(region, block, bct, c)) return replace_variable_count_branch(bct, block, region);
    TestPlan plan;
    if (!plan_replacement(c.opcode, c.iv->variable, c.bound, bct->operand(2), block, region, c.iv, plan))
        return nullptr;
    Gen* test = MP_bct_to_compare(bct, c);
    apply_plan(test, block, 2, plan);
    return test;
}

}  // namespace

bool MP_induction_entry_value(InductionVar* iv, Oud* preheader, std::int64_t& value) {
    return entry_value(iv, preheader, value);
}

bool region_contains(Scr* region, Oud* block) {
    if (!block) return false;
    for (Record* r = block->region; r && r->kind == il::kind::kScr; r = static_cast<Scr*>(r)->parent)
        if (r == region) return true;
    return il::scr_has_block(region, block);
}

std::vector<Oud*> region_blocks(Scr* region) {
    std::vector<Oud*> out;
    std::vector<Scr*> pending{region};
    while (!pending.empty()) {
        Scr* r = pending.back();
        pending.pop_back();
        for (Oud* b = r->first_member; b; b = b->next_in_region) out.push_back(b);
        for (Scr* c = r->first_child; c; c = static_cast<Scr*>(c->link)) pending.push_back(c);
    }
    return out;
}

RegionInductions& region_inductions() {
    static RegionInductions state;
    return state;
}

Bvd* region_busy_in_loop(Scr* region) {
    if (!loop_busy_vectors(region).busy_in_loop) new_loop_busy_vectors(region);
    return loop_busy_vectors(region).busy_in_loop;
}

InductionVar* MP_add_induction() {
    RegionInductions& s = region_inductions();
    s.storage.emplace_back();
    s.variables.push_back(&s.storage.back());
    return &s.storage.back();
}


bool integer_constant_value(const Record* operand, std::int64_t& value) {
    if (!operand || operand->kind != il::kind::kCnt || !il::is_integer_type(operand->type)) return false;
    auto* c = static_cast<const il::Cnt*>(operand);
    switch (operand->type) {
        case il::type::kI1: value = static_cast<std::int8_t>(c->word(0)); return true;
        case il::type::kI2: value = static_cast<std::int16_t>(c->word(0)); return true;
        case il::type::kI4: value = static_cast<std::int32_t>(c->word(0)); return true;
        default: value = static_cast<std::int64_t>(c->word_pair()); return true;
    }
}

bool fits_integer_kind(std::int64_t value, int type) {
    switch (type) {
        case il::type::kI1: return value >= INT8_MIN && value <= INT8_MAX;
        case il::type::kI2: return value >= INT16_MIN && value <= INT16_MAX;
        case il::type::kI4: return value >= INT32_MIN && value <= INT32_MAX;
        case il::type::kI8: return true;
        default: return false;
    }
}

Record* integer_constant(std::int64_t value, int type) {
    if (!il::is_integer_type(type) || !fits_integer_kind(value, type)) return nullptr;
    const auto bits = static_cast<std::uint64_t>(value);
    return MP_make_typed_constant(static_cast<il::ValueTypeCode>(type), static_cast<std::uint32_t>(bits >> 32),
                                  static_cast<std::uint32_t>(bits));
}

bool is_region_invariant(Record* operand) {
    std::int64_t value = 0;
    if (integer_constant_value(operand, value)) return true;
    if (!is_variable(operand)) return false;
    const int id = coordinate_id_of(operand);
    const RegionInductions& s = region_inductions();
    return id > 0 && id < static_cast<int>(s.definitions.size()) && s.definitions[id] == 0 && !visible_outside(id) &&
           !shares_storage(operand);
}

bool shares_storage(const Record* operand) {
    if (!operand || operand->kind != il::kind::kVar) return false;
    auto* v = static_cast<const il::Var*>(operand);
    return (v->fe_flag_byte & 0x03) != 0 || (v->flag_byte & 0x03) != 0 || common_member(v) || equivalence_member(v);
}

InductionVar* MP_find_induction(Record* operand) {
    if (!is_variable(operand)) return nullptr;
    for (InductionVar* v : region_inductions().variables)
        if (v->variable == operand) return v;
    return nullptr;
}

void MP_collect_inductions(Scr* region) {
    RegionInductions& s = region_inductions();
    s.region = region;
    s.preheader = nullptr;
    s.storage.clear();
    s.variables.clear();
    s.made.clear();
    s.definitions.clear();
    if (phase_mode() != 0 || !region || !region->parent || !region->first_member) return;
    Oud* preheader = region->back_target;
    if (!preheader || in_region(region, preheader) || !preheader->end) return;
    auto* only = static_cast<Isd*>(preheader->successors);
    if (!only || only->link || only->target != region->first_member) return;
    // The preheader is the only way in: the header's other predecessors are the loop's own.
    for (auto* p = static_cast<Ipd*>(region->first_member->predecessors); p; p = static_cast<Ipd*>(p->link))
        if (p->source != preheader && !region_contains(region, p->source)) return;
    const int length = current().glgbit_length;
    if (length <= 0) return;
    const int ids = length * 8;
    s.definitions.assign(static_cast<std::size_t>(ids), 0);
    Bvd* def = scratch_vector();
    Bvd* ref = scratch_vector();
    for (Oud* b : region_blocks(region))
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            MP_dflow_gen(g, def, ref, nullptr);
            if (def->flags & bvd_flag::kUntracked) return;  // a definition the vectors do not name
            bv_for_each(def, [&](int id) {
                if (id < ids) ++s.definitions[static_cast<std::size_t>(id)];
            });
            clear_bvd(def, length);
            clear_bvd(ref, length);
        }
    for (Oud* b = region->first_member; b; b = b->next_in_region)
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            if (g->opcode != kAdd && g->opcode != kSub) continue;
            Record* v = g->operand(1);
            if (!is_variable(v) || v->type != g->type || !il::is_integer_type(g->type)) continue;
            const int id = coordinate_id_of(v);
            if (id <= 0 || id >= ids || s.definitions[static_cast<std::size_t>(id)] != 1 || visible_outside(id) ||
                shares_storage(v))
                continue;
            Record* step = nullptr;
            if (g->operand(2) == v) step = g->operand(3);
            else if (g->opcode == kAdd && g->operand(3) == v) step = g->operand(2);
            if (!step || step == v || step->type != g->type || !is_region_invariant(step)) continue;
            InductionVar* iv = MP_add_induction();
            iv->variable = v;
            iv->id = id;
            iv->increment = g;
            iv->block = b;
            iv->step = step;
            iv->subtract = g->opcode == kSub;
        }
    s.preheader = preheader;
}

bool MP_replace_loop_test(Gen* test, Oud* block, Scr* region) {
    RegionInductions& s = region_inductions();
    if (s.region != region || !s.preheader || phase_mode() != 0) return false;
    bool replaced = false;
    if (test->opcode == kBct) {
        test = replace_count_branch(test, block, region);
        if (!test) return false;
        replaced = true;
    }
    if (test->opcode < kBlt || test->opcode > kBne || !il::is_integer_type(test->type)) return replaced;
    for (int round = 0; round < 8; ++round) {
        InductionVar* iv = MP_find_induction(test->operand(2));
        if (!iv) iv = MP_find_induction(test->operand(3));
        if (!iv || iv->variable->type != test->type) break;
        InductionVar* d = replace_once(test, block, region, iv);
        if (!d) break;
        replaced = true;
    }
    return replaced;
}

void MP_restore_eliminated_ivs(Oud* block, Scr* region) {
    RegionInductions& s = region_inductions();
    if (s.region != region || !s.preheader || phase_mode() != 0 || !block || !block->begin) return;
    if (region_contains(region, block) || block->predecessor_count != 1) return;
    Bvd* live = scratch_vector();
    if (block->ref || block->box) MP_oud_busy_on_entry(block, live);
    const bool known = (block->ref || block->box) && !(live->flags & bvd_flag::kUntracked);
    Gen* place = block->begin_marker();
    for (InductionVar* iv : s.variables) {
        if (iv->base) continue;
        if (known && !bv_test(live, iv->id)) continue;
        InductionVar* d = nullptr;
        for (InductionVar* v : s.variables)
            if (v->base == iv && v->definition && v->variable->type == iv->variable->type &&
                (v->pattern == iv_pattern::kPlusInvariant || v->pattern == iv_pattern::kInvariantMinus)) {
                d = v;
                break;
            }
        if (!d) continue;
        const int type = iv->variable->type;
        int opcode = kSub;
        Record* first = d->variable;
        Record* second = d->invariant;
        if (d->pattern == iv_pattern::kInvariantMinus) std::swap(first, second);
        else if (d->definition->opcode == kSub) opcode = kAdd;
        place = il::new_gen(opcode, static_cast<il::ValueTypeCode>(type), place, iv->variable, first, second);
        Bvd* def = scratch_vector();
        Bvd* ref = scratch_vector();
        MP_dflow_gen(place, def, ref, nullptr);
        if (block->def) MP_bv_or(static_cast<Bvd*>(block->def), def);
        if (block->ref) MP_bv_or(static_cast<Bvd*>(block->ref), ref);
        if (block->dbr && iv->id > 0) bv_set(static_cast<Bvd*>(block->dbr), iv->id);
        MP_bv_or(region_busy_in_loop(region), ref);
        if (region->box) MP_bv_or(static_cast<Bvd*>(region->box), ref);
    }
}

}  // namespace rzq::opt
