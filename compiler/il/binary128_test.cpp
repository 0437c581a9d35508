#include "il/binary128.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <random>

#include "il/fold_status.h"

namespace rzq::il {
namespace {

// The host's quad type serves only as an oracle.
using Oracle = __float128;

Binary128 q(Oracle x) {
    Binary128 r;
    std::memcpy(r.w, &x, 16);
    return r;
}
Oracle o(const Binary128& x) {
    Oracle r;
    std::memcpy(&r, x.w, 16);
    return r;
}
Binary128 hf(std::uint32_t w3, std::uint32_t w2, std::uint32_t w1, std::uint32_t w0) {
    return Binary128::from_high_first(w3, w2, w1, w0);
}
Binary128 add(const Binary128& a, const Binary128& b) {
    Binary128 r;
    quad_add(a, b, r);
    return r;
}
Binary128 sub(const Binary128& a, const Binary128& b) {
    Binary128 r;
    quad_subtract(a, b, r);
    return r;
}
Binary128 mul(const Binary128& a, const Binary128& b) {
    Binary128 r;
    quad_multiply(a, b, r);
    return r;
}
Binary128 div(const Binary128& a, const Binary128& b) {
    Binary128 r;
    quad_divide(a, b, r);
    return r;
}

// 2^e as binary128 (normal range).
Binary128 pow2(int e) { return hf(static_cast<std::uint32_t>(16383 + e) << 16, 0, 0, 0); }

const Binary128 kTwo = pow2(1);
const Binary128 kThree = hf(0x40008000, 0, 0, 0);
const Binary128 kNegZero = hf(0x80000000, 0, 0, 0);
const Binary128 kSmallestSubnormal = hf(0, 0, 0, 1);
const Binary128 kSignallingNan = hf(0x7FFF0000, 0, 0, 5);
const Binary128 kQuietNan = hf(0x7FFF8000, 0, 0, 7);

class IlBinary128 : public ::testing::Test {
protected:
    void SetUp() override { RoundingModeSwap(0); }
    void TearDown() override { RoundingModeSwap(0); }
};

TEST_F(IlBinary128, OneThird) {
    EXPECT_EQ(div(kQuadOne, kThree), hf(0x3FFD5555, 0x55555555, 0x55555555, 0x55555555));
    EXPECT_TRUE(quad_last_flags() & quad_flag::kInexact);
}

TEST_F(IlBinary128, TiesRoundToEven) {
    EXPECT_EQ(add(kQuadOne, pow2(-113)), kQuadOne);
    EXPECT_TRUE(quad_last_flags() & quad_flag::kInexact);
    Binary128 three_halves_ulp = add(pow2(-113), pow2(-114));  // 3 x 2^-114
    EXPECT_EQ(add(kQuadOne, three_halves_ulp), hf(0x3FFF0000, 0, 0, 1));
    EXPECT_TRUE(quad_last_flags() & quad_flag::kInexact);
    EXPECT_EQ(add(hf(0x3FFF0000, 0, 0, 1), pow2(-113)), hf(0x3FFF0000, 0, 0, 2));  // odd: up
}

TEST_F(IlBinary128, SignedZeros) {
    EXPECT_EQ(sub(kQuadOne, kQuadOne), kQuadPositiveZero);
    EXPECT_EQ(add(kNegZero, kNegZero), kNegZero);
    EXPECT_EQ(add(kQuadPositiveZero, kNegZero), kQuadPositiveZero);
    RoundingModeSwap(3);
    EXPECT_EQ(sub(kQuadOne, kQuadOne), kNegZero);
    EXPECT_EQ(add(kQuadPositiveZero, kNegZero), kNegZero);
}

TEST_F(IlBinary128, OverflowGivesInfinity) {
    EXPECT_EQ(add(kQuadLargest, kQuadLargest), kQuadPositiveInfinity);
    EXPECT_EQ(mul(quad_negate(kQuadLargest), kTwo), kQuadNegativeInfinity);
}

TEST_F(IlBinary128, ResultsBelowTheNormalRangeBecomeZero) {
    EXPECT_EQ(mul(pow2(-10000), pow2(-10000)), kQuadPositiveZero);
    EXPECT_EQ(mul(quad_negate(pow2(-10000)), pow2(-10000)), kNegZero);
}

TEST_F(IlBinary128, GradualUnderflowRoundsToNearestEven) {
    const Binary128 min_normal = pow2(-16382);
    const Binary128 largest_subnormal = hf(0x0000FFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    const Binary128 half = pow2(-1);
    const Binary128 below_one = hf(0x3FFEFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);  // 1 - 2^-113
    const Binary128 above_half = hf(0x3FFE0000, 0, 0, 1);                           // 0.5 + 2^-113
    const struct {
        char op;
        Binary128 a, b, want;
    } cases[] = {
        {'*', min_normal, pow2(-112), kSmallestSubnormal},
        {'/', min_normal, pow2(112), kSmallestSubnormal},
        {'*', kSmallestSubnormal, half, kQuadPositiveZero},                 // tie: even is 0
        {'*', hf(0, 0, 0, 3), half, hf(0, 0, 0, 2)},                        // 1.5: up to even
        {'*', hf(0, 0, 0, 5), half, hf(0, 0, 0, 2)},                        // 2.5: down to even
        {'*', kSmallestSubnormal, above_half, kSmallestSubnormal},          // just above the tie
        {'*', min_normal, below_one, min_normal},                           // tie into the normal range
        {'+', largest_subnormal, kSmallestSubnormal, min_normal},
        {'-', min_normal, largest_subnormal, kSmallestSubnormal},
        {'*', min_normal, half, hf(0x00008000, 0, 0, 0)},
        {'*', quad_negate(min_normal), half, hf(0x80008000, 0, 0, 0)},
        {'*', pow2(-16000), pow2(-496), kQuadPositiveZero},                 // below half the smallest
        {'*', quad_negate(pow2(-16000)), pow2(-496), kNegZero},
        {'/', min_normal, kThree, q(o(min_normal) / 3)},
    };
    for (const auto& c : cases) {
        Binary128 r = c.op == '+' ? add(c.a, c.b) : c.op == '-' ? sub(c.a, c.b) : c.op == '*' ? mul(c.a, c.b) : div(c.a, c.b);
        EXPECT_EQ(r, c.want) << c.op << std::hex << " " << c.a.w[3] << " " << c.b.w[3] << " -> " << r.w[3] << " " << r.w[0];
    }
    EXPECT_EQ(quad_class(mul(min_normal, half)), QuadClass::kPositiveSubnormal);
}

TEST_F(IlBinary128, AgreesWithTheHostBelowTheNormalRange) {
    std::mt19937_64 random(777);
    std::uniform_int_distribution<int> low(0, 300), high(16383 - 150, 16383 + 150);
    auto draw = [&](std::uniform_int_distribution<int>& exponent) {
        Binary128 x;
        for (auto& w : x.w) w = static_cast<std::uint32_t>(random());
        x.w[3] = (x.w[3] & 0x8000FFFF) | (static_cast<std::uint32_t>(exponent(random)) << 16);
        return x;
    };
    for (int i = 0; i < 20000; ++i) {
        Binary128 a = draw(low), b = draw(i % 2 ? high : low);
        ASSERT_EQ(add(a, b), q(o(a) + o(b)));
        ASSERT_EQ(sub(a, b), q(o(a) - o(b)));
        ASSERT_EQ(mul(a, b), q(o(a) * o(b)));
        ASSERT_EQ(div(a, b), q(o(a) / o(b)));
    }
}

TEST_F(IlBinary128, SubnormalOperandsAreTakenAtTheirValue) {
    // 2^-16494 * 2^16494 = 1; subnormal + normal is the normal value's neighbourhood.
    EXPECT_EQ(mul(kSmallestSubnormal, pow2(16383)), pow2(-16494 + 16383));
    Binary128 sub_two = hf(0x00008000, 0, 0, 0);  // 2^-16383
    EXPECT_EQ(div(sub_two, pow2(-16382)), hf(0x3FFE0000, 0, 0, 0));  // 0.5
    EXPECT_EQ(add(sub_two, pow2(-16382)), hf(0x00018000, 0, 0, 0));  // 1.5 x 2^-16382
    EXPECT_EQ(div(kQuadOne, sub_two), pow2(16383));
    EXPECT_EQ(quad_last_flags() & quad_flag::kInvalid, 0u);
}

TEST_F(IlBinary128, NaNOperands) {
    Binary128 quieted = kSignallingNan;
    quieted.w[3] |= 0x8000;
    EXPECT_EQ(add(kSignallingNan, kQuadOne), quieted);
    EXPECT_TRUE(quad_last_flags() & quad_flag::kInvalid);
    EXPECT_EQ(mul(kQuadOne, kQuietNan), kQuietNan);
    EXPECT_EQ(quad_last_flags() & quad_flag::kInvalid, 0u);
    EXPECT_EQ(add(kQuietNan, kSignallingNan), quieted);  // a signalling b wins over a quiet a
    EXPECT_EQ(div(kQuietNan, kSignallingNan), quieted);   // the divisor first
    EXPECT_EQ(sub(kQuadOne, kQuietNan), quad_negate(kQuietNan));
}

TEST_F(IlBinary128, InvalidOperationsAndDivisionByZero) {
    EXPECT_EQ(div(kQuadOne, kQuadPositiveZero), kQuadPositiveInfinity);
    EXPECT_TRUE(quad_last_flags() & quad_flag::kDivisionByZero);
    EXPECT_EQ(div(kQuadOne, kNegZero), kQuadNegativeInfinity);
    EXPECT_EQ(div(kQuadPositiveZero, kQuadPositiveZero), kQuadDefaultNan);
    EXPECT_TRUE(quad_last_flags() & quad_flag::kInvalid);
    EXPECT_EQ(sub(kQuadPositiveInfinity, kQuadPositiveInfinity), kQuadDefaultNan);
    EXPECT_EQ(mul(kQuadPositiveZero, kQuadNegativeInfinity), kQuadDefaultNan);
    EXPECT_EQ(div(kQuadPositiveInfinity, kQuadNegativeInfinity), kQuadDefaultNan);
    EXPECT_EQ(div(kThree, kQuadNegativeInfinity), kNegZero);
    EXPECT_EQ(mul(kQuadNegativeInfinity, kNegZero), kQuadDefaultNan);
    EXPECT_TRUE(quad_sticky_flags() & quad_flag::kInvalid);
}

TEST_F(IlBinary128, Compare) {
    EXPECT_EQ(quad_compare(kQuadPositiveInfinity, kQuadPositiveInfinity), 2);
    EXPECT_EQ(quad_compare(kQuadOne, kQuietNan), 2);
    EXPECT_EQ(quad_compare(kNegZero, kQuadPositiveZero), 0);
    EXPECT_EQ(quad_compare(kQuadOne, kThree), -1);
    EXPECT_EQ(quad_compare(quad_negate(kQuadOne), quad_negate(kThree)), 1);
    EXPECT_EQ(quad_compare(kQuadNegativeInfinity, kQuadPositiveInfinity), -1);
    EXPECT_EQ(quad_compare(kSmallestSubnormal, kQuadPositiveZero), 1);
    // Different values whose difference lies below the normal range are not equal.
    Binary128 a = pow2(-16382);
    Binary128 b = hf(0x00010000, 0, 0, 1);
    EXPECT_EQ(quad_compare(a, b), -1);
    EXPECT_EQ(quad_compare(b, a), 1);
    EXPECT_EQ(quad_compare(quad_negate(b), quad_negate(a)), -1);
}

TEST_F(IlBinary128, NegationFlipsTheSignBit) {
    EXPECT_EQ(quad_negate(kQuadPositiveZero), kNegZero);
    EXPECT_EQ(quad_negate(kNegZero), kQuadPositiveZero);
    EXPECT_EQ(quad_negate(kQuadOne), hf(0xBFFF0000, 0, 0, 0));
}

TEST_F(IlBinary128, DirectedRoundingModes) {
    Binary128 third_up = hf(0x3FFD5555, 0x55555555, 0x55555555, 0x55555556);
    Binary128 third_down = hf(0x3FFD5555, 0x55555555, 0x55555555, 0x55555555);
    RoundingModeSwap(2);
    EXPECT_EQ(div(kQuadOne, kThree), third_up);
    EXPECT_EQ(div(quad_negate(kQuadOne), kThree), quad_negate(third_down));
    RoundingModeSwap(3);
    EXPECT_EQ(div(quad_negate(kQuadOne), kThree), quad_negate(third_up));
    RoundingModeSwap(1);
    EXPECT_EQ(div(kQuadOne, kThree), third_down);
}

TEST_F(IlBinary128, UnknownRoundingModeEndsTheCompiler) {
    RoundingModeSwap(7);
    EXPECT_EXIT(div(kQuadOne, kThree), ::testing::ExitedWithCode(1),
                "IEEE754 Emulator Internal Error: GRSRound");
}

TEST_F(IlBinary128, ShiftHelpers) {
    std::uint32_t v[4] = {0x80000001, 0, 0, 0};
    Uint128ShiftStickyR(v, 4);
    EXPECT_EQ(v[0], 0x08000001u);
    std::uint32_t w[4] = {1, 0, 0, 0};
    EXPECT_EQ(Uint128ShiftLWhileLeading0(w), 127);
    EXPECT_EQ(w[3], 0x80000000u);
    Uint128ShiftR(w, 128);
    EXPECT_EQ(w[3], 0u);
    std::uint32_t x[8] = {0, 0, 0, 0x80000000, 0, 0, 0, 0};
    Uint256ShiftL(x, 1);
    EXPECT_EQ(x[4], 1u);
    std::uint32_t y = 0x10;
    Uint32ShiftStickyR(y, 5);
    EXPECT_EQ(y, 1u);
    std::uint32_t z[2] = {0, 0};
    EXPECT_EXIT(Uint64ShiftLWhileLeading0(z), ::testing::ExitedWithCode(1),
                "IEEE754 Emulator Internal Error: Uint64ShiftLWhileLeading0");
    EXPECT_EXIT(Uint128ShiftL(v, -1), ::testing::ExitedWithCode(1),
                "IEEE754 Emulator Internal Error: Uint128ShiftL");
}

TEST_F(IlBinary128, Classes) {
    EXPECT_EQ(quad_class(kSignallingNan), QuadClass::kSignallingNan);
    EXPECT_EQ(quad_class(kQuietNan), QuadClass::kQuietNan);
    EXPECT_EQ(quad_class(kQuadNegativeInfinity), QuadClass::kNegativeInfinity);
    EXPECT_EQ(quad_class(quad_negate(kSmallestSubnormal)), QuadClass::kNegativeSubnormal);
    EXPECT_EQ(quad_class(kNegZero), QuadClass::kNegativeZero);
    EXPECT_EQ(quad_class(kQuadOne), QuadClass::kPositiveNormal);
}

// Normal-range operands whose results stay normal agree with the oracle.
TEST_F(IlBinary128, AgreesWithTheHostOverNormalRangeCases) {
    const Oracle table[] = {1.0Q, 3.0Q, 0.1Q, -7.25Q, 1e300Q, -1e-300Q, 123456789.123456789Q,
                            2.0Q / 3.0Q, 1e4000Q, -3e-4000Q, 0.999999999999999999999Q,
                            1.0000000000000000000000000000000001Q, 65536.0Q, -1.5Q};
    for (Oracle a : table) {
        for (Oracle b : table) {
            Binary128 qa = q(a), qb = q(b);
            EXPECT_EQ(add(qa, qb), q(a + b)) << static_cast<double>(a) << " + " << static_cast<double>(b);
            EXPECT_EQ(sub(qa, qb), q(a - b)) << static_cast<double>(a) << " - " << static_cast<double>(b);
            EXPECT_EQ(mul(qa, qb), q(a * b)) << static_cast<double>(a) << " * " << static_cast<double>(b);
            EXPECT_EQ(div(qa, qb), q(a / b)) << static_cast<double>(a) << " / " << static_cast<double>(b);
            int expected = a < b ? -1 : a > b ? 1 : 0;
            EXPECT_EQ(quad_compare(qa, qb), expected);
        }
    }
}

TEST_F(IlBinary128, AgreesWithTheHostOnRandomOperands) {
    std::mt19937_64 random(12345);
    std::uniform_int_distribution<int> exponent(16383 - 200, 16383 + 200);
    auto draw = [&] {
        Binary128 x;
        for (auto& w : x.w) w = static_cast<std::uint32_t>(random());
        x.w[3] = (x.w[3] & 0x8000FFFF) | (static_cast<std::uint32_t>(exponent(random)) << 16);
        return x;
    };
    for (int i = 0; i < 20000; ++i) {
        Binary128 a = draw(), b = draw();
        if (i % 4 == 1) b.w[3] = (b.w[3] & 0xFFFF) | (a.w[3] & 0xFFFF0000);  // cancellation
        ASSERT_EQ(add(a, b), q(o(a) + o(b)));
        ASSERT_EQ(sub(a, b), q(o(a) - o(b)));
        ASSERT_EQ(mul(a, b), q(o(a) * o(b)));
        ASSERT_EQ(div(a, b), q(o(a) / o(b)));
    }
}

// ---- conversions ------------------------------------------------------------------

std::uint32_t bits_of(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}
std::uint64_t bits_of(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, 8);
    return b;
}

TEST_F(IlBinary128, WideningIsExact) {
    EXPECT_EQ(quad_from_r8(bits_of(1.0)), hf(0x3FFF0000, 0, 0, 0));
    Binary128 tiny = quad_from_r8(1);  // 2^-1074
    EXPECT_EQ(tiny, pow2(-1074));
    const double doubles[] = {0.1, -2.5, 1e308, 4.9e-324, 2.2250738585072014e-308, -0.0, 3.0e-310};
    for (double d : doubles) EXPECT_EQ(quad_from_r8(bits_of(d)), q(static_cast<Oracle>(d))) << d;
    const float floats[] = {0.1f, -2.5f, 3.4e38f, 1.4e-45f, 1.1754944e-38f, 5.0e-40f};
    for (float f : floats) EXPECT_EQ(quad_from_r4(bits_of(f)), q(static_cast<Oracle>(f))) << f;
    EXPECT_EQ(quad_from_r4(bits_of(INFINITY)), kQuadPositiveInfinity);
    Binary128 nan = quad_from_r4(0x7F800001);  // signalling: quieted, payload kept
    EXPECT_EQ(nan, hf(0x7FFF8000, 1u << 25, 0, 0));
    EXPECT_EQ(quad_class(nan), QuadClass::kQuietNan);
}

TEST_F(IlBinary128, NarrowingRoundsToNearest) {
    EXPECT_EQ(quad_to_r8(add(kQuadOne, pow2(-60))), bits_of(1.0));
    EXPECT_EQ(quad_to_r8(pow2(-1030)), std::uint64_t{1} << 44);  // subnormal result
    const struct {
        Binary128 x;
        std::uint64_t r8;
        std::uint32_t r4;
    } below[] = {
        {pow2(-1074), 1, 0},
        {pow2(-1075), 0, 0},                                     // tie: even is 0
        {hf(0x3BCD8000, 0, 0, 0), 2, 0},                         // 1.5 x 2^-1074: up to even
        {hf(0x3BCE4000, 0, 0, 0), 2, 0},                         // 2.5 x 2^-1074: down to even
        {hf(0x3C00FFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF), 0x0010000000000000u, 0},  // up to the smallest normal
        {pow2(-149), bits_of(0x1p-149), 1},
        {pow2(-127), bits_of(0x1p-127), 0x00400000u},
        {quad_negate(pow2(-149)), bits_of(-0x1p-149), 0x80000001u},
    };
    for (const auto& c : below) {
        EXPECT_EQ(quad_to_r8(c.x), c.r8) << std::hex << c.x.w[3];
        EXPECT_EQ(quad_to_r4(c.x), c.r4) << std::hex << c.x.w[3];
    }
    const Oracle cases[] = {0.1Q, -1.0Q / 3.0Q, 1e300Q, 123456.789Q, 1e-300Q, 7.0Q};
    for (Oracle c : cases) {
        EXPECT_EQ(quad_to_r8(q(c)), bits_of(static_cast<double>(c)));
        EXPECT_EQ(quad_to_r4(q(c)), bits_of(static_cast<float>(c)));
    }
    EXPECT_EQ(quad_to_r4(q(1e39Q)), bits_of(INFINITY));
    EXPECT_EQ(quad_to_r4(quad_from_r4(bits_of(-0.0f))), bits_of(-0.0f));
    RoundingModeSwap(1);
    EXPECT_EQ(quad_to_r4(q(1e39Q)), 0x7F7FFFFFu);
    RoundingModeSwap(3);
    EXPECT_EQ(quad_to_r4(q(1e39Q)), 0x7F7FFFFFu);
    EXPECT_EQ(quad_to_r4(q(-1e39Q)), 0xFF800000u);
}

TEST_F(IlBinary128, ToThirtyTwoBitIntegers) {
    EXPECT_EQ(quad_to_i32(q(2.9Q)), 2);
    EXPECT_EQ(quad_to_i32(q(-2.9Q)), -2);
    EXPECT_EQ(quad_to_i32(q(3e9Q)), 2147483647);
    EXPECT_EQ(quad_to_i32(q(-2147483648.0Q)), -2147483647 - 1);
    EXPECT_EQ(quad_to_i32(kQuadNegativeInfinity), -2147483647 - 1);
    EXPECT_EQ(quad_to_i32(kQuietNan), 2147483647);
    EXPECT_EQ(quad_to_i32(kSmallestSubnormal), 0);
    EXPECT_EQ(quad_rounding_mode(), 0);  // restored
    EXPECT_EQ(quad_to_u32(q(4294967295.5Q)), 0xFFFFFFFFu);
    EXPECT_EQ(quad_to_u32(q(-5.5Q)), 0xFFFFFFFBu);
    EXPECT_EQ(quad_to_u32(q(1e10Q)), 0xFFFFFFFFu);
    EXPECT_EQ(quad_to_u32(kQuadPositiveZero), 0u);
}

TEST_F(IlBinary128, ToSixtyFourBitIntegers) {
    fold_status = 0;
    EXPECT_EQ(quad_to_i64(q(-9223372036854775808.0Q)), INT64_MIN);
    EXPECT_EQ(fold_status, 0);
    EXPECT_EQ(quad_to_i64(q(-12345678901234.75Q)), -12345678901234);
    EXPECT_EQ(quad_to_i64(q(0.75Q)), 0);
    EXPECT_EQ(fold_status, 0);
    quad_to_i64(q(9223372036854775808.0Q));
    EXPECT_EQ(fold_status, fold::kOverflow);
    fold_status = 0;
    quad_to_i64(kQuietNan);
    EXPECT_EQ(fold_status, fold::kOverflow);
    fold_status = 0;
    double big = 1e19;
    real_to_i64(8, &big);
    EXPECT_EQ(fold_status, fold::kOverflow);
    fold_status = 0;
    float f = -3.75f;
    EXPECT_EQ(real_to_i64(4, &f), -3);
    EXPECT_EXIT(real_to_i64(10, &f), ::testing::KilledBySignal(SIGABRT), "");  // no REAL(10) here
}

TEST_F(IlBinary128, FromIntegers) {
    EXPECT_EQ(quad_from_u32(0), kQuadPositiveZero);
    EXPECT_EQ(quad_from_u32(0xFFFFFFFF), q(4294967295.0Q));
    EXPECT_EQ(quad_from_i32(0xFFFFFFFF, false), q(-1.0Q));
    EXPECT_EQ(quad_from_i32(0xFFFFFFFF, true), q(4294967295.0Q));
    EXPECT_EQ(quad_from_i64(0, 0x80000000), hf(0xC03E0000, 0, 0, 0));
    EXPECT_EQ(quad_from_i64(0xFFFFFFFF, 0x7FFFFFFF), q(9223372036854775807.0Q));
    EXPECT_EQ(quad_from_i64(0xFFFFFFFE, 0xFFFFFFFF), q(-2.0Q));
    EXPECT_EQ(quad_from_u64(0xFFFFFFFF, 0xFFFFFFFF), q(18446744073709551615.0Q));
}

TEST_F(IlBinary128, SixtyFourBitIntegersToReals) {
    double d;
    i64_to_real(8, 1, 0x00200000, &d);  // 2^53 + 1
    EXPECT_EQ(d, 9007199254740992.0);
    i64_to_real(8, 3, 0x00200000, &d);  // 2^53 + 3
    EXPECT_EQ(d, 9007199254740996.0);
    float f;
    i64_to_real(4, 0x01000001, 0, &f);  // 2^24 + 1
    EXPECT_EQ(f, 16777216.0f);
    i64_to_real(8, 0, 0x80000000, &d);
    EXPECT_EQ(d, -9223372036854775808.0);
    u64_to_real(8, 0, 0x80000000, &d);
    EXPECT_EQ(d, 9223372036854775808.0);
    Binary128 wide;
    i64_to_real(16, 5, 0, wide.w);
    EXPECT_EQ(wide, q(5.0Q));
    RoundingModeSwap(1);  // independent of the emulator's mode
    i64_to_real(8, 0xFFFFFFFF, 0x7FFFFFFF, &d);
    EXPECT_EQ(d, 9223372036854775808.0);
}

}  // namespace
}  // namespace rzq::il
