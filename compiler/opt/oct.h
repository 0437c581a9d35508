// Optimization-control tables (OCT): what the options and a unit's
// whole-unit optimization-control specifiers allow, and the questions the
// passes ask of them.
#pragma once

#include <cstdint>

#include "il/records.h"

namespace rzq::il {
struct Pud;
}

namespace rzq::opt {

inline constexpr std::uint8_t kOctKind = 67;

// Bits of the table's flag words that the queries read.
namespace oct_bit {
inline constexpr std::uint32_t kEval = 1u << 1;            // word 1
inline constexpr std::uint32_t kPreex = 1u << 2;           // word 1
inline constexpr std::uint32_t kSerial = 1u << 15;         // word 1
inline constexpr std::uint32_t kParallel = 1u << 16;       // word 1
inline constexpr std::uint32_t kFullUnroll = 1u << 22;     // word 1
inline constexpr std::uint32_t kReduction = 1u << 31;      // word 1
inline constexpr std::uint32_t kUnroll = 1u << 0;          // word 2
inline constexpr std::uint32_t kIndependent = 1u << 14;    // word 2
inline constexpr std::uint32_t kReciprocal = 1u << 5;      // word 5
}  // namespace oct_bit

struct Oct : il::Record {
    std::uint32_t words[5];        // flag words 1 to 5
    std::int64_t repeat[3];        // REPEAT
    std::int64_t unroll_count;     // UNROLL's operand, when unroll_constant
    bool unroll_constant;
    std::int64_t vect;             // VECT or STRIPING length
    std::int64_t tiling;           // TILING size
};

// The unit's table: its options, then its whole-unit specifiers, in order.
Oct* make_unit_table(const il::Pud* unit);
// The table of every optimized unit, given to each of its regions.
void OCT_build_all();

// The first two flag words of a region's table (a unit's root region
// answers its unit's); false when the region has none.
struct OctFlags {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};
bool MP_oct_flags(il::Record* region, OctFlags* flags);

// A loop's permissions: its table's bit, else the unit's table, else the option.
int MP_loop_allows_reciprocal(il::Pud* unit, il::Record* region);
// Evaluation may be reordered and rounded differently.
int MP_loop_allows_eval(il::Pud* unit, il::Record* region);
// Loads and divisions may run before the test that guards them.
int MP_loop_allows_preex(il::Pud* unit, il::Record* region);

}  // namespace rzq::opt
