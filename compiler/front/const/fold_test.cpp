#include "front/const/fold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "front/const/eval_test_util.h"

namespace rzq::front {
namespace {

class FoldTest : public testing::EvalFixture {
protected:
    // 0 with the result, or 1.
    int fold(const Cnt* l, const Cnt* r, int op, Cnt** out, bool with_position = false) {
        return fold_operation(out, l, r, op, with_position ? at() : nullptr, 0);
    }
};

struct IntegerCase {
    const char* name;
    int type;
    std::int64_t left;
    int op;
    int right_type;
    std::int64_t right;
    bool fails;
    std::int64_t result;
};

TEST_F(FoldTest, IntegerKindsFoldExactlyAndFailOutsideTheirRange) {
    const IntegerCase cases[] = {
        {"127_1 + 1", kInteger1, 127, kOpAdd, kInteger1, 1, true, 0},
        {"-128_1 + 0", kInteger1, -128, kOpAdd, kInteger1, 0, false, -128},
        {"huge + 1", kInteger4, 2147483647, kOpAdd, kInteger4, 1, true, 0},
        {"65536 * 65536", kInteger4, 65536, kOpMultiply, kInteger4, 65536, true, 0},
        {"2147483647 * 2", kInteger4, 2147483647, kOpMultiply, kInteger4, 2, true, 0},
        {"-2147483648 / -1", kInteger4, INT32_MIN, kOpDivide, kInteger4, -1, true, 0},
        {"-7 / 2", kInteger4, -7, kOpDivide, kInteger4, 2, false, -3},
        {"7 / 0", kInteger4, 7, kOpDivide, kInteger4, 0, true, 0},
        {"10_8**18", kInteger8, 10, kOpPower, kInteger8, 18, false, 1000000000000000000LL},
        {"10_8**19", kInteger8, 10, kOpPower, kInteger8, 19, true, 0},
        {"(-2_8)**63", kInteger8, -2, kOpPower, kInteger8, 63, false, INT64_MIN},
        {"2_8**63", kInteger8, 2, kOpPower, kInteger8, 63, true, 0},
        {"-2^63 * -1", kInteger8, INT64_MIN, kOpMultiply, kInteger8, -1, true, 0},
        {"0 * -2^63", kInteger8, 0, kOpMultiply, kInteger8, INT64_MIN, false, 0},
        {"0**0", kInteger4, 0, kOpPower, kInteger4, 0, false, 1},
        {"0**(-1)", kInteger4, 0, kOpPower, kInteger4, -1, true, 0},
        {"5**(-1)", kInteger4, 5, kOpPower, kInteger4, -1, false, 0},
        {"(-1)**7", kInteger4, -1, kOpPower, kInteger4, 7, false, -1},
        {"2**31", kInteger4, 2, kOpPower, kInteger4, 31, true, 0},
        {"3**20", kInteger4, 3, kOpPower, kInteger4, 20, true, 0},
        {"3**19", kInteger4, 3, kOpPower, kInteger4, 19, false, 1162261467},
        {"2_2**15", kInteger2, 2, kOpPower, kInteger4, 15, true, 0},
        {"(-2_2)**15", kInteger2, -2, kOpPower, kInteger4, 15, false, -32768},
        {"u4 65536 * 65536", kUnsigned4, 65536, kOpMultiply, kUnsigned4, 65536, true, 0},
        {"u4 1 - 2", kUnsigned4, 1, kOpSubtract, kUnsigned4, 2, true, 0},
        {"u8 0 - 1", kUnsigned8, 0, kOpSubtract, kUnsigned8, 1, true, 0},
        {"u8 max * 2 wraps", kUnsigned8, -1, kOpMultiply, kUnsigned8, 2, false, -2},
    };
    for (const IntegerCase& c : cases) {
        Cnt* out = nullptr;
        const int status = fold(integer(c.type, c.left), integer(c.right_type, c.right), c.op, &out);
        EXPECT_EQ(status, c.fails ? 1 : 0) << c.name;
        if (!c.fails && out) {
            EXPECT_EQ(out->type, c.type) << c.name;
            EXPECT_EQ(integer_value(out), c.result) << c.name;
        }
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(FoldTest, NegatingTheMostNegativeValueFails) {
    Cnt* out = nullptr;
    EXPECT_EQ(fold(integer(kInteger1, -128), nullptr, kOpUnaryMinus, &out), 1);
    EXPECT_EQ(fold(integer(kInteger4, INT32_MIN), nullptr, kOpUnaryMinus, &out), 1);
    EXPECT_EQ(fold(integer(kInteger8, INT64_MIN), nullptr, kOpUnaryMinus, &out), 1);
    ASSERT_EQ(fold(integer(kInteger2, -32767), nullptr, kOpUnaryMinus, &out), 0);
    EXPECT_EQ(integer_value(out), 32767);
}

TEST_F(FoldTest, AFailureWithAPositionIssues1049) {
    Cnt* out = nullptr;
    EXPECT_EQ(fold(integer(kInteger4, 2147483647), integer(kInteger4, 1), kOpAdd, &out, true), 1);
    EXPECT_EQ(messages(), std::vector<int>{1049});
}

TEST_F(FoldTest, RealFoldsFailOnInfiniteResultsAndZeroDivisors) {
    Cnt* out = nullptr;
    EXPECT_EQ(fold(real4(3.0e38f), real4(3.0e38f), kOpAdd, &out), 1);
    EXPECT_EQ(fold(real4(1.0f), real4(0.0f), kOpDivide, &out), 1);
    EXPECT_EQ(fold(real4(1.0f), real4(-0.0f), kOpDivide, &out), 1);
    EXPECT_EQ(fold(real4(3.0e38f), real4(10.0f), kOpMultiply, &out), 1);
    EXPECT_EQ(fold(real8(1.0), real8(-0.0), kOpDivide, &out), 1);
    ASSERT_EQ(fold(real4(1.5f), real4(2.0f), kOpMultiply, &out), 0);
    EXPECT_EQ(as_real4(out), 3.0f);
    ASSERT_EQ(fold(real8(2.0), integer(kInteger4, -2), kOpPower, &out), 0);
    EXPECT_EQ(as_real8(out), 0.25);
    ASSERT_EQ(fold(real8(0.0), integer(kInteger4, 0), kOpPower, &out), 0);
    EXPECT_EQ(as_real8(out), 1.0);
    EXPECT_EQ(fold(real8(0.0), integer(kInteger4, -1), kOpPower, &out), 1);
    EXPECT_EQ(fold(real8(10.0), integer(kInteger4, 400), kOpPower, &out), 1);
}

// Powers whose reciprocal overflows while the result is subnormal.
TEST_F(FoldTest, RealPowersKeepSubnormalResults) {
    Cnt* out = nullptr;
    ASSERT_EQ(fold(real8(2.0), integer(kInteger4, -1074), kOpPower, &out), 0);
    EXPECT_EQ(as_real8(out), std::ldexp(1.0, -1074));
    ASSERT_EQ(fold(real8(-3.0), integer(kInteger4, -675), kOpPower, &out), 0);
    EXPECT_EQ(as_real8(out), -18 * std::ldexp(1.0, -1074));
    ASSERT_EQ(fold(real8(2.0), integer(kInteger8, -1024), kOpPower, &out), 0);
    EXPECT_EQ(as_real8(out), std::ldexp(1.0, -1024));
    ASSERT_EQ(fold(real4(2.0f), integer(kInteger4, -149), kOpPower, &out), 0);
    EXPECT_EQ(as_real4(out), std::ldexp(1.0f, -149));
    ASSERT_EQ(fold(real4(3.0f), integer(kInteger4, -93), kOpPower, &out), 0);
    EXPECT_EQ(as_real4(out), 3 * std::ldexp(1.0f, -149));
}

TEST_F(FoldTest, Real16IsExactlyRounded) {
    Cnt* one = quad(0x3FFF0000, 0, 0, 0);
    Cnt* three = quad(0x40008000, 0, 0, 0);
    Cnt* out = nullptr;
    ASSERT_EQ(fold(one, three, kOpDivide, &out), 0);
    EXPECT_EQ(out->word(3), 0x3FFD5555u);
    EXPECT_EQ(out->word(2), 0x55555555u);
    EXPECT_EQ(out->word(1), 0x55555555u);
    EXPECT_EQ(out->word(0), 0x55555555u);
    Cnt* largest = quad(0x7FFEFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_EQ(fold(largest, quad(0x40000000, 0, 0, 0), kOpMultiply, &out), 1);
    EXPECT_EQ(fold(one, quad(0, 0, 0, 0), kOpDivide, &out), 1);
    ASSERT_EQ(fold(one, nullptr, kOpUnaryMinus, &out), 0);
    EXPECT_EQ(out->word(3), 0xBFFF0000u);
    // The smallest subnormal has an empty high word; its negation is negative.
    ASSERT_EQ(fold(quad(0, 0, 0, 1), nullptr, kOpUnaryMinus, &out), 0);
    EXPECT_EQ(out->word(3), 0x80000000u);
    EXPECT_EQ(out->word(0), 1u);
}

TEST_F(FoldTest, Real16ResultsBelowTheNormalRange) {
    Cnt* min_normal = quad(0x00010000, 0, 0, 0);
    Cnt* half = quad(0x3FFE0000, 0, 0, 0);
    Cnt* three = quad(0x40008000, 0, 0, 0);
    struct Case {
        Cnt* left;
        Cnt* right;
        int op;
        int status;
        std::uint32_t w3, w0;
    };
    const Case cases[] = {
        {min_normal, half, kOpMultiply, 0, 0x00008000u, 0},
        {quad(0, 0, 0, 3), half, kOpMultiply, 0, 0, 2},                       // tie to even
        {quad(0, 0, 0, 3), quad(0, 0, 0, 2), kOpSubtract, 0, 0, 1},
        {quad(0x0000FFFF, ~0u, ~0u, ~0u), quad(0, 0, 0, 1), kOpAdd, 0, 0x00010000u, 0},
        {min_normal, quad(0x406F0000, 0, 0, 0), kOpDivide, 0, 0, 1},           // 2^-16382 / 2^112
        {three, integer(kInteger4, -10400), kOpPower, 0, 0, 0x53Eu},
        {three, integer(kInteger8, -10400), kOpPower, 0, 0, 0x53Eu},
        {three, integer(kInteger4, -10500), kOpPower, 1, 0, 0},               // below every subnormal
        {quad(0, 0, 0, 1), half, kOpMultiply, 1, 0, 0},                       // rounds to zero
        {quad(0, 0, 0, 1), three, kOpDivide, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Cnt* out = nullptr;
        ASSERT_EQ(fold(c.left, c.right, c.op, &out), c.status) << c.op << " " << c.w0;
        if (c.status) continue;
        EXPECT_EQ(out->word(3), c.w3) << c.op;
        EXPECT_EQ(out->word(0), c.w0) << c.op;
        EXPECT_EQ(out->word(1) | out->word(2), 0u) << c.op;
    }
    // The positive power stays the route where it is in range.
    Cnt* out = nullptr;
    ASSERT_EQ(fold(three, integer(kInteger4, -2), kOpPower, &out), 0);
    Cnt* ninth = nullptr;
    ASSERT_EQ(fold(quad(0x3FFF0000, 0, 0, 0), quad(0x40022000, 0, 0, 0), kOpDivide, &ninth), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out->word(i), ninth->word(i));
}

TEST_F(FoldTest, Real16ZerosKeepTheirIeeeSign) {
    Cnt* zero = quad(0, 0, 0, 0);
    Cnt* minus_zero = quad(0x80000000, 0, 0, 0);
    Cnt* one = quad(0x3FFF0000, 0, 0, 0);
    Cnt* minus_two = quad(0xC0000000, 0, 0, 0);
    struct Case {
        Cnt* left;
        Cnt* right;
        int op;
        std::uint32_t high;
    };
    const Case cases[] = {
        {minus_zero, zero, kOpSubtract, 0x80000000u}, {zero, zero, kOpSubtract, 0},
        {one, one, kOpSubtract, 0},                   {minus_zero, minus_zero, kOpAdd, 0x80000000u},
        {zero, minus_two, kOpMultiply, 0x80000000u},  {minus_zero, minus_two, kOpMultiply, 0},
        {zero, minus_two, kOpDivide, 0x80000000u},    {zero, nullptr, kOpUnaryMinus, 0x80000000u},
    };
    for (const Case& c : cases) {
        Cnt* out = nullptr;
        ASSERT_EQ(fold(c.left, c.right, c.op, &out), 0) << c.op;
        EXPECT_EQ(out->word(3), c.high) << c.op;
        EXPECT_EQ(out->word(0) | out->word(1) | out->word(2), 0u) << c.op;
    }
}

TEST_F(FoldTest, ComplexArithmetic) {
    const float a[2] = {1.0f, 2.0f}, b[2] = {3.0f, -1.0f}, zero[2] = {0, 0};
    Cnt* x = make_constant(kComplex4, 0, a);
    Cnt* y = make_constant(kComplex4, 0, b);
    Cnt* out = nullptr;
    ASSERT_EQ(fold(x, y, kOpMultiply, &out), 0);  // (1+2i)(3-i) = 5+5i
    EXPECT_EQ(as_real4(out->real_part()), 5.0f);
    EXPECT_EQ(as_real4(out->imaginary_part()), 5.0f);
    ASSERT_EQ(fold(out, y, kOpDivide, &out), 0);
    EXPECT_FLOAT_EQ(as_real4(out->real_part()), 1.0f);
    EXPECT_FLOAT_EQ(as_real4(out->imaginary_part()), 2.0f);
    EXPECT_EQ(fold(x, make_constant(kComplex4, 0, zero), kOpDivide, &out), 1);
    ASSERT_EQ(fold(x, integer(kInteger4, 2), kOpPower, &out), 0);  // -3+4i
    EXPECT_EQ(as_real4(out->real_part()), -3.0f);
    EXPECT_EQ(as_real4(out->imaginary_part()), 4.0f);
    ASSERT_EQ(fold(x, integer(kInteger4, 3), kOpPower, &out), 0);  // -11-2i
    EXPECT_FLOAT_EQ(as_real4(out->real_part()), -11.0f);
    EXPECT_FLOAT_EQ(as_real4(out->imaginary_part()), -2.0f);
}

TEST_F(FoldTest, Comparisons) {
    Cnt* out = nullptr;
    compare_constants(&out, text(kCharacter, "AB"), text(kCharacter, "AB  "), kOpEq);
    EXPECT_EQ(out->type, kLogical4);
    EXPECT_EQ(out->word(0), 1u);
    compare_constants(&out, text(kCharacter, "AB!"), text(kCharacter, "AB"), kOpGt);
    EXPECT_EQ(out->word(0), 1u);  // '!' is above the blank
    compare_constants(&out, text(kCharacter, "AB\xE0"), text(kCharacter, "AB"), kOpGt);
    EXPECT_EQ(out->word(0), 1u);  // 0xE0 is above the blank, as against "AB "
    compare_constants(&out, text(kCharacter, "AB\x01"), text(kCharacter, "AB"), kOpLt);
    EXPECT_EQ(out->word(0), 1u);
    compare_constants(&out, real4(0.0f), real4(-0.0f), kOpEq);
    EXPECT_EQ(out->word(0), 1u);
    compare_constants(&out, integer(kInteger8, -1), integer(kInteger8, 1), kOpLt);
    EXPECT_EQ(out->word(0), 1u);
    compare_constants(&out, integer(kUnsigned4, 0xFFFFFFFF), integer(kUnsigned4, 1), kOpGt);
    EXPECT_EQ(out->word(0), 1u);
    compare_constants(&out, real8(-2.0), real8(-1.0), kOpGe);
    EXPECT_EQ(out->word(0), 0u);
    block_.default_logical_to_l8 = 1;
    compare_constants(&out, integer(kInteger4, 1), integer(kInteger4, 1), kOpNe);
    EXPECT_EQ(out->type, kLogical8);
    EXPECT_EQ(out->word(0), 0u);
}

TEST_F(FoldTest, ConcatenationIsCutAt65000) {
    Cnt* out = nullptr;
    EXPECT_EQ(fold_concatenation(&out, text(kCharacter, "AB"), text(kCharacter, "CD"), at()), 0);
    EXPECT_EQ(chars(out), "ABCD");
    const std::string big(40000, 'x');
    EXPECT_EQ(fold_concatenation(&out, text(kCharacter, big), text(kCharacter, big), at()), 1);
    EXPECT_EQ(out->char_length(), 65000u);
    EXPECT_EQ(messages(), std::vector<int>{1407});
}

TEST_F(FoldTest, LogicalOperations) {
    Cnt* out = nullptr;
    fold_logical_operation(&out, logical(kLogical8, 0x500000001ULL), nullptr, kOpNot);
    EXPECT_EQ(out->word(0), 0u);
    EXPECT_EQ(out->word(1), 5u);
    fold_logical_operation(&out, logical(kLogical4, 1), logical(kLogical4, 0), kOpEqv);
    EXPECT_EQ(out->word(0), 0u);
    fold_logical_operation(&out, logical(kLogical4, 1), logical(kLogical4, 0), kOpOr);
    EXPECT_EQ(out->word(0), 1u);
    fold_logical_operation(&out, logical(kLogical4, 1), logical(kLogical4, 1), kOpNeqv);
    EXPECT_EQ(out->word(0), 0u);
}

}  // namespace
}  // namespace rzq::front
