// Constant slots at the end of a unit's static data area.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Cnt;
struct Record;
struct Pud;
}

namespace rzq::back {

struct CoverageTable;

// A node of the unit's memory-constant list: a constant slot (kind 12) or a
// coverage table (kind 13).
struct MemoryConstantNode {
    MemoryConstantNode* next;
    std::uint8_t kind;
    il::Cnt* constant;
    const CoverageTable* coverage;
};
inline constexpr std::uint8_t kConstantSlotNode = 12;
inline constexpr std::uint8_t kCoverageTableNode = 13;
// Area kind given to constants in memory.
inline constexpr std::uint8_t kStaticAreaKind = 7;

// The per-unit slot state that the storage layout shares with the code output.
struct ConstantSlotState {
    MemoryConstantNode* first = nullptr;
    MemoryConstantNode* last = nullptr;
    std::int32_t static_area_end = 0;  // running end of the static area
    std::int32_t static_area_size = 0; // the compile unit's copy of the end
    std::int32_t argument_area_base = 8;  // set by ALO per unit
    int address_size = 4;
};
ConstantSlotState& constant_slot_state();

// Type classes of a constant's value: character-like (CHAR, NCHAR and the
// bit-string kinds) and complex.
bool is_character_like(std::uint8_t type);
bool is_complex(std::uint8_t type);
// Byte size of a constant's value (complex: both parts; character: its length).
std::uint32_t constant_size(const il::Cnt* c);
// The first `width` bytes of a non-complex constant; a shorter value is
// padded (character: blanks; others: zeros).
void constant_bytes(const il::Cnt* c, std::uint32_t width, unsigned char* out);
// Writes a constant's value at its slot offset in the current section.
void write_constant(const il::Cnt* c);
// Code output: writes the constant slots of the unit's memory-constant list
// into the data section after the unit's static data, each at its offset,
// and pads the section to a multiple of 8.
void emit_memory_constants();

// Appends a node to the unit's memory-constant list.
void append_memory_node(std::uint8_t kind, il::Cnt* constant, const CoverageTable* coverage);

// Empties the memory-constant list and sets the running end (ALO, per unit).
void begin_constant_slots(std::int32_t static_area_end);

// Gives the constant a slot unless it has storage or is already listed.
void allocate_constant_slot(il::Cnt* constant);

// Static area limit check of the static-data emission: message 8640 when
// the area that storage layout left cannot take size bytes at the alignment
// (not under the ALO letter C, nor in the 64-bit address mode).
void check_static_area_limit(const void* program_unit, std::uint32_t size, std::uint32_t alignment);

// The fields of an argument-area descriptor (AAD) and its argument items
// (AAE) that the call-argument layout reads and sets.
struct ArgumentItem {
    ArgumentItem* next;
    il::Record* operand;
    bool by_value;
    std::int32_t offset;       // within the argument area (set here)
    std::uint16_t word_number; // set here
};
namespace argument_area_flag {
inline constexpr std::uint8_t kSkip = 0x02;
inline constexpr std::uint8_t kLaidOut = 0x04;
}  // namespace argument_area_flag
struct ArgumentArea {
    std::uint8_t flags;
    std::uint8_t result_type;
    std::int32_t start_offset;  // set here
    ArgumentItem* items;
};

// Numbers the argument words of a call once; the unit is not used.
void layout_call_arguments(const il::Pud* unit, ArgumentArea* area);

}  // namespace rzq::back
