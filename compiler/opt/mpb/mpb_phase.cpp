#include "opt/mpb/mpb_phase.h"

#include <set>

#include "il/backend_env.h"
#include "il/constants.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/mpb/mpb_check.h"
#include "opt/mpb/mpb_il.h"
#include "opt/mpb/mpb_options.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Scr;

bool& mpb_hoist_restriction() {
    static bool on = false;
    return on;
}
bool& mpb_memory_restriction() {
    static bool on = false;
    return on;
}
bool& mpb_rebuild_request() {
    static bool on = false;
    return on;
}

bool mpb_optimized_unit(const Pud* u) { return u->first_block && effective_level(u) != 0; }

namespace {

template <class F>
void each_optimized_unit(F f) {
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (!mpb_optimized_unit(u)) continue;
        current_pud() = u;
        f(u);
    }
}

Scr* root_of(Pud* u) { return static_cast<Scr*>(u->region_root); }

void unit_dump(std::uint32_t bit, Pud* u, const char* title) {
    if (mpa_switches().mpa_sysdbg_mask & bit) MP_sysdbg_dump_pud(u, title);
}

void rebuild_sequence(Pud* u, bool with_branch_opt) {
    MP_build_flow_graph();
    MPB_order_branch_successors();
    if (with_branch_opt && !mpb_unit_facts(u).no_branch_opt) MP_call_branch_opt(u);
    MP_simplify_flow_graph();
    MP_compute_dominators();
    MP_make_scrs();
}

void reset_vector(Record* v, int length) {
    if (!v) return;
    clear_bvd(static_cast<Bvd*>(v), length);
}

// The operand of a gen that may hold a block-address constant.
Record** label_address_slot(Gen* g) {
    auto adc_of_block = [](Record* r) {
        return r && r->kind == il::kind::kAdc && static_cast<il::Adc*>(r)->link &&
               static_cast<il::Adc*>(r)->link->kind == il::kind::kOud;
    };
    auto in_reference = [&](Record* r) -> Record** {
        if (!r || !il::is_lgs_kind(r->kind)) return nullptr;
        auto* m = static_cast<il::Lgs*>(r);
        if (adc_of_block(m->link)) return &m->link;
        if (adc_of_block(m->first)) return &m->first;
        return nullptr;
    };
    switch (g->opcode) {
        case mop::kLoad: return in_reference(g->operand(2));
        case mop::kStore: return in_reference(g->operand(1));
        case mop::kAdd:
        case 550:  // orn
        case mop::kOr:
            if (adc_of_block(g->operand(3))) return &g->operand(3);
            if (adc_of_block(g->operand(2))) return &g->operand(2);
            return nullptr;
        case mop::kMove:
        case 647:  // movehi
            return adc_of_block(g->operand(2)) ? &g->operand(2) : nullptr;
        default: return nullptr;
    }
}

bool reachable(const Oud* b) { return (b->optimizer_word & oud_flag2::kReachable) != 0; }

}  // namespace

void MPB_collect_dataflow() {
    if (MpaWorkArea* w = work_area()) {
        w->slots[slot::kPendingVars].pointer = nullptr;
        w->slots[slot::kPendingActive].pointer = nullptr;
    }
    MP_dataflow_collect();
}

void MPB_analyze_dataflow() { MP_dataflow_analyze(); }

void MPB_analyze_all_units() {
    for (Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
        if (!u->first_block) continue;
        current_pud() = u;
        MP_restore_unit_state(u);
        MPB_analyze_dataflow();
        MP_save_unit_state(u);
    }
}

void MPB_reset_coordinate_state() {
    CurrentUnit& c = current();
    c.bvals_num = c.bvale_num = 0;
    c.bvgrs_num = c.bvgre_num = c.bvgns_num = c.bvgne_num = c.bvmxn_num = 0;
    c.glgbit_length = c.algbit_length = 0;
    c.cid_overflow = false;
}

void MPB_reset_region_vectors() {
    const int length = current().glgbit_length;
    for (Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
        if (!u->first_block) continue;
        for_each_scr_postorder(root_of(u), [&](Scr* s) {
            auto* first = static_cast<Bvd*>(s->ref);
            bool keep = first && first->length >= length;
            if (keep) {
                reset_vector(s->ref, length);
                reset_vector(s->def, length);
                reset_vector(s->box, length);
            } else {
                for (Record** v : {&s->ref, &s->def, &s->box}) drop_bvd(*v);
            }
            for (Oud* b = s->first_member; b; b = b->next_in_region) {
                if (keep) {
                    reset_vector(b->def, length);
                    reset_vector(b->ref, length);
                    reset_vector(b->dbr, length);
                    reset_vector(b->box, length);
                } else {
                    for (Record** v : {&b->def, &b->ref, &b->dbr, &b->box}) drop_bvd(*v);
                }
            }
        });
    }
}

void MPB_order_branch_successors() {
    Pud* u = current_pud();
    for (Oud* b = u->first_block; b; b = next_block(b)) {
        if (b->successor_count != 2) continue;
        auto* first = static_cast<Isd*>(b->successors);
        auto* second = first ? static_cast<Isd*>(first->link) : nullptr;
        Oud* follow = next_block(b);
        if (!second || first->target == follow || second->target != follow) continue;
        std::swap(first->target, second->target);
        std::swap(first->word, second->word);
        std::swap(first->attribute, second->attribute);
    }
}

void MPB_build_control_flow(il::Cud* cud) {
    for (Pud* u = cud->first_unit ? il::next_pud(0, nullptr) : nullptr; u; u = il::next_pud(0, u)) {
        u->region_root = nullptr;
        if (!u->first_block) continue;
        current_pud() = u;
        for (Oud* b = u->first_block; b; b = next_block(b)) b->flags &= ~0x80u;
        rebuild_sequence(u, true);
    }
}

void MPB_rebuild_control_flow(Pud* u) {
    current_pud() = u;
    u->region_root = nullptr;
    rebuild_sequence(u, false);
}

void MPB_resolve_label_addresses() {
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        // A block counts as reachable while it is in the chain and, in an
        // optimized unit, marked; a deleted block may keep a stale mark.
        std::set<const Oud*> chain;
        for (Oud* b = u->first_block; b; b = next_block(b)) chain.insert(b);
        const bool marks = mpb_optimized_unit(u);
        auto live = [&](const Oud* b) { return chain.count(b) && (!marks || reachable(b)); };
        for (Oud* b = u->first_block; b; b = next_block(b)) {
            for (Gen* g = b->begin_marker(); g; g = as_gen(g->link)) {
                Record** slot = label_address_slot(g);
                if (!slot) continue;
                auto* adc = static_cast<il::Adc*>(*slot);
                auto* target = static_cast<Oud*>(adc->link);
                if (live(target)) continue;
                Oud* next = next_block(target);
                for (int guard = 0; next && !live(next) && guard < 1000000; ++guard) next = next_block(next);
                if (next && live(next)) {
                    adc->link = next;
                    next->flags |= oud_flag::kAssignedLabel;
                } else {
                    *slot = il::make_il_constant(il::type::kU4, 0, 0);
                }
            }
        }
    }
}

void MPB_phase() {
    MpbSwitches& sw = mpb_switches();
    il::Cud* cud = il::current_compile_unit();
    // 1. The pre-pass, when switched on.
    if (sw.prepass) MPB_prepass();
    // 2. Per-phase state: restrictions and requests cleared, the hoist restriction flipped,
    // a new work area.
    mpb_memory_restriction() = false;
    mpb_rebuild_request() = false;
    mpb_final_check() = false;
    mpb_hoist_restriction() = !mpb_hoist_restriction();
    sw.count_i = 1;
    phase_mode() = 1;
    new_work_area();
    bool check_only = sw.check_only;
    if (cud->first_unit) {
        // 3. Control flow of the group and the first data-flow collection.
        MPB_build_control_flow(cud);
        MP_reset_dataflow_vectors();
        unit_dump(0x400, cud->first_unit, "Control Flow");
        collection_mode() = 20;
        MPB_collect_dataflow();
        new_work_area();
        sw.parallel = false;
        // 4. First analysis: reachable marks cleared; data flow analysed in check-only mode.
        each_optimized_unit([&](Pud* u) {
            MP_restore_unit_state(u);
            MP_clear_reachable_marks(u->first_block);
            if (check_only) MPB_analyze_dataflow();
            MP_save_unit_state(u);
        });
        // 5. Check-only mode: unreachable blocks deleted, each unit checked, and the phase ends.
        if (check_only) {
            MP_delete_unreachable_ouds_all();
            each_optimized_unit([&](Pud* u) {
                mpb_unit_facts(u).memory_homes_kept = true;
                MPB_check_unit(u);
            });
            return;
        }
        // 6. Load-store: per region, blocks chained, loads and stores paired, memory references
        // collected.
        each_optimized_unit([&](Pud* u) {
            MpbUnitFacts& f = mpb_unit_facts(u);
            f.gen_count = 0;
            MP_restore_unit_state(u);
            Scr* root = root_of(u);
            bool left = false;
            for_each_scr_postorder(root, [&](Scr* s) {
                if (left) return;
                if (s == root) {
                    if (s->level != 0) return;
                    if (f.pending) {
                        left = true;
                        return;
                    }
                }
                MPB_chain_region_blocks(s);
                MPB_clear_var_marks(s);
                if (!sw.off[6]) MPB_pair_loads_stores(s);
                MPB_collect_memory_refs(s);
            });
            if (left) return;
            MP_save_unit_state(u);
            unit_dump(0x80, u, "Load-Store");
        });
        // 7. Basic optimization: a collection, then per region basic and block optimization,
        // loop-invariant motion and renaming; branch rounds and control flow rebuilt.
        collection_mode() = 48;
        MPB_reset_coordinate_state();
        MPB_collect_dataflow();
        MPB_reset_region_vectors();
        new_work_area();
        MPB_analyze_all_units();
        each_optimized_unit([&](Pud* u) {
            MP_restore_unit_state(u);
            MPB_analyze_dataflow();
            if (!(sw.r_mask & 0x40)) MP_replace_std_unit(u->first_block);
            if (MP_aoip_rewrite(u)) {
                MPB_rebuild_control_flow(u);
                MPB_analyze_dataflow();
            }
            Scr* root = root_of(u);
            for_each_scr_postorder(root, [&](Scr* s) {
                if (s == root) {
                    if (s->level != 0) return;
                    MPB_basic_opt(s);
                    if (!sw.no_block_opt) MPB_block_opt(s);
                    return;
                }
                MPB_basic_opt(s);
                if (!sw.off[5] && (!sw.inner_only || !s->first_child)) MPB_loop_invariant_motion(s);
                if (!sw.no_block_opt && !sw.off[3]) MPB_block_opt(s);
                if (!s->first_child && sw.renaming) MP_renaming(s);
            });
            if (mpa_switches().liv_mpb && u->first_block) {
                // LIV reads the unit's data flow and the temporaries' use counts.
                MPB_analyze_dataflow();
                MPB_recount_temp_uses(u);
            }
            MP_liv(u);
            if (sw.branch_opt_rounds || mpb_rebuild_request()) {
                mpb_rebuild_request() = false;
                if (!mpb_unit_facts(u).no_branch_opt) MP_call_branch_opt_rounds(u);
                MPB_rebuild_control_flow(u);
            }
            MP_save_unit_state(u);
        });
        // 8. Final optimization: the last collection, then per unit the final pass, simplification,
        // unreachable blocks deleted, the final check and prefetches.
        collection_mode() = 32;
        drop_switch() = true;
        MPB_reset_coordinate_state();
        MPB_collect_dataflow();
        MPB_reset_region_vectors();
        drop_switch() = false;
        new_work_area();
        each_optimized_unit([&](Pud* u) {
            MP_restore_unit_state(u);
            if (sw.busy_dump) dump_scr_tree(u, "MPB busy-information at exit ");
            unit_dump(0x100, u, "Final Opt");
            MPB_analyze_dataflow();
            if (!sw.off[1]) MPB_final_gen_pass(u);
            MPB_final_simplify(u);
            MP_delete_unreachable_ouds(u);
            if (mpb_unit_facts(u).no_branch_opt) {
                MPB_rebuild_control_flow(u);
                MPB_analyze_dataflow();
            }
            mpb_final_check() = true;
            MPB_check_unit(u);
            mpb_final_check() = false;
            MPB_insert_prefetches(u);
            MPB_analyze_dataflow();
            MP_save_unit_state(u);
        });
    }
    // 9. Closing: label addresses resolved, loop messages, and data flow collected and
    // analysed again.
    MPB_resolve_label_addresses();
    MPB_issue_loop_messages();
    if (cud->first_unit) {
        drop_switch() = true;
        MPB_reset_coordinate_state();
        MPB_collect_dataflow();
        drop_switch() = false;
        MPB_analyze_all_units();
    }
}

}  // namespace rzq::opt
