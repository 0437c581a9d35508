// Numeric conversion and rounding intrinsics.
#include "intrinsic_lib.h"
#include "monitor_stub.h"

#include <cmath>

namespace {

using FuncConvert = MonitorFixture;

TEST_F(FuncConvert, RealRounding)
{
    struct { float x; float anint; float aint; } cases[] = {
        // Below 1 (0.5 for ANINT) in magnitude: a zero of the argument's sign.
        {2.5f, 3.0f, 2.0f}, {-0.3f, -0.0f, -0.0f}, {-0.5f, -1.0f, -0.0f}, {0.3f, 0.0f, 0.0f},
        {-1.7f, -2.0f, -1.0f}, {-0.7f, -1.0f, -0.0f}, {-0.0f, -0.0f, -0.0f}, {-2.3f, -2.0f, -2.0f},
        {16777216.0f, 16777216.0f, 16777216.0f},
    };
    for (auto c : cases) {
        float a = static_cast<float>(f_anint(&c.x));
        EXPECT_EQ(bits_of(a), bits_of(c.anint)) << c.x;
        EXPECT_EQ(bits_of(f_aint(&c.x)), bits_of(c.aint)) << c.x;
    }
    double d = std::ldexp(1.0, 30) + 0.5;
    EXPECT_EQ(f_dint(&d), std::ldexp(1.0, 30));
    struct { double x, r; } dn[] = {{0.49, 0.0}, {-0.49, -0.0}, {-1e-300, -0.0}, {-0.5, -1.0}, {1.5, 2.0},
                                     {2.5, 3.0}, {-2.5, -3.0}, {4503599627370497.0, 4503599627370497.0}};
    for (auto c : dn)
        EXPECT_EQ(bits_of(f_dnint(&c.x)), bits_of(c.r)) << c.x;
    struct { double x, r; } di[] = {{-0.99, -0.0}, {0.99, 0.0}, {-0.0, -0.0}, {-1.5, -1.0}};
    for (auto c : di)
        EXPECT_EQ(bits_of(f_dint(&c.x)), bits_of(c.r)) << c.x;
}

TEST_F(FuncConvert, IntegerResults)
{
    float m25 = -2.5f, m15 = -1.5f, m1 = -1.0f, p12 = 1.2f, big = 3.0e9f, huge = 1.0e19f;
    EXPECT_EQ(f_nint(&m25), -3);
    EXPECT_EQ(f_floor(&m15), -2);
    EXPECT_EQ(f_floor(&m1), -1);
    EXPECT_EQ(f_ceil(&m15), -1);
    EXPECT_EQ(f_ceil(&p12), 2);
    EXPECT_EQ(f_int(&big), static_cast<std::int32_t>(3000000000u));
    EXPECT_EQ(f_int(&huge), 0);
    double d25 = 2.5;
    EXPECT_EQ(f_idnint(&d25), 3);
}

// Beyond the 64-bit range truncation gives the smallest INTEGER(8), whose
// FLOOR step wraps to the largest: the low word is -1 (no overflow trap).
TEST_F(FuncConvert, FloorBelowTheLongRange)
{
    float fm = -INFINITY, fbig = -1.0e19f, fnan = NAN;
    double dm = -INFINITY, dbig = -1.0e300, dedge = -9223372036854775808.0, dnan = NAN;
    EXPECT_EQ(f_floor(&fm), -1);
    EXPECT_EQ(f_floor(&fbig), -1);
    EXPECT_EQ(f_floor(&fnan), 0);
    EXPECT_EQ(f_flord(&dm), -1);
    EXPECT_EQ(f_flord(&dbig), -1);
    EXPECT_EQ(f_flord(&dedge), 0);
    EXPECT_EQ(f_flord(&dnan), 0);
    float fp = INFINITY;
    double dp = 1.0e300;
    EXPECT_EQ(f_ceil(&fp), 1);
    EXPECT_EQ(f_ceild(&dp), 1);
}

TEST_F(FuncConvert, LongIntegerResults)
{
    float m39 = -3.9f, two64 = 18446744073709551616.0f, m263 = -9223372036854775808.0f;
    float inf = INFINITY, mh = -0.5f, q = 0.25f, z = 0.0f;
    EXPECT_EQ(f_jint(&m39), -3);
    EXPECT_EQ(f_jint(&two64), 0);
    EXPECT_EQ(f_jint(&m263), INT64_MIN);
    EXPECT_EQ(f_jint(&inf), 0);
    EXPECT_EQ(f_jceil(&mh), 0);
    EXPECT_EQ(f_jceil(&q), 1);
    EXPECT_EQ(f_jceil(&z), 0);
    float m25 = -2.5f;
    EXPECT_EQ(f_jfloor(&m25), -3);
    // The sum is rounded to REAL(4) first.
    float below_half = 0.49999997f;
    EXPECT_EQ(f_jnint(&below_half), 1);
    EXPECT_EQ(f_nint(&below_half), 0);
}

TEST_F(FuncConvert, Complex)
{
    float z[2] = {1.0f, 2.0f}, r[2];
    f_conjg(r, z);
    EXPECT_EQ(r[1], -2.0f);
    std::int32_t absent = 0, present = 1;
    std::uint8_t t8 = 4;
    std::int64_t y = (std::int64_t{1} << 53) + 1;
    f_cmplxo(r, z, &y, &absent, &t8);
    EXPECT_EQ(r[0], 1.0f);
    EXPECT_EQ(bits_of(r[1]), 0u);
    double dx = 1.0, dr[2];
    f_dcmpxo(dr, &dx, &y, &present, &t8);
    EXPECT_EQ(dr[1], 9007199254740992.0);
}

} // namespace

namespace {

struct Quad {
    std::uint32_t w[4];
};

TEST_F(FuncConvert, Real16FloorAndCeiling)
{
    const Quad mzero{{0, 0, 0, 0x80000000u}}, m1_5{{0, 0, 0, 0xBFFF8000u}}, p1_5{{0, 0, 0, 0x3FFF8000u}},
        two{{0, 0, 0, 0x40000000u}}, tiny{{1, 0, 0, 0x3F000000u}}, m2p63{{0, 0, 0, 0xC03E0000u}},
        big{{0, 0, 0, 0x40400000u}};
    EXPECT_EQ(g_florq(&mzero), 0);
    EXPECT_EQ(g_florq(&m1_5), -2);
    EXPECT_EQ(g_ceilq(&m1_5), -1);
    EXPECT_EQ(g_ceilq(&p1_5), 2);
    EXPECT_EQ(g_florq(&p1_5), 1);
    EXPECT_EQ(g_ceilq(&two), 2);
    EXPECT_EQ(f_jceilq(&tiny), 1);
    EXPECT_EQ(f_jflorq(&tiny), 0);
    EXPECT_EQ(f_jflorq(&m2p63), INT64_MIN);
    EXPECT_EQ(g_florq(&big), 0x7FFFFFFF);
    EXPECT_EQ(g_florq(&m2p63), INT32_MIN);
}

} // namespace
