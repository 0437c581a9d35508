// The automatic parallelizer's driver and its per-file state, with the loop
// numbering, the fence exclusion and the list reset that the vector phases
// share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "il/records.h"
#include "vector/vk_state.h"

namespace rzq::il {
struct Pud;
struct Oud;
struct Scr;
}  // namespace rzq::il

namespace rzq::par {

// 1 while the parallelizer runs, 0 in the vector phases.
inline std::uint32_t& PRL_parallel_mode = vector::vk_parallel_mode;
extern il::Pud* PRL_current_unit;
// The compilation unit's option block (a driver::OptionBlock).
extern const void* PRL_file_options;
// One more than the last outermost-loop number, or 2000 when they ran out.
extern std::int32_t PRL_loop_count;
// Set by the loop-body transformations when the vector regions need refreshing.
extern std::uint32_t PRL_vector_regions_stale;
// The gen free list of PRL_new_gen.
extern il::Record* PRL_gen_free_list;

inline constexpr int kPrlLoopNumberLimit = 2000;
inline constexpr int kFenceOpcode = 94;

void PRL_auto_parallelize();
// The unit's optimization level, 0 when it carries the not-optimized mark.
int prl_effective_level(const il::Pud* unit);
// True for a unit made by outlining that lacks the parallel-region mark.
bool prl_outlined_without_region(const il::Pud* unit);
void PRL_number_loops();
void PRL_mark_fenced_loops();
void PRL_reset_lists();
// kind 1-7: the VP dump points 1-7, for PRL_current_unit.
void PRL_dump_vp_phase(int kind);
// 1 when the block holds a fence gen (the region is excluded first), else 0.
int PRL_block_has_fence(il::Oud* block, il::Scr* region);
void PRL_exclude_loop_nest(il::Scr* region);

// Steps of later work; placeholders record their calls.
void PRL_parallelize_unit_loops();
void PRL_distribute_loops();
void PRL_select_tiling();
void PRL_region_setup();
void PRL_build_parallel_regions();
void PRL_refresh_unit_flow(il::Pud* unit);
void PRL_refresh_vector_regions();
void PRL_omp_dump_private_lists();

// Where the placeholders record their calls by name (null: nowhere).
extern std::vector<std::string>* prl_placeholder_calls;

}  // namespace rzq::par
