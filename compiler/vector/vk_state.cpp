#include "vector/vk_state.h"

#include "il/unit_records.h"
#include "il/walkers.h"

namespace rzq::vector {

std::uint32_t vk_parallel_mode = 0;
il::Pud* vp_current_pud = nullptr;
const void* vp_unit_options = nullptr;
Vas* vk_loop_group = nullptr;
il::Scr* vk_current_loop = nullptr;
il::Iod* vk_current_iod = nullptr;
Mab* vk_current_mab = nullptr;
std::uint32_t vp_dump_bits = 0;
std::uint32_t vk_debug_bits = 0;
std::uint32_t vk_debug_bits2 = 0;
std::uint32_t vk_tuning_bits = 0;
std::uint32_t vk_tuning_bits2 = 0;
std::uint32_t vp_new_list_operands = 0;
il::Record* vk_vars_attr8 = nullptr;
il::Record* vk_vars_other = nullptr;
il::Record* vk_flow_free_lists[5] = {};

void vk_clear_region_links(il::Pud* unit) {
    auto* root = unit ? static_cast<il::Scr*>(unit->region_root) : nullptr;
    if (!root) return;
    for (il::Scr* r = il::next_scr_node(1, root); r && r != root; r = il::next_scr_node(1, r))
        r->vk_link = nullptr;
}

}  // namespace rzq::vector
