#include "back/constant_slots.h"
#include "il/constants.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/flow_graph.h"
#include "opt/mpa2/mpa2.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;

namespace {
constexpr int kDiv = 12;
constexpr int kMult = 11;

bool unit_optimized(const il::Pud* u) { return effective_level(u) != 0; }
}  // namespace

void MP_reciprocal_divide_block(il::Oud* block) {
    for (il::Record* r = block->begin; r; r = r->link) {
        if (r->kind != il::kind::kGen) break;
        auto* d = static_cast<Gen*>(r);
        if (d->opcode != kDiv || (d->type != il::type::kR4 && d->type != il::type::kR8)) continue;
        il::Record* a = d->operand(2);
        il::Record* b = d->operand(3);
        if (!a || !b || a->kind == il::kind::kCnt || b->kind == il::kind::kCnt) continue;
        il::Cnt* one = il::one_constant(d->type);
        back::allocate_constant_slot(one);
        il::Std* t = il::new_std(d->type);
        t->link = d;
        t->use_count = 1;
        il::Record* result = d->operand(1);
        d->operand(1) = t;
        d->operand(2) = one;
        il::new_gen(kMult, d->type, d, result, a, t);
        r = d->link;  // the new mult
    }
}

void MPA2_reciprocal_divide_loops() {
    for (il::Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
        if (!unit_optimized(u) || !u->first_block) continue;
        current_pud() = u;
        auto* root = static_cast<il::Scr*>(u->region_root);
        for (il::Scr* s = root; s; s = il::next_scr_node(0, s)) {
            if (!MP_loop_allows_reciprocal(u, s)) continue;
            for (il::Oud* b = s->first_member; b; b = b->next_in_region) MP_reciprocal_divide_block(b);
        }
    }
}

void MP_reciprocal_divide_units() {
    for (il::Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
        if (unit_optimized(u) || !mp_unit_options(u).reciprocal) continue;
        for (il::Oud* b = u->first_block; b; b = next_block(b)) MP_reciprocal_divide_block(b);
    }
}

}  // namespace rzq::opt
