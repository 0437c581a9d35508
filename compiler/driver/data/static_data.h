// ALO2: a program unit's static data (read-only, initialised and
// uninitialised areas) written through the data emitters.
#pragma once

#include <cstdint>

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

struct CommonRegistryNode;

// One entry of a VAR's initial-value list: a repeat count (a size operand)
// and a value (CNT, ADC or IND).
struct InitEntry {
    InitEntry* next;
    il::Record* count;
    il::Record* value;
};

// A node of the layout lists: the VAR and what the storage layout gave it.
struct StaticVarNode {
    StaticVarNode* next;
    il::Var* var;
    std::int32_t offset;
    bool placed;
    bool initialised;              // the VAR's init attribute
    il::Cnt* single_value;         // an initial value of one CNT, or
    InitEntry* entries;            // a list of initial-value entries
    std::uint32_t element_count;   // arrays: elements; 0 reads as 1
};

// An uninitialised equivalence area.
struct UninitAreaNode {
    UninitAreaNode* next;
    std::int32_t anchor_offset;     // offset of the anchor entity
    std::int32_t anchor_in_area;    // the anchor's offset within the area
    std::int32_t size;
};

// One 8-byte descriptor entry: a value word (a record for kinds 1 and 2, a
// literal for kind 3), the entry kind, a width code and flags.
struct DescriptorEntry {
    union {
        il::Record* record;
        std::uint32_t literal;
    } value;
    std::uint8_t kind;        // 1 address of the record, 2 storage in place, 3 literal
    std::uint8_t width_code;  // a value type code
    std::uint8_t spare;
    std::uint8_t flags;       // bit 1: the word holds a link-time address
};
inline constexpr std::uint8_t kDescriptorLinkAddress = 0x02;

struct DescriptorRecord {
    DescriptorRecord* next;
    DescriptorRecord* chain;  // the next record of a continued descriptor
    bool continued;           // followed by `chain`
    std::uint8_t area_kind;
    std::int32_t offset;
    std::uint32_t entry_count;
    DescriptorEntry* entries;
};

// A compiled FORMAT in static storage: its pieces (16-bit length, bytes),
// written one after the other from the record's offset.
struct FormatPiece {
    FormatPiece* next;
    std::uint16_t length;
    const unsigned char* bytes;
};
struct FormatCodeNode {
    FormatCodeNode* next;
    FormatCodeNode* continuation;
    std::int32_t offset;
    FormatPiece* pieces;
};

// One storage group's entry of the DATA item table.
struct DataItemGroup {
    InitItem* head;
    InitItem* tail;
    InitItem* module_head;
    InitItem* module_tail;
    std::uint32_t flags;  // bit 0: the items are one byte image
};
inline constexpr std::uint32_t kDataGroupImage = 0x01;

// A storage group of the unit: its member areas, COMMON blocks or the area
// records that the layout gives equivalence classes (laid out as COMMON
// records), and its members that carry declared initial values (each at its
// offset within the group).
struct StorageGroupMember {
    StorageGroupMember* next;
    const il::CommonBlock* area;
};
namespace group_flag {
inline constexpr std::uint8_t kInitialised = 0x01;       // initialised in this unit
inline constexpr std::uint8_t kDeclaredValues = 0x02;    // members with declared initial values
inline constexpr std::uint8_t kExternalReference = 0x04;
}  // namespace group_flag
struct StorageGroupNode {
    StorageGroupNode* next;
    std::uint8_t flags;  // group_flag bits
    StorageGroupMember* members;
    StaticVarNode* declared_values;
};

// The layout lists of initialised static variables, by class.
namespace var_list {
inline constexpr int k16 = 0;
inline constexpr int k8 = 1;
inline constexpr int k4 = 2;
inline constexpr int k2 = 3;
inline constexpr int k1 = 4;
inline constexpr int kCharacter = 5;
inline constexpr int kDerived = 6;
inline constexpr int kArray = 7;
inline constexpr int kEquivalence = 8;
inline constexpr int kSave = 9;
inline constexpr int kEquivalenceSave = 10;
inline constexpr int kCount = 11;
}  // namespace var_list

inline constexpr int kAreaKindCount = 64;

// The storage-layout state that ALO fills for each unit (the fields the
// static data uses). Until ALO exists the caller fills it.
struct StorageLayoutState {
    il::Cud* compile_unit = nullptr;
    il::Pud* unit = nullptr;
    int address_size = 4;
    int unit_number = 0;
    StaticVarNode* static_variables = nullptr;  // the compile unit's static list
    StaticVarNode* lists[var_list::kCount] = {};
    FormatCodeNode* format_codes = nullptr;
    DescriptorRecord* static_descriptors = nullptr;
    DescriptorRecord* static_continued_descriptors = nullptr;
    DescriptorRecord* dynamic_descriptors = nullptr;
    DescriptorRecord* dynamic_continued_descriptors = nullptr;
    DataItemGroup* data_items = nullptr;  // groups 0 up to data_group_count
    int data_group_count = 0;
    StorageGroupNode* storage_groups = nullptr;
    CommonRegistryNode** group_nodes = nullptr;         // registry node per group number
    CommonRegistryNode** module_group_nodes = nullptr;  // the module registry's, when used
    bool module_registry = false;   // a module unit whose groups enter the module registry
    // The unit's initialised range of its own area (group 0).
    std::int32_t lowest_initialised = 0;
    std::int32_t highest_initialised = 0;
    StaticVarNode* uninitialised = nullptr;
    UninitAreaNode* uninitialised_areas = nullptr;
    std::int32_t read_only_size = 0;
    std::int32_t static_data_size = 0;    // the laid-out initialised data size
    std::int32_t uninitialised_size = 0;  // the compile unit's uninitialised size
    std::uint8_t size_table[31] = {};
    std::uint8_t relocation_kind[kAreaKindCount] = {};
    std::uint8_t mode = 0;  // 1 check only, 3 write
    // ALO options and option words in force.
    bool option_d = false;     // commentary
    bool option_r = false;     // read-only area
    bool option_bsd = false;
    bool option_cover = false;
    bool no_limit_checks = false;  // ALO letter C, or the 64-bit address mode
    bool option_p = false;         // DATA items of group 0 as one byte image
    bool option_l = false;         // 32-bit DATA expression arithmetic
    // PR parameter: present, its offset, the precision-reduction bit count.
    bool has_pr_parameter = false;
    std::int32_t pr_parameter_offset = 0;
    std::uint32_t precision_reduction_bits = 0;
};

// Resets the state: the default size and relocation-kind tables, empty lists.
void clear_layout_state(StorageLayoutState& state);

// The state that ALO filled for the current unit; null: none (nothing written).
StorageLayoutState* current_layout_state();
void set_current_layout_state(StorageLayoutState* state);

// Relocation kinds of an address word.
namespace reloc_kind {
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kData = 1;
inline constexpr std::uint8_t kBss = 2;
inline constexpr std::uint8_t kGroup = 3;
inline constexpr std::uint8_t kRodata = 5;
}  // namespace reloc_kind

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

// Group record of an entity (COMMON); null until the COMMON records exist.
const il::Record* find_group_record(const il::Record* entity);

// The back-end phase ALO2, on the current layout state with the given mode.
void alo2_phase();
void run_alo2(StorageLayoutState& state, std::uint8_t mode);

// For a unit with a serious diagnostic when the context's static-data mode is
// 1: rebuilds the constant tables, runs ALO and then ALO2 in checking mode.
void layout_failed_unit_data();

// Code output: writes the constant slots of the unit's memory-constant list
// into the data section after the unit's static data, each at its offset,
// and pads the section to a multiple of 8.
void emit_memory_constants();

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
// A COMMON block imported from a DLL (its linker name is an import's).
bool is_dll_import_block(const il::CommonBlock& block);

// The store callbacks: the item into the group's sorted runs, or its bytes
// into the group's image.
void insert_data_item(DataItemGroup& group, std::int32_t offset, const unsigned char* bytes,
                      std::uint32_t width, il::Var* object);
void write_data_image(DataItemGroup& group, std::int32_t offset, const unsigned char* bytes,
                      std::uint32_t width);

}  // namespace rzq::driver
