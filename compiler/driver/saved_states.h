// Saved front-end unit states: copies of a unit's work-area blocks kept
// beyond the unit and brought back into fresh blocks with every pointer
// into the old blocks relocated; and the collection file, a list of block
// images of work area 16 written to a file and read back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/base/context.h"

namespace rzq::driver {

// A pointer field of a record, at its offset from the record's first byte.
// With a mask, the field is relocated only when the 32-bit word at
// flag_offset has one of those bits (or, when `clear`, has none of them).
struct PointerField {
    std::uint16_t offset = 0;
    std::uint16_t flag_offset = 0;
    std::uint32_t mask = 0;
    bool clear = false;
};

// The pointer fields of one record kind; with sub_layouts, one layout per
// sub-kind (the record's second byte) instead. A repeating layout also
// relocates element_fields in each element of the record's trailing array:
// the first at `start`, element_size bytes each, as many as fit.
struct RecordLayout {
    std::uint8_t kind = 0;
    const PointerField* fields = nullptr;
    std::size_t field_count = 0;
    const RecordLayout* sub_layouts = nullptr;
    std::size_t sub_count = 0;
    std::uint32_t start = 0;
    std::uint32_t element_size = 0;
    const PointerField* element_fields = nullptr;
    std::size_t element_field_count = 0;
};

struct LayoutTable {
    const RecordLayout* entries = nullptr;
    std::size_t count = 0;
};

// The unit words a saved state keeps.
struct SavedUnitWords {
    std::uint8_t unit_level;
};

// Answers of save_unit_state and restore_unit_state_by_name.
inline constexpr int kStateSaved = 0;
inline constexpr int kStateNotSaved = 4;       // level 12 or more; or no state of the name
inline constexpr int kStateAlreadySaved = 20;

// The value a pointer outside the saved blocks becomes.
inline constexpr std::uintptr_t kUnrelocatedPointer = 0x8b8b8b8b;

// Saves the blocks of the chains (work areas 0 and 1) under the unit's name
// and kind, with its entry names (none: the name alone), the compile-unit
// pointer and FE2's second word.
int save_unit_state(const char* name, const char* const* entry_names, std::size_t entry_count,
                    PageHeader* const chains[2], std::uint8_t kind, void* compile_unit, void* second_word);

// The number of blocks of the chain; widens the relocation range to them.
std::size_t count_blocks_and_range(const PageHeader* chain);

SavedUnitWords* save_unit_words();
void restore_unit_words(const SavedUnitWords* words);

// Fresh blocks holding the images (each a block copy whose link word holds
// the address of the block it copies), chained in order; each entered in
// the relocation table.
PageHeader* restore_block_list(unsigned char* const* images, std::size_t count);

// A word pointing into a saved block points into its fresh copy.
std::uintptr_t relocate_pointer(std::uintptr_t word);

const RecordLayout* find_record_layout(const void* record, const LayoutTable& layouts);
void relocate_area_records(WorkArea* area, const LayoutTable& layouts);

// Restores the saved state that names `name` (entries of kind 1 passed
// over) into work areas 0 and 1: kStateSaved with the relocated
// compile-unit pointer and second word, else kStateNotSaved.
int restore_unit_state_by_name(const char* name, void** out_compile_unit, void** out_second_word,
                               const LayoutTable layouts[2]);

// The collection file (-ngcfile=): work area 16's blocks as block images.
void write_block_list_file();
void read_block_list_file(void** out_first);

}  // namespace rzq::driver
