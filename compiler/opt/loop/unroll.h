// Loop unrolling: innermost counted loops whose body is one straight path
// get their body repeated, completely when the trip count is small.
#pragma once

#include <cstdint>
#include <vector>

namespace rzq::il {
struct Gen;
struct Oud;
struct Pud;
struct Record;
struct Scr;
}

namespace rzq::opt {

// Ways of unrolling a loop.
namespace unroll_kind {
inline constexpr int kFull = 1;       // no loop is left
inline constexpr int kDivisible = 2;  // the trip count is a multiple of the factor
inline constexpr int kRunTime = 4;    // a trip count known at run time: factor 2, an odd iteration first
inline constexpr int kRemainder = 5;  // the remaining iterations follow the loop as copies
}  // namespace unroll_kind

struct UnrollChoice {
    int kind = 0;    // 0: not unrolled
    int factor = 0;  // body copies in the unrolled loop
};

// The count n adjusted so that it leaves a remainder of 0 or 1 in the trip
// count t: n-1, n-2, n-3, then n+1, else n.
int MP_unroll_fit_divisor(std::int64_t t, int n);
// The unroll count of a loop of constant trip count t (0: not known) and a
// body cost: at least 1.
int MP_unroll_count(std::int64_t trips, int cost);
// The kind and factor for a trip count (0: known at run time) and a count.
UnrollChoice MP_unroll_choose_kind(std::int64_t trips, int count);

// A loop whose body can be copied: its blocks one straight chain from its
// head to its latch, entered only at the head from the block before it,
// left only at the latch's closing `bct` back to the head, with plain
// operations on operands a copy can take.
struct LoopShape {
    il::Scr* loop = nullptr;
    std::vector<il::Oud*> blocks;  // head first, latch last
    il::Oud* preheader = nullptr;
    il::Gen* bct = nullptr;
    il::Record* counter = nullptr;
    il::Gen* counter_set = nullptr;  // the `move` of the trip count
    std::int64_t trips = 0;          // 0: known at run time
    int cost = 0;
};
bool MP_straight_loop(il::Pud* unit, il::Scr* s, LoopShape& shape);
// The blocks of one copy of the body, linked after `after` in `region`; the
// copy's `bct` is dropped unless `keep_branch`.
std::vector<il::Oud*> MP_copy_loop_body(il::Pud* unit, const LoopShape& shape, il::Oud* after, il::Record* region,
                                        bool keep_branch);

// Unrolls the innermost loops of the unit; nonzero when one changed.
int MP_loop_unrolling(il::Pud* unit);

}  // namespace rzq::opt
