// Reassociation of operation chains (-zmpa=vv10000): in a region whose
// evaluation order may change, a chain of single-use `add` (or `mult`) gens
// over loads, variables, constants and storage references is rebuilt so
// that loads of alike subscripts, then leaves of one kind, combine first.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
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

constexpr int kLoad = 1, kAdd = 9, kMult = 11;
constexpr std::size_t kMaxLeaves = 30;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
il::Std* as_std(Record* r) { return r && r->kind == il::kind::kStd ? static_cast<il::Std*>(r) : nullptr; }
bool single_use(Record* r) { return r && r->kind == il::kind::kStd && static_cast<il::Std*>(r)->use_count == 1; }
unsigned address(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)); }

// INTEGER chains regroup exactly (modulo the width); REAL ones change only
// their rounding. COMPLEX products are left alone.
bool reassociable_type(il::ValueTypeCode t) {
    if (il::is_integer_type(t)) return true;
    return il::type_in_class(t, il::type_class::kReal) && !il::type_in_class(t, il::type_class::kComplex);
}

// What the block's gens define, exactly: ids and whether some write is not
// tracked by the vectors.
struct BlockDefs {
    Bvd* def = nullptr;
    bool untracked = false;
    bool defines(const Record* r) const {
        const int id = coordinate_id_of(r);
        return untracked || id < 1 || bv_test(def, id);
    }
};

// Borrows scratch vectors: the caller restores the scratch cursor.
BlockDefs block_defs(Oud* b) {
    BlockDefs d;
    d.def = borrow_scratch_bvd();
    for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
        ScratchCell* saved = scratch_cursor();
        Bvd* one = borrow_scratch_bvd();
        Bvd* ref = borrow_scratch_bvd();
        MP_dflow_gen(g, one, ref, nullptr);
        if (one->flags & bvd_flag::kUntracked) d.untracked = true;
        MP_bv_or(d.def, one);
        restore_scratch_cursor(saved);
    }
    return d;
}

struct Chain {
    Gen* target = nullptr;
    std::vector<Gen*> gens;        // the target and the gens folded into it
    std::vector<Record*> leaves;   // in the order met
    std::vector<Gen*> load_of;     // the load giving a leaf its value, or null
    bool memory_leaf = false;      // a variable or storage reference is read
};

class Collector {
public:
    Collector(Oud* b, const BlockDefs& defs) : block_(b), defs_(defs) {}

    bool collect(Gen* target, Chain& c) {
        c = Chain{};
        c.target = target;
        c.gens.push_back(target);
        return walk(target, c) && c.leaves.size() > 2;
    }

private:
    // The single-use value's definition, when it is in the block before `use`.
    Gen* earlier_definition(il::Std* s, Gen* use) {
        Gen* d = s->definition();
        if (s->use_count != 1 || !d || d->kind != il::kind::kGen || d->operand(1) != s) return nullptr;
        for (Gen* g = gen_of(block_->begin); g && g != use; g = gen_of(g->link))
            if (g == d) return d;
        return nullptr;
    }

    bool plain_reference(Record* r) {
        auto* l = static_cast<il::Lgs*>(r);
        if (coordinate_id_of(l) < 1 || defs_.defines(l) || (l->mode & 3) != 0 ||
            (l->flags & (il::lgs_flag::kFourthOperand | il::lgs_flag::kFourthData)) || !il::subscript_forms_of(l))
            return false;
        const Record* base = l->base();
        if (base && base->kind == il::kind::kVar && (static_cast<const il::Var*>(base)->flags & il::var_flag::kVolatile))
            return false;
        // Its index is a value of the block's own computing, fixed once made.
        for (Record* part : {l->first, l->second, l->third}) {
            if (!part || part->kind == il::kind::kStd || part->kind == il::kind::kCnt) continue;
            if (part->kind != il::kind::kVar && part->kind != il::kind::kPrg) return false;
            if (defs_.defines(part)) return false;
        }
        return true;
    }

    bool leaf(Record* r, Gen* use, Chain& c) {
        if (!r || r->type != c.target->type || c.leaves.size() >= kMaxLeaves) return false;
        Gen* load = nullptr;
        switch (r->kind) {
            case il::kind::kCnt: break;
            case il::kind::kVar:
                if (static_cast<il::Var*>(r)->flags & il::var_flag::kVolatile) return false;
                [[fallthrough]];
            case il::kind::kPrg:
                if (defs_.defines(r)) return false;
                c.memory_leaf = true;
                break;
            case il::kind::kStd:
                load = earlier_definition(static_cast<il::Std*>(r), use);
                if (!load || load->opcode != kLoad || load->type != r->type) return false;
                break;
            default:
                if (!il::is_lgs_kind(r->kind) || !plain_reference(r)) return false;
                c.memory_leaf = true;
                break;
        }
        c.leaves.push_back(r);
        c.load_of.push_back(load);
        return true;
    }

    bool walk(Gen* g, Chain& c) {
        for (int k : {2, 3}) {
            Record* r = g->operand(k);
            if (il::Std* s = as_std(r)) {
                Gen* d = earlier_definition(s, g);
                if (d && d->opcode == c.target->opcode && d->type == c.target->type &&
                    d->flags == c.target->flags && d->vector_length <= 1) {
                    c.gens.push_back(d);
                    if (!walk(d, c)) return false;
                    continue;
                }
            }
            if (!leaf(r, g, c)) return false;
        }
        return true;
    }

    Oud* block_;
    const BlockDefs& defs_;
};

bool is_chain_gen(const Chain& c, const Gen* g) { return std::find(c.gens.begin(), c.gens.end(), g) != c.gens.end(); }

// A chain that reads variables or memory is read at the target now: nothing
// between its first gen and the target may write what it reads.
bool reads_stay_valid(Oud* b, const Chain& c) {
    if (!c.memory_leaf) return true;
    Gen* first = nullptr;
    for (Gen* g = gen_of(b->begin); g && g != c.target; g = gen_of(g->link))
        if (is_chain_gen(c, g)) {
            first = g;
            break;
        }
    if (!first) return false;
    bool ok = true;
    for (Gen* g = gen_of(first->link); ok && g && g != c.target; g = gen_of(g->link)) {
        if (is_chain_gen(c, g) || MP_is_pseudo_gen(g)) continue;
        if (g->opcode >= il::op::kFirstMachineOpcode || MP_gen_writes_memory(g) ||
            (il::opcode_property_table[g->opcode].flags & (il::opflag::kCall | il::opflag::kControl))) {
            ok = false;
            break;
        }
        ScratchCell* saved = scratch_cursor();
        Bvd* def = borrow_scratch_bvd();
        Bvd* ref = borrow_scratch_bvd();
        MP_dflow_gen(g, def, ref, nullptr);
        if (def->flags & bvd_flag::kUntracked) ok = false;
        for (Record* r : c.leaves) {
            const int id = coordinate_id_of(r);
            if (r->kind != il::kind::kCnt && r->kind != il::kind::kStd && (id < 1 || bv_test(def, id))) ok = false;
        }
        restore_scratch_cursor(saved);
    }
    return ok;
}

bool same_subscripts(Gen* a, Gen* b) {
    Record* ra = a->operand(2);
    Record* rb = b->operand(2);
    if (!ra || !rb || !il::is_lgs_kind(ra->kind) || !il::is_lgs_kind(rb->kind)) return false;
    il::Sst* sa = il::subscript_forms_of(static_cast<il::Lgs*>(ra));
    il::Sst* sb = il::subscript_forms_of(static_cast<il::Lgs*>(rb));
    return sa && sb && MP_same_subscripts(sa, sb);
}

// The leaves combine in pairs: loads of alike subscripts, then leaves of one
// kind, then any two that are no loads; then the first two remaining, in
// order. The new gens replace the chain before the target; answers the first.
Gen* rebuild(Chain& c) {
    const int op = c.target->opcode;
    const il::ValueTypeCode type = c.target->type;
    Gen* after = gen_previous(c.target);
    Gen* first = nullptr;
    std::vector<Record*> left;  // the values still to combine
    std::vector<bool> used(c.leaves.size(), false);
    auto combine = [&](Record* x, Record* y) {
        il::Std* s = il::new_std(type);
        Gen* g = il::new_gen(op, type, il::ListPosition(after), s, x, y);
        g->flags = c.target->flags;
        s->link = g;
        s->use_count = 1;
        if (!first) first = g;
        after = g;
        left.push_back(s);
    };
    auto pair_where = [&](auto&& fits) {
        for (std::size_t i = 0; i < c.leaves.size(); ++i) {
            if (used[i]) continue;
            for (std::size_t j = i + 1; j < c.leaves.size(); ++j)
                if (!used[j] && fits(i, j)) {
                    used[i] = used[j] = true;
                    combine(c.leaves[i], c.leaves[j]);
                    break;
                }
        }
    };
    pair_where([&](std::size_t i, std::size_t j) {
        return c.load_of[i] && c.load_of[j] && same_subscripts(c.load_of[i], c.load_of[j]);
    });
    pair_where([&](std::size_t i, std::size_t j) {
        return !c.load_of[i] && !c.load_of[j] && c.leaves[i]->kind == c.leaves[j]->kind;
    });
    pair_where([&](std::size_t i, std::size_t j) { return !c.load_of[i] && !c.load_of[j]; });
    std::vector<Record*> rest;
    for (std::size_t i = 0; i < c.leaves.size(); ++i)
        if (!used[i]) rest.push_back(c.leaves[i]);
    rest.insert(rest.end(), left.begin(), left.end());
    left.clear();
    // The first two remaining, until one is left; each sum joins the end.
    std::size_t next = 0;
    while (rest.size() - next > 1) {
        combine(rest[next], rest[next + 1]);
        next += 2;
        rest.push_back(left.back());
    }
    // The last gen made gives the target's result.
    Record* result = c.target->operand(1);
    after->operand(1) = result;
    if (il::Std* s = as_std(result)) s->link = after;
    for (Gen* g : c.gens) MP_unlink_gen(g);
    return first;
}

void trace_leaves(const Chain& c, const char* heading, const char* line) {
    if (heading) std::printf("%s", heading);
    for (auto it = c.leaves.rbegin(); it != c.leaves.rend(); ++it) std::printf(line, address(*it));
}

bool region_treatment(Scr* s, std::uint32_t mask) {
    bool changed = false;
    for (Oud* b = s->first_member; b; b = b->next_in_region) {
        if (b->region != s || !b->begin || !b->end) continue;
        ScratchCell* saved = scratch_cursor();
        const BlockDefs defs = block_defs(b);
        Collector collector(b, defs);
        for (Gen* g = MP_prev_real_gen(b->end); g && g != b->begin_marker();) {
            Gen* before = MP_prev_real_gen(g);
            Chain c;
            if ((g->opcode != kAdd && g->opcode != kMult) || g->vector_length > 1 || !reassociable_type(g->type) ||
                (!single_use(g->operand(2)) && !single_use(g->operand(3)))) {
                g = before;
                continue;
            }
            if (!collector.collect(g, c) || !reads_stay_valid(b, c)) {
                g = before;
                continue;
            }
            if (mask & 0x20000) {
                std::printf("gen treatment target = %8.8x\n", address(g));
                trace_leaves(c, nullptr, " --- treatment ope = %8.8x\n");
            }
            if (mask & 0x80000) {
                std::vector<std::size_t> order(c.leaves.size());
                for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
                std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
                    return reinterpret_cast<std::uintptr_t>(c.leaves[x]) > reinterpret_cast<std::uintptr_t>(c.leaves[y]);
                });
                Chain sorted = c;
                for (std::size_t i = 0; i < order.size(); ++i) {
                    sorted.leaves[i] = c.leaves[order[i]];
                    sorted.load_of[i] = c.load_of[order[i]];
                }
                c = sorted;
                trace_leaves(c, "=== merge sort after\n", " === treatment ope = %8.8x\n");
            }
            // The new gens go where the target was; the scan goes on before them.
            Gen* first = rebuild(c);
            MP_issue_opt_message_near(8209, b->begin_marker());
            changed = true;
            g = MP_prev_real_gen(first);
        }
        restore_scratch_cursor(saved);
    }
    return changed;
}

}  // namespace

void MP_region_gen_treatment(il::Pud* unit) {
    note_placeholder_call("MP_region_gen_treatment");
    const std::uint32_t mask = mpa_switches().mpa_extra_mask;
    if (!(mask & 0x10000) || !unit || !unit->first_block || phase_mode() != 0) return;
    auto* root = static_cast<Scr*>(unit->region_root);
    if (!root) return;
    for_each_scr_postorder(root, [&](Scr* s) {
        if ((mask & 0x40000) && (s->first_child || !s->parent)) return;
        if (!MP_loop_allows_eval(unit, s)) return;
        region_treatment(s, mask);
    });
}

}  // namespace rzq::opt
