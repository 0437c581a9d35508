// ALO: the storage layout of a compile unit. Every VAR, memory constant and
// argument list gets its area kind and offset: static areas upwards from 0,
// each procedure's frame downwards from the frame base, dummy arguments in
// slots above the return address.
#pragma once

#include <cstddef>
#include <cstdint>

#include "back/layout_state.h"

namespace rzq::il {
struct Cnt;
struct Cud;
struct Esd;
struct Pud;
struct Record;
struct Ted;
struct Var;
}  // namespace rzq::il

namespace rzq::back {

// Switches of the "alo" option word; they live for the compilation.
struct AloSwitches {
    bool no_checks = false;          // C
    int fixed_spacing = -1;          // L n (-1: not given)
    int page_threshold = -1;         // a n (-1: from the option block)
    int common_alignment = 0;        // c n (0: the default)
    bool comments = false;           // d
    bool letter_l = false, letter_p = false;
    bool read_only = false;          // r
    bool two_length_slots = false;   // s
    bool all_frame = false;          // v
};
AloSwitches& alo_switches();
void alo_options(const char* text);

// The phase routine: lays out every program unit of the current compile unit.
void alo_phase();
// The empty phases after RA and CO, and their option handlers.
void sa_phase();
void ilo_phase();
void sa_options(const char* text);
void ilo_options(const char* text);

// True when a program unit holds 32,000 or more PRG records.
bool any_unit_exceeds_gen_limit();

// The unit counter: the first compile unit is 1.
int alo_unit_counter();
// The offset of the first argument slot above the frame pointer (8).
int frame_base_offset();
// The page spacing threshold in force for the current unit.
int page_spacing_threshold();
// The layout state of the last ALO run, read by ALO2.
back::StorageLayoutState& alo_layout_state();

// Alignment, size and section tables by value type code and area kind.
int alo_type_alignment(int type);
int alo_type_size(int type);
int area_section(int area_kind);

// Overflow tests (64-bit, without wrap-around); each reports its message
// through the fatal unit-error path and does not return when it fires.
void check_static_offset_limit(int area_kind, std::uint64_t size, std::uint64_t alignment);
void check_frame_limit(std::uint64_t size, std::uint64_t alignment);
void check_static_area_limit(const il::Pud* unit, std::uint64_t size, std::uint64_t alignment);
// The running offset of the placements (static upwards, frames downwards).
std::int64_t& alo_current_offset();

// Byte size of an argument list (of the whole chain for a chained list of
// kind 2 or 8); internal error 0x8221CB for an unknown entry.
std::uint32_t argument_area_size(const il::Esd* list);
// A list of kind 2 or 8 whose block goes on with the list its link names.
bool chained_list(const il::Esd* list);
// The byte size that a TED's size operand records.
std::uint64_t ted_storage_size(const il::Ted* descriptor);
// A VAR's size (8 when its TED gives none).
std::uint64_t entity_byte_size(const il::Var* variable);
// The alignment storage layout gives a variable.
int variable_alignment(const il::Var* variable);
// Maps an alignment option value to a power of two.
int mapped_alignment(int value);
void int_constant_to_pair(std::int64_t* pair, const il::Cnt* constant);
void copy_int_constant_value(il::Cnt* destination, const il::Cnt* source);
bool is_numeric_or_logical_constant(int record_kind, int type);
// Zero-filled bytes from the phase pool.
void* alo_pool_alloc(std::size_t n);

// Clears the compilation-wide state (unit counter and switches).
void reset_storage_layout();
// A new source file numbers its units' data areas from 1 again.
void alo_start_file();

}  // namespace rzq::back
