// The IL constant table: one CNT record per value and type for the back-end
// run, found by hashing, so that constants compare by identity.
#pragma once

#include <cstddef>
#include <cstdint>

#include "il/records.h"

namespace rzq::il {

namespace cnt_flag {
inline constexpr std::uint8_t kSlotAssigned = 0x04;
inline constexpr std::uint8_t kMemory = 0x08;
}  // namespace cnt_flag

// A constant. The value bytes follow the struct: one 32-bit word for the 1-,
// 2- and 4-byte kinds, two words (low first) for the 8-byte kinds, the IEEE
// bytes of reals, the length (u32) and text of characters; complex constants
// keep their values in the part records.
struct Cnt : Record {
    std::uint8_t alignment;
    std::uint8_t flags;
    std::uint8_t storage_class;
    std::int32_t slot_offset;
    Cnt* parts;  // complex: the real part, whose link is the imaginary part

    unsigned char* value() { return tail_of<unsigned char>(this); }
    const unsigned char* value() const { return tail_of<unsigned char>(this); }
    std::uint32_t word(int i = 0) const;
    std::uint64_t word_pair() const;  // low word, then high word
    double real_value() const;        // a REAL(4) widened, else the REAL(8) value
    std::uint32_t char_length() const { return word(0); }
    const char* char_text() const { return reinterpret_cast<const char*>(value() + 4); }
    const Cnt* real_part() const { return parts; }
    const Cnt* imaginary_part() const { return parts ? static_cast<const Cnt*>(parts->link) : nullptr; }
};

inline constexpr std::uint32_t kConstantBuckets = 4097;

// Host bytes of a constant record of a type (value bytes included).
std::size_t cnt_allocation_size(ValueTypeCode type, std::uint32_t char_length = 0);

void init_constant_tables();
void rebuild_constant_tables();
void intern_constant(Cnt* record);
// The record of this table run with the value and type of a constant of
// another compile unit's run (made when there is none).
Cnt* constant_like(const Cnt* record);

Cnt* make_il_constant(ValueTypeCode type, std::uint32_t high, std::uint32_t low);
Cnt* make_r4_constant(const void* bytes);
Cnt* make_r8_constant(const void* bytes);
Cnt* make_r16_constant(const void* bytes);
Cnt* make_c8_constant(const void* real, const void* imaginary);
Cnt* make_c16_constant(const void* real, const void* imaginary);
Cnt* make_c32_constant(const void* real, const void* imaginary);
Cnt* make_character_constant(const char* text, std::uint32_t length);
Cnt* new_character_constant(const char* text, std::uint32_t length);
Cnt* zero_constant(ValueTypeCode type);
Cnt* one_constant(ValueTypeCode type);
Cnt* make_r4_ratio_constant(std::int32_t a, std::int32_t b);
Cnt* make_r8_ratio_constant(std::int32_t a, std::int32_t b);
Cnt* log2_10_constant(ValueTypeCode type);
Cnt* log2_e_constant(ValueTypeCode type);
Cnt* pi_constant(ValueTypeCode type);
Cnt* log10_2_constant(ValueTypeCode type);
Cnt* ln2_constant(ValueTypeCode type);
[[noreturn]] void unsupported_constant_type();

}  // namespace rzq::il
