// Colour assignment and the program updates after an iteration.
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <vector>

#include "back/gen_patterns.h"
#include "back/ra/newra/allocator.h"
#include "back/ra/newra/options.h"
#include "back/ra/newra/spill.h"
#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"

namespace rzq::back::ra::newra {

namespace {

bool precoloured(const regalloc* ra, int number) { return regalloc_is_precoloured(ra->proc, number) != 0; }

std::int16_t* preference_table(regalloc* ra) { return ra_array_elements<std::int16_t>(ra->preferences); }

template <class F>
void each_statement(rproc* p, F f) {
    for (std::uint32_t i = 0; i < ra_vector_size(p->statements); ++i) f(rproc_statement(p, static_cast<int>(i)));
}

}  // namespace

void rstatement_write_registers(rstatement* s) {
    il::Gen* g = s->gen;
    if (!g->extra || g->opcode < 0) return;
    const int n = il::operand_count(g->opcode);
    for (int k = 1; k <= n && k <= kMaxUseOperands; ++k) {
        int primary = primary_register(g, k), secondary = secondary_register(g, k);
        if (k == 1 && s->def_count) {
            if (s->defs[0].kind) primary = s->defs[0].reg;
            if (s->defs[1].kind) secondary = s->defs[1].reg;
        }
        if (s->uses[k - 1][0].kind) primary = s->uses[k - 1][0].reg;
        if (s->uses[k - 1][1].kind) secondary = s->uses[k - 1][1].reg;
        set_registers(g, k, primary, secondary);
    }
    for (int k = 0; k < 4; ++k)
        if (s->fixed[k].kind) set_gen_fixed_register(g, k, s->fixed[k].reg);
}

void regalloc_sort_select_stack(regalloc* ra) {
    rproc* p = ra->proc;
    for (int n = p->scratch_base; n < p->scratch_base + p->scratch_count; ++n)
        if (rvar* v = rproc_lookup_variable(p, n)) v->cost = DBL_MAX;
    ra_stack* s = ra->select_stack;
    std::vector<rvar*> nodes;
    for (std::uint32_t i = 0; i < ra_stack_size(s); ++i) nodes.push_back(reinterpret_cast<rvar*>(ra_stack_get(s, i)));
    std::stable_sort(nodes.begin(), nodes.end(), [](const rvar* a, const rvar* b) { return a->cost < b->cost; });
    for (std::uint32_t i = 0; i < nodes.size(); ++i) ra_stack_set(s, i, reinterpret_cast<RaWord>(nodes[i]));
}

void regalloc_make_preferences(regalloc* ra) {
    rproc* p = ra->proc;
    ra->preferences = ra_array_new(ra->owner, RaArrayKind::kShort, static_cast<std::uint32_t>(p->next_free));
    ra_array_fill<std::int16_t>(ra->preferences, -1, 0, ra->preferences->length);
    std::int16_t* pref = preference_table(ra);
    each_statement(p, [&](rstatement* s) {
        if (s->kind != stmt_kind::kMove) return;
        if (!rstatement_is_plain_move(s) && !rah_switches().preferences_any_move) return;
        rvar* x = move_defined_end(s);
        rvar* y = move_used_end(s);
        if (!x || !y) return;
        const int xn = x->number, yn = y->number;
        if (xn >= p->next_free || yn >= p->next_free) return;
        if (precoloured(ra, xn)) pref[yn] = static_cast<std::int16_t>(xn);
        if (precoloured(ra, yn)) pref[xn] = static_cast<std::int16_t>(yn);
        if (!precoloured(ra, pref[xn])) pref[xn] = static_cast<std::int16_t>(yn);
        if (!precoloured(ra, pref[yn])) pref[yn] = static_cast<std::int16_t>(xn);
    });
}

namespace {

rlocation* preferred_colour(regalloc* ra, ra_vector* ok, rvar* n) {
    if (!ra->preferences || n->number >= static_cast<int>(ra->preferences->length)) return nullptr;
    int p = preference_table(ra)[n->number];
    if (p == -1) return nullptr;
    if (!precoloured(ra, p)) {
        rvar* pv = rproc_lookup_variable(ra->proc, p);
        if (!pv || !pv->location || pv->location->kind != location_kind::kRegister) return nullptr;
        p = static_cast<int>(pv->location->value);
    }
    for (std::uint32_t i = 0; i < ok->count; ++i)
        if (auto* l = ra_vector_at<rlocation>(ok, i); l->value == p) return l;
    return nullptr;
}

ra_vector* ok_colours(regalloc* ra, ra_vector* cache) {
    const std::uint32_t n = ra_vector_size(cache);
    ra_vector* ok = ra_vector_new(ra->owner, n);
    if (!n) return ok;
    const std::uint32_t start = rah_switches().rotate_colours ? static_cast<std::uint32_t>(ra->rotation) % n : 0;
    if (rah_switches().rotate_colours) ++ra->rotation;
    for (std::uint32_t i = 0; i < n; ++i) ra_vector_append(ok, ra_vector_get(cache, (start + i) % n));
    return ok;
}

}  // namespace

int regalloc_select(regalloc* ra, int mode) {
    (void)mode;
    ra_stack* s = ra->select_stack;
    for (std::uint32_t i = ra_stack_size(s); i-- > 0;) {
        auto* n = reinterpret_cast<rvar*>(ra_stack_get(s, i));
        if (n->location && n->location->kind == location_kind::kRegister && precoloured(ra, static_cast<int>(n->location->value)))
            continue;
        ra_vector* ok = ok_colours(ra, rregsets_locations(ra->regsets, regalloc_register_set(ra, n, n->info)));
        if (n->info) {
            // Once no colour is left the neighbours change nothing: every
            // coloured or precoloured one has its location already.
            const rvarset* adjacency = n->info->adjacency;
            ra_each_variable_while(&ra->proc->table, ra_bitset_words(adjacency),
                                   [adjacency](std::uint32_t w) { return ra_bitset_word(adjacency, w); },
                                   [&](RaObject* o) {
                rvar* a = regalloc_get_alias(ra, reinterpret_cast<rvar*>(o));
                if (!a || !(rvarset_contains(ra->coloured_nodes, a) || precoloured(ra, a->number))) return true;
                const rlocation* taken = rvar_location(a);
                for (std::uint32_t k = 0; k < ok->count; ++k)
                    if (const auto* l = ra_vector_at<rlocation>(ok, k); l->kind == taken->kind && l->value == taken->value) {
                        ra_vector_remove_at(ok, k);
                        break;
                    }
                return ok->count != 0;
            });
        }
        if (!ok->count) {
            rvarset_add(ra->spilled_nodes, n);
            ra->retry_reasons |= retry_reason::kSpill;
            if (rah_switches().trace_level) rah_trace("regalloc: var %d is spilled\n", n->number);
            continue;
        }
        rvarset_add(ra->coloured_nodes, n);
        rlocation* c = rah_switches().move_preferences ? preferred_colour(ra, ok, n) : nullptr;
        n->location = c ? c : ra_vector_at<rlocation>(ok, 0);
        if (rah_switches().trace_level)
            rah_trace("regalloc: var %d is colored to to r%d#\n", n->number, static_cast<int>(n->location->value));
    }
    return 0;
}

void regalloc_assign_colors(regalloc* ra) {
    rproc* p = ra->proc;
    ra->coloured_nodes = rvarset_new(ra->owner, static_cast<std::uint32_t>(p->next_free), &p->table);
    for (std::uint32_t n = 0; n < ra_vector_size(p->variables); ++n) {
        rvar* v = rproc_lookup_variable(p, static_cast<int>(n));
        if (v && !v->location && precoloured(ra, v->number))
            v->location = rlocation_new(v->owner, location_kind::kRegister, v->number);
    }
    regalloc_sort_select_stack(ra);
    if (rah_switches().move_preferences) regalloc_make_preferences(ra);
    regalloc_select(ra, 1);
    if (ra->give_up >= 1) regalloc_more_spill(ra);
    for (RaObject* e = rvarset_enumerate(ra->coalesced_nodes); ra_has_more(e);) {
        auto* n = reinterpret_cast<rvar*>(ra_next(e));
        n->location = rvar_location(regalloc_get_alias(ra, n));
    }
    if (ra->give_up == 1) ra->give_up = 2;
    if (ra->retry_reasons) {
        rproc_remove_coalesced(p, ra);
        if (rah_switches().cleanup_retry) cleanupspill(p, ra, 1);
    } else {
        rproc_assign_hard(p, ra);
        if (rah_switches().cleanup_final) cleanupspill(p, ra, 0);
        rproc_memory_slots_to_frame(p);
    }
}

void rproc_remove_coalesced(rproc* p, regalloc* ra) {
    ra_vector* moves = ra_hashtable_keys(ra->coalesced_moves->table, ra->owner);
    if (ra->iteration == 0 && rah_switches().cancel_half_spilled) {
        bool cancelled = false;
        for (std::uint32_t i = 0; i < moves->count; ++i) {
            auto* m = ra_vector_at<rstatement>(moves, i);
            rvar* x = move_defined_end(m);
            rvar* y = move_used_end(m);
            const bool xs = x && rvarset_contains(ra->spilled_nodes, x), ys = y && rvarset_contains(ra->spilled_nodes, y);
            if (xs == ys) continue;
            m->gen->flags |= kCoalesceCancelled;
            m->kind = stmt_kind::kMove;
            m->cancelled_move = 1;
            cancelled = true;
        }
        if (cancelled) return;
    }
    for (std::uint32_t i = 0; i < moves->count; ++i) rstatement_remove(ra_vector_at<rstatement>(moves, i), "coalesce");
    // Each node in turn renames its register in every slot to its alias's.
    // The renamings are composed first: now[r] is what a slot holding r
    // becomes; holders[r] the registers that now become r.
    std::vector<std::int16_t> now;
    std::vector<std::vector<std::int16_t>> holders;
    auto track = [&](int r) {
        while (static_cast<int>(now.size()) <= r) {
            holders.push_back({static_cast<std::int16_t>(now.size())});
            now.push_back(static_cast<std::int16_t>(now.size()));
        }
    };
    for (RaObject* e = rvarset_enumerate(ra->coalesced_nodes); ra_has_more(e);) {
        auto* n = reinterpret_cast<rvar*>(ra_next(e));
        rvar* a = regalloc_get_alias(ra, n);
        n->location = rvar_location(a);
        if (rah_switches().trace_level > 1) rah_trace("coalesce %d to %d\n", n->number, a->number);
        const auto to = static_cast<std::int16_t>(a->number);
        if (n->number < 0 || n->number > INT16_MAX || n->number == to) continue;
        track(n->number);
        if (to >= 0) track(to);
        std::vector<std::int16_t> moved = std::move(holders[static_cast<std::size_t>(n->number)]);
        holders[static_cast<std::size_t>(n->number)].clear();
        for (std::int16_t r : moved) now[static_cast<std::size_t>(r)] = to;
        if (to >= 0) {
            auto& into = holders[static_cast<std::size_t>(to)];
            into.insert(into.end(), moved.begin(), moved.end());
        }
    }
    if (!now.empty())
        each_statement(p, [&](rstatement* s) {
            rstatement_each_slot(s, [&](RaSlot& sl) {
                if (sl.kind && sl.reg >= 0 && static_cast<std::size_t>(sl.reg) < now.size())
                    sl.reg = now[static_cast<std::size_t>(sl.reg)];
            });
        });
    each_statement(p, [](rstatement* s) { rstatement_write_registers(s); });
}

int rproc_hard_register(rproc* p, int number) {
    if (number < 0 || (p->first_memory > 0 && number >= p->first_memory)) return number;
    rvar* v = rproc_lookup_variable(p, number);
    if (!v) {
        if (number == 4) return number;
        newra_abort("rproc_hard_register: no variable\n");
    }
    if (!v->location) return number;
    if (v->location->kind == location_kind::kRegister && !regalloc_is_precoloured(p, number))
        return static_cast<int>(v->location->value);
    return number;
}

void rproc_assign_hard(rproc* p, regalloc* ra) {
    each_statement(p, [&](rstatement* s) {
        if (s->kind == stmt_kind::kHead || s->kind == stmt_kind::kMarker) return;
        if (rset_contains(ra->coalesced_moves, s)) {
            rstatement_remove(s, "coalesce hard assign");
            return;
        }
        if (s->kind == stmt_kind::kMove && s->defs[0].kind == slot_kind::kRegister &&
            s->uses[1][0].kind == slot_kind::kRegister &&
            rproc_hard_register(p, s->defs[0].reg) == rproc_hard_register(p, s->uses[1][0].reg)) {
            rstatement_remove(s, "coalesce hard assign2");
            return;
        }
        for (RaSlot& d : s->defs)
            if (d.kind) d.reg = static_cast<std::int16_t>(rproc_hard_register(p, d.reg));
        for (auto& u : s->uses)
            for (RaSlot& sl : u)
                if (sl.kind) sl.reg = static_cast<std::int16_t>(rproc_hard_register(p, sl.reg));
        rstatement_write_registers(s);
    });
}

}  // namespace rzq::back::ra::newra
