// The MPB phase: control flow, data-flow rounds and the step sequence over
// the machine-level IL of every program unit.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Record;
struct Gen;
struct Oud;
struct Pud;
struct Cud;
struct Scr;
struct Lgs;
struct Var;
}

namespace rzq::opt {

void MPB_phase();
void MPB_collect_dataflow();
void MPB_analyze_dataflow();
void MPB_analyze_all_units();
void MPB_reset_coordinate_state();
void MPB_reset_region_vectors();
void MPB_build_control_flow(il::Cud* cud);
void MPB_rebuild_control_flow(il::Pud* unit);
void MPB_order_branch_successors();
void MPB_resolve_label_addresses();

// Whether MPB works on the unit: optimized and with blocks.
bool mpb_optimized_unit(const il::Pud* unit);
// The hoisting restriction switch and the memory-restriction switch.
bool& mpb_hoist_restriction();
bool& mpb_memory_restriction();
// Set by the folding handlers: the control flow must be rebuilt.
bool& mpb_rebuild_request();

// The late steps.
void MPB_prepass();
void MPB_per_gen_rewrite(il::Scr* region);
void MPB_loop_invariant_motion(il::Scr* region);
void MPB_block_opt(il::Scr* region);
void MPB_final_gen_pass(il::Pud* unit);
void MPB_insert_prefetches(il::Pud* unit);
void MPB_issue_loop_messages();

// The Load-Store step.
inline constexpr std::uint32_t kOudRegionStop = 0x02;  // Oud::flags: a block the chain walk does not enter
void MPB_chain_region_blocks(il::Scr* region);
void MPB_clear_var_marks(il::Scr* region);
void MPB_pair_loads_stores(il::Scr* region);
void MPB_collect_memory_refs(il::Scr* region);
bool MPB_base_eligible(il::Scr* region, il::Record* base, il::Lgs* reference);
il::Record* MPB_find_home_register(il::Var* variable, il::Lgs* reference);
// The candidate mark of the last region's type check: not a Load-Store candidate.
bool mpb_load_store_candidate_mark(const il::Var* variable);

// Basic Opt and the dead-gen removal.
void MPB_basic_opt(il::Scr* region);
void MPB_final_simplify(il::Pud* unit);
void MPB_region_simplify(il::Scr* region);
void MPB_propagate_moves(il::Scr* region);
void MPB_fold_region(il::Scr* region);
bool MPB_fold_gen(il::Gen* gen, il::Oud* block);  // true when the gen went
int MPB_forward_substitute(il::Oud* block, il::Gen* move, il::Record* temp, il::Record* value);
int MPA2_check_replace(il::Oud* block, il::Gen* move, il::Record* variable, il::Record* value);
bool MPB_gen_is_dead(il::Gen* gen, il::Oud* block);
void MPB_remove_dead_gen(il::Gen* gen, il::Oud* block);

}  // namespace rzq::opt
