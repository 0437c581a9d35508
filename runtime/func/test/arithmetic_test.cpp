// ABS, MOD, MODULO, SIGN, DIM and DPROD entries.
#include "intrinsic_lib.h"
#include "monitor_stub.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

using FuncArithmetic = MonitorFixture;

// The entry applied to two values of its argument type.
template <class R, class A> R call(R (*f)(const A *, const A *), std::type_identity_t<A> a, std::type_identity_t<A> b)
{
    return f(&a, &b);
}

TEST_F(FuncArithmetic, RealRemainders)
{
    struct { float a, p, r; } s[] = {
        {7.5f, 2.0f, 1.5f}, {-7.5f, 2.0f, -1.5f}, {0.5f, 2.0f, 0.5f}, {-0.0f, 3.0f, -0.0f},
        {16777216.0f, 3.0f, 1.0f},
        // Quotients past the working precision: the remainder stays exact.
        {1.0e9f, 7.0f, 6.0f}, {-1.0e9f, 7.0f, -6.0f}, {3.0e38f, 0.1f, 0.0795948133f},
    };
    for (auto c : s)
        EXPECT_EQ(bits_of(static_cast<float>(call(f_amod, c.a, c.p))), bits_of(c.r)) << c.a << " " << c.p;
    struct { double a, p, r; } d[] = {{7.5, 2.0, 1.5}, {-7.5, -2.0, -1.5}, {1.0, 3.0, 1.0}, {10.0, 2.5, 0.0}, {-9.25, 4.0, -1.25},
                                       {1.0e17, 7.0, 5.0}, {5.9, 0.1, 2.7755575615628914e-17}, {-2.1, 0.3, -1.6653345369377348e-16}};
    for (auto c : d)
        EXPECT_EQ(static_cast<double>(call(f_dmod, c.a, c.p)), c.r) << c.a << " " << c.p;
    EXPECT_TRUE(std::isnan(static_cast<double>(call(f_amod, 1.0f, 0.0f))));
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncArithmetic, IntegerRemainders)
{
    struct { std::int32_t a, p, mod, modulo; } c4[] = {
        {-7, 2, -1, 1}, {7, -2, 1, -1}, {-6, 3, 0, 0}, {-7, 4, -3, 1}, {7, 4, 3, 3}, {-7, -4, -3, -3},
        {0, -5, 0, 0}, {INT32_MIN, -1, 0, 0}, {INT32_MIN, 3, -2, 1},
    };
    for (auto c : c4) {
        EXPECT_EQ(call(f_mod, c.a, c.p), c.mod) << c.a << " " << c.p;
        EXPECT_EQ(call(f_modl4, c.a, c.p), c.modulo) << c.a << " " << c.p;
    }
    EXPECT_EQ(static_cast<std::int16_t>(call(f_i2mod, -32768, -1)), 0);
    EXPECT_EQ(static_cast<std::int16_t>(call(f_i2mod, -7, 2)), -1);
    EXPECT_EQ(static_cast<std::int8_t>(call(f_modl1, -7, 2)), 1);
    EXPECT_EQ(static_cast<std::int8_t>(call(f_modl1, -128, 127)), 126);
    EXPECT_EQ(static_cast<std::int16_t>(call(f_modl2, -7, 3)), 2);
    EXPECT_EQ(static_cast<std::int16_t>(call(f_modl2, 7, -3)), -2);
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncArithmetic, ModuloByZeroReportsAndGivesTheDefault)
{
    EXPECT_EQ(static_cast<std::int16_t>(call(f_modl2, 5, 0)), 32767);
    EXPECT_EQ(static_cast<std::int8_t>(call(f_modl1, 5, 0)), 127);
    EXPECT_EQ(call(f_modl4, 5, 0), INT32_MAX);
    ASSERT_EQ(reports.size(), 3u);
    for (const Report &r : reports) {
        EXPECT_EQ(r.number, 1396);
        EXPECT_EQ(r.insert_count, 0);
    }
}

TEST_F(FuncArithmetic, Integer8ModuloIsExact)
{
    const std::int64_t min = std::numeric_limits<std::int64_t>::min(), max = std::numeric_limits<std::int64_t>::max();
    struct { std::int64_t a, p, r; } c8[] = {
        {-7, 2, 1}, {7, -2, -1}, {-7, -2, -1}, {7, 2, 1}, {-6, 3, 0}, {-9223372036854775807, 10, 3},
        {min, -1, 0}, {min, 3, 1}, {min, 10, 2}, {min, min, 0}, {max, min, -1}, {min, max, max - 1},
        {(std::int64_t{1} << 40) + 5, -(std::int64_t{1} << 40), -(std::int64_t{1} << 40) + 5},
    };
    for (auto c : c8)
        EXPECT_EQ(call(f_modlj, c.a, c.p), c.r) << c.a << " " << c.p;
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(call(f_modlj, 5, 0), max);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1396);
}

TEST_F(FuncArithmetic, Magnitudes)
{
    float mz = -0.0f, m3 = -3.0f;
    EXPECT_EQ(bits_of(f_abs(&mz)), 0u);
    EXPECT_EQ(f_abs(&m3), 3.0f);
    double dm = -2.5;
    EXPECT_EQ(f_dabs(&dm), 2.5);
    std::int32_t i = INT32_MIN, j = -9;
    EXPECT_EQ(f_iabs(&i), INT32_MIN);
    EXPECT_EQ(f_iabs(&j), 9);
    std::int16_t h = -32768, k = -4;
    EXPECT_EQ(static_cast<std::int16_t>(f_i2abs(&h)), -32768);
    EXPECT_EQ(static_cast<std::int16_t>(f_i2abs(&k)), 4);
    std::int64_t l = std::numeric_limits<std::int64_t>::min(), m = -(std::int64_t{1} << 40);
    EXPECT_EQ(f_jabs(&l), l);
    EXPECT_EQ(f_jabs(&m), std::int64_t{1} << 40);
}

TEST_F(FuncArithmetic, SignTransfer)
{
    EXPECT_EQ(bits_of(call(f_sign, -0.0f, 1.0f)), bits_of(-0.0f));
    EXPECT_EQ(bits_of(call(f_sign, 3.0f, -0.0f)), bits_of(3.0f));
    EXPECT_EQ(call(f_sign, 3.0f, -1.0f), -3.0f);
    EXPECT_EQ(call(f_dsign, -2.0, 5.0), 2.0);
    EXPECT_EQ(call(f_isign, -3, 0), 3);
    EXPECT_EQ(call(f_isign, 3, -1), -3);
    EXPECT_EQ(call(f_isign, INT32_MIN, 1), INT32_MIN);
    EXPECT_EQ(static_cast<std::int16_t>(call(f_i2sign, 7, -2)), -7);
    EXPECT_EQ(static_cast<std::int16_t>(call(f_i2sign, -32768, 1)), -32768);
    EXPECT_EQ(call(f_jsign, 5, -1), -5);
    EXPECT_EQ(call(f_jsign, -5, 0), 5);
    EXPECT_EQ(call(f_jsign, -5, -1), -5);
}

TEST_F(FuncArithmetic, PositiveDifferenceAndDoubleProduct)
{
    EXPECT_EQ(bits_of(static_cast<float>(call(f_dim, 1.0f, 2.0f))), 0u);
    EXPECT_EQ(static_cast<float>(call(f_dim, 5.0f, 1.5f)), 3.5f);
    EXPECT_EQ(bits_of(static_cast<double>(call(f_ddim, 1.0, NAN))), 0u);
    EXPECT_EQ(static_cast<double>(call(f_ddim, 4.0, -1.0)), 5.0);
    EXPECT_EQ(call(f_idim, 5, 3), 2);
    EXPECT_EQ(call(f_idim, 3, 5), 0);
    EXPECT_EQ(call(f_idim, INT32_MAX, -1), INT32_MIN);
    EXPECT_EQ(static_cast<std::int16_t>(call(f_i2dim, 32767, -1)), -32768);
    EXPECT_EQ(static_cast<std::int16_t>(call(f_i2dim, -1, 3)), 0);
    EXPECT_EQ(call(f_jdim, std::int64_t{1} << 40, 1), (std::int64_t{1} << 40) - 1);
    EXPECT_EQ(call(f_jdim, 1, 2), 0);
    float a = 16777215.0f, b = 16777213.0f;
    EXPECT_EQ(f_dprod(&a, &b), 16777215.0 * 16777213.0);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
