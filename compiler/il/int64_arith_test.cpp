#include "il/int64_arith.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "il/binary128.h"
#include "il/constants.h"
#include "il/il_test_support.h"

namespace rzq::il {
namespace {

struct Pair {
    std::uint32_t w[2];
};
Pair p(std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    return Pair{{static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32)}};
}
std::int64_t v(const Pair& x) {
    return static_cast<std::int64_t>((std::uint64_t{x.w[1]} << 32) | x.w[0]);
}

constexpr std::int64_t kMax = INT64_MAX;
constexpr std::int64_t kMin = INT64_MIN;

using Worker = int (*)(const Word2, const Word2, Word2);

TEST(IlInt64Workers, SignedCases) {
    const struct {
        const char* what;
        Worker worker;
        std::int64_t a, b, result;
        int status;
    } cases[] = {
        {"add max+1", add_int64_checked, kMax, 1, kMax, 8},
        {"add min-1", add_int64_checked, kMin, -1, kMax, 8},
        {"add", add_int64_checked, -5, 3, -2, 0},
        {"sub 0-min", sub_int64_checked, 0, kMin, kMax, 8},
        {"sub min-1", sub_int64_checked, kMin, 1, kMax, 8},
        {"mul 2^32*2^31", mul_int64_checked, 1ll << 32, 1ll << 31, kMax, 8},
        {"mul -2^32*2^31", mul_int64_checked, -(1ll << 32), 1ll << 31, kMin, 0},
        {"mul -2^62*2", mul_int64_checked, -(1ll << 62), 2, kMin, 0},
        {"div -7/2", div_int64_checked, -7, 2, -3, 0},
        {"div 5/0", div_int64_checked, 5, 0, kMax, 4},
        {"div 0/0", div_int64_checked, 0, 0, 0, 4},
        {"div min/-1", div_int64_checked, kMin, -1, kMax, 8},
        {"div min/7", div_int64_checked, kMin, 7, kMin / 7, 0},
        {"rem -7%2", rem_int64_checked, -7, 2, -1, 0},
        {"rem 7%-2", rem_int64_checked, 7, -2, 1, 0},
        {"rem min%-1", rem_int64_checked, kMin, -1, kMax, 8},
        {"rem 9%0", rem_int64_checked, 9, 0, 9, 0},
    };
    for (const auto& c : cases) {
        Pair a = p(c.a), b = p(c.b), out{};
        EXPECT_EQ(c.worker(a.w, b.w, out.w), c.status) << c.what;
        EXPECT_EQ(v(out), c.result) << c.what;
    }
    Pair a = p(-1), b = p(1);
    EXPECT_EQ(compare_int64(a.w, b.w), -1);
    EXPECT_EQ(compare_uint64(a.w, b.w), 1);
    EXPECT_EQ(compare_int64(b.w, b.w), 0);
}

TEST(IlInt64Workers, Shifts) {
    Pair one = p(1), minus8 = p(-8), out{};
    shift_left_int64(one.w, out.w, 64);
    EXPECT_EQ(v(out), 0);
    shift_left_int64(one.w, out.w, 256);
    EXPECT_EQ(v(out), 1);
    shift_left_int64(one.w, out.w, 40);
    EXPECT_EQ(v(out), 1ll << 40);
    shift_right_arith_int64(minus8.w, out.w, 100);
    EXPECT_EQ(v(out), -1);
    shift_right_arith_int64(minus8.w, out.w, 2);
    EXPECT_EQ(v(out), -2);
    shift_right_logical_int64(minus8.w, out.w, 60);
    EXPECT_EQ(v(out), 15);
}

TEST(IlInt64Workers, UnsignedCases) {
    Pair max = p(-1), two = p(2), three = p(3), out{};
    EXPECT_EQ(add_uint64(max.w, two.w, out.w), 0);
    EXPECT_EQ(v(out), 1);
    EXPECT_EQ(sub_uint64(two.w, three.w, out.w), 0);
    EXPECT_EQ(v(out), -1);
    EXPECT_EQ(mul_uint64_checked(max.w, two.w, out.w), 8);
    EXPECT_EQ(v(out), 0);
    Pair big = p(0x7FFFFFFFFFFFFFFFll);
    EXPECT_EQ(mul_uint64_checked(big.w, two.w, out.w), 0);
    EXPECT_EQ(v(out), -2);
    EXPECT_EQ(div_uint64(max.w, three.w, out.w), 0);
    EXPECT_EQ(static_cast<std::uint64_t>(v(out)), 0xFFFFFFFFFFFFFFFFull / 3);
    EXPECT_EQ(div_uint64(three.w, p(0).w, out.w), 4);
    EXPECT_EQ(v(out), kMax);
    EXPECT_EQ(rem_uint64(max.w, p(10).w, out.w), 0);
    EXPECT_EQ(v(out), 5);
}

TEST(IlPowers, Integer32) {
    const struct {
        std::int32_t x, n;
        int bits;
        std::int32_t result;
        int failed;
    } cases[] = {
        {2, 31, 32, -2147483647 - 1, 1},  // beyond INTEGER(4): fails
        {-2, 31, 32, -2147483647 - 1, 0},
        {-2, 3, 32, -8, 0},         {3, -1, 32, 0, 0},    {0, 0, 32, 0, 1},
        {0, -2, 32, 0, 1},          {0, 3, 32, 0, 0},     {-1, 7, 32, -1, 0},
        {-1, -4, 32, 1, 0},         {1, -9, 32, 1, 0},    {7, 0, 32, 1, 0},
        {7, 1, 32, 7, 0},           {46341, 2, 32, static_cast<std::int32_t>(46341u * 46341u), 1},
        {3, 19, 32, 1162261467, 0}, {3, 20, 32, static_cast<std::int32_t>(3486784401u), 1},
        {2, 7, 8, 128, 1},          {-2, 7, 8, -128, 0},  {2, 6, 8, 64, 0},
        {2, 15, 16, 32768, 1},      {10, 4, 16, 10000, 0}, {12, 12, 32, static_cast<std::int32_t>(8916100448256ll), 1},
    };
    for (const auto& c : cases) {
        std::int32_t r = 123;
        EXPECT_EQ(ipow32(c.x, c.n, c.bits, r), c.failed) << c.x << "**" << c.n << " in " << c.bits;
        EXPECT_EQ(r, c.result) << c.x << "**" << c.n;
    }
}

TEST(IlPowers, Integer64) {
    const struct {
        std::int64_t x, n, result;
        int failed;
    } cases[] = {
        {3, 39, 4052555153018976267ll, 0}, {3, 40, kMax, 1},       {2, 62, 1ll << 62, 0},
        {2, 63, kMax, 1},                  {-2, 63, kMin, 0},      {2, 4294967296ll, kMax, 1},
        {-1, 4294967297ll, -1, 0},         {0, 0, 0, 1},           {5, -1, 0, 0},
        {10, 18, 1000000000000000000ll, 0}, {10, 19, kMax, 1},
    };
    for (const auto& c : cases) {
        std::int64_t r = 0;
        EXPECT_EQ(ipow64(c.x, c.n, r), c.failed) << c.x << "**" << c.n;
        if (!c.failed || c.result == kMax) {
            EXPECT_EQ(r, c.result) << c.x << "**" << c.n;
        }
    }
}

// Folded powers whose rounded squares leave the range while the result does not.
TEST(IlPowers, RealsAtTheRangeEnds) {
    const struct {
        double x;
        std::int32_t n;
        double expected;
    } cases8[] = {
        {2.0, -1024, std::ldexp(1.0, -1024)}, {2.0, -1074, std::ldexp(1.0, -1074)},
        {-2.0, -1073, -std::ldexp(1.0, -1073)}, {3.0, -675, 18 * std::ldexp(1.0, -1074)},
        {0.5, 1074, std::ldexp(1.0, -1074)}, {2.0, -1075, 0.0}, {2.0, 1024, HUGE_VAL},
    };
    for (const auto& c : cases8) {
        double d = -1;
        EXPECT_EQ(rpow8_i4(c.x, c.n, d), 0) << c.x << "**" << c.n;
        EXPECT_EQ(d, c.expected) << c.x << "**" << c.n;
    }
    const struct {
        float x;
        std::int32_t n;
        float expected;
    } cases4[] = {
        {2.0f, -128, std::ldexp(1.0f, -128)}, {2.0f, -149, std::ldexp(1.0f, -149)},
        {-3.0f, -93, -3 * std::ldexp(1.0f, -149)}, {0.5f, -128, HUGE_VALF},
    };
    for (const auto& c : cases4) {
        float f = -1;
        EXPECT_EQ(rpow4_i4(c.x, c.n, f), 0) << c.x << "**" << c.n;
        EXPECT_EQ(f, c.expected) << c.x << "**" << c.n;
    }
}

TEST(IlPowers, Reals) {
    double d;
    EXPECT_EQ(rpow8_i4(2.0, -3, d), 0);
    EXPECT_EQ(d, 0.125);
    EXPECT_EQ(rpow8_i4(0.5, -2, d), 0);
    EXPECT_EQ(d, 4.0);
    EXPECT_EQ(rpow8_i4(-2.0, 3, d), 0);
    EXPECT_EQ(d, -8.0);
    EXPECT_EQ(rpow8_i4(0.0, -1, d), 1);
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    EXPECT_EQ(bits, 0x7FEFFFFFFFFFFFB6ull);
    EXPECT_EQ(rpow8_i4(0.0, 0, d), 1);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(rpow8_i4(1.5, 7, d), 0);
    EXPECT_EQ(d, 17.0859375);
    float f;
    EXPECT_EQ(rpow4_i4(2.0f, 10, f), 0);
    EXPECT_EQ(f, 1024.0f);
    EXPECT_EQ(rpow4_i4(-0.5f, -3, f), 0);
    EXPECT_EQ(f, -8.0f);
    EXPECT_EQ(rpow4_i4(0.0f, -1, f), 1);
    EXPECT_EQ(rpow8_i8(2.0, -3, d), 0);
    EXPECT_EQ(d, 0.125);
    EXPECT_EQ(rpow8_i8(-1.0, 5000000001ll, d), 0);
    EXPECT_EQ(d, -1.0);
    EXPECT_EQ(rpow8_i8(2.0, 5000000000ll, d), 1);  // far beyond the range
    EXPECT_EQ(rpow8_i8(2.0, -5000000000ll, d), 0);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(rpow8_i8(1.0000000001, 5000000000ll, d), 0);  // below the threshold: computed
    EXPECT_NEAR(d, 1.6487212707, 1e-6);
    EXPECT_EQ(rpow4_i8(3.0f, 4, f), 0);
    EXPECT_EQ(f, 81.0f);
    EXPECT_EQ(rpow4_i8(0.0f, -2, f), 1);
    std::uint32_t fb;
    std::memcpy(&fb, &f, 4);
    EXPECT_EQ(fb, 0x7F7FFFFFu);
}

TEST(IlPowers, Binary128) {
    Binary128 two = Binary128::from_high_first(0x40000000, 0, 0, 0);
    Binary128 r;
    EXPECT_EQ(qpow_i4(two, 10, r), 0);
    EXPECT_EQ(r, Binary128::from_high_first(0x40090000, 0, 0, 0));  // 1024
    EXPECT_EQ(qpow_i4(two, -2, r), 0);
    EXPECT_EQ(r, Binary128::from_high_first(0x3FFD0000, 0, 0, 0));  // 0.25
    EXPECT_EQ(qpow_i4(kQuadPositiveZero, -1, r), 1);
    EXPECT_EQ(r, kQuadLargest);
    EXPECT_EQ(qpow_i4(kQuadPositiveZero, 0, r), 1);
    EXPECT_EQ(r, kQuadOne);
    Binary128 minus_zero = Binary128::from_high_first(0x80000000, 0, 0, 0);
    EXPECT_EQ(qpow_i4(minus_zero, -1, r), 0);
    EXPECT_EQ(r, kQuadNegativeInfinity);
    EXPECT_EQ(qpow_i4(minus_zero, 0, r), 0);
    EXPECT_EQ(r, kQuadOne);
    EXPECT_EQ(qpow_i8(two, 20000, r), 0);
    EXPECT_EQ(r, kQuadPositiveInfinity);
    // Results below the normal range are subnormal; a subnormal base is not zero.
    const Binary128 three = Binary128::from_high_first(0x40008000, 0, 0, 0);
    EXPECT_EQ(qpow_i4(three, -10400, r), 0);
    EXPECT_EQ(r, Binary128::from_high_first(0, 0, 0, 0x53E));
    const Binary128 least = Binary128::from_high_first(0, 0, 0, 1);
    EXPECT_EQ(qpow_i4(least, 1, r), 0);
    EXPECT_EQ(r, least);
    EXPECT_EQ(qpow_i4(two, -16494, r), 0);
    EXPECT_EQ(r, least);
}

class IlPowerConstant : public testing::BackendRunTest {
protected:
    Cnt* scratch() { return new_perm_record<Cnt>(kind::kCnt, 16); }
};

TEST_F(IlPowerConstant, DispatchesByBaseAndExponentTypes) {
    Cnt* out = scratch();
    EXPECT_EQ(power_constant(24, make_il_constant(type::kI2, 0, 10), make_il_constant(type::kI4, 0, 4), out), 0);
    EXPECT_EQ(out->word(), 10000u);
    EXPECT_EQ(power_constant(24, make_il_constant(type::kI1, 0, 2), make_il_constant(type::kI4, 0, 7), out), 1);
    EXPECT_EQ(power_constant(24, make_il_constant(type::kI8, 0, 3), make_il_constant(type::kI8, 0, 39), out), 0);
    EXPECT_EQ(out->word_pair(), 4052555153018976267ull);
    double half = 0.5;
    EXPECT_EQ(power_constant(24, make_r8_constant(&half), make_il_constant(type::kI4, 0, static_cast<std::uint32_t>(-2)), out), 0);
    EXPECT_EQ(out->word_pair(), 0x4010000000000000ull);  // 4.0
    EXPECT_DEATH(power_constant(24, make_il_constant(type::kU4, 0, 2), make_il_constant(type::kI4, 0, 2), out),
                 "0xf1\\(1\\) in unknown");
    EXPECT_DEATH(power_constant(24, make_il_constant(type::kI8, 0, 2), make_il_constant(type::kI4, 0, 2), out),
                 "0xf1\\(1\\)");
}

}  // namespace
}  // namespace rzq::il
