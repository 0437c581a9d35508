// Passes that later work builds: each records its call (for tests) and does
// the least that keeps the sequencer running.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "il/records.h"
#include "opt/oct.h"
#include "opt/renaming.h"
#include "opt/storage_areas.h"
#include "opt/unit_prepare.h"

namespace rzq::il {
struct Pud;
struct Oud;
struct Scr;
struct Iod;
}

namespace rzq::opt {

// Where the placeholders, and the MPV steps, record their calls by name
// (null: nowhere).
extern std::vector<std::string>* mpa_placeholder_calls;
void note_placeholder_call(const char* name);

void MP_remove_unreferenced_internal_units();
void MP_insert_block_fences(il::Pud* unit);

// Scalar optimization passes.
void MP_tail_recursion();
void MP_transfer_iifu(il::Pud* unit);
void MP_scaling(il::Pud* unit);
int MP_merge_blocks(il::Pud* unit, il::Record* region);
void MP_loop_shape_b(il::Pud* unit);
// A new loop descriptor (loop kind 4) of the region's initial, top and last
// blocks, linked under the descriptor of the nearest enclosing loop.
il::Iod* MP_new_iod(il::Scr* region, il::Oud* initial, il::Oud* top, il::Oud* last);
void MP_dint();
void MP_scon();
void MP_identify_part_calc();
void MP_rebv();
void MP_bysc();
void MP_loop_region_step();
void MP_delete_redundant_const_store();
int MP_branch_opt(il::Pud* unit);
void MP_Sweep_DeadCode(il::Pud* unit, int iteration);

// The parallelizer's OpenMP loop steps.
void PRL_omp_reset_loops();
void PRL_omp_check_loops();
void PRL_omp_classify_loops();

// Queries of the control tables and loop descriptors of later work; they
// record nothing and answer as when no table or descriptor says otherwise.
// The loop's head block (its first member block).
il::Oud* MP_scr_head_block(const il::Scr* region);
// Whether the loop's descriptor excludes it from parallelization.
bool MP_iod_parallel_excluded(const il::Iod* loop);

// Global optimizer passes of later work.
void MP_replace_std_unit(il::Oud* first);
void MP_region_gen_treatment(il::Pud* unit);
void MPA_reg_var_replace(il::Pud* unit);
void MP_load_rewrite_unit(il::Pud* unit);
void MP_branch_trigger_opt(il::Pud* unit);
void MP_restructure_loops(il::Pud* unit);
void MP_bct_to_bge(il::Pud* unit);
void MP_liv(il::Pud* unit);
void MP_lide(il::Pud* unit);
void MP_li_cse(il::Pud* unit);
void MP_load_motion(il::Pud* unit);
void MP_cse_address_vars(il::Pud* unit);
void MPA_setfg();
void MP_tree_height_reduction();
void MP_region_dataflow();
int MP_aoip_rewrite(il::Pud* unit);

}  // namespace rzq::opt
