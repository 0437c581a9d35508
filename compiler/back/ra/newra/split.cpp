// Live-range splitting by blocks.
#include "back/ra/newra/split.h"

#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "back/gen_patterns.h"
#include "back/ra/newra/options.h"
#include "back/ra/newra/rename.h"
#include "back/ra/ra_opcodes.h"
#include "back/ra/register_allocation.h"
#include "il/variables.h"

namespace rzq::back::ra::newra {

namespace {

constexpr int kLeastBenefit = 4;

int* counts_of(rsplit_tables* t, std::uint32_t candidate) {
    return ra_array_elements<int>(ra_vector_at<ra_array>(t->counts, candidate));
}

int candidate_number(rsplit_tables* t, std::uint32_t i) { return ra_vector_at<rvar>(t->candidates, i)->number; }

bool control_statement(const rstatement* s) {
    switch (s->kind) {
    case stmt_kind::kBranch: case stmt_kind::kGoto: case stmt_kind::kJump:
    case stmt_kind::kReturn: case stmt_kind::kMarker: case stmt_kind::kHead: return true;
    default: return false;
    }
}

// n and the nodes coalesced into it. Once the coalesced moves are removed
// the statements name n for all of them, while the blocks' live sets and
// reference counts, made before coalescing, still name each one.
std::vector<rvar*> coalesced_group(regalloc* ra, int n) {
    std::vector<rvar*> out;
    rvar* target = rproc_lookup_variable(ra->proc, n);
    if (!target) return out;
    out.push_back(target);
    if (!ra->coalesced_nodes) return out;
    for (RaObject* e = rvarset_enumerate(ra->coalesced_nodes); ra_has_more(e);) {
        auto* w = reinterpret_cast<rvar*>(ra_next(e));
        if (w != target && regalloc_get_alias(ra, w) == target) out.push_back(w);
    }
    return out;
}

// The coalesced nodes by the node that names them, in enumeration order:
// coalesced_group for many nodes while nothing is coalesced or split.
using CoalescedGroups = std::unordered_map<const rvar*, std::vector<rvar*>>;
CoalescedGroups coalesced_groups(regalloc* ra) {
    CoalescedGroups out;
    if (!ra->coalesced_nodes) return out;
    for (RaObject* e = rvarset_enumerate(ra->coalesced_nodes); ra_has_more(e);) {
        auto* w = reinterpret_cast<rvar*>(ra_next(e));
        if (rvar* a = regalloc_get_alias(ra, w); a && a != w) out[a].push_back(w);
    }
    return out;
}

std::vector<rvar*> group_of(regalloc* ra, int n, const CoalescedGroups& groups) {
    std::vector<rvar*> out;
    rvar* target = rproc_lookup_variable(ra->proc, n);
    if (!target) return out;
    out.push_back(target);
    if (auto it = groups.find(target); it != groups.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    return out;
}

bool references(const rstatement* s, int n) {
    return rstatement_defines(s, n) || rstatement_reads(s, n) || rstatement_fixes(s, n);
}

// The first statement of the block's trailing run of control statements.
int tail_of(rproc* p, rbasicblock* b) {
    int t = b->range->last + 1;
    while (t - 1 >= b->range->first && control_statement(rproc_statement(p, t - 1))) --t;
    return t;
}

struct Rewrite {
    bool reached_tail = false;
    bool defined = false;  // a statement of the block body defines the fresh number
};

Rewrite rewrite_block(rproc* p, rbasicblock* b, int tail, int old_number, int fresh) {
    Rewrite r;
    bool any_def = false;
    for (int i = tail - 1; i >= b->range->first; --i) {
        rstatement* s = rproc_statement(p, i);
        bool changed = false;
        for (RaSlot& d : s->defs)
            if (d.kind && d.reg == old_number) d.reg = static_cast<std::int16_t>(fresh), changed = any_def = true;
        for (auto& u : s->uses)
            for (RaSlot& sl : u)
                if (sl.kind && sl.reg == old_number) sl.reg = static_cast<std::int16_t>(fresh), changed = true;
        for (int k = 0; k < 4; ++k)
            if (s->fixed[k].kind && s->fixed[k].reg == old_number) {
                s->fixed[k].reg = static_cast<std::int16_t>(fresh);
                set_gen_fixed_register(s->gen, k, fresh);
                changed = true;
            }
        if (changed) rstatement_write_registers(s);
    }
    rproc_variable(p, fresh);
    r.defined = any_def;
    for (int i = tail; i <= b->range->last; ++i)
        if (references(rproc_statement(p, i), old_number) && any_def) r.reached_tail = true;
    return r;
}

}  // namespace

il::Gen* rsplit_copy_new(regalloc* ra, int target, int source, il::Gen* at, bool after) {
    rproc* p = ra->proc;
    const bool floating = ra->reg_class == kFloatingClass;
    il::Record* to = floating ? static_cast<il::Record*>(il::new_vtd(il::type::kR8, p->unit))
                              : static_cast<il::Record*>(il::new_std(il::type::kU4));
    il::Record* from = floating ? static_cast<il::Record*>(il::new_vtd(il::type::kR8, p->unit))
                                : static_cast<il::Record*>(il::new_std(il::type::kU4));
    const int opcode = floating ? opc::kVtrans : opc::kTrans;
    il::ListPosition where = after ? il::ListPosition(at) : il::ListPosition(at->previous);
    il::Gen* g = il::new_gen(opcode, floating ? il::type::kR8 : il::type::kU4, where, to, from);
    if (floating) g->vector_length = 1;
    set_registers(g, 1, target, -1);
    set_registers(g, 2, source, -1);
    for (int k = 0; k < 4; ++k) set_gen_fixed_register(g, k, -1);
    g->flags |= kSpillCode;
    return g;
}

namespace {

// A candidate's row of references by block, by its number: every row of a
// number is the same sum and rsplit_block clears an entry in each row of the
// number at once, so the tables of one run share it. A precoloured number
// takes no split and only the dump reads its row: without the dump it shares
// one row of zeros instead of summing its (often large) coalesced group.
struct CountRows {
    std::unordered_map<int, ra_array*> by_number;
    ra_array* unread = nullptr;
};

ra_array* count_row(regalloc* ra, int number, const CoalescedGroups& groups, CountRows& rows) {
    const std::uint32_t blocks = ra_vector_size(ra->cfg->blocks);
    if (regalloc_is_precoloured(ra->proc, number) && rah_switches().spill_dumps <= 1) {
        if (!rows.unread) rows.unread = ra_array_new(ra->owner, RaArrayKind::kInt, blocks);
        return rows.unread;
    }
    ra_array*& row = rows.by_number[number];
    if (row) return row;
    row = ra_array_new(ra->owner, RaArrayKind::kInt, blocks);
    int* sums = ra_array_elements<int>(row);
    const std::vector<rvar*> group = group_of(ra, number, groups);
    for (std::uint32_t k = 0; k < blocks; ++k) {
        auto* b = ra_vector_at<rbasicblock>(ra->cfg->blocks, k);
        if (!b->counts) continue;
        const int* per = ra_array_elements<int>(b->counts);
        const auto vars = b->counts->length / 2;
        for (const rvar* w : group) {
            const auto n = static_cast<std::uint32_t>(w->number);
            if (n < vars) sums[k] += per[n] + per[vars + n];
        }
    }
    return row;
}

rsplit_tables* tables_new(regalloc* ra, rvar* v, const CoalescedGroups& groups, CountRows& rows) {
    auto* t = ra_make<rsplit_tables>(ra->owner, rsplit_tables_class);
    t->v = v;
    t->candidates = rvector_new(ra->owner, 8);
    ra_vector_append_object(t->candidates, v);
    // A neighbour coalesced into another node is named by that node.
    // Listed ones are marked by number (a variable's number is its own).
    std::vector<std::uint8_t> listed;
    auto list = [&listed](const rvar* a) {
        const auto n = static_cast<std::size_t>(a->number);
        if (n >= listed.size()) listed.resize(n + 1);
        if (listed[n]) return false;
        return listed[n] = 1, true;
    };
    list(v);
    if (v->info)
        rvarset_each(v->info->adjacency, [&](rvar* a) {
            rvar* alias = regalloc_get_alias(ra, a);
            rlocation* l = alias ? alias->location : nullptr;
            if (l && l->kind == location_kind::kRegister &&
                regalloc_is_precoloured(ra->proc, static_cast<int>(l->value)) && list(alias))
                ra_vector_append_object(t->candidates, alias);
        });
    t->counts = ra_vector_new(ra->owner, ra_vector_size(t->candidates));
    for (std::uint32_t c = 0; c < ra_vector_size(t->candidates); ++c)
        ra_vector_append_object(t->counts, count_row(ra, candidate_number(t, c), groups, rows));
    return t;
}

}  // namespace

rsplit_tables* rsplit_tables_new(regalloc* ra, rvar* v) {
    CountRows rows;
    return tables_new(ra, v, coalesced_groups(ra), rows);
}

void rsplit_block(regalloc* ra, int a, int u, rbasicblock* b, ra_array* pool, ra_vector* tables) {
    rproc* p = ra->proc;
    const int na = take_free_number(pool);
    const int nu = na < 0 ? -1 : take_free_number(pool);
    if (na < 0 || nu < 0) {
        if (rah_switches().spill_dumps) rah_trace("#split: cannot find rename register\n");
        return;
    }
    for (std::uint32_t i = 0; i < ra_vector_size(tables); ++i) {
        auto* t = ra_vector_at<rsplit_tables>(tables, i);
        for (std::uint32_t c = 0; c < ra_vector_size(t->candidates); ++c)
            if (candidate_number(t, c) == a || candidate_number(t, c) == u)
                counts_of(t, c)[static_cast<std::uint32_t>(b->number)] = 0;
    }
    const int tail = tail_of(p, b);
    const Rewrite ra_rewrite = rewrite_block(p, b, tail, a, na);
    const Rewrite ru_rewrite = rewrite_block(p, b, tail, u, nu);
    rvarset* out = b->live ? b->live->live_out : nullptr;
    rvarset* in = b->live ? b->live->live_in : nullptr;
    rvarset* def = b->live ? b->live->def : nullptr;
    auto live = [&](rvarset* s, int n) {
        if (!s) return false;
        for (rvar* v : coalesced_group(ra, n))
            if (rvarset_contains(s, v)) return true;
        return false;
    };
    const int last_body = tail - 1;
    // A value the block changes and later blocks read goes back to the old
    // number; the block's def set leaves out a variable read before its
    // definition there (a loop's own step), so the rewrite's answer counts too.
    // The fresh number holds a value at the end only when the block defines
    // it or it is copied in: a def set naming a removed coalesced move's
    // end must not copy back an undefined number.
    for (auto [old_number, fresh, reached, defined] :
         {std::tuple{a, na, ra_rewrite.reached_tail, ra_rewrite.defined},
          std::tuple{u, nu, ru_rewrite.reached_tail, ru_rewrite.defined}}) {
        if (!((live(out, old_number) && (live(def, old_number) || defined)) || reached)) continue;
        if (!defined && !live(in, old_number)) continue;
        if (last_body < b->range->first || control_statement(rproc_statement(p, last_body))) continue;
        rsplit_copy_new(ra, old_number, fresh, rproc_statement(p, last_body)->gen, true);
        if (rah_switches().spill_dumps) rah_trace("#split: insert liveout %d\n", old_number);
    }
    for (auto [old_number, fresh] : {std::pair{a, na}, std::pair{u, nu}}) {
        if (!live(in, old_number)) continue;
        rstatement* first = rproc_statement(p, b->range->first);
        // A block head stays the block's first gen: the copy goes after it.
        const bool head = first->kind == stmt_kind::kHead;
        rsplit_copy_new(ra, fresh, old_number, first->gen, head);
        if (rah_switches().spill_dumps) rah_trace("#split: insert livein %d\n", old_number);
    }
}

void rsplit_run(regalloc* ra) {
    ra_vector* spilled = ra_vector_new(ra->owner, 32);
    for (RaObject* e = rvarset_enumerate(ra->spilled_nodes); ra_has_more(e);) ra_vector_append(spilled, ra_next(e));
    ra_array* pool = rcfg_free_numbers(ra->proc, true);
    ra_vector* tables = ra_vector_new(ra->owner, spilled->count);
    const CoalescedGroups groups = coalesced_groups(ra);
    CountRows rows;
    for (std::uint32_t i = 0; i < spilled->count; ++i)
        ra_vector_append_object(tables, tables_new(ra, ra_vector_at<rvar>(spilled, i), groups, rows));
    const bool every_row = rah_switches().spill_dumps > 1;
    const std::uint32_t blocks = ra_vector_size(ra->cfg->blocks);
    std::vector<std::uint32_t> busy;
    for (std::uint32_t i = 0; i < ra_vector_size(tables); ++i) {
        auto* t = ra_vector_at<rsplit_tables>(tables, i);
        // Splits only clear entries, so a block can pass the benefit test
        // only where the spilled node's count passes it now.
        const int* v_row = counts_of(t, 0);
        busy.clear();
        for (std::uint32_t k = 0; k < blocks; ++k)
            if (every_row || v_row[k] > kLeastBenefit) busy.push_back(k);
        for (std::uint32_t c = 1; c < ra_vector_size(t->candidates) && !busy.empty(); ++c) {
            const int a = candidate_number(t, 0), u = candidate_number(t, c);
            const bool fixed = regalloc_is_precoloured(ra->proc, a) || regalloc_is_precoloured(ra->proc, u);
            if (fixed && !every_row) continue;
            const int* u_row = counts_of(t, c);
            for (const std::uint32_t k : busy) {
                const int v_refs = v_row[k], u_refs = u_row[k];
                if (every_row) rah_trace("#split: regno %d:%d %d:%d bb#%u\n", a, v_refs, u, u_refs, k);
                if (v_refs - u_refs <= kLeastBenefit || fixed) continue;
                if (rah_switches().spill_dumps) rah_trace("#split: regno %d:%d %d:%d bb#%u\n", a, v_refs, 0, u_refs, k);
                rsplit_block(ra, a, u, ra_vector_at<rbasicblock>(ra->cfg->blocks, k), pool, tables);
            }
        }
    }
}

}  // namespace rzq::back::ra::newra
