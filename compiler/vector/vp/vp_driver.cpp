#include "vector/vp/vp_driver.h"

#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/memory_pool.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/mpv/mpv.h"
#include "opt/phase_words.h"
#include "opt/placeholders.h"
#include "opt/unit_state.h"
#include "par/opt_messages.h"
#include "par/parallelizer.h"
#include "par/prl_switches.h"
#include "vector/vk_state.h"

namespace rzq::vector {

namespace {

const driver::OptionBlock* options() {
    return static_cast<const driver::OptionBlock*>(vp_unit_options);
}

bool skipped(const il::Pud* unit) {
    return par::prl_outlined_without_region(unit) || par::prl_effective_level(unit) == 0 ||
           !unit->first_block;
}

// The unit phases of one unit, each after the unit's switches and followed by
// the pool release and its dump point.
void run_unit_phases(il::Pud* unit) {
    par::PRL_mark_fenced_loops();
    par::PRL_number_loops();
    vp_dump_phase(1);

    par::PRL_set_switches(unit);
    par::PRL_clear_message_queues();
    vp_vct();
    vp_release_phase_pools();
    vp_dump_phase(3);

    par::PRL_set_switches(unit);
    vp_cv1();
    vp_release_phase_pools();
    vp_dump_phase(4);

    if (unit->prl_marks & il::pud_prl::kVectorCode) {
        par::PRL_set_switches(unit);
        vp_vopt();
        vp_release_phase_pools();
        vp_dump_phase(5);
    }

    par::PRL_issue_queued_messages();
    par::PRL_set_switches(unit);
    vp_release_phase_pools();
    vp_dump_phase(7);

    if (vp_new_list_operands != 0) {
        par::PRL_refresh_vector_regions();
        opt::MPV_allocate_dvt();
        vp_rebuild_vector_flow();
        vp_new_list_operands = 0;
    }

    par::PRL_set_switches(unit);
    vp_cv3();
    vp_release_phase_pools();
    vp_dump_phase(6);

    opt::MP_save_unit_state(unit);
    vp_dump_phase(2);
}

}  // namespace

void vp_run_phases() {
    il::Cud* cud = il::current_compile_unit();
    vp_unit_options = cud->backend_options;
    il::Pud* first = il::next_pud(1, nullptr);
    while (first && !first->first_block) first = il::next_pud(1, first);
    if (first) {
        par::PRL_set_switches(first);
        if (par::vk_sw_vp_off) return;
    }
    const driver::OptionBlock* o = options();
    const bool sse2 = o && o->sse2;
    const bool packed = o && o->packed;
    if (!sse2 && !packed) return;

    opt::MpPhaseWords& words = opt::mp_phase_words();
    vk_parallel_mode = 0;
    vp_new_list_operands = 0;
    words.collect_all_lgs_operands = 1;
    words.no_eval_rewrite = 1;
    vp_unit_options = cud->backend_options;
    par::PRL_reset_lists();

    il::Pud*& cursor = opt::current_pud();
    for (cursor = il::next_pud(1, nullptr); cursor; cursor = il::next_pud(1, cursor)) {
        il::Pud* unit = cursor;
        if (skipped(unit)) continue;
        vp_current_pud = unit;
        par::PRL_current_unit = unit;
        opt::MP_restore_unit_state(unit);
        opt::MP_dataflow_analyze();
        par::PRL_refresh_unit_flow(unit);
        if (sse2 && packed) run_unit_phases(unit);
    }
    words.no_eval_rewrite = 0;

    for (il::Pud* unit = il::next_pud(1, nullptr); unit; unit = il::next_pud(1, unit))
        vk_clear_region_links(unit);

    P4_conv_mask();
    vp_dump_phase(8);
    P4_conv_scalar();
    vp_dump_phase(9);
    P4_conv_vector();
    vp_dump_phase(10);

    il::release_vector_pool(0);
    words.collect_all_lgs_operands = 0;
    words.cid_reserve_factor = 48;
    opt::MP_dataflow_collect();
}

}  // namespace rzq::vector
