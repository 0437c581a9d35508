// Base folding of the peephole stage: a BXD whose base is a temporary
// computed as u + K, K + u, u - K or u + v takes the sum into its
// displacement or its index.
#include <cstdint>

#include "il/storage_refs.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
#include "opt/peephole.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;

namespace {

constexpr int kLoad = 1, kStore = 2, kAddr = 5, kAdd = 9, kSub = 10, kBload = 72, kBstore = 73;

bool is_kind(const Record* r, int k) { return r && r->kind == k; }

// A 4-byte integer or address value.
bool address_sized(const Record* r) {
    if (!r) return false;
    const int t = r->type;
    return (t == il::type::kI4 || t == il::type::kU4 || t == il::type::kP4);
}

// An integer constant whose value fits a displacement.
bool displacement_constant(const Record* r, std::int64_t* value) {
    if (!is_kind(r, il::kind::kCnt) || !address_sized(r)) return false;
    *value = MP_signed_constant_value(static_cast<const il::Cnt*>(r));
    return true;
}

// The operand keeps its value from D to G (both in one list, D first).
bool kept_between(Record* v, Gen* d, Gen* g) {
    if (is_kind(v, il::kind::kStd) || is_kind(v, il::kind::kCnt)) return true;
    if (!is_kind(v, il::kind::kVar) && !is_kind(v, il::kind::kPrg)) return false;
    const int id = coordinate_id_of(v);
    if (id < 0) return false;
    ScratchCell* saved = scratch_cursor();
    Bvd* defs = borrow_scratch_bvd();
    bool reached = false;
    for (Record* r = d->link; r && r->kind == il::kind::kGen; r = r->link) {
        if (r == g) {
            reached = true;
            break;
        }
        auto* x = static_cast<Gen*>(r);
        // A result of v itself, or a call or barrier on the way, may change it.
        const std::uint8_t f = il::opcode_property_table[x->opcode & 0x3ff].flags;
        if ((il::operand_count(x->opcode) > 0 && x->operand(1) == v) ||
            (f & (il::opflag::kCall | il::opflag::kBarrier | il::opflag::kEffects)))
            break;
        MP_dflow_gen(x, defs, nullptr, nullptr);
    }
    const bool clear = reached && !bv_test(defs, id);
    restore_scratch_cursor(saved);
    return clear;
}

bool fits(std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

void add_use(Record* r) {
    if (is_kind(r, il::kind::kStd)) ++static_cast<il::Std*>(r)->use_count;
}

}  // namespace

int MP_fold_base_register(Gen* g, Oud* block) {
    (void)block;
    int slot = 0;
    switch (g->opcode) {
        case kLoad: case kBload: case kAddr: slot = 2; break;
        case kStore: case kBstore: slot = 1; break;
        default: return 0;
    }
    Record* ref = g->operand(slot);
    if (!is_kind(ref, il::kind::kBxd)) return 0;
    auto* r = static_cast<il::Lgs*>(ref);
    if (r->first || (r->mode & 3)) return 0;  // an index, or a scaled one
    auto* b = is_kind(r->second, il::kind::kStd) ? static_cast<il::Std*>(r->second) : nullptr;
    if (!b || b->use_count < 1 || !address_sized(b)) return 0;
    Gen* d = b->definition();
    if (!d || d->kind != il::kind::kGen || d->operand(1) != b || (d->opcode != kAdd && d->opcode != kSub)) return 0;
    Record* u = d->operand(2);
    Record* v = d->operand(3);
    if (!address_sized(u) || !address_sized(v) || !kept_between(u, d, g) || !kept_between(v, d, g)) return 0;
    std::int64_t k = 0;
    Record* new_base = nullptr;
    Record* new_index = nullptr;
    std::int64_t disp = r->displacement;
    if (d->opcode == kSub) {
        if (is_kind(u, il::kind::kCnt) || !displacement_constant(v, &k)) return 0;
        new_base = u;
        disp -= k;
    } else if (displacement_constant(u, &k)) {
        if (is_kind(v, il::kind::kCnt)) return 0;
        new_base = v;
        disp += k;
    } else if (displacement_constant(v, &k)) {
        new_base = u;
        disp += k;
    } else {
        new_base = u;
        new_index = v;
    }
    if (!fits(disp) || is_kind(new_base, il::kind::kCnt)) return 0;
    r->second = new_base;
    r->first = new_index;
    r->displacement = static_cast<std::int32_t>(disp);
    if (--b->use_count == 0) {
        // The sum's reads pass to the reference.
        d->opcode = 181;
        d->type = il::type::kNone;
        d->flags = 0;
        d->operand(1) = nullptr;
        d->operand(2) = nullptr;
        d->operand(3) = nullptr;
    } else {
        add_use(new_base);
        add_use(new_index);
    }
    return 1;
}

}  // namespace rzq::opt
