#include "opt/mpa/sequencer.h"

#include <cstring>

#include "il/backend_env.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/branch_rewrite.h"
#include "opt/cmcc.h"
#include "opt/dataflow.h"
#include "opt/dead_gen_sweep.h"
#include "opt/exit_values.h"
#include "opt/flow_graph.h"
#include "opt/fma_packing.h"
#include "opt/loop/unroll.h"
#include "opt/if_opt.h"
#include "opt/inline/inline_expansion.h"
#include "opt/inline/loop_rotation.h"
#include "opt/inline/power_calls.h"
#include "opt/loop/exit_values.h"
#include "opt/loop/loop_dataflow.h"
#include "opt/loop/loop_nest_dependences.h"
#include "opt/loop/loop_passes.h"
#include "opt/loop/peel_reroll_rotate.h"
#include "opt/loop/scalar_passes.h"
#include "opt/loop_cse.h"
#include "opt/mpv/mpv.h"
#include "opt/pcon.h"
#include "opt/peephole.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_state.h"
#include "par/parallelizer.h"
#include "vector/vp/vp_driver.h"

namespace rzq::opt {

using il::Oud;
using il::Pud;
using il::Scr;

SequencerState& sequencer_state() {
    static SequencerState s;
    return s;
}

namespace {

// The "no register" bit of a VAR (held in the byte the optimizer owns).
constexpr std::uint8_t kVarNoRegister = 0x08;
// The MPV state byte among the unit's optimizer fields.
constexpr int kMpvStateByte = 0;

bool has_blocks(const Pud* u) { return u->first_block != nullptr; }

template <class F>
void each_unit(int mode, F f) {
    for (Pud* u = il::next_pud(mode, nullptr); u; u = il::next_pud(mode, u)) {
        current_pud() = u;
        f(u);
    }
}

// For each unit of the order whose effective level is non-zero and that has
// blocks: restore, the steps, save.
template <class F>
void each_unit_with_state(int mode, F f) {
    each_unit(mode, [&](Pud* u) {
        if (effective_level(u) == 0 || !has_blocks(u)) return;
        MP_restore_unit_state(u);
        f(u);
        MP_save_unit_state(u);
    });
}

void rebuild() {
    MP_build_flow_graph();
    MP_simplify_flow_graph();
    MP_compute_dominators();
    MP_make_scrs();
}

void recollect(int mode) {
    collection_mode() = mode;
    MP_dataflow_collect();
}

void unit_dump(std::uint32_t bit, Pud* u, const char* title) {
    if (mpa_switches().mpa_sysdbg_mask & bit) MP_sysdbg_dump_pud(u, title);
}

void cud_dump(std::uint32_t bit, const char* title) {
    if (mpa_switches().mpa_sysdbg_mask & bit) MP_sysdbg_dump_cud(il::current_compile_unit(), title);
}

void region_dump(std::uint32_t bit, Scr* s, const char* title) {
    if (mpa_switches().mpa_general_dump_mask & bit) MP_sysdbg_dump_scr(current_pud(), s, title);
}

void clear_optimizer_fields(Pud* u) {
    std::memset(u->optimizer_state, 0, sizeof u->optimizer_state);
    u->region_root = nullptr;
}

void reset_and_rebuild_all() {
    MP_reset_dataflow_vectors();
    MP_control_flow_all();
    collection_mode() = 32;
    MP_dataflow_all();
}

}  // namespace

void MP_drop_reg_candidates(Pud* unit) {
    for (il::Var* v = unit->variables; v; v = static_cast<il::Var*>(v->link)) {
        if ((v->flags & il::var_flag::kRegisterCandidate) && !(v->cleared_byte & kVarNoRegister)) {
            v->flags &= ~il::var_flag::kRegisterCandidate;
            v->cleared_byte |= kVarNoRegister;
        }
    }
}

void MP_finish_without_scalar_opt() {
    each_unit(0, [](Pud* u) {
        MP_drop_reg_candidates(u);
        MP_delete_unreachable_ouds_opt(u);
    });
}

void MP_clear_pack_marks(Pud* unit) {
    for (Oud* b = unit->first_block; b; b = next_block(b))
        for (il::Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            gen_mark_byte(static_cast<il::Gen*>(r)) &= ~kGenDistributed;
            if (r == b->end) break;
        }
}

void MP_scr_merge_into_parent(Scr* s) {
    Scr* parent = s->parent;
    if (!parent) return;
    auto* pref = static_cast<Bvd*>(parent->ref);
    auto* pdef = static_cast<Bvd*>(parent->def);
    if (!pref || !pdef) return;
    MP_bv_or(pref, static_cast<Bvd*>(s->ref));
    MP_bv_or(pdef, static_cast<Bvd*>(s->def));
    if (Oud* e = s->first_member) {
        MP_bv_or(pref, static_cast<Bvd*>(e->ref));
        MP_bv_or(pdef, static_cast<Bvd*>(e->def));
    }
    for (Oud* m = s->first_member; m; m = m->next_in_region)
        for (auto* c = static_cast<Isd*>(m->successors); c; c = static_cast<Isd*>(c->link)) {
            Oud* t = c->target;
            if (t->predecessor_count != 1) continue;
            Oud* p = static_cast<Ipd*>(t->predecessors)->source;
            bool inside = false;
            for (Scr* r = p->region && p->region->kind == il::kind::kScr ? static_cast<Scr*>(p->region) : nullptr;
                 r; r = r->parent)
                inside |= r == s;
            if (!inside) continue;
            MP_bv_or(pref, static_cast<Bvd*>(t->ref));
            MP_bv_or(pdef, static_cast<Bvd*>(t->def));
        }
}

void MP_general_optimize_regions() {
    Pud* u = current_pud();
    auto* root = static_cast<Scr*>(u->region_root);
    if (!root || !il::next_scr_node(1, root) || il::next_scr_node(1, root) == root) return;
    MpaSwitches& sw = mpa_switches();
    MpaWorkArea* w = work_area();
    const int length = current().glgbit_length;
    for (int i = 0; i < 6; ++i) new_bvd(length);
    clear_work_slots(9, 12);
    clear_work_slots(226, 345);
    w->slots[slot::kGlobalIdCount].word = static_cast<std::uint32_t>(current().bvgne_num);
    MP_pcon(u);
    if (sw.mpa_general_dump_mask & 0x40) MP_sysdbg_dump_pud(u, "Constant propagation");
    clear_work_slots(9, 9);
    clear_work_slots(259, 260);
    for (Scr* s = il::next_scr_node(1, root); s && s != root; s = il::next_scr_node(1, s)) {
        w->slots[slot::kCurrentRegion].pointer = s;
        // The region's reference summary, and its definition summary all ones.
        new_bvd(length);
        MP_bv_not(new_bvd(length));
        if (!(sw.mpa_innermost_only && s->first_child)) {
            set_region_slots(s);
            if (s->loop && s->first_member)
                w->slots[slot::kRegionInsertPoint].pointer = MP_oud_insert_point(s->first_member);
            for (int i : {256, 264, 265}) clear_work_slots(i, i);
            clear_work_slots(236, 247);
            clear_work_slots(254, 255);
            MP_bind();
            region_dump(0x800, s, "Bind BT and its IP");
            MP_dint();
            MP_scon();
            MP_subscript_exchange();
            region_dump(0x80, s, "subscript exchange");
            if (!(sw.mpa_skip_mask & 0x10)) {
                MP_tree_height_reduction();
                region_dump(0x100000, s, "Tree Height Reduction");
                MP_timer_start("common exp elm");
                general_optimize_round() = 1;
                MP_cmcc(5);
                general_optimize_round() = 0;
                MP_timer_stop();
                region_dump(0x4000, s, "Common expression-1");
                MP_kicc();
                region_dump(0x200, s, "Operand reordering for MVCC");
                MP_timer_start("invar mov");
                MP_mvcc(0);
                MP_timer_stop();
                region_dump(0x8000, s, "Invariant movement");
                MP_timer_start("strength recuction ");
                MP_region_dataflow();
                MP_srcc();
                MP_timer_stop();
                region_dump(0x10000, s, "Strength Reduction");
                MP_timer_start("induction var elm");
                MP_ivelm();
                MP_timer_stop();
                region_dump(0x400, s, "Test Exchange");
                MP_timer_start("array to scaler");
                MP_aegt();
                MP_timer_stop();
                region_dump(0x20000, s, "Generate VAR from Sub GEN");
                MP_identify_part_calc();
                region_dump(0x200000, s, "Peephole Opt in General Opt");
            }
        }
        MP_scr_merge_into_parent(s);
    }
    // The loops of the root, whose blocks CMCC does not walk.
    if (!mp_unit_options(u).openmp)
        for (Oud* b = root->first_member; b; b = b->next_in_region) MP_exit_values_after_block(root, b);
    MP_timer_start("constant fold for if");
    MP_fold_constant_branches();
    MP_timer_stop();
    MP_delete_unreachable_ouds_opt(u);
    if (sw.mpa_general_dump_mask & 0x1000) MP_sysdbg_dump_pud(u, "Delete clear branch");
    if (sw.mpa_if_opt) {
        MP_timer_start("if-opt");
        MP_streamline_if();
        if (sw.mpa_general_dump_mask & 0x80000) MP_sysdbg_dump_pud(u, "Streamline if statement");
        Ifopt2GenMove();
        if (sw.mpa_general_dump_mask & 0x80000) MP_sysdbg_dump_pud(u, "Combine same if statement");
        MP_delete_unreachable_ouds_opt(u);
        MP_timer_stop();
    }
    MP_rebv();
    for (Scr* s = il::next_scr_node(1, root); s && s != root; s = il::next_scr_node(1, s)) {
        w->slots[slot::kCurrentRegion].pointer = s;
        MP_bysc();
        MP_loop_region_step();
        MP_delete_redundant_const_store();
        region_dump(0x2000, s, "Delete null scr");
    }
}

void MP_general_optimize(Pud*) {
    Pud* u = current_pud();
    MpaSwitches& sw = mpa_switches();
    MP_timer_start("GeneralOptimize");
    if (!sw.mpa_no_loop_shape_b) MP_loop_shape_b(u);
    if (!sw.mpa_no_loop_shape_a) MP_loop_shape_a(u);
    MP_load_rewrite_unit(u);
    MP_general_optimize_regions();
    if (sw.mpa_reserve_dump == 2) MP_reserve_dump(0);
    MP_timer_stop();
    MP_loop_memref_reopt();
    MP_snipe_cse_unit();
    MP_lide(u);
    unit_dump(0x8, u, "General Purpose OPTimize");
    MP_restructure_loops(u);
    MP_clear_pack_marks(u);
    if (MP_loop_unrolling(u)) {
        MP_build_flow_graph();
        MP_compute_dominators();
        MP_make_scrs();
        MP_dataflow_analyze();
        unit_dump(0x10, u, "Unrolling");
    }
    if (sw.mpa_renaming) {
        MP_renaming_step();
        unit_dump(0x20000, u, "Renaming");
    }
    if (sw.mpa_branch_opt) {
        MP_call_branch_opt_rounds(u);
        unit_dump(0x20, u, "Branch Opt");
    }
    if (sw.mpa_skip_mask & 0x800)
        MP_drop_reg_candidates(u);
    else
        MP_mark_reg_candidates_dataflow(u);
}

void MPA_auto_parallel_step() {
    if (mpa_switches().no_auto_parallel) return;
    par::PRL_auto_parallelize();
    each_unit(1, [](Pud* u) {
        if (effective_level(u) == 0 || !has_blocks(u)) return;
        rebuild();
    });
    recollect(48);
    cud_dump(0x40000000u, "auto parallel");
    vector::vp_run_phases();
}

void MPA_first_level() {
    MpaSwitches& sw = mpa_switches();
    snipe_power_rewrite() = MP_power_rewrite_block;
    loop_exit_values_service() = MP_loop_exit_values;
    dead_store_test() = MP_check_dead_definition;
    SequencerState& st = sequencer_state();
    il::Cud* cud = il::current_compile_unit();
    // Unit states and scratch vectors lived in the pools of the program unit
    // before this one, which are released.
    reset_unit_states();
    reset_scratch_chain();
    // Keyed by region address: a region of this unit may sit where one
    // of the last unit did.
    reset_loop_busy_vectors();
    // 1. The optimizer's switches from the first unit's options.
    MP_set_flags_from_options();
    Pud* first = cud->first_unit;
    const MpUnitOptions first_options = mp_unit_options(first);
    // 2. A main program: a return at the start of its exit block.
    if (first && first->unit_kind == 1) {
        Oud* exit = first->exit_block ? first->exit_block : first->last_block;
        if (exit && exit->begin_marker()) il::new_gen(138, il::type::kNone, exit->begin_marker());
    }
    // 3. OpenMP: the loops reset and, for DO conversion, checked.
    if (first_options.openmp) {
        PRL_omp_reset_loops();
        if (first_options.omp_do_conversion) PRL_omp_check_loops();
    }
    // 4. The first pass begins, no record pending.
    st.first_pass = 1;
    st.pending_record = nullptr;
    if (first) {
        // 5. The units' optimizer fields cleared and the units prepared; the first unit current.
        st.omp = first_options.openmp;
        each_unit(0, [](Pud* u) { clear_optimizer_fields(u); });
        MP_prepare_units();
        current_pud() = first;
        // 6. Tail recursion; inline expansion, tail recursion again and COMMON unification.
        if (sw.mpa_tail_recursion == 1) MP_tail_recursion();
        if (sw.mpa_inline == 1) {
            MP_timer_start("inline");
            MP_inline_expansion();
            MP_timer_stop();
            if (sw.mpa_tail_recursion == 1) MP_tail_recursion();
            cud_dump(0x1, "Inlining Result");
            MP_timer_start("unify_common");
            MPA_unify_common_all();
            MP_timer_stop();
            cud_dump(0x20000000, "Unifying Common");
        }
        // 7. Internal units no longer referenced removed.
        MP_remove_unreferenced_internal_units();
        // 8. Each unit's block fences and flow graph (control flow 1).
        MP_timer_start("control flow");
        each_unit(0, [](Pud* u) {
            if (!has_blocks(u)) return;
            MP_insert_block_fences(u);
            rebuild();
            unit_dump(0x2, u, "Control Flow 1");
        });
        MP_timer_stop();
        // 9. The first data-flow collection; the control-flow work slots cleared, the units prepared.
        recollect(32);
        clear_work_slots(0, static_cast<int>(kMpaControlFlowSlots) - 1);
        MP_prepare_units();
        // 10. OpenMP DO loops classified; the array statements' VCRs generated, then a collection.
        if (first_options.omp_do_conversion) PRL_omp_classify_loops();
        MPV_clear_gen_marks();
        MPV_generate_vcr_phase();
        recollect(24);
        // 11. Unless stopping after MPV: MPV general optimization (else data flow per unit),
        // VCR fusion and DVT optimization.
        if (!sw.mpa_stop_after_mpv) {
            if (sw.mpv_general_optimize) {
                MP_timer_start("MPV general optimization");
                each_unit(1, [&](Pud* u) {
                    u->optimizer_state[kMpvStateByte] &= static_cast<std::uint8_t>(~0x04);
                    if (!has_blocks(u) || !((u->flag_byte & il::pud_byte::kArrayStatements) || (sw.mpv_unit_mask & 0x1))) return;
                    MP_restore_unit_state(u);
                    MP_dataflow_analyze();
                    MPV_prepare_sfg();
                    MPV_general_optimize();
                    u->optimizer_state[kMpvStateByte] |= 0x04;
                    MP_dataflow_analyze();
                    MP_save_unit_state(u);
                });
                MP_timer_stop();
                if (sw.mpv_general_dump_mask & 0x1) MP_sysdbg_dump_cud(cud, "MPV General Optimize");
            } else {
                each_unit(1, [](Pud* u) {
                    if (!has_blocks(u)) return;
                    MP_restore_unit_state(u);
                    MP_dataflow_analyze();
                    MP_save_unit_state(u);
                });
            }
            MP_timer_start("VCR fusion and DVT optimization");
            MPV_vcr_optimization_phase();
            MP_timer_stop();
        }
        // 12. DVT allocation and the third collection, which ends the first pass.
        MPV_dvt_allocation_phase();
        st.third_collection = 1;
        st.first_pass = 0;
        recollect(48);
        st.third_collection = 0;
        MP_prepare_units();
        // 13. Stopping after MPV without OpenMP: the units finished without scalar optimization.
        if (sw.mpa_stop_after_mpv && !st.omp) {
            MP_finish_without_scalar_opt();
            return;
        }
        // 14. Loop structure, loop peeling around loop optimization, automatic parallelization.
        OCT_build_all();
        if (!st.omp) MP_loop_peeling(1);
        if (sw.mpa_loop_opt == 1 && sw.loop_target[1] == 0) MP_loop_opt(st.omp);
        if (!st.omp) MP_loop_peeling(2);
        MPA_auto_parallel_step();
        // 15. The first peephole pass over each unit (unless skipped), then a collection.
        if (!(sw.mpa_skip_mask & 0x20)) {
            MP_timer_start("peephole optimeze");
            MP_reroll_main(first);
            each_unit_with_state(0, [&](Pud* u) {
                MP_dataflow_analyze();
                if (!st.omp && !sw.mpa_no_reverse_rotation && effective_level(u) >= 3)
                    MP_reverse_loop_rotation(u, MP_rotation_candidate);
                MP_transfer_iifu(u);
                // Std replacement waits for the loop passes (step 19): their
                // induction analysis follows variables, not temporaries.
                MP_innermost_pair_pass(u);
                MP_peephole(u);
                MP_scaling(u);
                MP_region_gen_treatment(u);
                MP_clear_oud_vectors(u);
            });
            MP_timer_stop();
            cud_dump(0x4, "First Peephole");
            recollect(48);
        }
        // 16. Branch optimization, the flow graph rebuilt (control flow 2) and data flow, per unit.
        each_unit(1, [&](Pud* u) {
            if (effective_level(u) == 0 || !has_blocks(u)) return;
            if (sw.mpa_branch_opt) {
                MP_merge_blocks(u, nullptr);
                unit_dump(0x20, u, "Branch Opt");
            }
            rebuild();
            unit_dump(0x2, u, "Control Flow 2");
            MP_restore_unit_state(u);
            MP_dataflow_analyze();
            MP_save_unit_state(u);
        });
        // 17. General optimization of each unit.
        each_unit_with_state(0, [](Pud* u) { MP_general_optimize(u); });
        // 18. Register variables replaced and loads rewritten; flow and data flow rebuilt.
        each_unit(0, [](Pud* u) {
            if (effective_level(u) == 0) return;
            MPA_reg_var_replace(u);
            MP_load_rewrite_unit(u);
        });
        reset_and_rebuild_all();
        cud_dump(0x10000, "End First Level Optimization");
        // 19. Loop CSE; branch, compare and loop rewrites; BCT branches become BGE.
        MP_loop_cse_driver();
        each_unit_with_state(1, [](Pud* u) {
            MP_branch_trigger_opt(u);
            MP_replace_std_unit(u->first_block);
            MP_compare_branch_rewrite_unit(u);
            MP_restructure_loops(u);
        });
        each_unit_with_state(1, [](Pud* u) { MP_bct_to_bge(u); });
        // 20. Recursive optimization: IF diamonds, the recursive sweep, the loop passes and
        // call-branch rounds, load motion.
        if (sw.mpa_recursive_opt) {
            each_unit(0, [](Pud* u) {
                if (effective_level(u) == 0) return;
                MP_restore_unit_state(u);
                if (has_blocks(u)) MP_if_diamond_opt(u);
                MP_save_unit_state(u);
            });
            reset_and_rebuild_all();
            MP_timer_start("Recursive Optimize");
            MP_recursive_optimize();
            MP_timer_stop();
            each_unit_with_state(0, [](Pud* u) {
                MP_liv(u);
                MP_lide(u);
                MP_li_cse(u);
                MP_call_branch_opt_rounds(u);
            });
            reset_and_rebuild_all();
            if (sw.mpa_gene) each_unit_with_state(0, [](Pud* u) { MP_load_motion(u); });
        }
    }
    // 21. Address-variable CSE; register candidates replaced (or dropped) and unreachable
    // blocks deleted; the flow-graph marks set and the data-flow vectors reset.
    each_unit(0, [](Pud* u) {
        if (effective_level(u) != 0) MP_cse_address_vars(u);
    });
    each_unit(0, [&](Pud* u) {
        if (effective_level(u) == 0) return;
        MP_restore_unit_state(u);
        if (sw.mpa_skip_mask & 0x800)
            MP_drop_reg_candidates(u);
        else
            MPA_reg_var_replace(u);
        MP_delete_unreachable_ouds_opt(u);
        MP_save_unit_state(u);
    });
    if (sw.mpa_optimizing && !(sw.mpa_skip_mask & 0x8)) MPA_setfg();
    MP_reset_dataflow_vectors();
}

}  // namespace rzq::opt
