// Tree height reduction, in the form this compiler makes: in a loop region
// whose evaluation order may change, a product or quotient of two real
// quotients becomes one quotient of two products, (x/a)*(y/b) ->
// (x*y)/(a*b) and (x/a)/(y/b) -> (x*b)/(a*y): one division fewer.
#include <cstdint>
#include <utility>

#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/gen_utils.h"
#include "opt/oct.h"
#include "opt/opt_messages.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kMult = 11, kDiv = 12;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

bool real_type(il::ValueTypeCode t) {
    return il::type_in_class(t, il::type_class::kReal) && !il::type_in_class(t, il::type_class::kComplex);
}

// A leaf the rewrite may read later than before: a value slot, a variable,
// a register value or a constant.
bool plain_leaf(const Record* r) {
    if (!r) return false;
    switch (r->kind) {
        case il::kind::kStd: case il::kind::kVar: case il::kind::kPrg: case il::kind::kCnt: return true;
        default: return false;
    }
}

// The single-use value's defining division of the type, in the block before `use`.
Gen* quotient(Record* r, il::ValueTypeCode type) {
    if (!r || r->kind != il::kind::kStd) return nullptr;
    auto* s = static_cast<il::Std*>(r);
    Gen* d = s->definition();
    if (s->use_count != 1 || !d || d->kind != il::kind::kGen || d->opcode != kDiv || d->type != type ||
        d->operand(1) != r || !plain_leaf(d->operand(2)) || !plain_leaf(d->operand(3)))
        return nullptr;
    return d;
}

// Nothing between `from` (exclusive) and `to` (exclusive), other than the
// two quotients, calls, stores or writes a variable or register value.
bool quiet_between(Gen* from, Gen* to, Gen* skip1, Gen* skip2) {
    for (Gen* g = gen_of(from->link); g && g != to; g = gen_of(g->link)) {
        if (g == skip1 || g == skip2 || MP_is_pseudo_gen(g)) continue;
        if (g->opcode >= il::op::kFirstMachineOpcode) return false;
        if (il::opcode_property_table[g->opcode].flags & (il::opflag::kCall | il::opflag::kControl)) return false;
        Record* r = g->operand(1);
        if (!r || r->kind != il::kind::kStd) return false;
    }
    return true;
}

// The earlier of two gens of one block, null when either is not before `root`.
Gen* first_of(Gen* a, Gen* b, Gen* root) {
    bool seen_a = false, seen_b = false;
    for (Gen* g = MP_prev_real_gen(root); g; g = MP_prev_real_gen(g)) {
        if (g == a) seen_a = true;
        if (g == b) seen_b = true;
        if (seen_a && seen_b) return g;
    }
    return nullptr;
}

bool reduce(Gen* root) {
    if ((root->opcode != kMult && root->opcode != kDiv) || !real_type(root->type)) return false;
    Gen* left = quotient(root->operand(2), root->type);
    Gen* right = quotient(root->operand(3), root->type);
    if (!left || !right || left == right) return false;
    Gen* first = first_of(left, right, root);
    if (!first || !quiet_between(first, root, left, right)) return false;
    Record* x = left->operand(2);
    Record* a = left->operand(3);
    Record* y = right->operand(2);
    Record* b = right->operand(3);
    // (x/a)*(y/b) = (x*y)/(a*b); (x/a)/(y/b) = (x*b)/(a*y).
    if (root->opcode == kDiv) std::swap(y, b);
    left->opcode = kMult;
    left->operand(2) = x;
    left->operand(3) = y;
    right->opcode = kMult;
    right->operand(2) = a;
    right->operand(3) = b;
    root->opcode = kDiv;
    Gen* before = MP_prev_real_gen(root);
    if (before != right) {
        MP_unlink_gen(right);
        il::insert_gen_after(right, il::ListPosition(gen_previous(root)));
    }
    if (MP_prev_real_gen(right) != left) {
        MP_unlink_gen(left);
        il::insert_gen_after(left, il::ListPosition(gen_previous(right)));
    }
    MP_issue_opt_message_near(8209, root);
    return true;
}

}  // namespace

void MP_tree_height_reduction() {
    note_placeholder_call("MP_tree_height_reduction");
    const MpaSwitches& sw = mpa_switches();
    il::Pud* unit = current_pud();
    MpaWorkArea* w = work_area();
    auto* region = w ? static_cast<Scr*>(w->slots[slot::kCurrentRegion].pointer) : nullptr;
    if (!unit || !region || sw.thr_max_num == 0 || (sw.mpa_unit_mask & (1u << 27)) || phase_mode() != 0 ||
        !MP_loop_allows_eval(unit, region))
        return;
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        if (b->region != region || !b->begin || !b->end) continue;
        for (Gen* g = MP_prev_real_gen(b->end); g && g != b->begin_marker(); g = MP_prev_real_gen(g))
            reduce(g);
    }
}

}  // namespace rzq::opt
