// The entries of the SSE2 set's math library as a program linked against
// that set calls them: the SSE2 forms in place of the x87 entries, the
// pairs' result address and the two-lane forms in XMM0.
#include "half_pi_neighbours.h"
#include "math_lib.h"
#include "monitor_stub.h"

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

extern "C" {
RZV_CDECL __m128d pk_dexp(__m128d x);
RZV_CDECL __m128d pk_dsin(__m128d x);
RZV_CDECL __m128d pk_dcos(__m128d x);
}

namespace {

using sse2_math_entries = MonitorFixture;

double lane(__m128d v, int i)
{
    double l[2];
    _mm_storeu_pd(l, v);
    return l[i];
}

TEST_F(sse2_math_entries, RealFourEntriesReturnRealFourValues)
{
    // The SSE2 forms round to REAL(4) before the value reaches ST(0), and
    // the generic LOG and LOG10 are ALOG and ALOG10 bit for bit.
    using Entry = long double (*)(const float *);
    struct {
        const char *name;
        Entry entry, twin;
    } entries[] = {
        {"g_alog", g_alog, g_log},
        {"g_alog10", g_alog10, g_log10},
        {"g_exp", g_exp, g_exp},
    };
    for (const auto &e : entries) {
        for (float x : {3.0f, 0.7f, 1.0e-30f, 12.5f}) {
            long double got = e.entry(&x);
            EXPECT_EQ(got, static_cast<long double>(static_cast<float>(got))) << e.name << " " << x;
            EXPECT_EQ(bits_of(static_cast<float>(e.twin(&x))), bits_of(static_cast<float>(got))) << e.name << x;
        }
    }
    float lg = 1000.0f;
    EXPECT_EQ(g_log10(&lg), 3.0L);
    EXPECT_TRUE(reports.empty());
    float bad = -1.0f;
    g_log(&bad);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 244);
}

TEST_F(sse2_math_entries, DexpKeepsSubnormalResults)
{
    // The x87 entry gives 0 below -708.4; the SSE2 one the subnormal value.
    double x = -708.5;
    double got = static_cast<double>(g_dexp(&x));
    EXPECT_EQ(std::fpclassify(got), FP_SUBNORMAL);
    EXPECT_NEAR(got, 2.006132305331306e-308, 1.0e-323);
    EXPECT_TRUE(reports.empty());
}

TEST_F(sse2_math_entries, PairsReturnTheirResultAddress)
{
    double pair[2] = {7, 7};
    double x = -0.0;
    EXPECT_EQ(g_dscn(pair, &x), pair);
    EXPECT_EQ(bits_of(pair[0]), bits_of(-0.0));
    EXPECT_EQ(pair[1], 1.0);
    x = 1.0e9;   // past the kernel: the scalar entries
    EXPECT_EQ(g_dscn(pair, &x), pair);
    EXPECT_EQ(pair[0], g_dsin(&x));
    EXPECT_EQ(pair[1], g_dcos(&x));
    x = 0.5;
    EXPECT_EQ(g_dsch(pair, &x), pair);
    EXPECT_NEAR(pair[0], 0.5210953054937474, 1.0e-16);
    EXPECT_NEAR(pair[1], 1.1276259652063807, 1.0e-15);
    EXPECT_TRUE(reports.empty());
}

// Distance in units of the last place of want.
template <class T> double ulps(T got, T want)
{
    if (got == want)
        return 0;
    T a = std::fabs(want);
    T unit = std::nextafter(a, static_cast<T>(INFINITY)) - a;
    return std::fabs(static_cast<double>(got) - static_cast<double>(want)) / static_cast<double>(unit);
}

TEST_F(sse2_math_entries, TrigonometryNextToMultiplesOfHalfPi)
{
    // The entries within an ulp of the correctly rounded values, the pairs
    // and the lanes the entries' bits.
    using rzv::math::f32;
    using rzv::math::f64;
    for (const auto &c : half_pi_neighbours8) {
        double x = f64(c.x);
        double sin_x = g_dsin(&x), cos_x = g_dcos(&x);
        EXPECT_LE(ulps(sin_x, f64(c.sin)), 1) << x;
        EXPECT_LE(ulps(cos_x, f64(c.cos)), 1) << x;
        EXPECT_LE(ulps(static_cast<double>(g_dtan(&x)), f64(c.tan)), 1) << x;
        double pair[2];
        g_dscn(pair, &x);
        EXPECT_EQ(bits_of(pair[0]), bits_of(sin_x)) << x;
        EXPECT_EQ(bits_of(pair[1]), bits_of(cos_x)) << x;
        EXPECT_EQ(bits_of(lane(pk_dsin(_mm_set_pd(0.25, x)), 0)), bits_of(sin_x)) << x;
        EXPECT_EQ(bits_of(lane(pk_dcos(_mm_set_pd(x, 0.25)), 1)), bits_of(cos_x)) << x;
    }
    for (const auto &c : half_pi_neighbours4) {
        float x = f32(c.x);
        float sin_x = g_sin(&x), cos_x = g_cos(&x);
        EXPECT_LE(ulps(sin_x, f32(c.sin)), 1) << x;
        EXPECT_LE(ulps(cos_x, f32(c.cos)), 1) << x;
        EXPECT_LE(ulps(static_cast<float>(g_tan(&x)), f32(c.tan)), 1) << x;
        float pair[2];
        g_scns(pair, &x);
        EXPECT_EQ(bits_of(pair[0]), bits_of(sin_x)) << x;
        EXPECT_EQ(bits_of(pair[1]), bits_of(cos_x)) << x;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(sse2_math_entries, TwoLaneForms)
{
    struct Case {
        __m128d (*entry)(__m128d);
        double lo, hi;
        std::uint64_t want_lo, want_hi;
    } cases[] = {
        // The kernel on a signed zero yields +0 in both lanes.
        {pk_dsin, -0.0, 0.0, 0, 0},
        {pk_dsin, 0.0, -0.0, 0, 0},
        {pk_dcos, -0.0, 0.0, 0x3FF0000000000000ull, 0x3FF0000000000000ull},
    };
    for (const Case &c : cases) {
        __m128d v = c.entry(_mm_set_pd(c.hi, c.lo));
        EXPECT_EQ(bits_of(lane(v, 0)), c.want_lo) << c.lo << " " << c.hi;
        EXPECT_EQ(bits_of(lane(v, 1)), c.want_hi) << c.lo << " " << c.hi;
    }
    // Both lanes agree with the pair, within the kernel's two units.
    for (double x : {0.5, -2.0, 7.0, 1.0e5}) {
        double pair[2];
        g_dscn(pair, &x);
        double y = -x;
        EXPECT_NEAR(lane(pk_dsin(_mm_set_pd(y, x)), 0), pair[0], 4.5e-16 * std::fabs(pair[0]) + 1e-300) << x;
        EXPECT_NEAR(lane(pk_dsin(_mm_set_pd(y, x)), 1), -pair[0], 4.5e-16 * std::fabs(pair[0]) + 1e-300) << x;
        EXPECT_NEAR(lane(pk_dcos(_mm_set_pd(x, y)), 1), pair[1], 4.5e-16 * std::fabs(pair[1]) + 1e-300) << x;
    }
    EXPECT_TRUE(reports.empty());
    // One report for the lane out of range; e in lane 0.
    __m128d v = pk_dexp(_mm_set_pd(800.0, 1.0));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 230);
    EXPECT_EQ(lane(v, 0), 2.718281828459045);
    EXPECT_EQ(bits_of(lane(v, 1)), 0x7FEFFFFFFFFFFFB6ull);
}

} // namespace
