#include "par/parallelizer.h"

#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/il_dump.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/mpv/mpv.h"
#include "opt/phase_words.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/unit_state.h"
#include "par/opt_messages.h"
#include "par/prl_options.h"
#include "par/prl_switches.h"
#include "vector/vk_state.h"
#include "vector/vp_phases.h"

namespace rzq::par {

il::Pud* PRL_current_unit = nullptr;
const void* PRL_file_options = nullptr;
std::int32_t PRL_loop_count = 0;
std::uint32_t PRL_vector_regions_stale = 0;
il::Record* PRL_gen_free_list = nullptr;

bool prl_outlined_without_region(const il::Pud* unit) {
    return (unit->prl_marks & il::pud_prl::kOutlined) &&
           !(unit->prl_marks & il::pud_prl::kParallelRegion);
}

namespace {

il::Scr* root_of(il::Pud* unit) {
    return unit ? static_cast<il::Scr*>(unit->region_root) : nullptr;
}

bool excluded(const il::Scr* region) { return region->prl_flags & il::scr_prl::kExcluded; }

}  // namespace

int prl_effective_level(const il::Pud* unit) {
    if (!unit || (unit->flag_byte & il::pud_byte::kNotOptimized)) return 0;
    const auto* b = static_cast<const driver::OptionBlock*>(unit->option_block);
    return b ? b->optimization_level : 0;
}

void PRL_reset_lists() {
    PRL_gen_free_list = nullptr;
    for (il::Record*& head : vector::vk_flow_free_lists) head = nullptr;
}

void PRL_dump_vp_phase(int kind) {
    if (kind < 1 || kind > 7) return;
    vector::vp_dump_unit_phase(kind, PRL_current_unit);
}

void PRL_number_loops() {
    il::Pud* unit = PRL_current_unit;
    il::Scr* root = root_of(unit);
    if (!unit || !root) return;
    unit->vk_operand_lists = nullptr;
    root->loop_number = 0;
    int n = 1;
    bool ran_out = false;
    for (il::Scr* r = il::next_scr_node(1, root); r && r->level != 0;
         r = il::next_scr_node(1, r)) {
        r->loop_number = static_cast<std::int16_t>(n);
        if (r->level == 1 && !ran_out && ++n > kPrlLoopNumberLimit) {
            n = 0;
            ran_out = true;
        }
    }
    PRL_loop_count = ran_out ? kPrlLoopNumberLimit : n;
}

void PRL_exclude_loop_nest(il::Scr* region) {
    region->prl_flags |= il::scr_prl::kExcluded;
    const int level = region->level;
    for (il::Scr* r = il::next_scr_node(0, region); r && r->level > level;
         r = il::next_scr_node(0, r))
        r->prl_flags |= il::scr_prl::kExcluded;
    for (il::Scr* p = region->parent; p && p->level != 0; p = p->parent)
        p->prl_flags |= il::scr_prl::kExcluded;
}

int PRL_block_has_fence(il::Oud* block, il::Scr* region) {
    if (!block) return 0;
    for (il::Record* g = block->begin; g && g != block->end; g = g->link) {
        if (g->kind == il::kind::kGen && static_cast<il::Gen*>(g)->opcode == kFenceOpcode) {
            PRL_exclude_loop_nest(region);
            return 1;
        }
    }
    return 0;
}

void PRL_mark_fenced_loops() {
    il::Scr* root = root_of(PRL_current_unit);
    if (!root) return;
    for (il::Scr* r = il::next_scr_node(1, root); r && r->level != 0;
         r = il::next_scr_node(1, r)) {
        if (excluded(r)) continue;
        if (opt::MP_iod_parallel_excluded(r->loop)) {
            PRL_exclude_loop_nest(r);
            continue;
        }
        il::Oud* head = opt::MP_scr_head_block(r);
        if (PRL_block_has_fence(head, r)) continue;
        for (il::Oud* b = r->first_member; b; b = b->next_in_region)
            if (b != head && PRL_block_has_fence(b, r)) break;
    }
}

void PRL_auto_parallelize() {
    PRL_parallel_mode = 1;
    if (prl_letters.a == '0') return;

    opt::MpPhaseWords& words = opt::mp_phase_words();
    words.vector_phase_dataflow = 1;
    words.parallel_flow[0] = words.parallel_flow[1] = 1;
    il::Cud* cud = il::current_compile_unit();
    PRL_file_options = cud->backend_options;
    const PrlOptionFlags options = prl_option_flags(PRL_file_options);
    PRL_reset_lists();
    PRL_region_setup();

    for (il::Pud* unit = il::next_pud(1, nullptr); unit; unit = il::next_pud(1, unit)) {
        opt::current_pud() = unit;
        opt::MP_restore_unit_state(unit);
        const int level = prl_effective_level(unit);
        if (prl_outlined_without_region(unit) || level == 0) continue;
        if (unit->first_block) {
            PRL_current_unit = unit;
            opt::MP_dataflow_analyze();
            PRL_set_switches(unit);
            const bool enabled = !PRL_sw_c31 && (options.auto_parallel ||
                                                 opt::mpa_switches().mpa_high_level || PRL_sw_c32);
            if (enabled) {
                PRL_mark_fenced_loops();
                PRL_number_loops();
                PRL_dump_vp_phase(1);
                PRL_clear_message_queues();
                PRL_parallelize_unit_loops();
                if (options.auto_parallel && PRL_sw_d11) PRL_distribute_loops();
            }
            if (!PRL_sw_e01) {
                if (unit->first_block) {
                    opt::MP_dataflow_analyze();
                    PRL_select_tiling();
                }
                if (unit->first_block) {
                    opt::MP_build_flow_graph();
                    opt::MP_simplify_flow_graph();
                    opt::MP_compute_dominators();
                    opt::MP_make_scrs();
                    if (unit->first_block) opt::MP_dataflow_analyze();
                }
            }
            if (enabled) {
                if (PRL_vector_regions_stale) {
                    PRL_refresh_vector_regions();
                    opt::MPV_allocate_dvt();
                    PRL_vector_regions_stale = 0;
                }
                if (prl_letters.Z & 0x01) {
                    il::dump_all_puds();
                    if (prl_letters.Z & 0x40) il::dump_cud(cud);
                }
                if (options.auto_parallel) {
                    opt::MP_dataflow_analyze();
                    PRL_build_parallel_regions();
                }
                PRL_issue_queued_messages();
            }
        }
        opt::MP_save_unit_state(unit);
    }

    if (options.omp_conversion && prl_letters.o) PRL_omp_dump_private_lists();

    words.parallel_flow[0] = words.parallel_flow[1] = 0;
    for (il::Pud* unit = il::next_pud(1, nullptr); unit; unit = il::next_pud(1, unit))
        vector::vk_clear_region_links(unit);
    il::release_vector_pool(0);
    words.vector_phase_dataflow = 0;
    il::backend_env().phase_name = "MPA ";
}

}  // namespace rzq::par
