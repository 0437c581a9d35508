// The state words shared by the vector-kernel analysis and the vector
// phases.
#pragma once

#include <cstdint>

#include "il/records.h"

namespace rzq::il {
struct Pud;
struct Scr;
struct Iod;
}  // namespace rzq::il

namespace rzq::vector {

struct Vas;
struct Mab;

extern il::Pud* vp_current_pud;
// The compilation's current option block (a driver::OptionBlock).
extern const void* vp_unit_options;
// 1 while the parallelizer drives the sub-phases, 0 in vector mode.
extern std::uint32_t vk_parallel_mode;
extern Vas* vk_loop_group;
extern il::Scr* vk_current_loop;
extern il::Iod* vk_current_iod;
extern Mab* vk_current_mab;
extern std::uint32_t vp_dump_bits;
extern std::uint32_t vk_debug_bits;
extern std::uint32_t vk_debug_bits2;
extern std::uint32_t vk_tuning_bits;
extern std::uint32_t vk_tuning_bits2;
extern std::uint32_t vp_new_list_operands;
extern il::Record* vk_vars_attr8;
extern il::Record* vk_vars_other;
// Free lists of recycled blocks, regions, vector regions and flow edges.
extern il::Record* vk_flow_free_lists[5];

// Clears the vector-kernel link of every region of the unit but its root.
void vk_clear_region_links(il::Pud* unit);

}  // namespace rzq::vector
