// Operand reordering of integer terms: a chain of integer additions or
// multiplications in a loop is rewritten so that its loop-invariant operands
// are combined first, where invariant movement can take them out of the loop.
#include <utility>
#include <vector>

#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
#include "opt/loop/kicc.h"
#include "opt/loop/scalar_passes.h"
#include "opt/opt_messages.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Cnt;
using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kAdd = 9, kSub = 10, kMult = 11, kDiv = 12;

Gen* as_gen(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }

Scr* current_region() {
    MpaWorkArea* w = work_area();
    return w ? static_cast<Scr*>(w->slots[slot::kCurrentRegion].pointer) : nullptr;
}

// The gen before `g` in its block's list, statement markers included; null
// before the block's begin marker.
Gen* before(Gen* g) { return g ? as_gen(reinterpret_cast<Record*>(g->previous)) : nullptr; }

int class_of(int opcode) {
    if (opcode == kAdd || opcode == kSub) return 2;
    if (opcode == kMult) return 1;
    return 0;
}

}  // namespace

bool MP_kicc_type(int type) { return (type >= 2 && type <= 4) || (type >= 6 && type <= 8); }

bool MP_kicc_collect(Gen* root, KiccTerm& term) {
    term = KiccTerm{};
    term.root = root;
    term.cls = class_of(root->opcode);
    if (!term.cls || !MP_kicc_type(root->type) || il::operand_count(root->opcode) != 3) return false;
    // Expands operand `r` of gen `g` with the sign `negative`.
    struct Walker {
        KiccTerm& term;
        bool ok = true;
        // Whether the gens between d and g (both exclusive) leave the
        // term's operands alone.
        bool quiet_between(Gen* d, Gen* g) {
            for (Gen* x = before(g); x && x != d; x = before(x)) {
                if (MP_is_pseudo_gen(x)) continue;
                if (MP_is_call_gen(x) || MP_gen_writes_memory(x)) return false;
                const int n = il::operand_count(x->opcode);
                for (int i = 1; i <= n; ++i) {
                    Record* o = x->operand(i);
                    if (!o || !(dflow_entry(x->opcode).def_mask & (1u << i))) continue;
                    if (!is(o, il::kind::kStd) && !is(o, il::kind::kCtd)) return false;
                }
            }
            return true;
        }
        void operand(Gen* g, Record* r, bool negative) {
            if (!ok) return;
            if (!r) {
                ok = false;
                return;
            }
            switch (r->kind) {
                case il::kind::kVar: case il::kind::kCnt: case il::kind::kPrg:
                    term.leaves.push_back({r, negative});
                    return;
                case il::kind::kStd: break;
                default: ok = false; return;
            }
            auto* s = static_cast<il::Std*>(r);
            Gen* d = s->definition();
            if (!d || d->kind != il::kind::kGen) {
                ok = false;
                return;
            }
            // The value must stay valid from its definition to the root.
            bool same_block = false;
            for (Gen* x = before(g); x; x = before(x)) {
                if (x == d) {
                    same_block = true;
                    break;
                }
            }
            if (d->opcode == kDiv && d->type == term.root->type) {
                ok = false;  // an integer division does not reassociate
                return;
            }
            if (!same_block || class_of(d->opcode) != term.cls || d->type != term.root->type || s->use_count != 1 ||
                il::operand_count(d->opcode) != 3 || !is(d->operand(1), il::kind::kStd)) {
                term.leaves.push_back({r, negative});
                return;
            }
            if (!quiet_between(d, g)) {
                ok = false;
                return;
            }
            // Its only read is the consumer's.
            int reads = 0;
            for (Gen* x = as_gen(d->link); x && !il::is_end_marker(x->opcode); x = as_gen(x->link))
                reads += MP_count_operand_reads(x, s);
            if (reads != 1) {
                term.leaves.push_back({r, negative});
                return;
            }
            term.interior.push_back(d);
            expand(d, negative);
        }
        void expand(Gen* g, bool negative) {
            operand(g, g->operand(2), negative);
            operand(g, g->operand(3), g->opcode == kSub ? !negative : negative);
        }
    } w{term};
    w.expand(root, false);
    return w.ok && !term.interior.empty();
}

bool MP_kicc_invariant_leaf(const Record* r, const Bvd* defs, const std::vector<Record*>& written) {
    if (is(r, il::kind::kCnt)) return true;
    int id = -1;
    if (is(r, il::kind::kVar)) {
        auto* v = static_cast<const il::Var*>(r);
        if (v->flags & il::var_flag::kVolatile) return false;
        id = v->coordinate_id;
    } else if (is(r, il::kind::kPrg)) {
        id = static_cast<const il::Prg*>(r)->coordinate_id;
    } else {
        return false;
    }
    if (id < 0 || !defs || (defs->flags & bvd_flag::kUntracked) || bv_test(defs, id)) return false;
    for (const Record* x : written)
        if (x == r) return false;
    return true;
}

namespace {

// Whether a gen of the term already combines exactly the invariant leaves.
bool already_grouped(const KiccTerm& term, const std::vector<bool>& invariant) {
    int count = 0;
    for (bool b : invariant) count += b;
    // A term of invariants alone moves out of the loop as it is.
    if (count < 2 || count == static_cast<int>(invariant.size())) return true;
    // The leaves come in evaluation order of a left-deep chain when the first
    // `count` leaves are the invariant ones.
    for (int i = 0; i < count; ++i)
        if (!invariant[static_cast<std::size_t>(i)]) return false;
    // The first two leaves belong to the deepest gen.
    Gen* deepest = term.interior.empty() ? term.root : term.interior.back();
    return deepest->operand(2) == term.leaves[0].operand && deepest->operand(3) == term.leaves[1].operand;
}

}  // namespace

int MP_kicc_rewrite(KiccTerm& term, const Bvd* defs, const std::vector<Record*>& written) {
    Gen* root = term.root;
    const auto type = static_cast<il::ValueTypeCode>(root->type);
    std::vector<bool> invariant;
    for (const KiccLeaf& l : term.leaves) invariant.push_back(MP_kicc_invariant_leaf(l.operand, defs, written));
    if (already_grouped(term, invariant)) return 0;
    // The constants fold into one; then the other invariants; then the rest.
    Cnt* constant = nullptr;
    std::vector<KiccLeaf> order;
    for (const KiccLeaf& l : term.leaves) {
        if (!is(l.operand, il::kind::kCnt)) continue;
        auto* k = static_cast<Cnt*>(l.operand);
        if (k->type != type) return 0;
        if (!constant) {
            constant = l.negative ? MP_fold(6, type, static_cast<Cnt*>(il::zero_constant(type)), k) : k;
        } else {
            constant = MP_fold(term.cls == 2 ? (l.negative ? 6 : 5) : 7, type, constant, k);
        }
        if (!constant) return 0;
    }
    for (std::size_t i = 0; i < term.leaves.size(); ++i)
        if (invariant[i] && !is(term.leaves[i].operand, il::kind::kCnt)) order.push_back(term.leaves[i]);
    if (constant) {
        const bool neutral = term.cls == 2 ? constant == il::zero_constant(type) : constant == il::one_constant(type);
        if (!neutral || order.empty()) order.push_back({constant, false});
    }
    for (std::size_t i = 0; i < term.leaves.size(); ++i)
        if (!invariant[i]) order.push_back(term.leaves[i]);
    if (order.size() < 2) return 0;

    // The gens, before the root; the last operation is the root's own.
    MP_adjust_use_counts(root, -1);
    Record* value = order[0].operand;
    bool negated = order[0].negative;
    for (std::size_t i = 1; i < order.size(); ++i) {
        const KiccLeaf& t = order[i];
        int opcode = kMult;
        Record* a = value;
        Record* b = t.operand;
        if (term.cls == 2) {
            if (!negated && !t.negative) opcode = kAdd;
            else if (!negated && t.negative) opcode = kSub;
            else if (negated && !t.negative) {
                opcode = kSub;
                a = t.operand;
                b = value;
                negated = false;
            } else {
                opcode = kAdd;
            }
        }
        // Commutative operations put the operand of the higher record kind first.
        if (opcode != kSub && b->kind > a->kind) std::swap(a, b);
        const bool last = i + 1 == order.size() && !negated;
        if (last) {
            root->opcode = static_cast<std::int16_t>(opcode);
            root->operand(2) = a;
            root->operand(3) = b;
        } else {
            il::Std* s = il::new_std(type);
            Gen* g = il::new_gen(opcode, type, before(root), s, a, b);
            if (!term.first_new) term.first_new = g;
            g->flags = root->flags;
            s->link = g;
            MP_adjust_use_counts(g, 1);
            value = s;
        }
    }
    if (negated) {
        root->opcode = kSub;
        root->operand(2) = il::zero_constant(type);
        root->operand(3) = value;
    }
    MP_adjust_use_counts(root, 1);
    for (Gen* d : term.interior) MP_delete_gen(d, nullptr, 1);
    return 1;
}

void MP_kicc() {
    note_placeholder_call("MP_kicc");
    Scr* region = current_region();
    if (!region || !region->parent || (mpa_switches().mpa_unit_mask & 0x200000)) return;
    if (!MP_loop_allows_eval(current_pud(), region)) return;
    const int length = current().glgbit_length;
    Bvd* defs = new_bvd(length);
    Bvd* d = new_bvd(length);
    std::vector<Record*> written;
    for (Oud* b = region->first_member; b; b = b->next_in_region)
        for (Gen* g = as_gen(b->begin); g && g != b->end; g = as_gen(g->link)) {
            if (MP_is_pseudo_gen(g)) continue;
            if (!MP_gen_def_ref(g, d, nullptr)) defs->flags |= bvd_flag::kUntracked;
            MP_bv_or(defs, d);
            const DflowEntry e = dflow_entry(g->opcode);
            for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
                Record* o = g->operand(i);
                if (o && (e.def_mask & (1u << i))) written.push_back(o);
            }
        }
    for (Scr* c = region->first_child; c; c = static_cast<Scr*>(c->link))
        if (c->def) MP_bv_or(defs, static_cast<Bvd*>(c->def));
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        for (Gen* g = before(b->end); g && g != b->begin_marker();) {
            Gen* prev = before(g);
            if (class_of(g->opcode) && MP_kicc_type(g->type)) {
                KiccTerm term;
                if (MP_kicc_collect(g, term) && MP_kicc_rewrite(term, defs, written)) {
                    MP_issue_opt_message_at_gen(8209, g, nullptr);
                    // Go on before the rewritten gens.
                    prev = before(term.first_new ? term.first_new : g);
                }
            }
            g = prev;
        }
    }
}

}  // namespace rzq::opt
