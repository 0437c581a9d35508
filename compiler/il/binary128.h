// IEEE 754 binary128 in software: four little-endian 32-bit words, word 3
// holding the sign, the 15-bit exponent and the top 16 fraction bits.
#pragma once

#include <cstdint>

namespace rzq::il {

struct Binary128 {
    std::uint32_t w[4];  // w[0] least significant

    bool operator==(const Binary128&) const = default;
    static constexpr Binary128 from_high_first(std::uint32_t w3, std::uint32_t w2,
                                               std::uint32_t w1, std::uint32_t w0) {
        return Binary128{{w0, w1, w2, w3}};
    }
};

inline constexpr Binary128 kQuadPositiveZero = {{0, 0, 0, 0}};
inline constexpr Binary128 kQuadOne = {{0, 0, 0, 0x3FFF0000}};
inline constexpr Binary128 kQuadPositiveInfinity = {{0, 0, 0, 0x7FFF0000}};
inline constexpr Binary128 kQuadNegativeInfinity = {{0, 0, 0, 0xFFFF0000}};
inline constexpr Binary128 kQuadDefaultNan = {{0, 0, 0, 0x7FFF8000}};
inline constexpr Binary128 kQuadLargest = {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x7FFEFFFF}};

enum class QuadClass : int {
    kSignallingNan = 0,
    kQuietNan = 1,
    kNegativeInfinity = 2,
    kPositiveInfinity = 3,
    kNegativeSubnormal = 4,
    kPositiveSubnormal = 5,
    kNegativeZero = 6,
    kPositiveZero = 7,
    kNegativeNormal = 8,
    kPositiveNormal = 9,
};
QuadClass quad_class(const Binary128& a);

// Exception flags.
namespace quad_flag {
inline constexpr unsigned kInexact = 0x01;
inline constexpr unsigned kDivisionByZero = 0x08;
inline constexpr unsigned kInvalid = 0x10;
}  // namespace quad_flag

// Emulator state: rounding mode (0 nearest-even, 1 toward zero, 2 up, 3 down),
// flags of the last operation and the sticky flags since start-up.
int quad_rounding_mode();
unsigned quad_last_flags();
unsigned quad_sticky_flags();
// Sets the rounding mode and returns the previous one.
int RoundingModeSwap(int mode);

void quad_add(const Binary128& a, const Binary128& b, Binary128& out);
void quad_subtract(const Binary128& a, const Binary128& b, Binary128& out);
void quad_multiply(const Binary128& a, const Binary128& b, Binary128& out);
void quad_divide(const Binary128& a, const Binary128& b, Binary128& out);
// -1, 0, 1, or 2 for unordered.
int quad_compare(const Binary128& a, const Binary128& b);
// The value with its sign bit inverted.
Binary128 quad_negate(const Binary128& a);

// Round-up decision for a kept last bit L and guard, round and sticky bits.
bool GRSRound(int sign, int last, int guard, int round, int sticky);

// Word-array shifts (little-endian words). Negative counts, and an all-zero
// value given to a leading-zero normaliser, end the compiler with status 1.
void Uint128ShiftL(std::uint32_t v[4], int count);
void Uint128ShiftR(std::uint32_t v[4], int count);
void Uint128ShiftStickyR(std::uint32_t v[4], int count);
int Uint128ShiftLWhileLeading0(std::uint32_t v[4]);
void Uint256ShiftL(std::uint32_t v[8], int count);
void Uint256ShiftR(std::uint32_t v[8], int count);
void Uint64ShiftL(std::uint32_t v[2], int count);
void Uint64ShiftR(std::uint32_t v[2], int count);
void Uint64ShiftStickyR(std::uint32_t v[2], int count);
int Uint64ShiftLWhileLeading0(std::uint32_t v[2]);
void Uint32ShiftL(std::uint32_t& v, int count);
void Uint32ShiftR(std::uint32_t& v, int count);
void Uint32ShiftStickyR(std::uint32_t& v, int count);
int Uint32ShiftLWhileLeading0(std::uint32_t& v);

// ---- conversions ----------------------------------------------------------------
Binary128 quad_from_r4(std::uint32_t bits);
Binary128 quad_from_r8(std::uint64_t bits);
Binary128 quad_from_u32(std::uint32_t value);
Binary128 quad_from_i32(std::uint32_t value, bool is_unsigned);
Binary128 quad_from_i64(std::uint32_t low, std::uint32_t high);
// Exact conversion of an unsigned 64-bit value.
Binary128 quad_from_u64(std::uint32_t low, std::uint32_t high);
std::uint32_t quad_to_r4(const Binary128& a);
std::uint64_t quad_to_r8(const Binary128& a);
std::int32_t quad_to_i32(const Binary128& a);
std::uint32_t quad_to_u32(const Binary128& a);
// Truncates; outside the signed 64-bit range, infinities and NaNs set fold status 2.
std::int64_t quad_to_i64(const Binary128& a);
// size 4, 8 or 16; `value` holds the real's bytes.
std::int64_t real_to_i64(int size, const void* value);
// Writes the real of `size` bytes (4, 8 or 16) nearest to the integer into `out`.
void i64_to_real(int size, std::uint32_t low, std::uint32_t high, void* out);
// The same for an unsigned 64-bit integer.
void u64_to_real(int size, std::uint32_t low, std::uint32_t high, void* out);

}  // namespace rzq::il
