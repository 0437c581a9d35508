// Region generation and the MPV steps of the MPA sequencer.
#include <unordered_map>
#include <vector>

#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/mpv/mpv.h"
#include "opt/mpv/mpv_internal.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Pud;


std::unordered_map<Pud*, Vcr*>& region_lists() {
    static std::unordered_map<Pud*, Vcr*> lists;
    return lists;
}

bool has_array_statements(const Pud* u) { return u->first_block && (u->flag_byte & il::pud_byte::kArrayStatements); }


Vcr* new_vcr() {
    auto* v = static_cast<Vcr*>(il::alloc_perm(sizeof(Vcr)));
    *v = Vcr{};
    v->kind = kind::kVcr;
    v->bracket_flags = kVcrFromBrackets;
    return v;
}

void dump_unit(std::uint32_t bit, Pud* u, const char* title) {
    if (mpa_switches().mpv_dump_mask & bit) MP_sysdbg_dump_pud(u, title);
}

template <class F>
void each_array_unit(int mode, F f) {
    for (Pud* u = il::next_pud(mode, nullptr); u; u = il::next_pud(mode, u)) {
        if (!has_array_statements(u)) continue;
        current_pud() = u;
        f(u);
    }
}

}  // namespace

Vcr*& MPV_region_list(Pud* unit) { return region_lists()[unit]; }

Vcr* MPV_next_region(int mode, Vcr* region, Pud* unit) {
    if (mode == 0) {
        if (!region) return MPV_region_list(unit);
        if (region->first_child) return region->first_child;
        for (Vcr* r = region; r; r = r->parent)
            if (r->link) return static_cast<Vcr*>(r->link);
        return nullptr;
    }
    auto deepest = [](Vcr* r) {
        while (r && r->first_child) r = r->first_child;
        return r;
    };
    if (!region) return deepest(MPV_region_list(unit));
    if (region->link) return deepest(static_cast<Vcr*>(region->link));
    return region->parent;
}

void MPV_generate_vcr() {
    note_placeholder_call("MPV_generate_vcr");
    Pud* unit = current_pud();
    if (!unit) return;
    Vcr*& list = MPV_region_list(unit);
    list = nullptr;
    int depth = 0;
    bool fixed = false;
    bool backward = false;
    // Backwards: a region is made at its CVCR and completed at its OVCR.
    std::vector<Oud*> blocks;
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) blocks.push_back(b);
    for (auto at = blocks.rbegin(); at != blocks.rend(); ++at) {
        Oud* b = *at;
        std::vector<Gen*> gens;
        for (Gen* g = b->begin_marker(); g; g = mpv_as_gen(g->link)) gens.push_back(g);
        for (auto back = gens.rbegin(); back != gens.rend(); ++back) {
            Gen* g = *back;
            switch (g->opcode) {
                case mpv_op::kCvcr: {
                    ++depth;
                    Vcr* r = new_vcr();
                    r->last_block = b;
                    r->last_gen = g;
                    if (list && !list->top_gen) {
                        // The head is still open: it encloses the new region.
                        r->parent = list;
                    } else if (list) {
                        r->link = list;
                        r->parent = list->parent;
                    }
                    if (r->parent) r->parent->first_child = r;
                    list = r;
                    break;
                }
                case mpv_op::kOvcr: {
                    if (--depth < 0) il::backend_internal_error(mpv_error::kUnbalanced);
                    Gen* before = gen_previous(g);
                    if (!before || before->opcode != mpv_op::kVshape) il::backend_internal_error(mpv_error::kNoVshape);
                    Vcr* r = list;
                    if (r && r->top_gen) r = r->parent;
                    if (!r) il::backend_internal_error(mpv_error::kUnbalanced);
                    r->top_block = b;
                    r->top_gen = g;
                    for (Vcr* c = r; c; c = c->first_child) {
                        c->flags = static_cast<std::uint8_t>(c->flags & ~(vcr_flag::kFixedSequence | vcr_flag::kBackward));
                        if (fixed) c->flags |= vcr_flag::kFixedSequence;
                        if (backward) c->flags |= vcr_flag::kBackward;
                    }
                    // The list goes on from the completed region.
                    list = r;
                    backward = false;
                    if (depth == 0) fixed = false;
                    break;
                }
                case mpv_op::kVfmaxf: case mpv_op::kVfminf:
                    fixed = true;
                    backward = true;
                    break;
                default:
                    break;
            }
        }
    }
    if (depth != 0) il::backend_internal_error(mpv_error::kUnbalanced);
    // The head of the list is the region first in program order.
    while (list && list->parent) list = list->parent;
    for (Vcr* r = MPV_next_region(0, nullptr, unit); r; r = MPV_next_region(0, r, unit)) {
        r->first_statement = MP_gen_statement(r->top_gen);
        r->last_statement = MP_gen_statement(r->last_gen);
    }
}

void MPV_clear_gen_marks() {
    note_placeholder_call("MPV_clear_gen_marks");
    const MpaSwitches& sw = mpa_switches();
    for (Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
        if (!u->first_block || !((u->flag_byte & il::pud_byte::kArrayStatements) || (sw.mpv_unit_mask & 0x1))) continue;
        for (Oud* b = u->first_block; b; b = static_cast<Oud*>(b->link))
            for (Gen* g = b->begin_marker(); g; g = mpv_as_gen(g->link)) mpv_gen_marks(g) &= ~kGenRegionMember;
    }
}

void MPV_generate_vcr_phase() {
    note_placeholder_call("MPV_generate_vcr_phase");
    each_array_unit(0, [](Pud* u) {
        MP_restore_unit_state(u);
        MPV_generate_vcr();
        MPV_collect_dvt_uses();
        dump_unit(0x01, u, "generate VCR");
        MP_save_unit_state(u);
    });
}

void MPV_vcr_optimization_phase() {
    note_placeholder_call("MPV_vcr_optimization_phase");
    const MpaSwitches& sw = mpa_switches();
    each_array_unit(1, [&](Pud* u) {
        MP_restore_unit_state(u);
        if (!(u->optimizer_state[kMpvFlagByte] & kMpvSfgPrepared) &&
            !(sw.mpv_skip_mask & (kMpvNoDeadResults | kMpvNoIndexSinking)))
            MPV_pre_fusion_cleanup();
        if (!(sw.mpv_skip_mask & kMpvNoFenceMarks)) {
            if (sw.mpv_skip_mask & kMpvBracketAllocations) MPV_bracket_alloc_regions();
            MPV_mark_fenced_vcrs();
        }
        if (!(sw.mpv_skip_mask & 0x01)) {
            MpaWorkArea* w = work_area();
            if (w) w->slots[slot::kCurrentRegion].pointer = MPV_region_list(u);
            while (MPV_next_fusion_pair() == 1) {
                while (w && w->slots[slot::kVcrPair].pointer) {
                    MPV_pair_element_dependences();
                    MPV_fuse_pair_default();
                }
            }
            dump_unit(0x02, u, "<f,g>, VCR optimize");
        }
        if (sw.mpv_skip_mask & kMpvBracketAllocations) MPV_remove_alloc_brackets();
        if (!(sw.mpv_skip_mask & 0x02)) {
            MPV_dvt_optimize();
            dump_unit(0x04, u, "VCR optimization");
        }
        MP_save_unit_state(u);
    });
}

void MPV_dvt_allocation_phase() {
    note_placeholder_call("MPV_dvt_allocation_phase");
    each_array_unit(0, [](Pud* u) {
        MP_restore_unit_state(u);
        MPV_allocate_dvt();
        dump_unit(0x08, u, "allocate DVT");
        MPV_scalar_expansion();
        clear_work_slots(0, static_cast<int>(kMpaControlFlowSlots) - 1);
        MP_build_flow_graph();
        MP_simplify_flow_graph();
        MP_compute_dominators();
        MP_make_scrs();
        dump_unit(0x10, u, "Scalar Expantion");
        MP_save_unit_state(u);
    });
}

}  // namespace rzq::opt
