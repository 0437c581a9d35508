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

// The descriptor of a POINTER or ALLOCATABLE entity, in address-sized
// words: the base address (null when not allocated or disassociated), the
// size in bytes and the element count, then per dimension its lower bound,
// upper bound, multiplier (bytes between elements) and extent. An array of
// rank n has 3 + 4 x n words; a scalar has the first two.
inline constexpr std::uint32_t word_base = 0;
inline constexpr std::uint32_t word_byte_size = 1;
inline constexpr std::uint32_t word_element_count = 2;
inline constexpr std::uint32_t dimension_lower = 0;
inline constexpr std::uint32_t dimension_upper = 1;
inline constexpr std::uint32_t dimension_multiplier = 2;
inline constexpr std::uint32_t dimension_extent = 3;
inline constexpr std::uint32_t words_per_dimension = 4;
inline constexpr std::uint32_t descriptor_head_words = 3;
inline constexpr std::uint32_t scalar_descriptor_words = 2;
constexpr std::uint32_t descriptor_words(std::uint32_t rank)
{
    return rank ? descriptor_head_words + words_per_dimension * rank : scalar_descriptor_words;
}
// The word of a field of dimension d (from 0).
constexpr std::uint32_t dimension_word(std::uint32_t d, std::uint32_t field)
{
    return descriptor_head_words + words_per_dimension * d + field;
}

// What the run time reads of a descriptor: the storage address and the
// size in bytes, its first two words.
inline constexpr std::uint32_t descriptor_address = 4 * word_base;
inline constexpr std::uint32_t descriptor_size = 4 * word_byte_size;

// Initial-value record: the element size and the value's address.
inline constexpr std::uint32_t initial_element_size = 0;
inline constexpr std::uint32_t initial_value = 4;

// The block of rzv_xars, the collection of array-constructor values: the
// code (u8) and the item's rank (u8), the element length (i32), the item's
// address, the address of the INTEGER(4) that receives the element count,
// the address of the result pair {address, byte size} (a descriptor's
// first two words), then per dimension of the item the addresses of its
// byte stride and of its extent (INTEGER(4) each).
inline constexpr std::uint32_t collect_at_code = 0;
inline constexpr std::uint32_t collect_at_rank = 1;
inline constexpr std::uint32_t collect_at_length = 4;
inline constexpr std::uint32_t collect_at_item = 8;
inline constexpr std::uint32_t collect_at_count = 12;
inline constexpr std::uint32_t collect_at_result = 16;
inline constexpr std::uint32_t collect_at_dimensions = 20;
inline constexpr std::uint32_t collect_dimension_bytes = 8;  // stride address, extent address
// Codes: open a level; open and add; add; add and finish; finish (binding
// the result); free a result's storage.
inline constexpr std::uint8_t collect_open = 16;
inline constexpr std::uint8_t collect_open_add = 1;
inline constexpr std::uint8_t collect_add = 2;
inline constexpr std::uint8_t collect_add_finish = 3;
inline constexpr std::uint8_t collect_finish = 32;
inline constexpr std::uint8_t collect_free = 48;
// A level's buffer grows by this many bytes at a time.
inline constexpr std::uint32_t collect_growth = 1024;

} // namespace rzv::storage

#endif
