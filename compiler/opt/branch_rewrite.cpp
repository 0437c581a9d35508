#include "opt/branch_rewrite.h"

#include "il/constant_fold.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Record;

namespace opc {
inline constexpr int kMove = 8, kConv = 43;
inline constexpr int kNlt = 26, kNle = 27, kNge = 28, kNgt = 29;
inline constexpr int kLt = 56, kLe = 57, kEq = 58, kGe = 59, kGt = 60, kNe = 61;
inline constexpr int kBnlt = 158, kBnle = 159, kBlt = 160, kBle = 161, kBeq = 162, kBge = 163, kBgt = 164,
                     kBne = 165, kBnge = 166, kBngt = 167;
}  // namespace opc

bool is_compare(int opcode) {
    return (opcode >= opc::kNlt && opcode <= opc::kNgt) || (opcode >= opc::kLt && opcode <= opc::kNe);
}

bool is_var_or_prg(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }

// A VAR or PRG without a coordinate id: the data flow does not see it.
bool untracked(const Record* r) { return is_var_or_prg(r) && coordinate_id_of(r) < 0; }
bool tracked(const Record* r) { return is_var_or_prg(r) && coordinate_id_of(r) > 0; }

bool is_zero(const Record* r) {
    return r && r->kind == il::kind::kCnt && il::is_zero_constant(static_cast<const il::Cnt*>(r));
}

void count_use(Record* r, int delta) {
    if (r && r->kind == il::kind::kStd) {
        auto* s = static_cast<il::Std*>(r);
        s->use_count = static_cast<std::int16_t>(s->use_count + delta);
    }
}

// The branch's tested value when it compares it against the constant 0.
Record* tested_value(Gen* branch) {
    Record* a = branch->operand(2);
    Record* b = branch->operand(3);
    if (is_zero(b) && a && a->kind != il::kind::kCnt) return a;
    if (is_zero(a) && b && b->kind != il::kind::kCnt) return b;
    return nullptr;
}

bool fold_branch(Gen* branch) {
    if (!il::type_in_class(branch->type, il::type_class::kArithmetic | il::type_class::kLogicalOrCharacter) ||
        il::type_in_class(branch->type, il::type_class::kComplex))
        return false;
    Record* x = tested_value(branch);
    if (!x || untracked(x)) return false;
    Gen* compare = MP_prev_real_gen(branch);
    if (!compare || !is_compare(compare->opcode) || compare->operand(1) != x) return false;
    Record* a = compare->operand(2);
    Record* b = compare->operand(3);
    if (!a || !b || a == x || b == x || untracked(a) || untracked(b)) return false;
    const int opcode = MP_folded_branch_opcode(compare->opcode, branch->opcode == opc::kBne, compare->type);
    if (opcode == 0) return false;
    count_use(x, -1);
    count_use(a, +1);
    count_use(b, +1);
    branch->opcode = static_cast<std::int16_t>(opcode);
    branch->type = compare->type;
    branch->operand(2) = a;
    branch->operand(3) = b;
    return true;
}

}  // namespace

int MP_folded_branch_opcode(int compare, bool branch_when_true, il::ValueTypeCode type) {
    const bool real = il::type_in_class(type, il::type_class::kReal);
    if (branch_when_true) {
        switch (compare) {
            case opc::kNlt: return opc::kBnlt;
            case opc::kNle: return opc::kBnle;
            case opc::kNge: return opc::kBnge;
            case opc::kNgt: return opc::kBngt;
            case opc::kLt: return opc::kBlt;
            case opc::kLe: return opc::kBle;
            case opc::kEq: return opc::kBeq;
            case opc::kGe: return opc::kBge;
            case opc::kGt: return opc::kBgt;
            case opc::kNe: return opc::kBne;
            default: return 0;
        }
    }
    // Branch when the compare is false: a real compare keeps its sense on
    // unordered operands through the negated forms.
    switch (compare) {
        case opc::kNlt: return opc::kBlt;
        case opc::kNle: return opc::kBle;
        case opc::kNge: return opc::kBge;
        case opc::kNgt: return opc::kBgt;
        case opc::kLt: return real ? opc::kBnlt : opc::kBge;
        case opc::kLe: return real ? opc::kBnle : opc::kBgt;
        case opc::kEq: return opc::kBne;
        case opc::kGe: return real ? opc::kBnge : opc::kBlt;
        case opc::kGt: return real ? opc::kBngt : opc::kBle;
        case opc::kNe: return opc::kBeq;
        default: return 0;
    }
}

bool MP_forward_single_use_result(Gen* move) {
    if (!move || move->opcode != opc::kMove) return false;
    Record* source = move->operand(2);
    Record* result = move->operand(1);
    if (!source || source->kind != il::kind::kStd || !result) return false;
    auto* value = static_cast<il::Std*>(source);
    if (value->use_count != 1 || value->type != move->type) return false;
    Gen* producer = value->definition();
    if (!producer || producer->kind != il::kind::kGen || producer->operand(1) != value) return false;
    if (producer->opcode >= il::op::kFirstMachineOpcode ||
        (il::opcode_property_table[producer->opcode].flags & il::opflag::kCall))
        return false;
    if (il::type_in_class(move->type, il::type_class::kComplex | il::type_class::kAggregate)) return false;
    if (result->kind == il::kind::kStd) {
        // The producer lies before the move in its block.
        Gen* g = gen_previous(move);
        while (g && g != producer) g = gen_previous(g);
        if (!g) return false;
    } else if (!tracked(result) || MP_prev_real_gen(move) != producer) {
        return false;
    }
    // A conversion keeps its own result slot.
    if (producer->opcode == opc::kConv) return false;
    producer->operand(1) = result;
    value->link = nullptr;
    if (result->kind == il::kind::kStd) result->link = producer;
    MP_delete_gen(move, nullptr, 1);
    return true;
}

void MP_compare_branch_rewrite_unit(il::Pud* unit) {
    note_placeholder_call("MP_compare_branch_rewrite_unit");
    if (!unit) return;
    const MpaSwitches& s = mpa_switches();
    for (il::Oud* b = unit->first_block; b; b = next_block(b)) {
        if (!b->begin) continue;
        Record* r = b->begin->link;
        while (r && r->kind == il::kind::kGen && r != b->end) {
            auto* g = static_cast<Gen*>(r);
            Record* next = g->link;
            if (g->opcode == opc::kMove) {
                if (s.single_use_forwarding == 0) MP_forward_single_use_result(g);
            } else if ((g->opcode == opc::kBeq || g->opcode == opc::kBne) && !(s.branch_rewrite_mask & 0x08)) {
                fold_branch(g);
            }
            r = next;
        }
    }
}

}  // namespace rzq::opt
