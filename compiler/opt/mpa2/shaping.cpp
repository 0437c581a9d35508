// Two-address shaping: the first operand of an integer operation becomes its
// result where a renaming allows it, as the two-address machine forms want.
#include <unordered_map>

#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/mpa2/mpa2.h"
#include "opt/mpa2/regvar.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Record;

namespace {

constexpr int kAdd = 9, kSub = 10, kMult = 11, kAnd = 48, kOr = 49, kExor = 50;
constexpr int kCallpe = 96, kConv = 43, kAsmst = 184;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

bool shaped_opcode(int op) {
    return op == kAdd || op == kSub || op == kMult || op == kAnd || op == kOr || op == kExor;
}

bool floating(int t) {
    return il::type_in_class(t, il::type_class::kReal) || il::type_in_class(t, il::type_class::kComplex);
}

bool is_temp(const Record* r) { return r && r->kind == il::kind::kStd; }

// The last gen of the block using each temporary, taken before the block is
// shaped: shaping puts only PRGs into operands, so no later use appears.
using LastUses = std::unordered_map<const Record*, Gen*>;

// `last`: the block's last uses, or null when g is past the block's end.
void shape_gen(il::Oud* block, Gen* g, const LastUses* last) {
    Record* r = g->operand(1);
    Record*& a = g->operand(2);
    Record*& b = g->operand(3);
    if (!r || !a || !b || a == r) return;
    const bool commutative = g->opcode != kSub;
    if (commutative && !is_temp(a) && is_temp(b)) std::swap(a, b);
    if (is_temp(a) && static_cast<il::Std*>(a)->use_count == 1) {
        Gen* d = static_cast<il::Std*>(a)->definition();
        if (!d || d->opcode == kAsmst || (d->operand(1) && d->operand(1)->kind == il::kind::kCtd) ||
            (d->opcode == kCallpe && d->operand(1) != a) ||
            (d->opcode == kConv && (d->type == il::type::kChar || (d->operand(1) && d->operand(1)->type != r->type))))
            return;
        if (r->kind == il::kind::kPrg) {
            if (r == b) return;
            Gen* after_d = gen_of(d->link);
            if (after_d != g && replace_operand_uses(r, nullptr, after_d, gen_previous(g)) != 0) return;
            replace_operand_uses(a, r, d, g);
        } else if (is_temp(r)) {
            Record* p = MP_new_prg(a->type);
            replace_operand_uses(a, p, d, g);
            auto at = last ? last->find(r) : LastUses::const_iterator{};
            replace_operand_uses(r, p, g, last && at != last->end() ? at->second : block->end);
            int id = coordinate_id_of(p);
            if (block->def && id >= 0) bv_set(static_cast<Bvd*>(block->def), id);
        }
        return;
    }
    if (commutative && b == r) std::swap(a, b);
}

}  // namespace

void MPA2_two_address_shaping() {
    for (il::Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (effective_level(u) == 0 || !u->first_block) continue;
        current_pud() = u;
        MP_restore_unit_state(u);
        for (il::Oud* b = next_block(u->first_block); b; b = next_block(b)) {
            if (b->flags & 0x400) continue;
            const LastUses last = last_temporary_uses(b->begin_marker(), b->end);
            bool inside = true;
            for (Gen* g = b->begin_marker(); g; g = gen_of(g->link)) {
                if (shaped_opcode(g->opcode) && !floating(g->type)) shape_gen(b, g, inside ? &last : nullptr);
                if (g == b->end) inside = false;
            }
        }
        MP_save_unit_state(u);
    }
}

}  // namespace rzq::opt
