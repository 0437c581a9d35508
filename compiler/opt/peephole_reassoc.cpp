// Compare reassociation: a branch on (x op K) against a loop-invariant load
// y compares x with y combined with K by the opposite operation.
#include "il/constant_fold.h"
#include "il/internal_error.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/compare_codes.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/opt_messages.h"
#include "opt/peephole.h"
#include "opt/placeholders.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;

namespace {

constexpr int kLoad = 1, kAdd = 9, kSub = 10, kMult = 11, kDiv = 12;

bool is_kind(const Record* r, int k) { return r && r->kind == k; }
il::Std* as_std(Record* r) { return is_kind(r, il::kind::kStd) ? static_cast<il::Std*>(r) : nullptr; }

// A temporary read once, and its defining gen.
Gen* single_use_definition(Record* r) {
    il::Std* t = as_std(r);
    if (!t || t->use_count != 1) return nullptr;
    Gen* d = t->definition();
    return d && d->kind == il::kind::kGen && d->operand(1) == r ? d : nullptr;
}

bool in_region(const Oud* b, const il::Scr* s) {
    for (auto* r = static_cast<const il::Scr*>(b->region); r; r = r->parent)
        if (r == s) return true;
    return false;
}

// Whether some block of the region (nested loops included) defines the id.
bool region_defines(il::Pud* u, const il::Scr* s, int id) {
    if (id < 0) return true;
    for (Oud* b = u->first_block; b; b = next_block(b)) {
        if (!in_region(b, s)) continue;
        if (!b->def) return true;
        if (bv_test(static_cast<Bvd*>(b->def), id)) return true;
    }
    return false;
}

bool variable_kind(const Record* r) { return is_kind(r, il::kind::kVar) || is_kind(r, il::kind::kPrg); }

// The reference read by the load, with its area a tracked VAR or none.
il::Lgs* reference_operand(Record* r);
il::Lgs* load_reference(Gen* load) { return reference_operand(load->operand(2)); }

bool invariant_reference(il::Pud* u, const il::Scr* s, il::Lgs* l) {
    if (region_defines(u, s, coordinate_id_of(l))) return false;
    for (Record* part : {l->first, l->second, l->third}) {
        if (!part) continue;
        if (!variable_kind(part) || region_defines(u, s, coordinate_id_of(part))) return false;
    }
    return true;
}

bool varying_reference(il::Pud* u, const il::Scr* s, il::Lgs* l) {
    for (Record* part : {l->first, l->second}) {
        if (!part) continue;
        if (!variable_kind(part) || region_defines(u, s, coordinate_id_of(part))) return true;
    }
    return false;
}

// A storage reference operand with a coordinate id and a tracked VAR area or none.
il::Lgs* reference_operand(Record* r) {
    if (!r || !il::is_lgs_kind(r->kind) || coordinate_id_of(r) == -1) return nullptr;
    auto* l = static_cast<il::Lgs*>(r);
    Record* area = l->base();
    if (area && !(is_kind(area, il::kind::kVar) && coordinate_id_of(area) != -1)) return nullptr;
    return l;
}
bool memory_operand(Record* r) { return reference_operand(r) != nullptr; }

// The next real gen after g, or null at the block's end.
Gen* next_real(Oud* b, Gen* g) {
    Gen* n = MP_next_real_gen(g);
    return n && n != b->end ? n : nullptr;
}

int opposite_operation(int op) {
    switch (op) {
        case kAdd: return kSub;
        case kSub: return kAdd;
        case kMult: return kDiv;
        case kDiv: return kMult;
        default: il::backend_internal_error(0x420001);
    }
}

}  // namespace

int MP_peep_compare_reassoc(Oud* b, Gen* c) {
    il::Pud* u = current_pud();
    auto* s = static_cast<il::Scr*>(b->region);
    if (!u || !s || !MP_loop_allows_eval(u, s)) return 0;
    if (c->opcode < 158 || c->opcode > 167) return 0;
    // The rewrite moves K to the other side; an integer y - K may overflow
    // where x + K did not, so only floating compares are rewritten.
    if (!il::type_in_class(c->type, il::type_class::kReal)) return 0;
    // In the whole unit nothing is known to stay unchanged between the loads.
    if (s->level == 0 || !s->parent) return 0;
    // y is a temporary loaded by L2, or the reference read by C itself.
    Gen* d2 = single_use_definition(c->operand(2));
    Gen* d3 = single_use_definition(c->operand(3));
    const bool ref2 = !d2 && memory_operand(c->operand(2));
    const bool ref3 = !d3 && memory_operand(c->operand(3));
    const bool y_second = (ref3 || (d3 && d3->opcode == kLoad)) && d2 && d2->opcode != kLoad;
    const bool y_first = (ref2 || (d2 && d2->opcode == kLoad)) && d3 && d3->opcode != kLoad;
    if (!y_first && !y_second) return 0;
    Gen* l2 = y_second ? d3 : d2;
    Gen* n = y_second ? d2 : d3;
    if (n->opcode != kAdd && n->opcode != kSub && n->opcode != kMult && n->opcode != kDiv) return 0;
    if (n->type != c->type || (l2 && l2->type != c->type)) return 0;
    il::Lgs* r2 = l2 ? load_reference(l2) : reference_operand(c->operand(y_second ? 3 : 2));
    if (!r2 || r2->type != c->type || !invariant_reference(u, s, r2)) return 0;
    // N = X op K or K op X, X a temporary read once, loaded by L1.
    int x_slot = 0;
    if (as_std(n->operand(2)) && is_kind(n->operand(3), il::kind::kCnt))
        x_slot = 2;
    else if (as_std(n->operand(3)) && is_kind(n->operand(2), il::kind::kCnt) && n->opcode != kDiv)
        x_slot = 3;
    if (!x_slot) return 0;
    auto* k = static_cast<il::Cnt*>(n->operand(x_slot == 2 ? 3 : 2));
    if (k->type != c->type) return 0;
    if ((n->opcode == kMult || n->opcode == kDiv) && il::constant_equals_zero(k)) return 0;
    Gen* l1 = single_use_definition(n->operand(x_slot));
    if (!l1 || l1->opcode != kLoad || l1->type != c->type) return 0;
    il::Lgs* r1 = load_reference(l1);
    if (!r1 || !varying_reference(u, s, r1)) return 0;
    // L1, N, L2, C or L2, L1, N, C, one after the other (L1, N, C without L2).
    const bool order1 = l2 ? next_real(b, l1) == n && next_real(b, n) == l2 && next_real(b, l2) == c
                           : next_real(b, l1) == n && next_real(b, n) == c;
    const bool order2 = l2 && next_real(b, l2) == l1 && next_real(b, l1) == n && next_real(b, n) == c;
    if (!order1 && !order2) return 0;
    const bool negative = il::constant_is_negative(k);
    if (!negative && il::constant_may_be_negative(k)) return 0;
    int branch = c->opcode;
    if (negative && (n->opcode == kMult || n->opcode == kDiv)) {
        // x * K < y with K < 0 is y / K < x: the operands exchange.
        branch = MP_swap_branch_code(c->opcode);
        if (!branch) return 0;
    }
    const int n_slot = y_second ? 2 : 3;  // where C reads N's result
    const int y_slot = 5 - n_slot;
    Record* x = l1->operand(1);
    if (!l2) {
        // C's reference is read by a load of its own before N.
        il::Std* t = il::new_std(c->type);
        l2 = il::new_gen(kLoad, c->type, il::ListPosition(n->previous), t, r2);
        t->link = l2;
        t->use_count = 1;
        c->operand(y_second ? 3 : 2) = t;
    }
    Record* y = l2->operand(1);
    Record* result = n->operand(1);
    if (x_slot == 2 || n->opcode == kAdd || n->opcode == kMult) {
        // (x op K) REL y and (K op x) REL y  =>  x REL (y op' K).
        n->opcode = static_cast<std::int16_t>(opposite_operation(n->opcode));
        n->operand(2) = y;
        n->operand(3) = k;
        c->operand(n_slot) = x;
        c->operand(y_slot) = result;
    } else {
        // (K - x) REL y  =>  (K - y) REL x.
        n->operand(x_slot) = y;
        c->operand(y_slot) = x;
    }
    c->opcode = static_cast<std::int16_t>(branch);
    MP_move_gen_after(n, l2);
    MP_issue_opt_message_near(8209, n);
    return 1;
}

}  // namespace rzq::opt
