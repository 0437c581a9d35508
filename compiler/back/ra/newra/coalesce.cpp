// The iterated coalescing loop: simplify, coalesce, freeze and spill
// selection until every worklist is empty.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "back/ra/newra/allocator.h"
#include "back/ra/newra/options.h"
#include "back/ra/newra/spill.h"
#include "il/memory_pool.h"

namespace rzq::back::ra::newra {

namespace {

bool precoloured(regalloc* ra, const rvar* v) { return regalloc_is_precoloured(ra->proc, v->number); }
int degree(const rvar* v) { return v->info ? v->info->degree : 0; }

// Each member of the nodes' adjacency sets that is neither coalesced nor
// selected, in ascending number, until f answers false; false then.
template <class F>
bool each_adjacent_while(regalloc* ra, std::initializer_list<const rvar*> nodes, F f) {
    // As a set of next_free numbers.
    const std::uint32_t words = ra->proc->next_free > 0 ? (static_cast<std::uint32_t>(ra->proc->next_free) + 31) / 32 : 0;
    const ra_bitset* coalesced = ra->coalesced_nodes;
    const ra_bitset* selected = ra->selected_nodes;
    auto word = [&](std::uint32_t w) {
        std::uint32_t bits = 0;
        for (const rvar* v : nodes)
            if (v->info && w < ra_bitset_words(v->info->adjacency)) bits |= ra_bitset_word(v->info->adjacency, w);
        if (coalesced && w < ra_bitset_words(coalesced)) bits &= ~ra_bitset_word(coalesced, w);
        if (selected && w < ra_bitset_words(selected)) bits &= ~ra_bitset_word(selected, w);
        return bits;
    };
    return ra_each_variable_while(&ra->proc->table, words, word, [&](RaObject* o) { return f(reinterpret_cast<rvar*>(o)); });
}

template <class F>
void each_adjacent(regalloc* ra, std::initializer_list<const rvar*> nodes, F f) {
    each_adjacent_while(ra, nodes, [&](rvar* a) {
        f(a);
        return true;
    });
}

// The adjacent members of v, in ascending number.
std::vector<rvar*> adjacent_members(regalloc* ra, const rvar* v) {
    std::vector<rvar*> out;
    each_adjacent(ra, {v}, [&](rvar* a) { out.push_back(a); });
    return out;
}

ra_vector* moves_of(regalloc* ra, rset* s) { return ra_hashtable_keys(s->table, ra->owner); }

// A coalescing of an iteration numbered below 128 asks for a rebuild.
void note_coalesced(regalloc* ra) {
    if (ra->iteration < 128) ra->retry_reasons |= retry_reason::kCoalesce;
}

bool varset_empty(rvarset* s) { return rvarset_is_empty(s) != 0; }

}  // namespace

// The worklist moves that have a block, in the order in which the coalescing
// step chooses: the deepest block first, then the order of the set itself
// (its hash buckets in turn, in each the move put in last first).
struct MoveOrder {
    using Key = std::tuple<int, std::uint32_t, std::int64_t, const rstatement*>;  // -depth, bucket, -age
    std::set<Key> keys;
    std::unordered_map<const rstatement*, Key> of;
    std::int64_t age = std::int64_t{1} << 40;  // larger than every age given at the start
};

namespace {

std::uint32_t move_bucket(regalloc* ra, const rstatement* m) {
    return ra_hash(m) % ra->worklist_moves->table->buckets->length;
}

void order_insert(regalloc* ra, const rstatement* m, std::int64_t age) {
    auto* b = reinterpret_cast<rbasicblock*>(ra_hashtable_get(ra->move_block, m));
    if (!b) return;  // never chosen
    const MoveOrder::Key k{-b->depth, move_bucket(ra, m), -age, m};
    ra->move_order->keys.insert(k);
    ra->move_order->of[m] = k;
}

MoveOrder* move_order(regalloc* ra) {
    if (ra->move_order) return ra->move_order;
    ra->move_order = new MoveOrder;
    ra_vector* moves = ra_hashtable_keys(ra->worklist_moves->table, ra->owner);
    for (std::uint32_t i = 0; i < moves->count; ++i)
        order_insert(ra, ra_vector_at<rstatement>(moves, i), ra->move_order->age - 1 - static_cast<std::int64_t>(i));
    return ra->move_order;
}

void worklist_move_add(regalloc* ra, const RaObject* m) {
    if (rset_contains(ra->worklist_moves, m)) return;
    rset_add(ra->worklist_moves, m);
    if (ra->move_order) order_insert(ra, static_cast<const rstatement*>(m), ++ra->move_order->age);
}

void worklist_move_remove(regalloc* ra, const RaObject* m) {
    rset_remove(ra->worklist_moves, m);
    if (!ra->move_order) return;
    auto it = ra->move_order->of.find(static_cast<const rstatement*>(m));
    if (it == ra->move_order->of.end()) return;
    ra->move_order->keys.erase(it->second);
    ra->move_order->of.erase(it);
}

void worklist_moves_clear(regalloc* ra) {
    rset_clear(ra->worklist_moves);
    if (ra->move_order) ra->move_order->keys.clear(), ra->move_order->of.clear();
}

}  // namespace

// The members of the simplify or the spill worklist in the order in which
// their scan chooses: the least value first (values at or above the scan's
// start value after every other, as equals), then the lowest number. Kept
// while regalloc_allocate's loop runs. The simplify value (the cost) does not
// change in the loop. The spill ratio does with the degree, so a member may
// have entries below its ratio, which the choice brings up to date when they
// come first (a fall of the degree raises the ratio of a cost not below 0); a
// new entry is made only when the ratio falls. A member that the scan would
// not see or a value that is not a number sends the choice back to the scan.
struct NodeOrder {
    struct Entry {
        int beyond;  // at or above the start value
        double value;
        int number;
        std::uint32_t generation;  // of the member when it was put in
        rvar* v;
        bool operator>(const Entry& o) const {
            return std::tie(beyond, value, number) > std::tie(o.beyond, o.value, o.number);
        }
    };
    std::vector<Entry> heap;                // a min-heap
    std::vector<std::uint32_t> generations;  // by number, counted up at each addition
    std::uint32_t& generation(const rvar* v) {
        const auto n = static_cast<std::size_t>(v->number);
        if (n >= generations.size()) generations.resize(n + 1, 0);
        return generations[n];
    }
    double (*value)(const rvar*);
    double start;
    bool exact = true;
};

namespace {

// The value the spill choice compares: the cost over the degree.
double spill_ratio_at(const rvar* v, int d) { return v->cost / (d > 1 ? d : 1); }
double spill_ratio(const rvar* v) { return spill_ratio_at(v, degree(v)); }
double simplify_value(const rvar* v) { return v->cost; }

NodeOrder::Entry order_entry(NodeOrder* o, rvar* v, double x, std::uint32_t generation) {
    if (std::isnan(x) || v->number < 0) o->exact = false;
    const bool beyond = !(x < o->start);
    return {beyond ? 1 : 0, beyond ? 0.0 : x, v->number, generation, v};
}

void order_push(NodeOrder* o, const NodeOrder::Entry& e) {
    o->heap.push_back(e);
    std::push_heap(o->heap.begin(), o->heap.end(), std::greater<>());
}

void order_add(NodeOrder* o, rvar* v) {
    if (v->number < 0) {
        o->exact = false;
        return;
    }
    order_push(o, order_entry(o, v, o->value(v), ++o->generation(v)));
}

NodeOrder* order_new(rvarset* s, double (*value)(const rvar*), double start) {
    auto* o = new NodeOrder;
    o->value = value;
    o->start = start;
    rvarset_each(s, [&](rvar* v) { order_add(o, v); });
    return o;
}

// The member that scan() chooses from s, by the order o when there is one:
// the first of the least value, or the first member when none is below start.
template <class Scan>
rvar* order_choice(NodeOrder* o, const rvarset* s, Scan scan) {
    if (!o) return scan();
    while (o->exact && !o->heap.empty()) {
        const NodeOrder::Entry e = o->heap.front();
        rvar* v = e.v;
        if (rvarset_contains(s, v) && e.generation == o->generation(v)) {
            const NodeOrder::Entry now = order_entry(o, v, o->value(v), e.generation);
            if (!(now > e) && !(e > now)) {
                const RaVariableTable* t = s->table;
                if (v->number < 0 || v->number >= t->count(t->owner) || t->lookup(t->owner, v->number) != v) break;
                return v;
            }
            if (e > now) {  // the ratio fell without a new entry
                o->exact = false;
                break;
            }
            std::pop_heap(o->heap.begin(), o->heap.end(), std::greater<>());
            o->heap.back() = now;
            std::push_heap(o->heap.begin(), o->heap.end(), std::greater<>());
            continue;
        }
        std::pop_heap(o->heap.begin(), o->heap.end(), std::greater<>());
        o->heap.pop_back();
    }
    return scan();
}

void simplify_add(regalloc* ra, rvar* v) {
    rvarset_add(ra->simplify_worklist, v);
    if (ra->simplify_order) order_add(ra->simplify_order, v);
}

void spill_add(regalloc* ra, rvar* v) {
    rvarset_add(ra->spill_worklist, v);
    if (ra->spill_order) order_add(ra->spill_order, v);
}

}  // namespace

void regalloc_degree_changed(regalloc* ra, rvar* v, int old_degree) {
    NodeOrder* o = ra->spill_order;
    if (!o || v->number < 0 || !rvarset_contains(ra->spill_worklist, v)) return;
    const std::uint32_t g = o->generation(v);
    const NodeOrder::Entry now = order_entry(o, v, spill_ratio(v), g);
    if (order_entry(o, v, spill_ratio_at(v, old_degree), g) > now) order_push(o, now);
}

rvar* regalloc_get_alias(regalloc* ra, rvar* v) {
    while (v && rvarset_contains(ra->coalesced_nodes, v) && v->info && v->info->alias) v = v->info->alias;
    return v;
}

void regalloc_enable_moves(regalloc* ra, rvar* n) {
    // The active ones of regalloc_node_moves, in its order: the latest put
    // first in each bucket, the buckets in turn.
    if (!n->info) return;
    std::vector<std::pair<std::uint32_t, const RaObject*>> active;
    ra_hashtable_any_key(n->info->moves->table, [&](const RaObject* m) {
        if (rset_contains(ra->active_moves, m)) active.emplace_back(ra_hash(m) % kRsetBuckets, m);
        return false;
    });
    if (active.empty()) return;
    std::reverse(active.begin(), active.end());
    std::stable_sort(active.begin(), active.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [bucket, m] : active) {
        rset_remove(ra->active_moves, m);
        worklist_move_add(ra, m);
    }
}

void regalloc_decrement_degree(regalloc* ra, rvar* m) {
    if (!m->info) return;
    const int d = m->info->degree--;
    // A lower degree lowers the ratio only of a cost below 0.
    if (ra->spill_order && !(m->cost >= 0)) regalloc_degree_changed(ra, m, d);
    if (d != regalloc_k(ra, m)) return;
    regalloc_enable_moves(ra, m);
    each_adjacent(ra, {m}, [&](rvar* a) { regalloc_enable_moves(ra, a); });
    rvarset_remove(ra->spill_worklist, m);
    if (regalloc_move_related(ra, m))
        rvarset_add(ra->freeze_worklist, m);
    else
        simplify_add(ra, m);
}

void simplify(regalloc* ra) {
    // The first of the least cost.
    rvar* n = order_choice(ra->simplify_order, ra->simplify_worklist, [&] {
        rvar* first = nullptr;
        rvarset_each(ra->simplify_worklist, [&](rvar* v) {
            if (!first || v->cost < first->cost) first = v;
        });
        return first;
    });
    if (!n) return;
    rvarset_remove(ra->simplify_worklist, n);
    ra_stack_push(ra->select_stack, reinterpret_cast<RaWord>(n));
    rvarset_add(ra->selected_nodes, n);
    // The steps change no adjacency, coalesced or selected set.
    each_adjacent(ra, {n}, [&](rvar* a) { regalloc_decrement_degree(ra, a); });
}

void add_worklist(regalloc* ra, rvar* u) {
    if (!u->info) newra_abort("add_worklist: no varinfo\n");
    if (!precoloured(ra, u) && !regalloc_move_related(ra, u) && degree(u) < regalloc_k(ra, u)) {
        rvarset_remove(ra->freeze_worklist, u);
        simplify_add(ra, u);
    }
}

int regalloc_ok(regalloc* ra, rvar* t, rvar* r) {
    return degree(t) < regalloc_k(ra, t) || precoloured(ra, t) || (t->info && rvarset_contains(t->info->adjacency, r));
}

namespace {

// Whether fewer than three of the nodes that each(f) gives have a degree of
// at least their register count; f answers whether more are needed.
template <class Each>
int conservative_over(regalloc* ra, Each each) {
    int significant = 0;
    each([&](rvar* n) {
        significant += degree(n) >= regalloc_k(ra, n);
        return significant < 3;  // the answer is known at three
    });
    return significant < 3;
}

}  // namespace

int regalloc_conservative(regalloc* ra, rvarset* nodes) {
    return conservative_over(ra, [&](auto f) {
        rvarset_each(nodes, [&](rvar* n) { f(n); });
    });
}

namespace {

bool partial_subset(const rvar* u, const rvar* v) { return (u->partial & ~v->partial) == 0; }

int combine_allowed(regalloc* ra, rvar* u, rvar* v, rstatement* m) {
    // The spill code picks a scratch register for a moment without asking
    // what is live there, so none may take over a longer live range.
    if (regalloc_is_scratch(ra->proc, u->number) || regalloc_is_scratch(ra->proc, v->number)) return 0;
    if (precoloured(ra, u)) {
        ra_vector* list = ra->regsets->lists[regalloc_register_set(ra, v, v->info)];
        for (std::uint32_t i = 0; i < list->count; ++i)
            if (static_cast<int>(ra_vector_get(list, i)) == u->number) return 1;
        return 0;
    }
    if (m->cancelled_move) return 0;
    // A spilled variable's slot holds its value between its short live
    // stretches; a variable coalesced into it would be stored there too.
    if (find_spill_slot(ra->proc, u->number) || find_spill_slot(ra->proc, v->number)) return 0;
    if (m->transfer_move && !partial_subset(u, v)) return 0;
    if (!rah_switches().no_partial_subset && !partial_subset(u, v)) return 0;
    if (!rah_switches().no_equal_crossing && (u->info ? u->info->crossing : 0) != (v->info ? v->info->crossing : 0))
        return 0;
    return 1;
}

}  // namespace

int regalloc_combine(regalloc* ra, rvar* u, rvar* v, rstatement* m) {
    if (v->info && v->info->alias && v->info->alias != u) newra_abort("regalloc_combine: node has another alias\n");
    if (!combine_allowed(ra, u, v, m)) {
        if (rah_switches().trace_level > 1) rah_trace("# cannot combine by constraint %d %d\n", u->number, v->number);
        return 0;
    }
    if (rvarset_contains(ra->freeze_worklist, v))
        rvarset_remove(ra->freeze_worklist, v);
    else
        rvarset_remove(ra->spill_worklist, v);
    rvarset_add(ra->coalesced_nodes, v);
    v->info->alias = u;
    rset_union(u->info->moves, v->info->moves);
    u->info->crossing |= v->info->crossing;
    for (rvar* t : adjacent_members(ra, v)) {
        regalloc_add_edge(ra, t, u, "5");
        regalloc_decrement_degree(ra, t);
    }
    if (degree(u) >= regalloc_k(ra, v) && rvarset_contains(ra->freeze_worklist, u)) {
        rvarset_remove(ra->freeze_worklist, u);
        spill_add(ra, u);
    }
    return 1;
}

void regalloc_coalesce(regalloc* ra) {
    // The first move of the deepest block that is neither frozen nor
    // constrained (the depth compared as a single-precision value above -1).
    rstatement* m = nullptr;
    for (const MoveOrder::Key& k : move_order(ra)->keys) {
        if (-std::get<0>(k) < 0) break;
        auto* s = const_cast<rstatement*>(std::get<3>(k));
        if (rset_contains(ra->frozen_moves, s) || rset_contains(ra->constrained_moves, s)) continue;
        m = s;
        break;
    }
    if (!m) {
        if (rah_switches().trace_level) {
            ra_vector* moves = moves_of(ra, ra->worklist_moves);
            for (std::uint32_t i = 0; i < moves->count; ++i)
                if (!ra_hashtable_get(ra->move_block, ra_vector_at<rstatement>(moves, i)))
                    rah_trace("move2block returns null with %p\n", static_cast<void*>(ra_vector_at<rstatement>(moves, i)));
            rah_trace("coalesce: cannot find cost minium cost trans\n");
        }
        worklist_moves_clear(ra);
        return;
    }
    rvar* x = regalloc_get_alias(ra, move_defined_end(m));
    rvar* y = regalloc_get_alias(ra, move_used_end(m));
    if (!x || !y) newra_abort("coalesce: warning lhs or rhs is zero\n");
    rvar* u = x;
    rvar* v = y;
    if (precoloured(ra, y)) u = y, v = x;
    worklist_move_remove(ra, m);
    if (u == v) {
        rset_add(ra->coalesced_moves, m);
        add_worklist(ra, u);
        note_coalesced(ra);
    } else if (precoloured(ra, v) || (v->info && rvarset_contains(v->info->adjacency, u))) {
        rset_add(ra->constrained_moves, m);
        add_worklist(ra, u);
        add_worklist(ra, v);
    } else {
        bool ok;
        if (precoloured(ra, u)) {
            ok = each_adjacent_while(ra, {v}, [&](rvar* t) { return regalloc_ok(ra, t, u) != 0; });
        } else {
            ok = conservative_over(ra, [&](auto f) { each_adjacent_while(ra, {u, v}, f); });
        }
        if (ok && regalloc_combine(ra, u, v, m)) {
            rset_add(ra->coalesced_moves, m);
            add_worklist(ra, u);
            note_coalesced(ra);
        } else {
            rset_add(ra->active_moves, m);
        }
    }
}

void regalloc_freeze_moves(regalloc* ra, rvar* u) {
    for (const RaObject* move : regalloc_node_moves(ra, u)) {
        auto* m = static_cast<rstatement*>(const_cast<RaObject*>(move));
        if (rset_contains(ra->active_moves, m))
            rset_remove(ra->active_moves, m);
        else
            worklist_move_remove(ra, m);
        rset_add(ra->frozen_moves, m);
        // The other end, through its alias; it goes to the simplify worklist
        // only when no move is left to it and its degree allows it, so that
        // no node with moves still to coalesce is simplified.
        rvar* x = regalloc_get_alias(ra, move_defined_end(m));
        rvar* y = regalloc_get_alias(ra, move_used_end(m));
        rvar* v = y == regalloc_get_alias(ra, u) ? x : y;
        if (!v || !rvarset_contains(ra->freeze_worklist, v)) continue;
        if (regalloc_move_related(ra, v) || degree(v) >= regalloc_k(ra, v)) continue;
        rvarset_remove(ra->freeze_worklist, v);
        simplify_add(ra, v);
    }
}

void regalloc_freeze(regalloc* ra) {
    rvar* u = nullptr;
    rvarset_each(ra->freeze_worklist, [&](rvar* n) {
        if (!u) u = n;
    });
    if (!u) {
        if (rah_switches().trace_level) rah_trace("freeze: worklist something wrong\n");
        return;
    }
    rvarset_remove(ra->freeze_worklist, u);
    simplify_add(ra, u);
    regalloc_freeze_moves(ra, u);
}

void regalloc_select_spill(regalloc* ra) {
    // Compared in double; when no ratio beats the start value the lowest
    // numbered member is taken, so the loop always makes progress.
    rvar* m = order_choice(ra->spill_order, ra->spill_worklist, [&] {
        rvar* least = nullptr;
        rvar* first = nullptr;
        double best = FLT_MAX;
        rvarset_each(ra->spill_worklist, [&](rvar* v) {
            if (!first) first = v;
            const double ratio = spill_ratio(v);
            if (ratio < best) best = ratio, least = v;
        });
        return least ? least : first;
    });
    if (!m) return;
    rvarset_remove(ra->spill_worklist, m);
    simplify_add(ra, m);
    regalloc_freeze_moves(ra, m);
}

int regalloc_step(regalloc* ra) {
    if (!varset_empty(ra->simplify_worklist))
        simplify(ra);
    else if (!rset_is_empty(ra->worklist_moves))
        regalloc_coalesce(ra);
    else if (!varset_empty(ra->freeze_worklist))
        regalloc_freeze(ra);
    else if (!varset_empty(ra->spill_worklist))
        regalloc_select_spill(ra);
    else {
        // The loop is over: the index goes.
        delete ra->move_order;
        ra->move_order = nullptr;
        return 0;
    }
    return 1;
}

void regalloc_orders_begin(regalloc* ra) {
    regalloc_orders_end(ra);
    ra->simplify_order = order_new(ra->simplify_worklist, simplify_value, HUGE_VAL);
    ra->spill_order = order_new(ra->spill_worklist, spill_ratio, FLT_MAX);
}

void regalloc_orders_end(regalloc* ra) {
    for (NodeOrder** o : {&ra->simplify_order, &ra->spill_order}) delete *o, *o = nullptr;
}

void regalloc_allocate(regalloc* ra) {
    regalloc_orders_begin(ra);
    for (int i = 0; regalloc_step(ra); ++i)
        if (rah_switches().progress > 1) rah_trace("iteration of allocation --- #%d %ld\n", i, il::read_clock());
    regalloc_orders_end(ra);
    regalloc_assign_colors(ra);
    if (!rvarset_is_empty(ra->spilled_nodes)) select_spill_strategy(ra);
}

}  // namespace rzq::back::ra::newra
