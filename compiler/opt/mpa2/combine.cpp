// Address-component combination: the invariant part of a loop index moves
// into the base of the reference.
#include <cstdint>
#include <cstdio>

#include "il/constants.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/cmcc.h"
#include "opt/dataflow.h"
#include "opt/mpa2/mpa2.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Record;

namespace {

constexpr int kAdd = 9, kMult = 11, kSid = 176, kNoopt = 180, kCont = 181;
constexpr std::uint32_t kCombinedMark = kGenCseMark;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

bool address_int(const Record* r) { return r && (r->type == il::type::kI4 || r->type == il::type::kU4); }

bool region_invariant(il::Scr* region, Record* r) {
    if (!r) return false;
    if (r->kind == il::kind::kCnt) return true;
    if (r->kind != il::kind::kVar && r->kind != il::kind::kPrg) return false;
    int id = coordinate_id_of(r);
    if (id == -1) return false;
    auto* def = static_cast<Bvd*>(region->def);
    return !def || !bv_test(def, id);
}

bool single_use_temp(Record* r) {
    return r && r->kind == il::kind::kStd && static_cast<il::Std*>(r)->use_count == 1;
}

// The nearest gen before `from` in its block that writes `result`.
Gen* defining_gen(Gen* from, Record* result) {
    for (Gen* g = gen_previous(from); g; g = gen_previous(g)) {
        if (g->opcode == kSid || g->opcode == kCont) continue;
        if (il::operand_count(g->opcode) >= 1 && g->operand(1) == result) return g;
    }
    return nullptr;
}

bool scale_constant(Record* r) {
    if (!r || r->kind != il::kind::kCnt || !address_int(r)) return false;
    std::uint32_t v = static_cast<il::Cnt*>(r)->word(0);
    return v == 2 || v == 4 || v == 8 || v == 16 || v == 32 || v == 64;
}

// V keeps its value from A up to `end`.
bool not_redefined(Record* v, Gen* a, Gen* end) {
    if (v->kind == il::kind::kCnt || v->kind == il::kind::kStd) return true;
    if (v->kind != il::kind::kVar && v->kind != il::kind::kPrg) return false;
    int id = coordinate_id_of(v);
    if (id == -1) return false;
    ScratchCell* saved = scratch_cursor();
    Bvd* defs = borrow_scratch_bvd();
    bool reached = false;
    for (Gen* g = a; g; g = gen_of(g->link)) {
        if (g == end) {
            reached = true;
            break;
        }
        MP_dflow_gen(g, defs, nullptr, nullptr);
    }
    bool clear = reached && !bv_test(defs, id);
    restore_scratch_cursor(saved);
    return clear;
}

il::ValueTypeCode address_class_type(Record* a, Record* b) {
    auto cls = [](Record* r) {
        int t = r->type;
        if (t >= il::type::kI1 && t <= il::type::kI4) return 0;
        if ((t >= il::type::kU1 && t <= il::type::kU4) || t == il::type::kL1 || t == il::type::kL4 ||
            t == il::type::kL2)
            return 1;
        if (t == il::type::kP4) return 2;
        il::backend_internal_error(0x420003);
    };
    static const il::ValueTypeCode table[3][3] = {
        {il::type::kI4, il::type::kU4, il::type::kP4},
        {il::type::kU4, il::type::kU4, il::type::kP4},
        {il::type::kP4, il::type::kP4, il::type::kNone},
    };
    return table[cls(a)][cls(b)];
}

struct WalkState {
    il::Scr* region;
    Gen* after_insert = nullptr;
    int combined = 0;
};

void combine_reference(WalkState& w, il::Lgs* l, Gen* g) {
    Record* base = l->second;
    Record* index = l->first;
    if (!base || !index || (l->mode & 3) || !address_int(base) || !address_int(index) ||
        !region_invariant(w.region, base) || !single_use_temp(index))
        return;
    Gen* d = defining_gen(g, index);
    if (!d) return;
    Gen* m = nullptr;
    Gen* a = d;
    Record* scale = nullptr;
    if (d->opcode == kMult && address_int(d->operand(1))) {
        Record* p = d->operand(2);
        Record* q = d->operand(3);
        Record* y = single_use_temp(p) && scale_constant(q) ? p : single_use_temp(q) && scale_constant(p) ? q : nullptr;
        if (y) {
            m = d;
            scale = y == p ? q : p;
            a = defining_gen(d, y);
            if (!a) return;
        }
    }
    if (a->opcode != kAdd || !address_int(a->operand(1))) return;
    Record* inv = nullptr;
    Record* var = nullptr;
    if (region_invariant(w.region, a->operand(2))) {
        inv = a->operand(2);
        var = a->operand(3);
    } else if (region_invariant(w.region, a->operand(3))) {
        inv = a->operand(3);
        var = a->operand(2);
    }
    if (!inv || !var || !not_redefined(var, a, m ? m : g)) return;
    if (mpa_switches().mpa2_switches[10 + 'f' - 'a']) {
        auto id = [](const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)); };
        std::printf("Combining of address component was performed. \n");
        std::printf("  line=%.8d lgh=%.8x lgs=%.8x add1=%.8x mult=%.8x \n", 0, id(g), id(l), id(a), id(m));
    }
    if (!m) {
        a->operand(2) = base;
        a->operand(3) = inv;
        a->flags |= kCombinedMark;
        l->second = index;
        l->first = var;
    } else {
        a->opcode = kMult;
        a->operand(2) = inv;
        a->operand(3) = scale;
        a->flags |= kCombinedMark;
        m->operand(2) = var;
        m->operand(3) = scale;
        m->flags |= kCombinedMark;
        Record* part = a->operand(1);
        il::ValueTypeCode type = address_class_type(base, part);
        il::Std* t = il::new_std(type);
        t->use_count = 1;
        Gen* before = w.after_insert ? w.after_insert : g;
        Gen* add = il::new_gen(kAdd, type, il::ListPosition(before->previous), t, base, part);
        add->flags |= kCombinedMark;
        t->link = add;
        l->second = t;
    }
    ++w.combined;
}

}  // namespace

int MP_comb(il::Scr* region) {
    WalkState w{region};
    for (il::Oud* b = region->first_member; b; b = b->next_in_region) {
        Gen* insert = MP_oud_insert_point(b);
        w.after_insert = nullptr;
        bool passed = false;
        for (Gen* g = b->begin_marker(); g; g = gen_of(g->link)) {
            if (passed && !w.after_insert) w.after_insert = g;
            if (g == insert) passed = true;
            if (g->opcode == kNoopt) continue;
            int n = il::operand_count(g->opcode);
            for (int i = 1; i <= n; ++i) {
                Record* r = g->operand(i);
                if (r && (r->kind == il::kind::kBxd || r->kind == il::kind::kExd))
                    combine_reference(w, static_cast<il::Lgs*>(r), g);
            }
        }
    }
    return w.combined;
}

}  // namespace rzq::opt
