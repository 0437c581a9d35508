// ALO2: a program unit's static data (read-only, initialised and
// uninitialised areas) written through the data emitters.
#pragma once

#include <cstdint>

#include "back/common_registry.h"
#include "back/constant_slots.h"
#include "back/layout_state.h"
#include "driver/data/data_emitter.h"

namespace rzq::il {
struct Record;
struct Var;
struct Cnt;
struct Cud;
struct Pud;
struct CommonBlock;
}  // namespace rzq::il

namespace rzq::driver {

using back::CommonRegistry;
using back::CommonRegistryNode;
using back::ConstantSlotState;
using back::MemoryConstantNode;
using back::allocate_constant_slot;
using back::begin_constant_slots;
using back::check_static_area_limit;
using back::clear_common_registry;
using back::common_registry;
using back::constant_bytes;
using back::constant_size;
using back::constant_slot_state;
using back::emit_memory_constants;
using back::find_or_add_common;
using back::is_character_like;
using back::is_complex;
using back::is_dll_import_block;
using back::kConstantSlotNode;
using back::kStaticAreaKind;
using back::write_constant;
namespace registry_flag = back::registry_flag;
using back::DataItemGroup;
using back::DescriptorEntry;
using back::DescriptorRecord;
using back::FormatCodeNode;
using back::FormatPiece;
using back::InitEntry;
using back::StaticVarNode;
using back::StorageGroupMember;
using back::StorageGroupNode;
using back::StorageLayoutState;
using back::UninitAreaNode;
using back::clear_layout_state;
using back::current_layout_state;
using back::kAreaKindCount;
using back::kDataGroupImage;
using back::kDescriptorLinkAddress;
using back::set_current_layout_state;
namespace group_flag = back::group_flag;
namespace reloc_kind = back::reloc_kind;
namespace var_list = back::var_list;

struct ElementGeometry {
    std::int32_t offset;
    std::uint32_t width;
    std::uint32_t length;
    std::uint32_t count;
};
ElementGeometry element_geometry(const StaticVarNode& node, const StorageLayoutState& state);

// One address word at the offset of the current section.
void emit_address_constant(std::int32_t offset, int kind, std::int32_t addend,
                           const il::Record* group);

// Group record of an entity (COMMON): no group records are kept, so null.
const il::Record* find_group_record(const il::Record* entity);

// The back-end phase ALO2, on the current layout state with the given mode.
void alo2_phase(std::uint8_t mode);
void run_alo2(StorageLayoutState& state, std::uint8_t mode);

// The DATA steps of ALO2, in their order: number the unit's storage groups
// and enter them in the COMMON registry; evaluate the DATA statements of the
// compile unit into initial-value items; store the declared initial values
// of COMMON members; declare the group symbols and hand each initialised
// group's items to its registry node.
void register_common_blocks(StorageLayoutState& state);
void evaluate_data_statements(StorageLayoutState& state);
void store_common_initialisers(StorageLayoutState& state);
void declare_group_symbols(StorageLayoutState& state);

// The storage-group number the registration gave an entity or area (0: the
// unit's own area).
int storage_group_number(const void* entity);

// The store callbacks: the item into the group's sorted runs, or its bytes
// into the group's image.
void insert_data_item(DataItemGroup& group, std::int32_t offset, const unsigned char* bytes,
                      std::uint32_t width, il::Var* object, std::uint32_t count = 1);
void write_data_image(DataItemGroup& group, std::int32_t offset, const unsigned char* bytes,
                      std::uint32_t width);

}  // namespace rzq::driver
