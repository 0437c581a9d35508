#include "il/constant_fold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "il/il_test_support.h"

namespace rzq::il {
namespace {

class ConstantFoldTest : public testing::BackendRunTest {
protected:
    static Cnt* i(ValueTypeCode t, std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        return make_il_constant(t, static_cast<std::uint32_t>(u >> 32), static_cast<std::uint32_t>(u));
    }
    static Cnt* r8(double d) { return make_r8_constant(&d); }
    static double d8(const Cnt* c) {
        double d;
        std::memcpy(&d, c->value(), 8);
        return d;
    }
};

TEST_F(ConstantFoldTest, SmallIntegersWrapAndReportTheirFaults) {
    Cnt* r = fold_il_operation(fold_code::kAdd, i(type::kI1, 100), i(type::kI1, 100));
    EXPECT_EQ(static_cast<std::int32_t>(r->word(0)), -56);
    EXPECT_EQ(fold_status, 0);
    fold_il_operation(fold_code::kDivide, i(type::kI1, -128), i(type::kI1, -1));
    EXPECT_EQ(fold_status, 2);
    r = fold_il_operation(fold_code::kDivide, i(type::kI1, 7), i(type::kI1, 0));
    EXPECT_EQ(fold_status, 1);
    EXPECT_EQ(r->word(0), 7u);
    fold_il_operation(fold_code::kDivide, i(type::kL4, INT32_MIN), i(type::kL4, -1));
    EXPECT_EQ(fold_status, 2);
    fold_il_operation(fold_code::kRemainder, i(type::kL2, -32768), i(type::kL2, -1));
    EXPECT_EQ(fold_status, 2);
}

TEST_F(ConstantFoldTest, Int4IsExact) {
    fold_il_operation(fold_code::kAdd, i(type::kI4, INT32_MAX), i(type::kI4, 1));
    EXPECT_EQ(fold_status, 2);
    fold_il_operation(fold_code::kMultiply, i(type::kI4, INT32_MIN), i(type::kI4, -1));
    EXPECT_EQ(fold_status, 2);
    Cnt* r = fold_il_operation(fold_code::kLessEqual, i(type::kI4, 5), i(type::kI4, 5));
    EXPECT_EQ(r->type, type::kI4);
    EXPECT_EQ(r->word(0), 1u);
}

TEST_F(ConstantFoldTest, Shifts) {
    Cnt* r = fold_il_operation(fold_code::kShiftRightArithmetic, i(type::kU4, 0xFFFFFFF0), i(type::kI4, 4));
    EXPECT_EQ(r->word(0), 0xFFFFFFFFu);
    r = fold_il_operation(fold_code::kShiftRightLogical, i(type::kU4, 0xFFFFFFF0), i(type::kI4, 4));
    EXPECT_EQ(r->word(0), 0x0FFFFFFFu);
    r = fold_il_operation(fold_code::kShiftLeft, i(type::kI8, 1), i(type::kI4, 64));
    EXPECT_EQ(r->word_pair(), 0u);
    r = fold_il_operation(fold_code::kShiftLeft, i(type::kI8, 1), i(type::kI4, 256));
    EXPECT_EQ(r->word_pair(), 1u);
}

TEST_F(ConstantFoldTest, Reals) {
    Cnt* r = fold_il_operation(fold_code::kDivide, r8(-1.0), r8(-0.0));
    EXPECT_EQ(fold_status, 5);
    EXPECT_EQ(d8(r), std::numeric_limits<double>::infinity());
    r = fold_il_operation(fold_code::kNegate, r8(0.0), nullptr);
    EXPECT_TRUE(std::signbit(d8(r)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(fold_il_operation(fold_code::kLess, r8(nan), r8(1.0)), nullptr);
    EXPECT_EQ(fold_status, 4);
    const std::uint32_t q_nan[4] = {0, 0, 0, 0x7FFF8000};
    const std::uint32_t q_one[4] = {0, 0, 0, 0x3FFF0000};
    EXPECT_EQ(fold_il_operation(fold_code::kEqual, make_r16_constant(q_nan), make_r16_constant(q_one)), nullptr);
    EXPECT_EQ(fold_status, 4);
}

TEST_F(ConstantFoldTest, QuadNegationFlipsTheSignBit) {
    const std::uint32_t zero[4] = {0, 0, 0, 0};
    Cnt* r = fold_il_operation(fold_code::kNegate, make_r16_constant(zero), nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(fold_status, 0);
    EXPECT_EQ(r->word(3), 0x80000000u);
    const std::uint32_t minus_one[4] = {0, 0, 0, 0xBFFF0000};
    r = fold_il_operation(fold_code::kNegate, make_r16_constant(minus_one), nullptr);
    EXPECT_EQ(r->word(3), 0x3FFF0000u);
}

TEST_F(ConstantFoldTest, Predicates) {
    EXPECT_EQ(constant_sign(i(type::kU4, 0xFFFFFFFF)), 1);
    EXPECT_EQ(constant_sign(i(type::kI4, -5)), -1);
    EXPECT_EQ(constant_sign(i(type::kL4, 0)), 0);
    EXPECT_TRUE(constant_equals_zero(r8(-0.0)));
    EXPECT_TRUE(is_nonzero_constant(r8(-0.0)));
    Cnt* u8 = make_il_constant(type::kU8, 0, 0xFFFFFFFF);
    EXPECT_TRUE(constant_is_minus_one(u8));
    EXPECT_FALSE(constant_is_all_ones(u8));
    EXPECT_TRUE(constant_is_minus_one(i(type::kI2, -1)));
    EXPECT_FALSE(constant_is_minus_one(i(type::kU2, 0xFFFF)));
    EXPECT_EQ(min_value_constant(type::kU2)->word(0), 0u);
    EXPECT_EQ(max_value_constant(type::kI8)->word(1), 0x7FFFFFFFu);
}

TEST_F(ConstantFoldTest, OrderedServiceRecords) {
    Lbd* five = find_or_insert_lbd(5);
    Lbd* nine = find_or_insert_lbd(9);
    EXPECT_EQ(find_or_insert_lbd(5), five);
    EXPECT_EQ(cud_.routine_list, nine);
    EXPECT_EQ(nine->link, five);
}

}  // namespace
}  // namespace rzq::il
