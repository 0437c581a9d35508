// Layout of the records compiled code passes to the run-time checking
// entry rzv_debg: the check request, the check additions to the entity
// descriptor (rzv/entity_descriptor.h), the local-variable list of the
// fill request and the argument lists of the call and entry checks.
// Shared by the compiler, which builds them, and the run time, which reads
// them: byte offsets on the 32-bit target, every word 4 bytes,
// little-endian. Array descriptors are those of rzv/storage_request.h.
#ifndef RZV_CHECK_REQUEST_H
#define RZV_CHECK_REQUEST_H

#include "rzv/entity_descriptor.h"

#include <cstdint>

namespace rzv::check {

// Check request.
inline constexpr std::uint32_t at_kind = 0;        // u8, check kind
inline constexpr std::uint32_t at_form = 1;        // u8, reference form (kind 54: release form)
inline constexpr std::uint32_t at_mode = 2;        // u8, kind 48: 0 record, else compare
inline constexpr std::uint32_t at_position = 3;    // u8, statement position (kind 12: fill byte)
inline constexpr std::uint32_t at_line = 4;        // source line (kind 12: local list; 40, 41: argument list)
inline constexpr std::uint32_t at_descriptor = 8;  // entity descriptor
inline constexpr std::uint32_t at_path_count = 12; // form 10: path elements
inline constexpr std::uint32_t at_path = 16;       // form 10: one pointer a path element
inline constexpr std::uint32_t request_head_bytes = 16;

// A path element: its reference form (u8), three bytes, its descriptor.
inline constexpr std::uint32_t at_element_form = 0;
inline constexpr std::uint32_t at_element_descriptor = 4;

// Per-kind words that differ from the reference layout.
inline constexpr std::uint32_t at_type_code = 11;     // u8, kinds 51 and 52
inline constexpr std::uint32_t at_shape_extents = 8;  // kind 48: pointers to the extents
inline constexpr std::uint32_t at_shape_position = 12;
inline constexpr std::uint32_t at_shape_name = 16;
inline constexpr std::uint32_t at_shape_rank = 20;
inline constexpr std::uint32_t at_association = 8;    // kind 50: the pointer's association word
inline constexpr std::uint32_t at_pointer_name = 12;
inline constexpr std::uint32_t at_increment = 12;     // kind 51
inline constexpr std::uint32_t at_increment_name = 16;
inline constexpr std::uint32_t at_do_variable = 12;   // kind 52
inline constexpr std::uint32_t at_do_copy = 16;
inline constexpr std::uint32_t at_do_name = 20;
inline constexpr std::uint32_t at_pointer_variable = 8; // kind 53
inline constexpr std::uint32_t at_pointer_target = 12;
inline constexpr std::uint32_t at_release_start = 8;  // kind 54
inline constexpr std::uint32_t at_release_length = 12;
inline constexpr std::uint32_t at_release_pointer = 16;
inline constexpr std::uint32_t at_call_line = 8;      // kind 41: the call's source line

// Check kinds.
inline constexpr std::uint8_t kind_subscripts = 5;
inline constexpr std::uint8_t kind_defined = 11;
inline constexpr std::uint8_t kind_fill = 12;
inline constexpr std::uint8_t kind_present_allocated = 16;
inline constexpr std::uint8_t kind_positive_extents = 19;
inline constexpr std::uint8_t kind_subscripts_defined = 24;
inline constexpr std::uint8_t kind_present_subscripts = 28;
inline constexpr std::uint8_t kind_shape_push = 31;
inline constexpr std::uint8_t kind_shape_pop = 32;
inline constexpr std::uint8_t kind_entry = 40;
inline constexpr std::uint8_t kind_call = 41;
// An entry's first request, before its prologue: its list with a kind for
// each dummy it reads (0 for the others) and its name-only descriptor; a
// type only for an assumed-length CHARACTER dummy.
inline constexpr std::uint8_t kind_entry_interface = 42;
inline constexpr std::uint8_t kind_shape = 48;
inline constexpr std::uint8_t kind_present_defined = 49;
inline constexpr std::uint8_t kind_associated = 50;
inline constexpr std::uint8_t kind_increment = 51;
inline constexpr std::uint8_t kind_do_variable = 52;
inline constexpr std::uint8_t kind_associate = 53;
inline constexpr std::uint8_t kind_release = 54;

// Reference forms.
inline constexpr std::uint8_t form_scalar = 1;
inline constexpr std::uint8_t form_array = 2;
inline constexpr std::uint8_t form_element = 3;
inline constexpr std::uint8_t form_substring = 4;
inline constexpr std::uint8_t form_element_substring = 5;
inline constexpr std::uint8_t form_section = 6;
inline constexpr std::uint8_t form_section_substring = 7;
inline constexpr std::uint8_t form_path = 10;

// Release forms of kind 54.
inline constexpr std::uint8_t release_storage = 1;
inline constexpr std::uint8_t release_pointer = 2;
inline constexpr std::uint8_t release_result = 3;  // forgets the pointer, keeps its value

// The check bytes of the entity descriptor (flags B, C, D), in the word
// at entity::at_flags; flags A are the entity's attribute bits.
inline constexpr std::uint32_t at_flags_b = entity::at_flags;
inline constexpr std::uint32_t at_flags_c = entity::at_flags + 1;
inline constexpr std::uint32_t at_flags_d = entity::at_flags + 2;

// Flags B (entity::flag_component is its 0x40).
inline constexpr std::uint8_t b_reported = 0x01;       // an undefined value was reported (run time)
inline constexpr std::uint8_t b_actual_extent = 0x02;  // dummy array sized by its actual
inline constexpr std::uint8_t b_assumed_size = 0x04;   // its last dimension is not checked
inline constexpr std::uint8_t b_usable_size = 0x80;    // the size word holds the actual's usable size (run time)
// Flags C.
inline constexpr std::uint8_t c_not_filled = 0x01;
// A fill at the triples' multipliers, element by element (an assumed-shape
// dummy's actual of strides).
inline constexpr std::uint8_t c_fill_by_strides = 0x02;
inline constexpr std::uint8_t c_intent_mask = 0x18;
inline constexpr std::uint8_t c_intent_out = 0x08;
inline constexpr std::uint8_t c_intent_in = 0x10;
inline constexpr std::uint8_t c_intent_inout = 0x18;
inline constexpr std::uint8_t c_assumed_shape = 0x20;
inline constexpr std::uint8_t c_size_not_compared = 0x40;
// Flags D.
inline constexpr std::uint8_t d_compared_type = 0x02;
inline constexpr std::uint8_t d_derived_type = 0x04;   // component names joined by "%"
inline constexpr std::uint8_t d_optional = 0x08;

// The value type codes the checks name.
inline constexpr std::uint8_t type_int1 = 1;
inline constexpr std::uint8_t type_int2 = 2;
inline constexpr std::uint8_t type_int4 = 3;
inline constexpr std::uint8_t type_int8 = 4;
inline constexpr std::uint8_t type_real4 = 9;
inline constexpr std::uint8_t type_real8 = 10;
inline constexpr std::uint8_t type_real16 = 11;
inline constexpr std::uint8_t type_character = 17;
inline constexpr std::uint8_t type_derived = 18;
inline constexpr std::uint8_t type_national = 19;

// Where the subscript area of a descriptor starts: after the size word
// and the triples of an array (and a derived type's further word); at the
// tail of a scalar, whose substring start and end it holds.
constexpr std::uint32_t subscript_area(std::uint32_t components, std::uint32_t rank, bool derived)
{
    if (rank == 0 && !derived)
        return entity::at_tail;
    return entity::triples_offset(components) + entity::triple_bytes * rank + (derived ? entity::word_bytes : 0);
}

// Subscript-area entries of a section, per dimension: {kind, lower,
// upper, stride}; with a vector subscript in the reference five words,
// the vector entry {kind, width code, unused, count, elements}.
inline constexpr std::uint32_t section_entry_words = 4;
inline constexpr std::uint32_t vector_entry_words = 5;
inline constexpr std::int32_t entry_triplet = 0;
inline constexpr std::int32_t entry_single = 1;
inline constexpr std::int32_t entry_vector = 2;
// Width codes of the vector's elements: their bytes, 0 for 32-bit ones.
inline constexpr std::int32_t vector_bytes = 1;
inline constexpr std::int32_t vector_halfwords = 2;
inline constexpr std::int32_t vector_doublewords = 8;
inline constexpr std::uint32_t at_vector_width = 4;
inline constexpr std::uint32_t at_vector_count = 12;
inline constexpr std::uint32_t at_vector_elements = 16;

// Local-variable list of kind 12: count (u16), flags (u8), one byte, then
// one entity descriptor pointer a variable.
inline constexpr std::uint32_t at_list_count = 0;
inline constexpr std::uint32_t at_list_flags = 2;
inline constexpr std::uint32_t at_list_entries = 4;
inline constexpr std::uint8_t list_filled = 0x01;      // set by the run time
inline constexpr std::uint8_t list_every_entry = 0x02;
// A module's storage, which several units list: filled once a run, by the
// first list that names the storage of its first entry.
inline constexpr std::uint8_t list_shared_storage = 0x04;
// INTENT(OUT) dummies: not filled in a team of more than one thread, whose
// other members may be defining the same actual.
inline constexpr std::uint8_t list_dummies = 0x08;
inline constexpr std::uint8_t undefined_byte = 0x8B;

// Argument lists of kinds 41 (actual) and 40 (dummy): count (u16), flags
// (u8), one byte, then pointers to the kind bytes, the type bytes, the
// length words and the descriptor pointers (entry 0 the procedure's name
// record, entry 1 unused (actual) or the result record (dummy), then one
// an argument); the actual list adds the usable-size pointers and the
// base addresses.
inline constexpr std::uint32_t at_argument_count = 0;
inline constexpr std::uint32_t at_argument_flags = 2;
inline constexpr std::uint32_t at_argument_kinds = 4;
inline constexpr std::uint32_t at_argument_types = 8;
inline constexpr std::uint32_t at_argument_lengths = 12;
inline constexpr std::uint32_t at_argument_descriptors = 16;
inline constexpr std::uint32_t at_argument_sizes = 20;
inline constexpr std::uint32_t at_argument_bases = 24;
inline constexpr std::uint32_t argument_descriptors_first = 2;
inline constexpr std::uint8_t actual_all_scalar = 0x01;
inline constexpr std::uint8_t actual_no_result_length = 0x02;
inline constexpr std::uint8_t explicit_interface = 0x04;  // actual: called with one; dummy: needs one
// Dummy list of an entry's interface check: the entry reads a descriptor
// or result area that only a call with an explicit interface passes.
inline constexpr std::uint8_t passed_descriptors_read = 0x08;

// Argument kind codes.
inline constexpr std::uint8_t arg_scalar = 1;
inline constexpr std::uint8_t arg_array = 2;
inline constexpr std::uint8_t arg_element = 3;
inline constexpr std::uint8_t arg_element_substring = 4;
inline constexpr std::uint8_t arg_section = 5;
inline constexpr std::uint8_t arg_section_substring = 6;
inline constexpr std::uint8_t arg_expression = 7;
inline constexpr std::uint8_t arg_array_constant = 8;
inline constexpr std::uint8_t arg_asterisk = 9;
inline constexpr std::uint8_t arg_procedure = 10;
inline constexpr std::uint8_t arg_pointer_array = 11;
inline constexpr std::uint8_t arg_pointer_element = 12;
inline constexpr std::uint8_t arg_not_definable = 13;
inline constexpr std::uint8_t arg_unchecked = 49;
inline constexpr std::uint8_t arg_sized_array = 66;
inline constexpr std::uint8_t arg_sized_element = 67;
inline constexpr std::uint8_t arg_defined = 0x80;        // dummy side: the procedure defines it
inline constexpr std::uint8_t procedure_function = 2;    // kind byte 0

} // namespace rzv::check

#endif
