// Rerolling of hand-unrolled loops: an innermost counted loop of constant
// step k (2 to 20) whose body is k like groups of gens, chained through the
// one variable each group adds into, becomes a loop of step 1 that runs the
// first group k times as often.
// Group j must be the first group with the DO variable advanced by j: the
// same gens, the same operands, and each element it indexes by a multiple
// c of the DO variable j * c bytes further on. The rerolled loop then runs
// the very operations of the written one, in the same order.
#include <cstdint>
#include <cstdio>
#include <map>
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
#include "opt/loop/induction.h"
#include "opt/loop/loop_nest_dependences.h"
#include "opt/loop/loop_restructure.h"
#include "opt/loop/peel_reroll_rotate.h"
#include "opt/loop/unroll.h"
#include "opt/oct.h"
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

constexpr int kLoad = 1, kStore = 2, kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kSid = 176;
constexpr std::int64_t kMinOuterStep = 4;
constexpr std::int64_t kMaxStep = 20;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
bool is_marker(const Gen* g) { return il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kMarker; }
bool floating(int type) { return type == il::type::kR4 || type == il::type::kR8 || type == il::type::kR16; }

Gen* statement_marker(Oud* b) {
    Gen* found = nullptr;
    for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link))
        if (g->opcode == kSid) found = g;
    return found;
}

// One attempt: the groups of the body and what ties them together.
struct Groups {
    Record* index = nullptr;  // the DO variable
    Record* sum = nullptr;    // the variable the chain adds into, or the loaded sum
    // A sum kept in memory: loaded before the groups, stored after them
    // (through a copy of the last group's result or not).
    Gen* load = nullptr;
    Gen* result_use = nullptr;  // reads the last group's result
    std::vector<std::vector<Gen*>> list;
    std::map<Record*, std::int64_t> index_scale;  // first group's c * index values
    std::vector<Record*> shared;  // index values computed once, before the groups
};

// The index value `mult t, c, i` (or `i, c`) of the DO variable: its c.
bool index_multiple(Gen* g, Record* index, std::int64_t* c) {
    if (g->opcode != kMult || !g->operand(1) || g->operand(1)->kind != il::kind::kStd) return false;
    if (g->operand(3) == index) return integer_constant_value(g->operand(2), *c);
    if (g->operand(2) == index) return integer_constant_value(g->operand(3), *c);
    return false;
}

class GroupMatch {
public:
    GroupMatch(Groups& groups, int j) : groups_(groups), j_(j) {}

    // Gen r of group j against gen r of the first group.
    bool gens(Gen* a, Gen* b) {
        if (a->opcode != b->opcode || a->type != b->type) return false;
        const bool anchor = a == groups_.list.front().back();
        for (int p = 1; p <= il::operand_count(a->opcode); ++p) {
            Record* x = a->operand(p);
            Record* y = b->operand(p);
            if (p == 1 && x && x->kind == il::kind::kStd) {
                // A value the gen defines; the last group's result is the sum.
                if (anchor && j_ + 1 == static_cast<int>(groups_.list.size()) && !groups_.load) {
                    if (y != groups_.sum) return false;
                    continue;
                }
                if (!y || y->kind != il::kind::kStd || static_cast<il::Std*>(y)->definition() != b) return false;
                values_[x] = y;
                continue;
            }
            if (!operands(x, y)) return false;
        }
        return true;
    }

private:
    bool operands(Record* x, Record* y) {
        if (!x || !y) return x == y;
        if (x == groups_.sum) {
            // The chain: the previous group's result.
            Gen* previous = groups_.list[static_cast<std::size_t>(j_ - 1)].back();
            return y == previous->operand(1);
        }
        switch (x->kind) {
            case il::kind::kCnt: case il::kind::kVar: case il::kind::kPrg:
                return x == y;
            case il::kind::kStd: {
                for (Record* v : groups_.shared)
                    if (v == x) return y == x;
                auto it = values_.find(x);
                return it != values_.end() && it->second == y;
            }
            case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
                auto* l = static_cast<il::Lgs*>(x);
                auto* m = static_cast<il::Lgs*>(y);
                if (m->kind != l->kind || m->type != l->type || m->link != l->link || m->flags != l->flags ||
                    m->flag_byte != l->flag_byte || m->mode != l->mode || m->alignment != l->alignment)
                    return false;
                std::int64_t shift = 0;
                if (auto it = groups_.index_scale.find(l->first); it != groups_.index_scale.end())
                    shift = it->second * j_;
                return m->displacement == l->displacement + shift && operands(l->first, m->first) &&
                       operands(l->second, m->second) && operands(l->third, m->third) &&
                       operands(l->fourth_operand(), m->fourth_operand());
            }
            default: return false;
        }
    }

    Groups& groups_;
    int j_;
    std::map<Record*, Record*> values_;
};

// The first group's uses of the DO variable are index multiples, and those
// are used only as the index of an element; the chain's variable is read
// once, by the group's first use of it.
bool first_group_plain(Groups& groups) {
    const std::vector<Gen*>& first = groups.list.front();
    int sum_reads = 0;
    for (Gen* g : first) {
        std::int64_t c = 0;
        if (index_multiple(g, groups.index, &c)) {
            groups.index_scale[g->operand(1)] = c;
            continue;
        }
        for (int p = 1; p <= il::operand_count(g->opcode); ++p) {
            Record* r = g->operand(p);
            if (!r) continue;
            if (r == groups.index) return false;
            if (r == groups.sum && !(p == 1 && g == first.back())) ++sum_reads;
            if (groups.index_scale.count(r)) return false;
            if (il::is_lgs_kind(r->kind)) {
                auto* l = static_cast<il::Lgs*>(r);
                for (Record* o : {l->link, l->second, l->third, l->fourth_operand()})
                    if (o == groups.index || o == groups.sum || (o && groups.index_scale.count(o))) return false;
                if (l->first == groups.index || l->first == groups.sum) return false;
            }
        }
    }
    return sum_reads == 1;
}

bool same_element(const il::Lgs* a, const il::Lgs* b) {
    return a->kind == b->kind && a->type == b->type && a->link == b->link && a->displacement == b->displacement &&
           a->first == b->first && a->second == b->second && a->third == b->third && a->flags == b->flags &&
           a->fourth_operand() == b->fourth_operand();
}

// A sum kept in memory: the body loads a scalar element first and stores it
// last, from the last gen's result or a copy of it, and between the two
// stores nothing and reads no element of the same base. Takes the load
// and the store (and the copy) off `gens`.
bool memory_sum(std::vector<Gen*>& gens, Groups& groups) {
    if (gens.size() < 4 || gens.front()->opcode != kLoad || gens.back()->opcode != kStore) return false;
    Gen* load = gens.front();
    Gen* store = gens.back();
    Record* from = load->operand(2);
    Record* to = store->operand(1);
    if (!from || !to || !il::is_lgs_kind(from->kind) || !il::is_lgs_kind(to->kind)) return false;
    auto* element = static_cast<il::Lgs*>(from);
    if (element->first || !same_element(element, static_cast<il::Lgs*>(to)) || shares_storage(element->link))
        return false;
    Gen* copy = gens[gens.size() - 2];
    Gen* result = copy;
    Gen* use = store;
    if (copy->opcode == kMove && copy->operand(2) && copy->operand(2)->kind == il::kind::kStd &&
        store->operand(2) == copy->operand(1)) {
        result = gens[gens.size() - 3];
        use = copy;
    }
    if (!result->operand(1) || use->operand(2) != result->operand(1) || !load->operand(1) ||
        load->operand(1)->kind != il::kind::kStd)
        return false;
    const std::size_t drop = use == copy ? 2 : 1;
    std::vector<Gen*> core(gens.begin() + 1, gens.end() - static_cast<std::ptrdiff_t>(drop));
    for (Gen* g : core) {
        if (g->opcode == kStore) return false;
        for (int p = 1; p <= il::operand_count(g->opcode); ++p) {
            Record* r = g->operand(p);
            if (r && (r == element->link || (il::is_lgs_kind(r->kind) && static_cast<il::Lgs*>(r)->link == element->link)))
                return false;
        }
    }
    gens = core;
    groups.sum = load->operand(1);
    groups.load = load;
    groups.result_use = use;
    return true;
}

// The k groups of the body, without and then with index values computed
// once for all groups before them; false when it is not k copies of one
// group.
bool try_groups(il::Pud* unit, Scr* s, std::vector<Gen*> gens, const CountedLoop& l, std::int64_t k, Groups& groups,
                bool shared) {
    auto take_shared = [&] {
        std::int64_t c = 0;
        while (shared && !gens.empty() && index_multiple(gens.front(), l.forms.variable, &c)) {
            groups.shared.push_back(gens.front()->operand(1));
            groups.index_scale[gens.front()->operand(1)] = c;
            gens.erase(gens.begin());
        }
    };
    take_shared();
    const bool in_memory = memory_sum(gens, groups);
    take_shared();
    if (!in_memory) {
        if (gens.empty()) return false;
        Record* sum = gens.back()->operand(1);
        if (!sum || sum->kind != il::kind::kVar || shares_storage(sum) || sum == l.forms.variable ||
            coordinate_id_of(sum) <= 0)
            return false;
        const std::vector<Oud*> blocks = region_blocks(s);
        if (MP_reached_by_calls(sum, nullptr, &blocks)) return false;
        groups.sum = sum;
    }
    if (gens.empty() || gens.size() % static_cast<std::size_t>(k) != 0) return false;
    const std::size_t m = gens.size() / static_cast<std::size_t>(k);
    const int type = gens.back()->type;
    if (gens.back()->opcode != kAdd || (floating(type) && !MP_loop_allows_eval(unit, s))) return false;
    if (!il::is_integer_type(type) && !floating(type)) return false;
    groups.index = l.forms.variable;
    for (std::size_t j = 0; j < static_cast<std::size_t>(k); ++j)
        groups.list.emplace_back(gens.begin() + static_cast<std::ptrdiff_t>(j * m),
                                 gens.begin() + static_cast<std::ptrdiff_t>((j + 1) * m));
    if (!first_group_plain(groups)) return false;
    for (int j = 1; j < static_cast<int>(k); ++j) {
        GroupMatch match(groups, j);
        for (std::size_t r = 0; r < m; ++r)
            if (!match.gens(groups.list.front()[r], groups.list[static_cast<std::size_t>(j)][r])) return false;
    }
    return true;
}

// Recognizes the k groups of the body block.
bool find_groups(il::Pud* unit, Scr* s, Oud* body, const CountedLoop& l, std::int64_t k, Groups& groups) {
    std::vector<Gen*> gens;
    for (Gen* g = gen_of(body->begin); g && g != body->end; g = gen_of(g->link))
        if (!is_marker(g)) gens.push_back(g);
    if (try_groups(unit, s, gens, l, k, groups, false)) return true;
    groups = Groups{};
    return try_groups(unit, s, gens, l, k, groups, true);
}

void reroll_message(Oud* preheader, Oud* body) {
    const MpaSwitches& sw = mpa_switches();
    if (!sw.loop_transformation_message && !sw.loop_transformation_trace && !sw.revloop_message) return;
    Gen* marker = statement_marker(preheader);
    if (!marker) marker = MP_first_real_gen(body);
    if (!marker) return;
    std::FILE* out = il::get_dump_stream() ? il::get_dump_stream() : stdout;
    std::fprintf(out, "! Make rerolling. line: %d\n", MP_marker_line(marker));
}

// Rerolls one innermost loop; false leaves it as written.
bool reroll(il::Pud* unit, Scr* s) {
    if (s->oct && static_cast<const Oct*>(s->oct)->container) return false;
    LoopShape shape;
    CountedLoop l;
    if (!MP_straight_loop(unit, s, shape) || !shape.counter_set || shape.trips < 1 || shape.blocks.size() != 2)
        return false;
    if (!MP_counted_loop(s, &l) || l.bct != shape.bct || l.bct_block != shape.blocks.back()) return false;
    Record* index = l.forms.variable;
    std::int64_t k = 0;
    if ((index->type != il::type::kI4 && index->type != il::type::kI8) || !sfg::dep_constant_value(l.forms.step, &k) ||
        k < 2 || k > kMaxStep || !fits_integer_kind(shape.trips * k, shape.counter->type))
        return false;
    // The latch holds the increment and the branch alone.
    for (Gen* g = gen_of(l.bct_block->begin); g && g != l.bct_block->end; g = gen_of(g->link))
        if (!is_marker(g) && g != l.increment && g != l.bct) return false;
    Groups groups;
    Oud* body = shape.blocks.front();
    if (!find_groups(unit, s, body, l, k, groups)) return false;
    // One group runs per iteration, the DO variable stepping by 1.
    for (std::size_t j = groups.list.size(); j-- > 1;)
        for (Gen* g : groups.list[j]) MP_delete_gen(g, nullptr, 1);
    if (groups.load) MP_store_operand(groups.result_use->operand(2), groups.list.front().back()->operand(1));
    else MP_store_operand(groups.list.front().back()->operand(1), groups.sum);
    for (int p = 2; p <= 3; ++p)
        if (l.increment->operand(p) != index) MP_store_operand(l.increment->operand(p), integer_constant(1, index->type));
    MP_store_operand(shape.counter_set->operand(2), integer_constant(shape.trips * k, shape.counter->type));
    reroll_message(shape.preheader, body);
    ++MP_optimization_count();
    return true;
}

bool uses_variable(Gen* g, Record* v) {
    for (int p = 1; p <= il::operand_count(g->opcode); ++p) {
        Record* r = g->operand(p);
        if (r == v) return true;
        if (r && il::is_lgs_kind(r->kind)) {
            auto* l = static_cast<il::Lgs*>(r);
            for (Record* o : {l->link, l->first, l->second, l->third, l->fourth_operand()})
                if (o == v) return true;
        }
    }
    return false;
}

// The groups of a block ending in a store of a chain of adds (or of a copy
// of its result): the store and each add of the chain, followed back from
// the stored value, anchor one; k
// groups at most, 0 when the chain meets a sub or a value it does not define.
int chain_groups(const std::vector<Gen*>& gens, std::int64_t k) {
    Gen* anchor = gens.back();
    if (anchor->opcode != kStore) return 0;
    Record* value = anchor->operand(2);
    if (!value || value->kind != il::kind::kStd) return 0;
    // The store's copy of the chain's result.
    if (Gen* d = static_cast<il::Std*>(value)->definition(); d && d->opcode == kMove && d->operand(2) &&
                                                             d->operand(2)->kind == il::kind::kStd)
        value = d->operand(2);
    auto mentions = [](Gen* g, const std::vector<Record*>& values) {
        for (int p = 1; p <= 3; ++p)
            for (Record* v : values)
                if (g->operand(p) == v) return p;
        return 0;
    };
    std::vector<Record*> chained{value};
    std::vector<Gen*> anchors{anchor};
    while (static_cast<std::int64_t>(anchors.size()) < k) {
        Gen* next = nullptr;
        for (Gen* g : gens) {
            if (g->opcode != kAdd && g->opcode != kSub) continue;
            const int p = mentions(g, chained);
            if (!p) continue;
            if (p != 1) return 0;
            next = g;
            break;
        }
        if (!next || next->opcode == kSub) return 0;
        anchors.push_back(next);
        chained.clear();
        for (int p = 2; p <= 3; ++p)
            if (next->operand(p) && next->operand(p)->kind == il::kind::kStd) chained.push_back(next->operand(p));
    }
    // Each gen belongs to the group of the first anchor at or after it; the
    // store, the last gen, closes the last group.
    return static_cast<int>(anchors.size());
}

}  // namespace

bool MP_outer_loop_unrolled(Scr* loop) {
    if (!loop || !loop->parent || loop->parent->parent) return false;
    CountedLoop l;
    if (!MP_counted_loop(loop, &l)) return false;
    Record* index = l.forms.variable;
    std::int64_t k = 0, start = 0;
    if ((index->type != il::type::kI4 && index->type != il::type::kI8) || !sfg::dep_constant_value(l.forms.step, &k) ||
        k < kMinOuterStep || k > kMaxStep || !sfg::dep_constant_value(l.forms.initial, &start))
        return false;
    Scr* inner = loop;
    while (inner->first_child) inner = inner->first_child;
    if (inner == loop) return false;
    CountedLoop c;
    if (!MP_counted_loop(inner, &c)) return false;
    Oud* body = nullptr;
    for (Oud* b : region_blocks(inner)) {
        if (b == c.bct_block) continue;
        bool uses = false;
        for (Gen* g = gen_of(b->begin); g && g != b->end && !uses; g = gen_of(g->link))
            uses = !is_marker(g) && uses_variable(g, index);
        if (!uses) continue;
        if (body) return false;
        body = b;
    }
    if (!body) return false;
    std::vector<Gen*> gens;
    for (Gen* g = gen_of(body->begin); g && g != body->end; g = gen_of(g->link))
        if (!is_marker(g)) gens.push_back(g);
    return !gens.empty() && chain_groups(gens, k) == k;
}

void MP_reroll_main(il::Pud* first) {
    note_placeholder_call("MP_reroll_main");
    const MpaSwitches& sw = mpa_switches();
    if (sw.no_reroll || !first || effective_level(first) < 3) return;
    il::Pud* saved = current_pud();
    // Every unit, internal ones (before their host in post-order) too.
    for (il::Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
        if (!u->first_block || effective_level(u) < 3) continue;
        current_pud() = u;
        MP_restore_unit_state(u);
        MP_dataflow_analyze();
        bool changed = false;
        if (auto* root = static_cast<Scr*>(u->region_root))
            for (Scr* s = il::next_scr_node(1, root); s && s != root; s = il::next_scr_node(1, s))
                if (!s->first_child && s->first_member) changed = reroll(u, s) || changed;
        if (changed) MP_rebuild_flow_and_dataflow(u, false);
        MP_save_unit_state(u);
    }
    current_pud() = saved;
    if (saved && saved->first_block && effective_level(saved) > 0) MP_restore_unit_state(saved);
}

}  // namespace rzq::opt
