// Layout of the static descriptors compiled code passes for named
// entities: the entity descriptor of a variable (type, shape, address and
// name, the components of a derived type, the bound triples of an array)
// and the namelist group descriptor that lists entity descriptors. Shared
// by the compiler, which builds them, and the run time, which reads them:
// byte offsets and flag bits on the 32-bit target, every word 4 bytes.
#ifndef RZV_ENTITY_DESCRIPTOR_H
#define RZV_ENTITY_DESCRIPTOR_H

#include <cstdint>

namespace rzv::entity {

// Entity descriptor. The first word packs the rank (byte 0), the value
// type code (byte 1) and the attribute bits (byte 2).
inline constexpr std::uint32_t at_rank = 0;
inline constexpr std::uint32_t at_type = 1;
inline constexpr std::uint32_t at_attributes = 2;
inline constexpr std::uint32_t at_length = 4;     // element length in bytes
inline constexpr std::uint32_t at_location = 8;   // address, or offset in the owner (attr_component)
inline constexpr std::uint32_t at_count = 12;     // elements of an array (0 or less: zero-size)
inline constexpr std::uint32_t at_name = 16;      // name record
inline constexpr std::uint32_t at_components = 20;
inline constexpr std::uint32_t at_flags = 24;
// From here: a derived type's component descriptor pointers, then (arrays)
// the total size in bytes and one triple per dimension.
inline constexpr std::uint32_t at_tail = 32;
inline constexpr std::uint32_t word_bytes = 4;
inline constexpr std::uint32_t triple_bytes = 12;  // lower bound, upper bound, byte multiplier
inline constexpr std::uint32_t words_fixed = at_tail / word_bytes;

// The offset of the size word and of the first triple of an array with c
// components.
constexpr std::uint32_t size_offset(std::uint32_t components)
{
    return at_tail + word_bytes * components;
}
constexpr std::uint32_t triples_offset(std::uint32_t components)
{
    return size_offset(components) + word_bytes;
}

// Attribute bits (byte at_attributes).
inline constexpr std::uint8_t attr_half_elements = 0x01; // half of each element is transferred
inline constexpr std::uint8_t attr_array = 0x04;
inline constexpr std::uint8_t attr_component = 0x10;     // at_location is an offset
inline constexpr std::uint8_t attr_allocatable = 0x20;
inline constexpr std::uint8_t attr_pointer = 0x40;

// Flag word (at_flags).
inline constexpr std::uint32_t flag_equivalenced = 0x08;
inline constexpr std::uint32_t flag_common = 0x10;
inline constexpr std::uint32_t flag_component = 0x40;
inline constexpr std::uint32_t flag_explicit_shape = 0x80;
inline constexpr std::uint32_t flag_zero_size = 0x200;
inline constexpr std::uint32_t flag_dummy = 0x4000;           // a dummy argument, not a pointer

// Name record: length byte, flag byte, the characters.
inline constexpr std::uint32_t at_name_length = 0;
inline constexpr std::uint32_t at_name_flags = 1;
inline constexpr std::uint32_t at_name_text = 2;
inline constexpr std::uint8_t name_as_stored = 0x80; // written without upper-casing
inline constexpr std::uint32_t name_most = 255;

// Namelist group descriptor: the group's name record, the object count in
// the low half of the second word (the high half 0xffff when a second
// array of name records follows the entity descriptors), then one entity
// descriptor pointer per object.
inline constexpr std::uint32_t at_group_name = 0;
inline constexpr std::uint32_t at_group_count = 4;  // 16 bits
inline constexpr std::uint32_t at_group_names = 6;  // 16 bits, negative: the name array follows
inline constexpr std::uint32_t at_group_objects = 8;
inline constexpr std::uint32_t group_most_objects = 32767;

} // namespace rzv::entity

#endif
