#include <cstdio>

#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/cmcc.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/loop/loop_dataflow.h"
#include "opt/mpa2/ddp_id.h"
#include "opt/mpa2/mpa2.h"
#include "opt/loop/loop_passes.h"
#include "opt/opt_messages.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/mpa/sequencer.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Scr;

namespace {

constexpr int kBlockData = 2;

bool f(char letter) {
    const int* s = mpa_switches().mpa2_switches;
    return letter <= '9' ? s[letter - '0'] != 0 : s[10 + letter - 'a'] != 0;
}

bool optimized(const Pud* u) { return effective_level(u) != 0; }

void timed(const char* title, auto step) {
    MP_timer_start(title);
    step();
    MP_timer_stop();
}

void region_dump(std::uint32_t bit, Scr* s, const char* title) {
    if (mpa_switches().mpa_sysdbg_mask & bit) MP_sysdbg_dump_scr(current_pud(), s, title);
}

struct Mpa2Levels {
    int unroll_mark = 0, combine = 0, applu = 0, level1 = 0;
};

Mpa2Levels levels_of(const Pud* u) {
    MpUnitOptions o = mp_unit_options(u);
    Mpa2Levels l;
    l.unroll_mark = o.level >= 3 ? 3 : 0;
    l.combine = o.level >= 3;
    l.applu = o.level >= 3 && o.exopt;
    l.level1 = o.level >= 1;
    return l;
}

struct EffectiveRegion {
    EffectiveRegion* next;
    Scr* region;
};

struct UnitWalk {
    Mpa2Levels levels;
    EffectiveRegion* effective = nullptr;
};

bool is_loop(const Scr* s) { return s->parent != nullptr; }
bool innermost(const Scr* s) { return s->first_child == nullptr; }

bool has_effective_child(const UnitWalk& w, const Scr* s) {
    for (EffectiveRegion* e = w.effective; e; e = e->next)
        if (e->region->parent == s) return true;
    return false;
}

int trailing_gens(Scr* s) {
    if (!f('a') || !s->first_member) return 0;
    int n = 0;
    for (Record* r = MP_oud_insert_point(s->first_member)->link; r && r->kind == il::kind::kGen; r = r->link) ++n;
    return n;
}

void set_up_region(Scr* s) {
    MpaWorkArea* w = work_area();
    w->slots[slot::kCurrentRegion].pointer = s;
    w->slots[slot::kRegionEntry].pointer = s->first_member;
    w->slots[slot::kRegionInsertPoint].pointer = s->first_member ? MP_oud_insert_point(s->first_member) : nullptr;
    new_loop_busy_vectors(s);
}

void region_steps(UnitWalk& w, Scr* r) {
    const MpaSwitches& sw = mpa_switches();
    set_up_region(r);
    if (w.levels.applu) {
        timed("MPA2 CMCC_for_applu", [] { MP_cmcc(0); });
        timed("MPA2 MVCC_for_applu", [] { MP_mvcc(0); });
    }
    int before = is_loop(r) ? trailing_gens(r) : 0;
    if (!f('9')) {
        bool unrolled_mark = false;  // loop descriptors carry no unrolled mark yet
        if ((is_loop(r) && innermost(r) && (f('c') || (w.levels.unroll_mark == 0 && unrolled_mark))) ||
            has_effective_child(w, r)) {
            timed("MPA2 CMCC_for_unrolled_store/load", [] { MP_cmcc(f('c') ? 0 : 3); });
            region_dump(0x8000, r, "MPA2 (Unroll)->MP_cmcc output dump");
        }
    }
    if (innermost(r) || !f('5')) {
        if (sw.mpa_extra_mask & 0x40000) MP_axdc(r);
        if (!f('9')) {
            int c = 0, d = 0;
            if (w.levels.combine && !f('e') && is_loop(r) && innermost(r) && !(sw.mpa_extra_mask & 0x80000)) {
                timed("MPA2 Combining_address_component", [&] { c = MP_comb(r); });
                if (c > 0) {
                    region_dump(0x8000, r, "MPA2 MPA2_comb output dump");
                    timed("MPA2 CMCC_for_combining", [] { MP_cmcc(2); });
                    region_dump(0x8000, r, "MPA2 MPA2_comb->cmcc->mvcc output dump");
                }
            }
            if (sw.mpa_extra_mask & 0x100000) {
                d = MP_disp(r);
                if (d > 0) {
                    region_dump(0x8000, r, "MPA2 MPA2_disp output dump");
                    timed("MPA2 CMCC_for_correction", [] { MP_cmcc(f('c') ? 0 : 2); });
                    region_dump(0x8000, r, "MPA2 MPA2_disp->cmcc->mvcc output dump");
                }
            }
            if (innermost(r) || !(f('3') || f('4'))) {
                timed("MPA2 Strength_reduction/Test_replacement", [] {
                    MP_region_dataflow();
                    MP_srcc();
                    MP_ivelm();
                });
            }
            if (c > 0 || d > 0) {
                MP_tsnl(r);
                region_dump(0x4000, r, "MPA2 MP_tsnl output dump");
            }
        }
    }
    if (is_loop(r) && trailing_gens(r) > before) {
        auto* e = static_cast<EffectiveRegion*>(il::alloc_local(sizeof(EffectiveRegion)));
        e->next = w.effective;
        e->region = r;
        w.effective = e;
    }
    MP_scr_merge_into_parent(r);
}

void effective_region_dump(const UnitWalk& w) {
    for (EffectiveRegion* e = w.effective; e; e = e->next) {
        Oud* b = e->region->first_member;
        std::printf("\nEffective_scr information  : scr=%.8x line=%.8d %s",
                    static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(e->region)), b ? source_line(b) : 0,
                    is_loop(e->region) ? "" : "total-loop");
    }
    std::printf("\n");
}

void allocate_scratch_vectors() {
    for (Bvd*& v : current().scratch) v = new_bvd(current().glgbit_length);
}

// The first gen of the first block (pre-order) of a unit with code.
Gen* first_code_gen() {
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u))
        if (u->first_block) return u->first_block->begin_marker();
    return nullptr;
}

}  // namespace

void MPA2_phase() {
    const MpaSwitches& sw = mpa_switches();
    // 1. Phase mode 2, a new work area, the scratch chain and data-flow vectors reset.
    phase_mode() = 2;
    new_work_area();
    reset_scratch_chain();
    MP_reset_dataflow_vectors();
    reset_loop_busy_vectors();  // the last phase's regions and vectors are gone
    il::Cud* cud = il::current_compile_unit();
    Pud* first = cud->first_unit;
    // 2. The optimizing steps, unless the first unit is BLOCK DATA.
    if (first && first->unit_kind != kBlockData) {
        // 3. Control flow (flow graph, dominators, regions), then data flow, of each optimized unit.
        timed("MPA2 Control_flow_analysis", [] {
            for (Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
                if (!optimized(u)) continue;
                u->region_root = nullptr;
                if (!u->first_block) continue;
                current_pud() = u;
                MP_build_flow_graph();
                MP_compute_dominators();
                MP_make_scrs();
            }
        });
        collection_mode() = 48;
        timed("MPA2 Data_flow_analysis", [] {
            work_area()->slots[slot::kPendingVars].pointer = nullptr;
            work_area()->slots[slot::kPendingActive].pointer = nullptr;
            MP_dataflow_collect();
            for (Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
                if (!optimized(u)) continue;
                current_pud() = u;
                MP_restore_unit_state(u);
                if (u->first_block) MP_dataflow_analyze();
                MP_save_unit_state(u);
            }
        });
        // No inline correction of area offsets: inline expansion folds none
        // into displacements.
        // 4. Per unit with blocks: register variables replaced (unless 'i'), BCT branches become
        // BGE, the loop passes.
        for (Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
            if (!optimized(u) || !u->first_block) continue;
            current_pud() = u;
            MP_restore_unit_state(u);
            allocate_scratch_vectors();
            if (!f('i')) MPA_reg_var_replace(u);
            MP_bct_to_bge(u);
            MP_lide(u);
            MP_restructure_loops(u);
            MP_save_unit_state(u);
        }
        // 5. Unless stopping after data flow or counting executions:
        if (!sw.mpa2_stop_after_dataflow && execution_count_mode(first) != 1) {
            // 6. Per unit: the region steps over its region tree, branches sorted by the recorded
            // execution counts, MPA2 register variables.
            // Each unit's reference groups are collected again at every
            // unit's step; a unit's collection is kept until its own step.
            ddp_id_units_begin();
            for (Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
                if (!optimized(u)) continue;
                current_pud() = u;
                MP_restore_unit_state(u);
                allocate_scratch_vectors();
                ddp_id_unit_changed(u);
                if (u->first_block) {
                    if (f('1')) dump_scr_tree(u, "MPA2 busy-information at entry");
                    UnitWalk w;
                    w.levels = levels_of(u);
                    for_each_scr_postorder(static_cast<Scr*>(u->region_root), [&](Scr* s) { region_steps(w, s); });
                    if (f('1')) dump_scr_tree(u, "MPA2 busy-information at exit");
                    if (f('2') || f('7')) effective_region_dump(w);
                    if (sw.mpa_sysdbg_mask & 0x1000) MP_sysdbg_dump_pud(u, "MPA2 PUD output dump");
                }
                if (levels_of(u).level1 && !(sw.mpa_skip_mask & 0x8) && execution_count_mode(u) == 2)
                    mpa2_sort_branches(u);
                if (levels_of(u).level1 && !(sw.mpa_option_byte & mpa_option::kNoReferenceGroups)) ddp_id_pass();
                if (!(sw.mpa_skip_mask & 0x100)) MPA2_reg_var_replace(u);
                ddp_id_unit_changed(u);
                MP_save_unit_state(u);
            }
            ddp_id_units_end();
            // 7. Two-address shaping (unless switched off).
            if (!(sw.mpa_extra_mask & 0x10000)) MPA2_two_address_shaping();
            // 8. Branches sorted and changed in the units that use recorded execution counts.
            for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
                if (!optimized(u) || execution_count_mode(u) != 2) continue;
                current_pud() = u;
                MP_restore_unit_state(u);
                if (!(sw.mpa_unit_mask & 0x80000000u)) mpa2_sort_branches(u);
                if (!(sw.mpa_unit_mask & 0x20000000u)) mpa2_change_branches(u);
                MP_save_unit_state(u);
            }
            // 9. Memory constants placed and argument areas sized.
            mpa2_place_memory_constants();
            mpa2_size_argument_areas();
        }
    }
    // 10. Optimizations counted: their message at the first code gen.
    if (MP_optimization_count() > 0) {
        Gen* at = first_code_gen();
        if (!at) il::backend_internal_error(0x420000);
        MP_issue_opt_message_at_gen(8220, at, nullptr);
    }
    // 11. Division by reciprocal multiplication in loops.
    MPA2_reciprocal_divide_loops();
    // The next compile unit counts its own optimizations.
    MP_optimization_count() = 0;
}

}  // namespace rzq::opt
