// The interference graph and move lists of one iteration.
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "back/ra/newra/allocator.h"
#include "back/ra/newra/options.h"
#include "back/ra/newra/rename.h"
#include "il/variables.h"

namespace rzq::back::ra::newra {

namespace {

rvarset* new_varset(regalloc* ra) { return rvarset_new(ra->owner, static_cast<std::uint32_t>(ra->proc->next_free), &ra->proc->table); }

template <class F>
void for_each_variable(ra_vector* list, F f) {
    for (std::uint32_t i = 0; i < list->count; ++i) f(ra_vector_at<rvar>(list, i));
}

}  // namespace

rvar* move_defined_end(rstatement* s) {
    return s->def_count && s->defs[0].kind ? rproc_lookup_variable(s->proc, s->defs[0].reg) : nullptr;
}

rvar* move_used_end(rstatement* s) {
    return s->use_count >= 2 && s->uses[1][0].kind ? rproc_lookup_variable(s->proc, s->uses[1][0].reg) : nullptr;
}

regalloc* regalloc_new(RaContext* context, rproc* p, rregsets* sets, int iteration, int give_up, int reg_class) {
    auto* ra = ra_make<regalloc>(context, regalloc_class);
    ra->proc = p;
    ra->regsets = sets;
    ra->iteration = iteration;
    ra->give_up = give_up;
    ra->reg_class = reg_class;
    ra->sets_context = context;
    ra->ranges_context = context;
    ra->step_name = "";
    p->current = ra;
    return ra;
}

namespace {

void make_sets(regalloc* ra) {
    RaContext* c = ra->owner;
    ra->simplify_worklist = new_varset(ra);
    ra->freeze_worklist = new_varset(ra);
    ra->spill_worklist = new_varset(ra);
    ra->spilled_nodes = new_varset(ra);
    ra->coalesced_nodes = new_varset(ra);
    for (rset** s : {&ra->coalesced_moves, &ra->constrained_moves, &ra->frozen_moves, &ra->worklist_moves,
                     &ra->active_moves})
        *s = rset_new(c);
    // Looked up by key only, so as many buckets as statements.
    ra->move_block = ra_hashtable_new(c, std::max<std::uint32_t>(123, ra_vector_size(ra->proc->statements)));
    ra->select_stack = ra_stack_new(c, 123);
    ra->selected_nodes = new_varset(ra);
}

}  // namespace

namespace {

// Whether a variable's record is as a new one of the context and words would
// be: the one the variable table made for it, when nothing has used it since.
bool untouched_record(const rvarinfo* i, const RaContext* context, std::uint32_t words) {
    return i && i->owner == context && !i->degree && !i->crossing && !i->alias && rset_is_empty(i->moves) && !ra_vector_size(i->slots) &&
           ra_bitset_words(i->adjacency) == words && ra_bitset_is_empty(i->adjacency) &&
           i->moves->table->buckets->length == kRsetBuckets;
}

}  // namespace

regalloc* regalloc_build(RaContext* context, rproc* p, rregsets* sets, int iteration, int give_up, int reg_class) {
    regalloc* ra = regalloc_new(context, p, sets, iteration, give_up, reg_class);
    p->reg_class = reg_class;
    rproc_make_statements(p);
    if (rah_switches().trace_level) rah_trace("## register allocation %s\n", name_of_class(reg_class));
    for (std::uint32_t i = 0; i < ra_vector_size(p->statements); ++i) rstatement_analyse_operands(rproc_statement(p, static_cast<int>(i)));
    rproc_variable_table(p);
    rcfg* g = rcfg_new(context, p, 1, ra);
    rcfg_order_blocks(g);
    make_sets(ra);
    // Only live-range splitting reads the blocks' counts, and spill8 splits
    // in the second round only (the first keeps them for a split tried on it).
    rcfg_alloc_usage_tables(p, g, iteration <= 1);
    if (rah_switches().rename_ranges && iteration < rah_switches().rename_limit) {
        if (!rcfg_compute_liveness(g, ra)) return ra;
        rcfg_rename_register(g, ra);
        rcfg_clear_usage_tables(p);
    }
    rproc_variable_table(p);
    if (!rcfg_compute_liveness(g, ra)) return ra;
    ra->initial = new_varset(ra);
    const std::uint32_t words = (static_cast<std::uint32_t>(p->next_free > 0 ? p->next_free : 1) + 31) / 32;
    for (std::uint32_t n = 0; n < ra_vector_size(p->variables); ++n) {
        rvar* v = rproc_lookup_variable(p, static_cast<int>(n));
        if (!v) continue;
        if (regalloc_is_candidate(ra, v)) rvarset_add(ra->initial, v);
        if (!untouched_record(v->info, context, words)) v->info = rvarinfo_new(context, p);
    }
    rcfg_estimate_var_cost(g, ra);
    regalloc_build_graph(ra);
    regalloc_make_worklist(ra, ra->initial);
    return ra;
}

int regalloc_is_candidate(regalloc* ra, rvar* v) {
    (void)ra;
    if (v->candidate) return 1;
    const il::Record* r = v->value;
    bool yes = (v->location && rlocation_is_hard_register(v->location)) || !r || r->kind == il::kind::kPrg ||
               r->kind == il::kind::kStd;
    if (!yes && r && r->kind == il::kind::kVar) {
        const auto* var = static_cast<const il::Var*>(r);
        const int area = var->area_kind;
        yes = area != 31 && area != 32 && area != 33 && r->type != il::type::kCcr && (var->flag_byte & 0x80);
    }
    if (yes) v->candidate = 1;
    return yes;
}

int regalloc_is_candidate_move(regalloc* ra, rstatement* s, rvarset* initial) {
    if (s->kind != stmt_kind::kMove) return 0;
    // A value merged into a slot's memory pseudo-register would put memory
    // operands where the instructions take none.
    for (rvar* end : {move_defined_end(s), move_used_end(s)})
        if (end && ra->proc->first_memory > 0 && end->number >= ra->proc->first_memory) return 0;
    bool used = false, defined = false;
    for (rvar* v : rstatement_used_variables(s)) used |= rvarset_contains(initial, v) != 0;
    for (rvar* v : rstatement_defined_variables(s)) defined |= rvarset_contains(initial, v) != 0;
    return used && defined;
}

void regalloc_add_edge(regalloc* ra, rvar* a, rvar* b, const char* tag) {
    if (a == b || !a || !b) return;
    if (!a->info) {
        if (rah_switches().trace_level) rah_trace("regalloc_add_edge cannot add edge(1) 0x%x 0x%x 0x%x\n", a->number, b->number, 0);
        return;
    }
    if (rvarset_contains(a->info->adjacency, b)) return;
    if (rah_switches().trace_level) rah_trace("add edge (%s) %d %d\n", tag, a->number, b->number);
    rvarset_add(a->info->adjacency, b);
    ++a->info->degree;
    if (ra->spill_order) regalloc_degree_changed(ra, a, a->info->degree - 1);
    if (!b->info) {
        if (rah_switches().trace_level) rah_trace("regalloc_add_edge cannot add edge(2) 0x%x 0x%x 0x%x\n", a->number, b->number, 0);
        return;
    }
    rvarset_add(b->info->adjacency, a);
    ++b->info->degree;
    if (ra->spill_order) regalloc_degree_changed(ra, b, b->info->degree - 1);
}

void regalloc_add_move(regalloc* ra, rvar* v, rstatement* s) {
    (void)ra;
    if (!v->info) {
        if (rah_switches().trace_level) rah_trace("regalloc_add_move cannot add move 0x%x 0x%x\n", v->number, s->index);
        return;
    }
    rset_add(v->info->moves, s);
}

namespace {

// regalloc_add_edge(ra, v, d) for each member v of live, in ascending number.
// Where every node has its record the adjacency sets are symmetric, so the
// new edges are the members outside d's set, found a word at a time.
void add_live_edges(regalloc* ra, rvarset* live, rvar* d) {
    const RaVariableTable* table = &ra->proc->table;
    if (!d->info || rah_switches().trace_level || ra->spill_order ||
        ra_bitset_words(d->info->adjacency) < ra_bitset_words(live)) {
        rvarset_each(live, [&](rvar* v) { regalloc_add_edge(ra, v, d, "1"); });
        return;
    }
    rvarset* adjacency = d->info->adjacency;
    const auto bit = static_cast<std::uint32_t>(d->number);
    ra_each_variable(table, ra_bitset_words(live),
                     [&](std::uint32_t w) {
                         std::uint32_t fresh = ra_bitset_word(live, w) & ~ra_bitset_word(adjacency, w);
                         if (w == bit / 32) fresh &= ~(1u << (bit % 32));
                         return fresh;
                     },
                     [&](RaObject* o) {
                         auto* v = reinterpret_cast<rvar*>(o);
                         if (!v->info) return regalloc_add_edge(ra, v, d, "1");
                         ra_bitset_set(v->info->adjacency, bit);
                         ++v->info->degree;
                         ra_bitset_set(adjacency, static_cast<std::uint32_t>(v->number));
                         ++d->info->degree;
                     });
}

}  // namespace

void regalloc_build_graph(regalloc* ra) {
    rproc* p = ra->proc;
    rcfg* g = ra->cfg;
    for (std::uint32_t i = 0; i < ra_stack_size(g->order); ++i) {
        auto* b = reinterpret_cast<rbasicblock*>(ra_stack_get(g->order, i));
        if (b->flags & block_flag::kSynthetic) continue;
        auto* live = static_cast<rvarset*>(ra_clone(b->live->live_out));
        for (int k = b->range->last; k >= b->range->first && k >= 0; --k) {
            rstatement* s = rproc_statement(p, k);
            if (s->kind == stmt_kind::kMarker || s->kind == stmt_kind::kHead) continue;
            const RaVariables used = rstatement_used_variables(s), defined = rstatement_defined_variables(s),
                              dead = rstatement_dead_variables(s);
            if (regalloc_is_candidate_move(ra, s, ra->initial)) {
                for (rvar* v : used) rvarset_remove(live, v);
                for (rvar* v : defined) regalloc_add_move(ra, v, s);
                for (rvar* v : used) regalloc_add_move(ra, v, s);
                rset_add(ra->worklist_moves, s);
            }
            if (s->kind == stmt_kind::kMove) ra_hashtable_put(ra->move_block, s, reinterpret_cast<RaWord>(b));
            if (s->kind == stmt_kind::kCall) {
                const int crossing = rstatement_call_crossing(s);
                rvarset_each(live, [&](rvar* v) {
                    if (v->info) v->info->crossing |= crossing;
                });
            }
            for (rvar* v : defined) rvarset_add(live, v);
            for (rvar* d : defined) add_live_edges(ra, live, d);
            for (rvar* v : defined) rvarset_remove(live, v);
            for (rvar* v : dead) rvarset_remove(live, v);
            for (rvar* v : used) rvarset_add(live, v);
        }
    }
}

int regalloc_register_set(regalloc* ra, rvar* v, rvarinfo* info) {
    (void)ra;
    const int c = info ? info->crossing : 0;
    const int p = v->partial;
    if (c & 2) return 7;
    if (p == 0) return c ? 5 : 6;
    if (p & 1) return c ? 3 : 4;
    if (p & 2) return c ? 1 : 2;
    newra_abort("regalloc_register_set: unknown partial access\n");
}

int regalloc_register_count(regalloc* ra, rvar* v, rvarinfo* info) {
    return static_cast<int>(ra_vector_size(ra->regsets->lists[regalloc_register_set(ra, v, info)]));
}

std::vector<const RaObject*> regalloc_node_moves(regalloc* ra, rvar* v) {
    std::vector<std::pair<std::uint32_t, const RaObject*>> keyed;  // by bucket, the latest put first
    if (!v->info) return {};
    ra_hashtable_any_key(v->info->moves->table, [&](const RaObject* m) {
        if (rset_contains(ra->active_moves, m) || rset_contains(ra->worklist_moves, m))
            keyed.emplace_back(ra_hash(m) % kRsetBuckets, m);
        return false;
    });
    std::reverse(keyed.begin(), keyed.end());
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const RaObject*> out;
    out.reserve(keyed.size());
    for (const auto& k : keyed) out.push_back(k.second);
    return out;
}

int regalloc_move_related(regalloc* ra, rvar* v) {
    // Whether regalloc_node_moves has a member, without making the list.
    return v->info && ra_hashtable_any_key(v->info->moves->table, [ra](const RaObject* m) {
               return rset_contains(ra->active_moves, m) || rset_contains(ra->worklist_moves, m);
           });
}

void regalloc_make_worklist(regalloc* ra, rvarset* initial) {
    ra_vector* members = ra_vector_new(ra->owner, 16);
    for (RaObject* e = rvarset_enumerate(initial); ra_has_more(e);) ra_vector_append(members, ra_next(e));
    for_each_variable(members, [&](rvar* n) {
        rvarset_remove(initial, n);
        const int degree = n->info ? n->info->degree : 0;
        if (degree >= regalloc_k(ra, n)) {
            if (rah_switches().trace_level > 1) rah_trace("make worklist:  adding spill worklist %d %d\n", degree, regalloc_k(ra, n));
            rvarset_add(ra->spill_worklist, n);
        } else if (regalloc_move_related(ra, n)) {
            rvarset_add(ra->freeze_worklist, n);
        } else {
            rvarset_add(ra->simplify_worklist, n);
        }
    });
}

}  // namespace rzq::back::ra::newra
