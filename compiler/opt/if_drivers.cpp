#include <cstdint>

#include "il/constants.h"
#include "il/unit_records.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/if_opt.h"
#include "opt/peephole.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Cnt;
using il::Gen;
using il::Oud;
using il::Record;

namespace {

constexpr int kGoto = 152;

bool integer_constant(const Record* r) {
    return r && r->kind == il::kind::kCnt &&
           il::type_in_class(r->type, il::type_class::kInteger | il::type_class::kLogicalOrCharacter) &&
           r->type != il::type::kChar && r->type != il::type::kNchar && il::type_property_table[r->type].size <= 8 &&
           il::type_property_table[r->type].size > 0;
}

// The outcome of an integer branch on two constants: 1 taken, 0 not, -1 unknown.
int constant_outcome(const Gen* c) {
    const Record* a = c->operands()[1];
    const Record* b = c->operands()[2];
    if (!integer_constant(a) || !integer_constant(b) || a->type != b->type || a->type != c->type) return -1;
    const bool is_unsigned = il::type_in_class(a->type, il::type_class::kUnsigned);
    const std::int64_t x = MP_signed_constant_value(static_cast<const Cnt*>(a));
    const std::int64_t y = MP_signed_constant_value(static_cast<const Cnt*>(b));
    const int size = il::type_property_table[a->type].size;
    const std::uint64_t mask = size >= 8 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (8 * size)) - 1);
    const std::uint64_t ux = static_cast<std::uint64_t>(x) & mask, uy = static_cast<std::uint64_t>(y) & mask;
    const bool lt = is_unsigned ? ux < uy : x < y;
    const bool eq = ux == uy;
    switch (c->opcode) {
        case 160: return lt;
        case 161: return lt || eq;
        case 162: return eq;
        case 163: return !lt;
        case 164: return !lt && !eq;
        case 165: return !eq;
        default: return -1;
    }
}

}  // namespace

// Integer branches on two constants become a goto or nothing; the arm no
// longer reached loses its edge (and its block where the shape allows).
void MP_fold_constant_branches() {
    note_placeholder_call("MP_fold_constant_branches");
    il::Pud* u = current_pud();
    if (!u || !mpa_switches().constant_branch) return;
    for (Oud* b = u->first_block; b; b = next_block(b)) {
        Gen* c = MP_block_end_branch(b);
        if (!c || c != MP_last_real_gen(b) || c->opcode < 160 || c->opcode > 165) continue;
        const int taken = constant_outcome(c);
        if (taken < 0 || b->successor_count != 2) continue;
        auto* target = static_cast<Oud*>(c->operand(1));
        Oud* fall = next_block(b);
        if (!fall || target == fall || !has_edge(b, target) || !has_edge(b, fall)) continue;
        Oud* kept = taken ? target : fall;
        Oud* dead = taken ? fall : target;
        if (taken) {
            Record* label = c->operand(1);
            MP_change_gen_opcode(c, kGoto)->operand(1) = label;
        } else {
            MP_delete_gen(c, nullptr, 1);
        }
        const int before = b->successor_count;
        MP_remove_dead_arm(b, kept, 1);
        if (b->successor_count == before) MP_remove_edge(b, dead);
    }
}

// Straightening and gen motion out of if-structures: no rewrite of these
// yet; the unit is left as it is.
void MP_streamline_if() {
    note_placeholder_call("MP_streamline_if");
}
void Ifopt2GenMove() {
    note_placeholder_call("Ifopt2GenMove");
}

}  // namespace rzq::opt
