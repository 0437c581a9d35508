// Loop unrolling: an innermost loop of one straight path, closed by a `bct`
// of a private counter (set to a constant trip count or to a count known at
// run time), gets its body copied.
// Each copy keeps the body's own induction updates, so every variable the
// loop steps holds its usual value at each copy and after the loop.
#include "opt/loop/unroll.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

#include "il/gen_cost.h"
#include "il/il_dump.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/fma_packing.h"
#include "opt/gen_utils.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_restructure.h"
#include "opt/oct.h"
#include "opt/opt_messages.h"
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

constexpr int kMove = 8, kAdd = 9, kSub = 10, kShftrl = 33, kBct = 174;
constexpr int kBudget = 150;        // gen cost an unrolled body may reach
constexpr int kMaxUnrollTimes = 4;  // copies of a partly unrolled body
constexpr int kMidUnrollGen = 150;
constexpr int kMidUnrollTimes = 10;
constexpr std::int64_t kMaxRequestedTimes = 16;  // copies an UNROLL line may ask for

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
bool is_variable(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }

int successors(Oud* b) {
    int n = 0;
    for (auto* s = static_cast<Isd*>(b->successors); s; s = static_cast<Isd*>(s->link)) ++n;
    return n;
}
std::vector<Oud*> predecessors(Oud* b) {
    std::vector<Oud*> list;
    for (auto* p = static_cast<Ipd*>(b->predecessors); p; p = static_cast<Ipd*>(p->link)) list.push_back(p->source);
    return list;
}

// A value slot defined earlier in the block, or a record whose copy holds
// nothing of another block.
bool copyable_operand(Record* r, Gen* g, Oud* b, int depth = 0) {
    if (!r || depth > 4) return !r;
    switch (r->kind) {
        case il::kind::kVar: case il::kind::kCnt: case il::kind::kPrg: case il::kind::kOud:
        case il::kind::kSib: case il::kind::kTed:
            return true;
        case il::kind::kStd: {
            Gen* d = static_cast<il::Std*>(r)->definition();
            for (Gen* x = gen_of(b->begin); x && x != g; x = gen_of(x->link))
                if (x == d) return true;
            return false;
        }
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
            auto* l = static_cast<il::Lgs*>(r);
            return copyable_operand(l->link, g, b, depth + 1) && copyable_operand(l->first, g, b, depth + 1) &&
                   copyable_operand(l->second, g, b, depth + 1) && copyable_operand(l->third, g, b, depth + 1) &&
                   copyable_operand(l->fourth_operand(), g, b, depth + 1);
        }
        default: return false;
    }
}

}  // namespace

bool MP_straight_loop(il::Pud* unit, Scr* s, LoopShape& shape) {
    if (!s->parent || s->first_child || !s->first_member || !s->back_target) return false;
    const std::vector<Oud*> members = region_blocks(s);
    std::set<Oud*> inside(members.begin(), members.end());
    Oud* head = s->first_member;
    for (Oud* b = head; b && inside.count(b); b = next_block(b)) shape.blocks.push_back(b);
    if (shape.blocks.size() != members.size()) return false;
    Oud* latch = shape.blocks.back();
    Oud* exit = next_block(latch);
    shape.preheader = head->previous;
    if (!exit || !shape.preheader || shape.preheader == pseudo_entry_block()) return false;
    // Entries and exits.
    const std::vector<Oud*> head_preds = predecessors(head);
    for (Oud* p : head_preds)
        if (p != shape.preheader && p != latch) return false;
    if (head_preds.size() != 2) return false;
    Gen* entry_last = MP_last_real_gen(shape.preheader);
    if (successors(shape.preheader) != 1 ||
        (entry_last && (il::opcode_property_table[entry_last->opcode & 0x3ff].flags & il::opflag::kControl)))
        return false;
    for (std::size_t i = 0; i + 1 < shape.blocks.size(); ++i) {
        Oud* b = shape.blocks[i];
        if (successors(b) != 1 || static_cast<Isd*>(b->successors)->target != shape.blocks[i + 1]) return false;
        const std::vector<Oud*> preds = predecessors(shape.blocks[i + 1]);
        if (preds.size() != 1 || preds[0] != b) return false;
    }
    if (successors(latch) != 2) return false;
    // The gens: plain operations, the closing `bct` the only branch.
    shape.bct = MP_last_real_gen(latch);
    if (!shape.bct || shape.bct->opcode != kBct || shape.bct->operand(2) != head) return false;
    for (Oud* b : shape.blocks) {
        if (!b->begin || !b->end) return false;
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            if (g == shape.bct) continue;
            if (g->opcode >= il::op::kFirstMachineOpcode) return false;
            const std::uint8_t flags = il::opcode_property_table[g->opcode].flags;
            if (flags & (il::opflag::kCall | il::opflag::kControl)) return false;
            if (MP_is_pseudo_gen(g)) continue;
            for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
                Record* r = g->operand(i);
                if (i == 1 && r && (r->kind == il::kind::kStd || r->kind == il::kind::kCtd)) continue;
                if (!copyable_operand(r, g, b)) return false;
            }
            shape.cost += std::max(1, static_cast<int>(il::gen_cost(unit, g)));
        }
    }
    // The counter: private, set to a positive constant before the loop.
    shape.counter = shape.bct->operand(1);
    if (!is_variable(shape.counter) || shape.bct->type != il::type::kI4 || shape.counter->type != shape.bct->type)
        return false;
    if (!MP_loop_counter_private(s, shape.counter, shape.bct)) return false;
    // A counter set from a constant: the trip count, which must be positive;
    // else a count known at run time (trips 0), at least 1 when the loop is
    // entered.
    shape.trips = 0;
    if (MP_entry_constant(shape.preheader, shape.counter, shape.trips, &shape.counter_set)) {
        if (shape.trips < 1) return false;
    } else {
        shape.trips = 0;
        shape.counter_set = nullptr;
    }
    shape.loop = s;
    return true;
}

std::vector<Oud*> MP_copy_loop_body(il::Pud* unit, const LoopShape& shape, Oud* after, Record* region,
                                    bool keep_branch) {
    std::vector<Oud*> copy;
    for (Oud* b : shape.blocks) {
        Oud* c = il::clone_oud(unit, b);
        c->region = region;
        c->loop = b->loop;
        c->flags &= ~(oud_flag::kDoInitial | oud_flag::kDoTop | oud_flag::kDoLast);
        chain_after(unit, after, c);
        after = c;
        copy.push_back(c);
    }
    Gen* branch = MP_last_real_gen(copy.back());
    if (branch && branch->opcode == kBct) {
        if (!keep_branch) MP_delete_gen(branch, nullptr, 1);
        else copy.back()->flags |= shape.blocks.back()->flags & oud_flag::kDoLast;
    }
    return copy;
}

namespace {

// A reduction of the body: `v = v + x` or `v = v - x`, v touched by no
// other gen of the loop.
struct Reduction {
    Gen* gen = nullptr;
    Oud* block = nullptr;
    int position = 0;  // the gen's index in its block
};

bool floating(int type) { return type == il::type::kR4 || type == il::type::kR8 || type == il::type::kR16; }

std::vector<Reduction> collect_reductions(il::Pud* unit, const LoopShape& shape) {
    std::vector<Reduction> found;
    const bool eval = MP_loop_allows_eval(unit, shape.loop) != 0;
    for (Oud* b : shape.blocks) {
        int position = 0;
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link), ++position) {
            if (g->opcode != kAdd && g->opcode != kSub) continue;
            Record* v = g->operand(1);
            if (!is_variable(v) || shares_storage(v) || v->type != g->type) continue;
            if (!il::is_integer_type(g->type) && !(floating(g->type) && eval)) continue;
            const int id = coordinate_id_of(v);
            if (id <= 0) continue;
            const bool first = g->operand(2) == v, second = g->opcode == kAdd && g->operand(3) == v;
            if (first == second) continue;
            // A constant step makes an induction variable, not a reduction.
            Record* other = g->operand(first ? 3 : 2);
            if (!other || other->kind == il::kind::kCnt) continue;
            bool alone = true;
            for (Oud* o : shape.blocks)
                for (Gen* x = gen_of(o->begin); x && x != o->end && alone; x = gen_of(x->link)) {
                    if (x == g) continue;
                    const GenEffect e = MP_gen_effect(x, id);
                    if (e.defines || e.references || e.untracked) alone = false;
                }
            if (alone) found.push_back(Reduction{g, b, position});
        }
    }
    return found;
}

Gen* gen_at(Oud* b, int position) {
    Gen* g = gen_of(b->begin);
    for (int i = 0; g && g != b->end && i < position; ++i) g = gen_of(g->link);
    return g;
}

Record* zero_of(int type) {
    Record* zero = integer_constant(0, il::is_integer_type(type) ? type : il::type::kI4);
    if (il::is_integer_type(type)) return zero;
    return MP_fold_convert(static_cast<il::ValueTypeCode>(type), static_cast<il::Cnt*>(zero));
}

// The partial variables added into their reduction variable, halving the
// list: each half's sum goes to its first variable.
void combine(std::vector<Record*>& list, std::size_t from, std::size_t to, int type, Gen*& place) {
    if (to - from < 2) return;
    const std::size_t middle = from + (to - from + 1) / 2;
    combine(list, from, middle, type, place);
    combine(list, middle, to, type, place);
    place = il::new_gen(kAdd, static_cast<il::ValueTypeCode>(type), place, list[from], list[from], list[middle]);
}

// The partial variables start at zero after `init_place` and are added into
// their variables at the start of `after_loop`.
void split_reductions(const LoopShape& shape, std::vector<Reduction>& reductions,
                      const std::vector<std::vector<Oud*>>& copies, Gen* init_place, Oud* after_loop) {
    Gen* sum_place = after_loop->begin_marker();
    for (Reduction& r : reductions) {
        Record* v = r.gen->operand(1);
        const int type = r.gen->type;
        const std::size_t index =
            static_cast<std::size_t>(std::find(shape.blocks.begin(), shape.blocks.end(), r.block) - shape.blocks.begin());
        std::vector<Record*> list{v};
        for (const std::vector<Oud*>& copy : copies) {
            Gen* g = gen_at(copy[index], r.position);
            if (!g || g->opcode != r.gen->opcode) continue;
            Record* p = MP_new_prg(static_cast<il::ValueTypeCode>(type));
            for (int i = 1; i <= 3; ++i)
                if (g->operand(i) == v) MP_store_operand(g->operand(i), p);
            init_place = il::new_gen(kMove, static_cast<il::ValueTypeCode>(type), init_place, p, zero_of(type));
            list.push_back(p);
        }
        if (list.size() < 2) continue;
        combine(list, 0, list.size(), type, sum_place);
        if (floating(type)) MP_issue_opt_message_at_gen(8208, r.gen, nullptr);
        ++MP_optimization_count();
    }
}

// The body copied factor - 1 times after the loop's latch, the last copy
// ending each round in the loop's own branch; answers the last copy's last
// block.
Oud* copy_rounds(il::Pud* unit, LoopShape& shape, int factor, std::vector<std::vector<Oud*>>& copies) {
    Scr* s = shape.loop;
    Oud* latch = shape.blocks.back();
    Oud* after = latch;
    for (int i = 1; i < factor; ++i) {
        copies.push_back(MP_copy_loop_body(unit, shape, after, s, i == factor - 1));
        after = copies.back().back();
    }
    MP_delete_gen(shape.bct, nullptr, 1);
    latch->flags &= ~oud_flag::kDoLast;
    if (s->loop) s->loop->operands[il::iod_slot::kLastBlock] = after;
    return after;
}

// A count known at run time, c >= 1, and a factor of 2: a block in front of
// the loop computes the rounds q = c / 2 (unsigned) and runs the odd iteration as a copy
// of the body, then the loop of two copies runs q times, or not at all.
void unroll_run_time(il::Pud* unit, LoopShape& shape, UnrollChoice choice) {
    Scr* s = shape.loop;
    Oud* head = shape.blocks.front();
    Oud* latch = shape.blocks.back();
    Record* outer = s->parent;
    Record* statement = head->begin_marker()->operand(1);
    const auto i4 = static_cast<il::ValueTypeCode>(shape.counter->type);
    Record* zero = integer_constant(0, i4);
    // The rounds and the odd iteration's test.
    Oud* split = il::new_oud(nullptr, statement);
    split->region = outer;
    chain_after(unit, shape.preheader, split);
    // The counter taken as unsigned (a count past HUGE wraps, 0 for 2**32):
    // odd = counter - 2 * (counter / 2), rounds = (counter - 1) / 2 + 1 - odd.
    Record* one = integer_constant(1, i4);
    Record* halved = MP_new_prg(i4);
    Record* whole = MP_new_prg(i4);
    Record* odd = MP_new_prg(i4);
    Record* less = MP_new_prg(i4);
    Record* half = MP_new_prg(i4);
    Record* up = MP_new_prg(i4);
    Record* rounds = MP_new_prg(i4);
    Gen* at = split->begin_marker();
    at = il::new_gen(kShftrl, i4, at, halved, shape.counter, one);
    at = il::new_gen(kAdd, i4, at, whole, halved, halved);
    at = il::new_gen(kSub, i4, at, odd, shape.counter, whole);
    at = il::new_gen(kSub, i4, at, less, shape.counter, one);
    at = il::new_gen(kShftrl, i4, at, half, less, one);
    at = il::new_gen(kAdd, i4, at, up, half, one);
    at = il::new_gen(kSub, i4, at, rounds, up, odd);
    Gen* skip_odd = il::new_gen(162, i4, at, nullptr, odd, zero);
    // The odd iteration, then the test of the rounds.
    const std::vector<Oud*> extra = MP_copy_loop_body(unit, shape, split, outer, false);
    Oud* enter = il::new_oud(nullptr, statement);
    enter->region = outer;
    chain_after(unit, extra.back(), enter);
    skip_odd->operand(1) = enter;
    Gen* set_rounds = il::new_gen(kMove, i4, enter->begin_marker(), shape.counter, rounds);
    Gen* skip_loop = il::new_gen(162, i4, set_rounds, nullptr, rounds, zero);
    // The loop is entered from a block of its own.
    Oud* entry = il::new_oud(nullptr, statement);
    entry->region = outer;
    chain_after(unit, enter, entry);
    // The loop of `factor` copies.
    std::vector<Reduction> reductions = collect_reductions(unit, shape);
    std::vector<std::vector<Oud*>> copies;
    Oud* after = copy_rounds(unit, shape, choice.factor, copies);
    // The partial results start before the test of the rounds and are added
    // in after the loop, where that test leads too.
    Oud* done = next_block(after);
    if (!reductions.empty()) {
        done = il::new_oud(nullptr, latch->begin_marker()->operand(1));
        done->region = outer;
        chain_after(unit, after, done);
        split_reductions(shape, reductions, copies, set_rounds, done);
    }
    skip_loop->operand(1) = done;
}

// The remaining iterations of a loop of rounds as a loop of one copy of the
// body, after `after`: the trip counter, dead after the rounds, counts them.
// Answers the new loop's head.
Oud* remainder_loop(il::Pud* unit, const LoopShape& shape, Oud* after, std::int64_t rest) {
    Record* outer = shape.loop->parent;
    Oud* set = il::new_oud(nullptr, shape.blocks.front()->begin_marker()->operand(1));
    set->region = outer;
    chain_after(unit, after, set);
    il::new_gen(kMove, static_cast<il::ValueTypeCode>(shape.counter->type), set->begin_marker(), shape.counter,
                integer_constant(rest, shape.counter->type));
    // The loop's own branch is gone by now (the rounds end in a copy's).
    const std::vector<Oud*> copy = MP_copy_loop_body(unit, shape, set, outer, false);
    Gen* last = MP_last_real_gen(copy.back());
    if (last && (il::opcode_property_table[last->opcode & 0x3ff].flags & il::opflag::kControl))
        il::backend_internal_error(0x420000);
    il::new_gen(kBct, static_cast<il::ValueTypeCode>(shape.bct->type), last ? last : copy.back()->begin_marker(),
                shape.counter, copy.front());
    return copy.front();
}

// What MPB's loop messages report of the loop: unrolled `factor` times,
// or completely.
void record_unrolling(Scr* s, UnrollChoice choice) {
    if (!s->loop) return;
    std::uint32_t* words = s->loop->lowering_words;
    if (choice.kind == unroll_kind::kFull) {
        words[il::iod_slot::kAttributes] |= il::iod_attribute::kFullyUnrolled;
        return;
    }
    words[il::iod_slot::kDone] |= il::iod_done::kUnrolled;
    words[il::iod_slot::kUnrollCount] = static_cast<std::uint32_t>(choice.factor);
}

// Unrolls one loop by the chosen kind; the flow graph is stale afterwards.
// Answers the head of a remainder loop it made, else null.
Oud* unroll(il::Pud* unit, LoopShape& shape, UnrollChoice choice) {
    Scr* s = shape.loop;
    record_unrolling(s, choice);
    Oud* latch = shape.blocks.back();
    Record* outer = s->parent;
    if (choice.kind == unroll_kind::kFull) {
        Oud* after = latch;
        for (int i = 1; i < choice.factor; ++i) after = MP_copy_loop_body(unit, shape, after, outer, false).back();
        MP_delete_gen(shape.bct, nullptr, 1);
        for (Oud* b : shape.blocks) {
            b->region = outer;
            b->flags &= ~(oud_flag::kDoTop | oud_flag::kDoLast);
        }
        if (s->loop) s->loop->operands[il::iod_slot::kLastBlock] = nullptr;
        return nullptr;
    }
    if (choice.kind == unroll_kind::kRunTime) {
        unroll_run_time(unit, shape, choice);
        return nullptr;
    }
    const std::int64_t rounds = shape.trips / choice.factor, rest = shape.trips % choice.factor;
    std::vector<Reduction> reductions = collect_reductions(unit, shape);
    MP_store_operand(shape.counter_set->operand(2), integer_constant(rounds, shape.counter->type));
    std::vector<std::vector<Oud*>> copies;
    Oud* after = copy_rounds(unit, shape, choice.factor, copies);
    Oud* sums = nullptr;
    if (!reductions.empty()) {
        sums = il::new_oud(nullptr, latch->begin_marker()->operand(1));
        sums->region = outer;
        chain_after(unit, after, sums);
        after = sums;
        Gen* init_place = MP_last_real_gen(shape.preheader);
        if (!init_place) init_place = shape.preheader->begin_marker();
        split_reductions(shape, reductions, copies, init_place, sums);
    }
    // Two or more iterations left of rounds of three or four: a loop of
    // them, else copies.
    if (rest >= 2 && choice.factor > 2) return remainder_loop(unit, shape, after, rest);
    for (std::int64_t i = 0; i < rest; ++i) after = MP_copy_loop_body(unit, shape, after, outer, false).back();
    return nullptr;
}

// The "!opt-msg" line of a loop under the MPA message letter u.
void unroll_message(Scr* s, UnrollChoice choice, bool too_much) {
    if (!(mpa_switches().message_group & (1u << ('u' - 'a')))) return;
    Gen* first = s->first_member ? MP_first_real_gen(s->first_member) : nullptr;
    if (!first) return;
    std::FILE* out = il::get_dump_stream();
    if (!out) out = stdout;
    const int line = MP_gen_line(first);
    const char* file = MP_gen_file_name(first);
    if (choice.kind)
        std::fprintf(out, "!opt-msg: %d: mpa: unrolled %d times (%d) in %s\n", line, choice.factor, choice.kind, file);
    else if (too_much)
        std::fprintf(out, "!opt-msg: %d: mpa: not unrolled (too much) in %s\n", line, file);
    else
        std::fprintf(out, "!opt-msg: %d: mpa: not unrolled in %s\n", line, file);
}

}  // namespace

int MP_unroll_fit_divisor(std::int64_t t, int n) {
    if (n <= 1) return 1;
    if (t < n) return static_cast<int>(t);
    if (t / n == 1) return 1;
    for (int d = n - 1; d >= n - 3 && d >= 2; --d)
        if (t % d <= 1) return d;
    if (t % (n + 1) <= 1) return n + 1;
    return n;
}

int MP_unroll_count(std::int64_t t, int cost) {
    const MpaSwitches& sw = mpa_switches();
    if (cost <= 0) cost = kBudget / 2;
    const int r = std::max(1, kBudget / cost);
    const bool big = r > 1 ? kMidUnrollGen / 5 < cost : true;
    std::int64_t f = r;
    if (t > 0) {
        if ((t <= 5 && cost <= 100) || (1 < t && t < r)) f = t;
        else if (r <= 1 || t <= 1) f = r;
        else if (kMaxUnrollTimes < r) f = t % kMaxUnrollTimes <= 1 ? kMaxUnrollTimes : MP_unroll_fit_divisor(t, kMaxUnrollTimes);
        else if (big || 2 * kMidUnrollTimes < t) f = t % r <= 1 ? r : MP_unroll_fit_divisor(t, r);
        else f = t;
    } else {
        f = std::min(f, std::int64_t{2});
        if (cost >= 5000) f = std::max(1, 5000 / cost);
    }
    int b = static_cast<int>(std::min<std::int64_t>(kMaxUnrollTimes, f));
    if (t > 0 && b > 1 && t % f > 1) b = MP_unroll_fit_divisor(t, b);
    if (sw.unroll_limit > 0) b = std::min(b, sw.unroll_limit);
    return std::max(1, b);
}

UnrollChoice MP_unroll_choose_kind(std::int64_t t, int a) {
    if (t == 1) return {unroll_kind::kFull, 1};
    if (a <= 1 || t < 0) return {};
    if (t == 0) return {unroll_kind::kRunTime, 2};
    // A trip count below two factors: every iteration becomes a copy.
    if (t / a <= 1) return {unroll_kind::kFull, static_cast<int>(t)};
    return {t % a == 0 ? unroll_kind::kDivisible : unroll_kind::kRemainder, a};
}

int MP_loop_unrolling(il::Pud* unit) {
    note_placeholder_call("MP_loop_unrolling");
    if (!unit || !unit->first_block || phase_mode() != 0) return 0;
    const MpaSwitches& sw = mpa_switches();
    const bool option = mp_unit_options(unit).unroll;
    int changed = 0;
    std::set<Oud*> tried;
    MP_rebuild_flow_and_dataflow(unit, false);
    // With unrolling off only the loops of an UNROLL line of their own.
    bool asked = option;
    if (auto* root = static_cast<Scr*>(unit->region_root); root && !option)
        for_each_scr_postorder(root, [&](Scr* s) {
            if (s->parent && !s->first_child && MP_loop_unroll_request(unit, s) > 0) asked = true;
        });
    if (!asked) return 0;
    // The innermost loops first get their packing, fma and repelling rewrites.
    if (auto* root = static_cast<Scr*>(unit->region_root); root && option)
        for_each_scr_postorder(root, [&](Scr* s) {
            if (s->parent && !s->first_child) MP_pack_loads_stores(s);
        });
    for (;;) {
        MP_rebuild_flow_and_dataflow(unit, false);
        auto* root = static_cast<Scr*>(unit->region_root);
        if (!root) break;
        LoopShape found;
        UnrollChoice choice;
        for_each_scr_postorder(root, [&](Scr* s) {
            if (found.loop || !s->parent || s->first_child || !s->first_member || tried.count(s->first_member))
                return;
            tried.insert(s->first_member);
            LoopShape shape;
            // NOUNROLL, or unrolling off for the loop.
            const std::int64_t request = MP_loop_unroll_request(unit, s);
            if (request < 0 || request == 1 || (!option && request == 0) || !MP_straight_loop(unit, s, shape)) {
                unroll_message(s, {}, false);
                return;
            }
            // UNROLL(n) sets the count (at most kMaxRequestedTimes).
            const int count = request >= 2                    ? static_cast<int>(std::min(request, kMaxRequestedTimes))
                              : sw.unroll_plan_parameter >= 2 ? sw.unroll_plan_parameter
                                                              : MP_unroll_count(shape.trips, shape.cost);
            UnrollChoice c = MP_unroll_choose_kind(shape.trips, count);
            if (c.kind == unroll_kind::kFull && static_cast<std::int64_t>(c.factor) * shape.cost > 8 * kBudget) c = {};
            unroll_message(s, c, c.kind == 0);
            if (c.kind == 0) return;
            found = shape;
            choice = c;
        });
        if (!found.loop) break;
        // A remainder loop is never unrolled again.
        if (Oud* remainder = unroll(unit, found, choice)) tried.insert(remainder);
        changed = 1;
    }
    return changed;
}

}  // namespace rzq::opt
