// Optimization-control tables (OCT): what the options, a unit's whole-unit
// optimization-control specifiers and a loop's own specifiers allow, and the
// questions the passes ask of them.
#pragma once

#include <cstdint>

#include "il/records.h"

namespace rzq::il {
struct Pud;
struct Oud;
struct Scr;
}

namespace rzq::opt {

inline constexpr std::uint8_t kOctKind = 67;
// The SYSDBG bit (-zmpa=Z8000) that prints each unit's and loop's answers
// once the tables are built.
inline constexpr std::uint32_t kOctDumpBit = 0x8000;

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
    // A loop's table: the block that heads the loop, the container and the
    // line its specifiers came from. The unit's table chains its loops' tables.
    const il::Oud* header;
    const void* container;         // the line's scan::OclContainer
    int line;
    Oct* next_loop;
};

// The unit's table: its options, then its whole-unit specifiers, in order.
Oct* make_unit_table(const il::Pud* unit);
// A loop's table: a copy of the enclosing one, then the loop's own
// specifiers (a chain of scan::OclItem) that apply to a loop.
Oct* make_loop_table(const Oct& enclosing, const void* items);
// The table of every optimized unit and of each of its loops, given to
// their regions. A loop keeps its table through later rebuilds of the
// regions while the block that heads it stays.
void OCT_build_all();

// A loop whose head block becomes another (a rotated loop) keeps its table.
void MP_oct_move_loop_head(il::Pud* unit, il::Scr* region, il::Oud* head);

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
// Unrolling of the loop: -1 when it is not allowed (NOUNROLL, or the
// option off and no UNROLL line), else UNROLL's constant count, or 0 when
// no count is given.
std::int64_t MP_loop_unroll_request(il::Pud* unit, il::Record* region);

}  // namespace rzq::opt
