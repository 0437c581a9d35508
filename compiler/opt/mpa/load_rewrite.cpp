// Load rewriting: a load through an address value (a reference based on a
// type descriptor) that an earlier load or store of the same block already
// read or wrote becomes a move of that access's value.
// Only what the gens between the two show is trusted: any store that may
// overlap, any call or barrier, and any redefinition of the value or of
// the address operands keeps the load.
#include <set>

#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/oct.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Lgs;
using il::Oud;
using il::Record;

namespace {

constexpr int kLoad = 1, kStore = 2, kAddr = 5, kAddrb = 7, kMove = 8;
constexpr std::uint32_t kSkipLoadRewrite = 0x08;  // mpa_pass_mask
constexpr std::uint16_t kAlwaysOverlaps = 0x0400;  // storage-reference flag
// Gens looked at before a load: bounds the work in long blocks.
constexpr int kWalkLimit = 400;

bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }

// Integers, logicals and REAL(4), REAL(8): values a move copies whole.
bool scalar_type(int t) {
    namespace k = il::type;
    switch (t) {
        case k::kI1: case k::kI2: case k::kI4: case k::kI8: case k::kU1: case k::kU2: case k::kU4: case k::kU8:
        case k::kR4: case k::kR8: case k::kL1: case k::kL2: case k::kL4: case k::kL8:
            return il::type_property_table[t].size != 0;
        default:
            return false;
    }
}

// A reference `address + index * scale + displacement` of a plain scalar
// value, with nothing else attached to it.
Lgs* address_reference(Record* r) {
    if (!is(r, il::kind::kBxd)) return nullptr;
    auto* l = static_cast<Lgs*>(r);
    constexpr std::uint16_t kAttached = il::lgs_flag::kFourthOperand | il::lgs_flag::kFourthData | kAlwaysOverlaps;
    if (!is(l->link, il::kind::kTed) || l->third || (l->flags & kAttached) || (l->flag_byte & 0x02)) return nullptr;
    return scalar_type(l->type) ? l : nullptr;
}

// A local scalar that no pointer can reach and no other name shares.
bool unaliased_local(const il::Var* v) {
    constexpr std::uint32_t kAliasing = il::var_flag::kTarget | il::var_flag::kVolatile | il::var_flag::kAdref |
                                        il::var_flag::kExposure | il::var_flag::kA | il::var_flag::kNeverTracked |
                                        il::var_flag::kAssociationUntracked | il::var_flag::kEquivalenceMember |
                                        il::var_flag::kCommon | il::var_flag::kIndirectCommon;
    return coordinate_id_of(v) >= 0 && il::var_storage_group(v) == 2 && !(v->flags & kAliasing) &&
           !(v->flags2 & (il::var_flag2::kHostAssociated | il::var_flag2::kDescriptorHeld)) &&
           !equivalence_member(v) && !common_member(v) && !(v->layout_flags & il::var_layout::kArray) &&
           !il::type_in_class(v->type, il::type_class::kAggregate);
}

// An address operand whose value the block's gens alone can change: none,
// a constant, a temporary, or a tracked register value or local.
bool plain_value(const Record* r) {
    if (!r || is(r, il::kind::kCnt) || is(r, il::kind::kStd)) return true;
    if (is(r, il::kind::kPrg)) return coordinate_id_of(r) >= 0;
    return is(r, il::kind::kVar) && unaliased_local(static_cast<const il::Var*>(r));
}

bool same_reference(const Lgs* a, const Lgs* b) {
    return a->type == b->type && (a->mode & 3) == (b->mode & 3) && a->displacement == b->displacement &&
           MP_same_operand(a->first, b->first) && MP_same_operand(a->second, b->second);
}

// Two references through the same address and index whose bytes do not meet.
bool disjoint(const Lgs* a, const Lgs* b) {
    if ((a->mode & 3) != (b->mode & 3) || !MP_same_operand(a->first, b->first) ||
        !MP_same_operand(a->second, b->second))
        return false;
    const long long da = a->displacement, db = b->displacement;
    const long long sa = il::type_property_table[a->type].size, sb = il::type_property_table[b->type].size;
    return da + sa <= db || db + sb <= da;
}

// What a gen between the earlier access and the load allows.
class Between {
public:
    explicit Between(Lgs* ref) : ref_(ref) {}

    // False when the gen may change the referenced storage or an address operand.
    bool pass(Gen* g) {
        if (MP_is_pseudo_gen(g)) return true;
        const int op = g->opcode;
        if (op < 0 || op >= il::op::kFirstMachineOpcode || g->vector_length > 1) return false;
        const auto flags = il::opcode_property_table[op].flags;
        if (flags & (il::opflag::kCall | il::opflag::kBarrier | il::opflag::kControl)) return false;
        if ((flags & il::opflag::kEffects) && op != kAddr && op != kAddrb) return false;
        if (MP_is_call_gen(g)) return false;
        const DflowEntry e = dflow_entry(op);
        if (e.special != 0 || (e.dflow_class != 0 && e.dflow_class != 1 && e.dflow_class != 2)) return false;
        const int n = il::operand_count(op);
        for (int i = 1; i <= n; ++i) {
            Record* r = g->operand(i);
            if (!r || !(i == 1 || (e.def_mask & (1u << i)))) continue;
            if (il::is_lgs_kind(r->kind)) {
                // Only a plain store beside the referenced bytes.
                Lgs* s = op == kStore && i == 1 ? address_reference(r) : nullptr;
                if (!s || !disjoint(s, ref_)) return false;
                continue;
            }
            if (r == ref_->first || r == ref_->second) return false;
            if (is(r, il::kind::kVar) && !unaliased_local(static_cast<il::Var*>(r))) return false;
            defined_.insert(r);
        }
        return true;
    }
    bool redefined(const Record* r) const { return defined_.count(r) != 0; }

private:
    Lgs* ref_;
    std::set<const Record*> defined_;
};

struct Earlier {
    Gen* access = nullptr;
    Record* value = nullptr;
};

// The nearest earlier load or store of the load's reference whose value
// the load may take; none when a gen between forbids it.
Earlier earlier_access(Gen* load, Lgs* ref, Oud* b) {
    Between between(ref);
    int budget = kWalkLimit;
    for (Gen* g = gen_previous_in_block(load, b); g && budget-- > 0; g = gen_previous_in_block(g, b)) {
        Lgs* other = nullptr;
        Record* value = nullptr;
        if (g->opcode == kLoad && g->vector_length <= 1) {
            other = address_reference(g->operand(2));
            value = g->operand(1);
        } else if (g->opcode == kStore && g->vector_length <= 1) {
            other = address_reference(g->operand(1));
            value = g->operand(2);
        }
        if (other && same_reference(other, ref)) {
            if (g->type != load->type || !value || value->type != load->type || il::is_lgs_kind(value->kind) ||
                coordinate_id_of(other) < 0 || between.redefined(value))
                return {};
            if (!is(value, il::kind::kStd) && !is(value, il::kind::kCnt) && !plain_value(value)) return {};
            return {g, value};
        }
        if (!between.pass(g)) return {};
    }
    return {};
}

// A load into a temporary through an address value that may be rewritten.
// (An earlier access through the same temporary address is its second use.)
Lgs* candidate(Gen* g) {
    if (g->opcode != kLoad || g->vector_length > 1 || !is(g->operand(1), il::kind::kStd)) return nullptr;
    Lgs* l = address_reference(g->operand(2));
    if (!l || l->type != g->type || g->operand(1)->type != g->type || coordinate_id_of(l) < 0) return nullptr;
    Record* a = l->second;
    if (!a || is(a, il::kind::kCnt) || !plain_value(a) || !plain_value(l->first)) return nullptr;
    return l;
}

// The load becomes a move of the earlier value. Its reads are left to copy
// propagation: the use counts of temporaries do not tell whether a later
// block still reads the load's result.
void rewrite(Gen* load, Record* value) {
    Record* result = load->operand(1);
    const il::ValueTypeCode type = load->type;
    MP_adjust_use_counts(load, -1);
    Gen* move = MP_change_gen_opcode(load, kMove);
    move->type = type;
    move->operand(1) = result;
    move->operand(2) = value;
    result->link = move;
    if (is(value, il::kind::kStd)) ++static_cast<il::Std*>(value)->use_count;
}

void rewrite_block(Oud* b, il::Pud* u) {
    for (Gen* g = gen_previous_in_block(b->end, b); g;) {
        Gen* before = gen_previous_in_block(g, b);
        Lgs* ref = candidate(g);
        const Earlier e = ref ? earlier_access(g, ref, b) : Earlier{};
        // A stored REAL may still carry the x87's wider precision; only EVAL
        // permission lets the load skip the store's rounding.
        const bool rounding = e.access && e.access->opcode == kStore && !is(e.value, il::kind::kCnt) &&
                              il::is_real_type(g->type) && !MP_loop_allows_eval(u, b->region);
        // The rewrite leaves the gens after it as they were for the scan.
        if (e.access && !rounding) rewrite(g, e.value);
        g = before;
    }
}

}  // namespace

void MP_load_rewrite_unit(il::Pud* unit) {
    note_placeholder_call("MP_load_rewrite_unit");
    if (!unit || phase_mode() != 0 || (mpa_switches().mpa_pass_mask & kSkipLoadRewrite)) return;
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        if (!b->begin || !b->end) continue;
        rewrite_block(b, unit);
    }
}

}  // namespace rzq::opt
