// Live-range renaming inside blocks.
#include "back/ra/newra/rename.h"

#include "back/ra/newra/options.h"
#include "back/ra/newra/spill.h"

namespace rzq::back::ra::newra {

namespace {

constexpr int kPressureLimit = 12;

bool uses_or_fixes(const rstatement* s, int a) { return rstatement_reads(s, a) || rstatement_fixes(s, a); }

int partial_of(const RaSlot& s) {
    const int w = slot_width(s);
    return w == 1 ? 1 : w == 2 ? 2 : 0;
}

}  // namespace

ra_array* rcfg_free_numbers(rproc* p, bool include_reserved) {
    const int limit = include_reserved ? p->scratch_base : p->scratch_base - 3;
    const int count = limit > 41 ? limit - 41 : 0;
    ra_bitset* mentioned = ra_bitset_new(p->owner, static_cast<std::uint32_t>(p->next_free));
    for (std::uint32_t i = 0; i < ra_vector_size(p->statements); ++i)
        rstatement_each_slot(rproc_statement(p, static_cast<int>(i)), [&](RaSlot& s) {
            if (s.kind && s.reg >= 0) ra_bitset_set(mentioned, static_cast<std::uint32_t>(s.reg));
        });
    // A slot is found by its variable's number and outlives the iteration: a
    // number whose spill code left no mention still owns it, and a new
    // variable of that number would share the frame word with a live value.
    for (std::uint32_t i = 0; p->spill_slots && i < ra_vector_size(p->spill_slots); ++i) {
        const int owner = ra_vector_at<rspillslot>(p->spill_slots, i)->variable;
        if (owner >= 0 && owner < p->next_free) ra_bitset_set(mentioned, static_cast<std::uint32_t>(owner));
    }
    ra_array* pool = ra_array_new(p->owner, RaArrayKind::kInt, static_cast<std::uint32_t>(count));
    ra_array_fill<std::int32_t>(pool, -1, 0, pool->length);
    int n = 0;
    for (int r = 41; r < limit; ++r)
        if (!ra_bitset_test(mentioned, static_cast<std::uint32_t>(r))) ra_array_elements<std::int32_t>(pool)[n++] = r;
    return pool;
}

int take_free_number(ra_array* pool) {
    auto* e = ra_array_elements<std::int32_t>(pool);
    for (std::uint32_t i = 0; i < pool->length; ++i)
        if (e[i] >= 0) {
            const int r = e[i];
            e[i] = -1;
            return r;
        }
    return -1;
}

void rename_in_block(rcfg* g, regalloc* ra, rbasicblock* b, ra_array* pool, int a, ra_array* counts,
                     rvarset* constraint) {
    (void)constraint;
    if (rah_switches().trace_routines) rah_trace("trace: %s\n", "rename_in_block");
    rproc* p = g->proc;
    const int first = b->range->first, last = b->range->last;
    if (first < 0) return;
    auto* count = ra_array_elements<std::int8_t>(counts);
    auto* usage = ra_array_elements<std::uint16_t>(p->var_usage);
    for (int search = last;;) {
        int end = -1, start = -1, partial = 0;
        for (int i = search; i >= first; --i)
            if (uses_or_fixes(rproc_statement(p, i), a)) {
                end = i;
                break;
            }
        for (int i = end; end >= 0 && i >= first; --i) {
            rstatement* s = rproc_statement(p, i);
            rstatement_each_slot(s, [&](RaSlot& sl) {
                if (slot_holds(sl, a)) partial |= partial_of(sl);
            });
            if (rstatement_defines(s, a) && !rstatement_reads(s, a)) {
                start = i;
                break;
            }
        }
        if (end < 0 || start < 0) {
            if (rah_switches().trace_level) rah_trace("rename: range of regno %d not found\n", a);
            return;
        }
        if (rah_switches().trace_level) rah_trace("rename: find range [%d %d] regno %d\n", start, end, a);
        if (start >= end) return;
        int pressure = 0;
        for (int i = end; i >= start; --i) {
            const int n = ra_array_elements<std::uint16_t>(p->stmt_count)[i];
            if (n > pressure) pressure = n;
        }
        if (pressure > kPressureLimit) return;
        int fresh = a;
        if (count[a] != 0) {
            fresh = take_free_number(pool);
            if (fresh < 0) return;
        }
        if (count[a] != 127) ++count[a];
        if (rah_switches().trace_level) rah_trace("rename: renaming %d to %d bb#%d\n", a, fresh, b->number);
        if (fresh < static_cast<int>(p->var_usage->length)) usage[fresh] = usage_bit::kDefined | usage_bit::kUsed;
        bool any_def = false, any_use = false;
        auto rewrite = [&](RaSlot& sl) {
            if (slot_holds(sl, a)) sl.reg = static_cast<std::int16_t>(fresh);
        };
        rstatement* e = rproc_statement(p, end);
        for (int i = 0; i < e->use_count; ++i) rewrite(e->uses[i][0]), rewrite(e->uses[i][1]);
        any_use = fresh != a;
        for (int i = end; i >= start && fresh != a; --i) {
            rstatement* s = rproc_statement(p, i);
            if (rstatement_is_marker(s)) continue;
            std::uint8_t gained = 0;
            for (RaSlot& d : s->defs)
                if (slot_holds(d, a)) d.reg = static_cast<std::int16_t>(fresh), gained |= 1, any_def = true;
            for (int k = 0; k < 4; ++k)
                if (slot_holds(s->fixed[k], a)) {
                    s->fixed[k].reg = static_cast<std::int16_t>(fresh);
                    set_gen_fixed_register(s->gen, k, fresh);
                    gained |= 4;
                }
            for (int j = 0; j < s->use_count; ++j)
                for (RaSlot& u : s->uses[j])
                    if (slot_holds(u, a)) u.reg = static_cast<std::int16_t>(fresh), gained |= 2, any_use = true;
            if (i == end) gained |= 2;
            // The gen takes the new number too, as its fixed registers did: a
            // later rewrite of the statement writes every slot to the gen, and a
            // range renamed in some gens only would read a value never defined.
            if (gained) rstatement_write_registers(s);
        }
        if (fresh != a) {
            rvar* old_var = rproc_variable(p, a);
            rvar* new_var = rproc_variable(p, fresh);
            if (old_var && new_var) {
                if (old_var->info && new_var->info) new_var->info->crossing |= old_var->info->crossing;
                new_var->partial |= old_var->partial | partial;
                if (b->live) {
                    if (any_def) rvarset_add(b->live->def, new_var);
                    if (any_use) rvarset_add(b->live->use, new_var);
                }
            }
        }
        (void)ra;
        search = start;
    }
}

void rcfg_rename_register(rcfg* g, regalloc* ra) {
    if (rah_switches().trace_routines) rah_trace("trace: %s\n", "rcfg_rename_register");
    rproc* p = g->proc;
    const std::uint32_t bits = static_cast<std::uint32_t>(p->next_free);
    rvarset* constraint = rvarset_new(g->owner, bits, &p->table);
    for (std::uint32_t i = 0; i < ra_vector_size(p->statements); ++i) {
        rstatement* s = rproc_statement(p, static_cast<int>(i));
        for (const RaSlot& f : s->fixed)
            if (f.kind)
                if (rvar* v = rproc_variable(p, f.reg)) rvarset_add(constraint, v);
        if (!rah_switches().renaming_letter)
            rstatement_each_slot(s, [&](RaSlot& sl) {
                if (sl.kind && sl.kind == slot_kind::kRegister && slot_width(sl) < 4)
                    if (rvar* v = rproc_variable(p, sl.reg)) rvarset_add(constraint, v);
            });
    }
    ra_array* pool = rcfg_free_numbers(p, false);
    ra_array* counts = ra_array_new(g->owner, RaArrayKind::kByte, bits);
    for (std::uint32_t i = ra_stack_size(g->order); i-- > 0;) {
        auto* b = reinterpret_cast<rbasicblock*>(ra_stack_get(g->order, i));
        if (!b->live || (b->flags & block_flag::kSynthetic)) continue;
        rvarset* candidates = static_cast<rvarset*>(ra_clone(b->live->def));
        ra_bitset_and_not(candidates, b->live->live_out);
        ra_bitset_and_not(candidates, b->live->live_in);
        ra_vector* list = ra_vector_new(g->owner, 8);
        for (RaObject* e = rvarset_enumerate(candidates); ra_has_more(e);) ra_vector_append(list, ra_next(e));
        for (std::uint32_t k = 0; k < list->count; ++k) {
            auto* v = ra_vector_at<rvar>(list, k);
            if (regalloc_is_precoloured(p, v->number) || regalloc_is_scratch(p, v->number) ||
                rvarset_contains(constraint, v))
                continue;
            rename_in_block(g, ra, b, pool, v->number, counts, constraint);
        }
    }
}

}  // namespace rzq::back::ra::newra
