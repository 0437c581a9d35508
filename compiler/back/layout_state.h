// The storage-layout state that ALO fills for each unit and ALO2 writes out:
// the layout lists of static variables, descriptors, FORMAT codes, DATA items
// and storage groups.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Record;
struct Var;
struct Cnt;
struct CommonBlock;
struct Cud;
struct Pud;
}  // namespace rzq::il

namespace rzq::back {

struct CommonRegistryNode;
struct InitItem;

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
    InitItem* last_placed = nullptr;  // an item of the list, where the walk of the next store may start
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
// static data uses).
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

}  // namespace rzq::back
