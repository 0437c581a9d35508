// The unroll count and the choice of the way to unroll a loop.
#include "opt/loop/unroll.h"

#include <gtest/gtest.h>

#include "opt/switches.h"

namespace rzq::opt {
namespace {

TEST(UnrollCount, TheFitDivisorLeavesARemainderOfZeroOrOne) {
    const struct {
        std::int64_t trips;
        int wanted, fit;
    } cases[] = {
        {100, 8, 5},  // 100 mod 7 = 2, 100 mod 6 = 4, 100 mod 5 = 0
        {10, 4, 3},   // 10 mod 3 = 1
        {11, 4, 2},   // 11 mod 3 = 2, 11 mod 2 = 1
        {3, 4, 3},    // fewer trips than wanted
        {6, 4, 1},    // one round
        {50, 1, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(MP_unroll_fit_divisor(c.trips, c.wanted), c.fit) << c.trips << " " << c.wanted;
}

TEST(UnrollCount, SmallBodiesGetFourCopiesAndBigOnesNone) {
    reset_mpa_switches();
    EXPECT_EQ(MP_unroll_count(4, 5), 4);
    EXPECT_EQ(MP_unroll_count(10, 5), 4);
    EXPECT_EQ(MP_unroll_count(100, 5), 4);
    EXPECT_EQ(MP_unroll_count(100, 60), 2);   // two bodies fit the budget
    EXPECT_EQ(MP_unroll_count(100, 200), 1);  // not even two
    mpa_switches().unroll_limit = 2;          // N2
    EXPECT_EQ(MP_unroll_count(100, 5), 2);
    reset_mpa_switches();
}

TEST(UnrollCount, TheKindFollowsTheTripCountAndTheCount) {
    const struct {
        std::int64_t trips;
        int count, kind, factor;
    } cases[] = {
        {1, 1, unroll_kind::kFull, 1},
        {4, 4, unroll_kind::kFull, 4},
        {7, 4, unroll_kind::kFull, 7},  // below two rounds
        {8, 4, unroll_kind::kDivisible, 4},
        {10, 4, unroll_kind::kRemainder, 4},
        {10, 1, 0, 0},
        {0, 4, unroll_kind::kRunTime, 2},  // a trip count known at run time
        {0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        const UnrollChoice choice = MP_unroll_choose_kind(c.trips, c.count);
        EXPECT_EQ(choice.kind, c.kind) << c.trips << " " << c.count;
        EXPECT_EQ(choice.factor, c.factor) << c.trips << " " << c.count;
    }
}

}  // namespace
}  // namespace rzq::opt
