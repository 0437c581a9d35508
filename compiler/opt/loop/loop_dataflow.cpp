#include "opt/loop/loop_dataflow.h"

#include <cstring>
#include <map>

#include "il/operations.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/unit_state.h"

namespace rzq::opt {

namespace {
std::map<il::Scr*, LoopBusyVectors>& table() {
    static std::map<il::Scr*, LoopBusyVectors> t;
    return t;
}

void clear_bits(Bvd* v) {
    if (v) std::memset(v->bits(), 0, static_cast<std::size_t>(v->length));
}
}  // namespace

LoopBusyVectors& loop_busy_vectors(il::Scr* region) { return table()[region]; }

LoopBusyVectors& new_loop_busy_vectors(il::Scr* region) {
    LoopBusyVectors& v = table()[region];
    const int length = current().glgbit_length;
    v.busy_in_loop = new_bvd(length);
    v.keep_mask = new_bvd(length);
    MP_bv_not(v.keep_mask);
    return v;
}

void reset_loop_busy_vectors() { table().clear(); }

MpbCurrentLoop& mpb_current_loop() {
    static MpbCurrentLoop loop;
    return loop;
}

int MP_dflow_gen_range(il::Gen* first, il::Gen* last, Bvd* definitions, Bvd* references, Bvd* kills) {
    clear_bits(definitions);
    clear_bits(references);
    clear_bits(kills);
    for (il::Record* r = first; r && r->kind == il::kind::kGen; r = r->link) {
        auto* g = static_cast<il::Gen*>(r);
        MP_dflow_gen(g, definitions, references, kills);
        if (g == last) break;
    }
    return 0;
}

void MP_apply_region_bitvectors(il::Scr* region, il::Oud* first, il::Oud* preheader) {
    auto it = table().find(region);
    if (it == table().end()) return;
    const LoopBusyVectors& v = it->second;
    auto apply = [&](il::Oud* b) {
        if (!b || !b->box) return;
        auto* box = static_cast<Bvd*>(b->box);
        if (v.busy_in_loop) MP_bv_or(box, v.busy_in_loop);
        if (v.keep_mask) MP_bv_and(box, v.keep_mask);
    };
    for (il::Oud* b = first; b; b = b->next_in_region) apply(b);
    apply(preheader);
}

void MP_apply_loop_bitvectors() {
    if (phase_mode() == 1) {
        MpbCurrentLoop& l = mpb_current_loop();
        MP_apply_region_bitvectors(l.region, l.first, l.preheader);
        return;
    }
    MpaWorkArea* w = work_area();
    if (!w) return;
    auto* region = static_cast<il::Scr*>(w->slots[slot::kCurrentRegion].pointer);
    auto* entry = static_cast<il::Oud*>(w->slots[slot::kRegionEntry].pointer);
    MP_apply_region_bitvectors(region, region ? region->first_member : nullptr, entry);
}

}  // namespace rzq::opt
