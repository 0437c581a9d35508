#include "front/const/trip_count.h"

#include <gtest/gtest.h>

#include "front/const/eval_test_util.h"

namespace rzq::front {
namespace {

class TripCountTest : public testing::EvalFixture {};

TEST_F(TripCountTest, CountsInTheVariablesType) {
    struct Case {
        int type;
        std::int64_t start, end, stride;
        std::int64_t count;
    };
    const Case cases[] = {
        {kInteger4, 1, 10, 1, 10},  {kInteger4, 1, 10, 3, 4},   {kInteger4, 1, 0, 1, 0},
        {kInteger4, 10, 1, -1, 10}, {kInteger4, 10, 1, 2, 0},   {kInteger4, 5, 5, 7, 1},
        {kInteger2, 1, 300, 2, 150}, {kInteger8, 0, 4000000000LL, 1, 4000000001LL},
        // end - start beyond the type, the count within it.
        {kInteger8, -5000000000000000000LL, 5000000000000000000LL, 2500000000000000000LL, 5},
        {kInteger8, 5000000000000000000LL, -5000000000000000000LL, -2500000000000000000LL, 5},
        {kInteger8, INT64_MIN, INT64_MAX, INT64_MAX, 3},
        {kInteger4, -2000000000, 1500000000, 1000000000, 4},
        {kInteger1, -100, 100, 50, 5},
    };
    for (const Case& k : cases) {
        Cnt* out = nullptr;
        ASSERT_EQ(constant_do_trip_count(&out, integer(k.type, k.start), integer(k.type, k.end),
                                         integer(k.type, k.stride), k.type, nullptr, 0),
                  0)
            << k.start << "," << k.end << "," << k.stride;
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->type, k.type);
        const std::int64_t got = k.type == kInteger8 ? static_cast<std::int64_t>(out->word_pair())
                                                     : static_cast<std::int32_t>(out->word(0));
        EXPECT_EQ(got, k.count) << k.start << "," << k.end << "," << k.stride;
    }
}

TEST_F(TripCountTest, FailedFoldIsNotConstant) {
    Cnt* out = nullptr;
    EXPECT_EQ(constant_do_trip_count(&out, integer(kInteger4, 1), integer(kInteger4, 10), integer(kInteger4, 0),
                                     kInteger4, nullptr, 0),
              1);
    EXPECT_EQ(constant_do_trip_count(&out, integer(kInteger4, -2147483647), integer(kInteger4, 2147483647),
                                     integer(kInteger4, 1), kInteger4, nullptr, 0),
              1);
    EXPECT_EQ(constant_do_trip_count(&out, integer(kInteger8, INT64_MIN), integer(kInteger8, INT64_MAX),
                                     integer(kInteger8, 1), kInteger8, nullptr, 0),
              1);
    EXPECT_EQ(constant_do_trip_count(&out, integer(kInteger1, -128), integer(kInteger1, 127),
                                     integer(kInteger1, 2), kInteger1, nullptr, 0),
              1);
    EXPECT_EQ(out, nullptr);
}

}  // namespace
}  // namespace rzq::front
