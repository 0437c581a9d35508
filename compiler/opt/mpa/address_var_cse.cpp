// Address-variable CSE: when a block reaches storage several times through
// an address held in a variable that lives in memory (a dummy, a COMMON or
// module variable), the variable is read once into a temporary that those
// references then use. The run of references ends at any gen that may
// change the variable: a definition of it, a store through another
// address, a call or a barrier.
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Lgs;
using il::Oud;
using il::Record;

namespace {

constexpr int kLoad = 1, kStore = 2, kMove = 8;
constexpr std::uint32_t kSkipAddressVarCse = 0x10;  // mpa_pass_mask
// Gens looked at before a reference: bounds the work in long blocks.
constexpr int kWalkLimit = 400;

bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }

// The reference slot of a load (its source) or a store (its target).
Record* access_slot(Gen* g) {
    if (g->vector_length > 1) return nullptr;
    if (g->opcode == kLoad) return g->operand(2);
    if (g->opcode == kStore) return g->operand(1);
    return nullptr;
}

// The variable holding the address of a reference based on a type
// descriptor, when it is of neither the static nor the automatic group.
il::Var* address_var(Record* r) {
    if (!is(r, il::kind::kBxd)) return nullptr;
    auto* l = static_cast<Lgs*>(r);
    if (!is(l->link, il::kind::kTed) || !is(l->second, il::kind::kVar)) return nullptr;
    auto* v = static_cast<il::Var*>(l->second);
    if (il::var_storage_group(v) != 0 || (v->flags & il::var_flag::kVolatile)) return nullptr;
    if (!il::type_in_class(v->type, il::type_class::kInteger) || il::type_in_class(v->type, il::type_class::kAggregate))
        return nullptr;
    return v;
}

bool names_base(Record* r, const il::Var* v) {
    if (!r) return false;
    if (il::is_lgs_kind(r->kind)) return r->link == v;
    bool found = false;
    MP_each_list_item(r, [&](Record*& item) { found |= names_base(item, v); });
    return found;
}

enum class Step { kSameAddress, kOther, kStop };

// What an earlier gen means for the references through v.
Step classify(Gen* g, const il::Var* v) {
    if (MP_is_pseudo_gen(g)) return Step::kOther;
    const int op = g->opcode;
    if (op < 0 || op >= il::op::kFirstMachineOpcode) return Step::kStop;
    const int n = il::operand_count(op);
    // The variable's own storage is read or written here.
    for (int i = 1; i <= n; ++i)
        if (names_base(g->operand(i), v)) return Step::kStop;
    if (Record* slot = access_slot(g)) {
        if (op == kLoad && g->operand(1) == v) return Step::kStop;
        if (address_var(slot) == v) return Step::kSameAddress;
        return op == kStore ? Step::kStop : Step::kOther;
    }
    const auto flags = il::opcode_property_table[op].flags;
    if (flags & (il::opflag::kCall | il::opflag::kBarrier | il::opflag::kControl | il::opflag::kEffects) ||
        MP_is_call_gen(g) || g->vector_length > 1)
        return Step::kStop;
    const DflowEntry e = dflow_entry(op);
    if (e.special != 0 || (e.dflow_class != 0 && e.dflow_class != 1 && e.dflow_class != 2)) return Step::kStop;
    for (int i = 1; i <= n; ++i) {
        Record* r = g->operand(i);
        if (!r || !(i == 1 || (e.def_mask & (1u << i)))) continue;
        if (r == v || il::is_lgs_kind(r->kind)) return Step::kStop;
    }
    return Step::kOther;
}

// Reads v once before each run of references through it that has two or
// more members, from the block's last gen to its first.
void share_in_block(Oud* b) {
    for (Gen* c = gen_previous_in_block(b->end, b); c;) {
        Gen* before = gen_previous_in_block(c, b);
        Record* slot = access_slot(c);
        il::Var* v = slot ? address_var(slot) : nullptr;
        if (!v || classify(c, v) != Step::kSameAddress) {
            c = before;
            continue;
        }
        bool second = false, complete = true;
        Gen* stop = nullptr;
        int budget = kWalkLimit;
        for (Gen* g = before; g; g = gen_previous_in_block(g, b)) {
            if (budget-- == 0) {
                complete = false;
                break;
            }
            const Step s = classify(g, v);
            if (s == Step::kStop) {
                stop = g;
                break;
            }
            second |= s == Step::kSameAddress;
        }
        if (second && complete) {
            il::Std* t = il::new_std(v->type);
            Gen* move =
                MP_make_gen_from_template(kMove, v->type, t, v, nullptr, stop ? stop : b->begin_marker(), kAfter);
            MP_replace_operand_uses(v, t, static_cast<Gen*>(move->link), c, 0);
            // The references of the run now read the temporary.
            before = stop;
        }
        c = before;
    }
}

}  // namespace

void MP_cse_address_vars(il::Pud* unit) {
    note_placeholder_call("MP_cse_address_vars");
    if (!unit || phase_mode() != 0 || (mpa_switches().mpa_pass_mask & kSkipAddressVarCse)) return;
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        if (!b->begin || !b->end) continue;
        share_in_block(b);
    }
}

}  // namespace rzq::opt
