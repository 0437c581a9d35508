// Layout of the allocation control block that compiled code passes to the
// storage entries rzv_xalc and rzv_xdal (ALLOCATE, DEALLOCATE and the
// storage of temporaries) and rzv_xadt and rzv_xddt (automatic
// temporaries), and of the object descriptors it names. Shared by the
// compiler, which builds the blocks, and the run time, which reads them:
// byte offsets on the 32-bit target, every word 4 bytes, little-endian.
// The compiler's 64-bit addressing form widens the words and is laid out by
// the compiler alone.
#ifndef RZV_STORAGE_REQUEST_H
#define RZV_STORAGE_REQUEST_H

#include <cstdint>

namespace rzv::storage {

// The block's head.
inline constexpr std::uint32_t at_kind = 0;      // request kind (u8)
inline constexpr std::uint32_t at_form = 2;      // form of the object list (u8)
inline constexpr std::uint32_t at_position = 3;  // statement position (u8)
inline constexpr std::uint32_t at_line = 4;      // source line (i32)
inline constexpr std::uint32_t at_count = 8;     // number of objects (i32)
inline constexpr std::uint32_t at_stat = 12;     // STAT= variable (INTEGER(4)), or null
// The older forms: count descriptor addresses from here on.
inline constexpr std::uint32_t at_objects = 16;
// The object-list form: addresses of per-object arrays of one word an
// object, as the compiler lays out its argument lists.
inline constexpr std::uint32_t at_descriptors = 16;    // descriptor addresses
inline constexpr std::uint32_t at_object_kinds = 20;   // object kinds, in the low byte of each word
inline constexpr std::uint32_t at_names = 24;          // addresses of name records {length (u8), flag (u8), text}
inline constexpr std::uint32_t at_initial_values = 28; // form_list_initialised: addresses of initial-value records, or nulls
inline constexpr std::uint32_t list_entry_bytes = 4;
inline constexpr std::uint32_t head_bytes = 16;

// Request kinds: ALLOCATE, with checks ('H') or without ('I'); DEALLOCATE,
// with checks ('D') or without ('F').
inline constexpr std::uint8_t kind_allocate = 0x48;
inline constexpr std::uint8_t kind_allocate_b = 0x88;
inline constexpr std::uint8_t kind_allocate_c = 0xA8;
inline constexpr std::uint8_t kind_allocate_unchecked = 0x49;
inline constexpr std::uint8_t kind_deallocate = 0x44;
inline constexpr std::uint8_t kind_deallocate_b = 0x94;
inline constexpr std::uint8_t kind_deallocate_c = 0xD6;
inline constexpr std::uint8_t kind_release_unchecked = 0x46;

// Forms.
inline constexpr std::uint8_t form_list = 0xFF;             // object list
inline constexpr std::uint8_t form_list_initialised = 0x7F; // object list with initial values
inline constexpr std::uint8_t form_allocatable = 0x80;      // older form: allocatable objects
inline constexpr std::uint8_t form_pointer = 0x40;          // older form: pointer objects
inline constexpr std::uint8_t form_plain = 0x20;            // no checks (a plain list)

// Object kinds of the object-list form.
inline constexpr std::uint8_t object_allocatable = 1;
inline constexpr std::uint8_t object_pointer = 2;

// Object descriptor: the storage address (null when not allocated) and the
// size in bytes.
inline constexpr std::uint32_t descriptor_address = 0;
inline constexpr std::uint32_t descriptor_size = 4;

// Initial-value record: the element size and the value's address.
inline constexpr std::uint32_t initial_element_size = 0;
inline constexpr std::uint32_t initial_value = 4;

} // namespace rzv::storage

#endif
