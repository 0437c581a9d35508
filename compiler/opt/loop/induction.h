// Induction variables of the current loop region: the basic variables the
// strength reduction finds, the variables it derives from them, and the
// state test replacement and the exit recomputation read afterwards.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "il/records.h"

namespace rzq::il {
struct Gen;
struct Oud;
struct Scr;
}

namespace rzq::opt {

// Pattern codes of an induction use.
namespace iv_pattern {
inline constexpr int kPlusInvariant = 1;   // i + c, c + i, i - c
inline constexpr int kInvariantMinus = 2;  // c - i
inline constexpr int kTwoVariables = 3;    // i + j, i - j
inline constexpr int kPositiveFactor = 4;  // i * c, c > 0
inline constexpr int kNegativeFactor = 5;  // i * c, c < 0
inline constexpr int kOtherFactor = 6;     // i * c, c zero or not a constant
inline constexpr int kPower = 7;           // c ** i, i never negative
inline constexpr int kConversion = 8;      // a conversion of i to a wider INTEGER or (under EVAL) a REAL kind
}  // namespace iv_pattern

struct InductionVar {
    il::Record* variable = nullptr;  // VAR or PRG
    int id = 0;                      // coordinate id
    il::Gen* increment = nullptr;    // v = v + s, v = s + v or v = v - s
    il::Oud* block = nullptr;        // the increment's block
    il::Record* step = nullptr;      // s
    bool subtract = false;           // the increment is a SUB
    // A derived variable: t = f(base), f given by the defining gen.
    InductionVar* base = nullptr;
    InductionVar* derived = nullptr;  // the first variable derived from this one
    int pattern = 0;
    il::Gen* definition = nullptr;    // t = f(base), in the preheader
    il::Record* invariant = nullptr;  // f's other operand
    int use_kind = 0;                 // 1: base is f's first source, 2: its second
};

struct RegionInductions {
    il::Scr* region = nullptr;
    il::Oud* preheader = nullptr;
    std::deque<InductionVar> storage;
    std::vector<InductionVar*> variables;
    std::vector<il::Gen*> made;    // gens the passes made or moved
    std::vector<int> definitions;  // definitions in the region by coordinate id
};

// The state of the last region the strength reduction collected.
RegionInductions& region_inductions();
// Collects the basic induction variables of the region (none when the
// region is not a loop with a single-successor preheader).
void MP_collect_inductions(il::Scr* region);
InductionVar* MP_find_induction(il::Record* operand);
// The constant the variable holds on entry to the loop, when it is one.
bool MP_induction_entry_value(InductionVar* iv, il::Oud* preheader, std::int64_t& value);
// An equivalenced or common VAR, or one the front end marks volatile or constant.
bool shares_storage(const il::Record* operand);

// The region holds the block itself or through a nested region.
bool region_contains(il::Scr* region, il::Oud* block);
// The blocks of the region and of its nested regions.
std::vector<il::Oud*> region_blocks(il::Scr* region);

// The value of an integer constant of a signed kind; false for anything else.
bool integer_constant_value(const il::Record* operand, std::int64_t& value);
bool fits_integer_kind(std::int64_t value, int type);
il::Record* integer_constant(std::int64_t value, int type);
// Not defined in the region: a constant, or a VAR or PRG with a coordinate id
// that no gen of the region defines.
bool is_region_invariant(il::Record* operand);
// The region's busy-in-loop set, made when missing.
struct Bvd;
Bvd* region_busy_in_loop(il::Scr* region);
// result = a op b of the type, at the end of the preheader into a new
// variable; null when none can be made.
il::Record* MP_preheader_value(int opcode, il::Record* a, il::Record* b, int type);
// A new derived variable on the region's list.
InductionVar* MP_add_induction();
// A cleared bit vector of the unit's coordinate-id length.
Bvd* induction_scratch_vector();
// Ids outside the unit's view: calls and other units may read or write them.
bool induction_id_visible_outside(int id);

}  // namespace rzq::opt
