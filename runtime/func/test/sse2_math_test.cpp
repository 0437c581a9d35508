// The SSE2 forms of the math library beside the x87 forms they replace:
// agreement over each function's ranges, and the edge cases of the ranges
// and of the argument errors.
#include "half_pi_neighbours.h"
#include "math_lib.h"
#include "monitor_stub.h"
#include "sse2/sse2_math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using sse2_math = MonitorFixture;
namespace s = rzv::sse2;

// Distance in units of the last place of want's kind.
template <class T> double ulps(T got, T want)
{
    if (got == want || (std::isnan(got) && std::isnan(want)))
        return 0;
    T a = std::fabs(want);
    T unit = std::nextafter(a, static_cast<T>(INFINITY)) - a;
    return std::fabs(static_cast<double>(got) - static_cast<double>(want)) / static_cast<double>(unit);
}

// The same in units of the last place of the larger of abs(want) and
// floor: near a zero of the sine or cosine of a reduced argument the result
// keeps an absolute error of the reduction, not a relative one.
template <class T> double ulps_above(T got, T want, T floor)
{
    T big = std::fabs(want) > floor ? std::fabs(want) : floor;
    T unit = std::nextafter(big, static_cast<T>(INFINITY)) - big;
    if (got == want || (std::isnan(got) && std::isnan(want)))
        return 0;
    return std::fabs(static_cast<double>(got) - static_cast<double>(want)) / static_cast<double>(unit);
}

double lane(__m128d v, int i)
{
    double l[2];
    _mm_storeu_pd(l, v);
    return l[i];
}

struct Range {
    double low, high;
    int count;
};

// Evenly spread arguments of each range, both ends included.
template <class T, class F> void for_each_argument(const Range &r, F f)
{
    for (int i = 0; i < r.count; ++i)
        f(static_cast<T>(r.low + (r.high - r.low) * i / (r.count - 1)));
}

// The largest distance(x) over the range, and where.
template <class T, class F> std::pair<double, T> worst_over(const Range &r, F distance)
{
    std::pair<double, T> worst{0, 0};
    for_each_argument<T>(r, [&](T x) {
        double d = distance(x);
        if (d > worst.first)
            worst = {d, x};
    });
    return worst;
}

TEST_F(sse2_math, DexpWithinOneUlpOfTheX87Form)
{
    const Range ranges[] = {
        {-1.0, 1.0, 2001},                 // the fast path near 0
        {-708.3984, 708.3984, 20001},      // the whole fast path
        {708.3984375, 709.78, 2001},       // careful path, upper side
    };
    for (const Range &r : ranges) {
        auto [worst, at] =
            worst_over<double>(r, [](double x) { return ulps(s::dexp(x), static_cast<double>(g_dexp(&x))); });
        EXPECT_LE(worst, 1) << "at " << at << " in [" << r.low << ", " << r.high << "]";
    }
    // The subnormal results of the careful path against a 200-bit
    // evaluation (the x87 form gives 0 below -708.4).
    struct {
        double x, want;
    } lower[] = {
        {-708.3984375, 2.2205860380836637e-308}, {-708.4, 2.217119081664265e-308},
        {-708.5, 2.006132305331306e-308},        {-708.75, 1.5623774103368634e-308},
        {-709.0, 1.216780750623423e-308},        {-709.08, 1.1232302008690364e-308},
    };
    for (auto c : lower)
        EXPECT_LE(ulps(s::dexp(c.x), c.want), 1) << c.x;
    EXPECT_TRUE(reports.empty());
}

TEST_F(sse2_math, ExpWithinOneUlpOfTheX87Form)
{
    const Range ranges[] = {
        {-87.33, 88.72, 20001},
        {-87.3365478515625, -0.001, 2001},
    };
    for (const Range &r : ranges) {
        auto [worst, at] =
            worst_over<float>(r, [](float x) { return ulps(s::exp4(x), static_cast<float>(g_exp(&x))); });
        EXPECT_LE(worst, 1) << "at " << at << " in [" << r.low << ", " << r.high << "]";
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(sse2_math, TwoLaneDexpMatchesTheScalarForm)
{
    for_each_argument<double>({-708.0, 708.0, 4001}, [&](double x) {
        double y = -0.37 * x;
        __m128d v = s::dexp2(_mm_set_pd(y, x));
        EXPECT_LE(ulps(lane(v, 0), s::dexp(x)), 1) << x;
        EXPECT_LE(ulps(lane(v, 1), s::dexp(y)), 1) << y;
    });
    EXPECT_TRUE(reports.empty());
}

TEST_F(sse2_math, ExponentialEdgeCases)
{
    struct Case {
        double x;
        std::uint64_t want;
    } exact[] = {
        {0.0, 0x3FF0000000000000ull},             // 1
        {1.0, 0x4005BF0A8B145769ull},             // 2.718281828459045
        {-1.0, 0x3FD78B56362CEF38ull},            // 0.36787944117144233
        {-709.089, 0x00080128AE2BC066ull},        // subnormal, no report
        {-745.1332191019411, 1},                  // the smallest subnormal
        {-745.1332191019412, 0},                  // the zero bound: +0, no report
        {-1000.0, 0},
        {-INFINITY, 0},
    };
    for (const Case &c : exact)
        EXPECT_EQ(bits_of(s::dexp(c.x)), c.want) << c.x;
    double sub = s::dexp(-708.398);
    EXPECT_EQ(std::fpclassify(sub), FP_SUBNORMAL);
    EXPECT_NEAR(sub, 2.2216e-308, 0.0001e-308);
    EXPECT_EQ(std::fpclassify(s::dexp(-708.3984375)), FP_SUBNORMAL);
    EXPECT_TRUE(std::isfinite(s::dexp(709.78)));
    EXPECT_TRUE(std::isnan(s::dexp(NAN)));
    EXPECT_TRUE(reports.empty());

    EXPECT_EQ(bits_of(s::dexp(709.782)), 0x7FEFFFFFFFFFFFB6ull);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 230);
    EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_real8);
    EXPECT_EQ(reports[0].value1, 709.782);

    // One report for the lane out of range; e in lane 0.
    reports.clear();
    __m128d v = s::dexp2(_mm_set_pd(800.0, 1.0));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 230);
    EXPECT_EQ(reports[0].value1, 800.0);
    EXPECT_EQ(lane(v, 0), s::dexp(1.0));
    EXPECT_EQ(bits_of(lane(v, 1)), 0x7FEFFFFFFFFFFFB6ull);
    reports.clear();
    v = s::dexp2(_mm_set_pd(NAN, 1.0));
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(std::isnan(lane(v, 1)));

    // A corrected argument is evaluated again.
    on_report = [](const Report &r) {
        *static_cast<double *>(r.arg1) = 1.0;
        return true;
    };
    reports.clear();
    EXPECT_EQ(s::dexp(1000.0), s::dexp(1.0));
    EXPECT_EQ(reports.size(), 1u);
    on_report = nullptr;

    reports.clear();
    float big = 88.722f, finite = 88.72f;
    EXPECT_TRUE(std::isfinite(s::exp4(finite)));
    EXPECT_EQ(bits_of(s::exp4(big)), 0x7F7FFFEEull);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 229);
    EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_real4);
    reports.clear();
    float tiny = s::exp4(-100.0f);
    EXPECT_EQ(std::fpclassify(tiny), FP_SUBNORMAL);
    EXPECT_EQ(tiny, std::ldexp(27.0f, -149));   // about 3.78e-44
    EXPECT_EQ(s::exp4(-104.0f), 0.0f);
    EXPECT_EQ(std::fpclassify(s::exp4(-87.0f)), FP_NORMAL);
    EXPECT_TRUE(reports.empty());
}

TEST_F(sse2_math, SinhCoshPairWithinOneUlpOfTheX87Form)
{
    // Past 709.782 the pair is 0.5 e e with e = DEXP(x/2): squaring e
    // doubles its error, so that range is allowed 3 units.
    const struct {
        Range r;
        double bound;
    } ranges[] = {
        {{-0.999, 0.999, 4001}, 1},     // the polynomials
        {{1.0, 18.39, 4001}, 1},        // e/2 - 1/(4 e/2)
        {{-709.78, -18.4, 4001}, 1},    // e/2 alone
        {{709.782, 710.47, 501}, 3},    // through the halved exponential
    };
    for (const auto &c : ranges) {
        auto [worst, at] = worst_over<double>(c.r, [](double x) {
            double got[2], want[2];
            s::dsinhcosh(got, x);
            g_dsch(want, &x);
            return std::max(ulps(got[0], want[0]), ulps(got[1], want[1]));
        });
        EXPECT_LE(worst, c.bound) << "at " << at << " in [" << c.r.low << ", " << c.r.high << "]";
    }
    double pair[2];
    s::dsinhcosh(pair, -20.0);
    EXPECT_EQ(pair[0], -pair[1]);
    s::dsinhcosh(pair, 710.0);
    EXPECT_NEAR(pair[1], 1.117e308, 0.001e308);
    EXPECT_TRUE(reports.empty());
    s::dsinhcosh(pair, -711.0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 224);
    EXPECT_EQ(bits_of(pair[0]), 0xFFEFFFFFFFFFFFB6ull);
    EXPECT_EQ(bits_of(pair[1]), 0x7FEFFFFFFFFFFFB6ull);
    reports.clear();
    s::dsinhcosh(pair, NAN);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(sse2_math, LogarithmsWithinOneUlpOfTheX87Forms)
{
    const Range ranges[] = {
        {0.5, 2.0, 20001},          // every centre, both sides of the h split
        {0.999, 1.001, 2001},       // near the zero of the result
        {1.0e-300, 1.0e300, 20001},
        {2.0e-320, 2.2e-308, 2001}, // subnormal arguments
    };
    for (const Range &r : ranges) {
        auto [worst, at] = worst_over<double>(r, [](double x) {
            return std::max(ulps(s::dlog(x), static_cast<double>(g_dlog(&x))),
                            ulps(s::dlog10(x), static_cast<double>(g_dlog10(&x))));
        });
        EXPECT_LE(worst, 1) << "at " << at << " in [" << r.low << ", " << r.high << "]";
    }
    // Both sides of 1.5 and 0.75 times powers of two.
    for (double edge : {0.75, 1.5, 3.0, 0.375, 1.5e-300}) {
        for (double x : {std::nextafter(edge, 0.0), edge, std::nextafter(edge, 2 * edge)}) {
            EXPECT_LE(ulps(s::dlog(x), static_cast<double>(g_dlog(&x))), 1) << x;
            EXPECT_LE(ulps(s::dlog10(x), static_cast<double>(g_dlog10(&x))), 1) << x;
        }
    }
    const Range single[] = {{0.5, 2.0, 20001}, {1.0e-37, 1.0e38, 20001}, {1.0e-44, 1.1e-38, 2001}};
    for (const Range &r : single) {
        auto [worst, at] = worst_over<float>(r, [](float x) {
            return std::max(ulps(s::alog(x), static_cast<float>(g_alog(&x))),
                            ulps(s::alog10(x), static_cast<float>(g_alog10(&x))));
        });
        EXPECT_LE(worst, 1) << "at " << at << " in [" << r.low << ", " << r.high << "]";
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(sse2_math, LogarithmEdgeCases)
{
    EXPECT_EQ(bits_of(s::dlog(1.0)), 0u);
    EXPECT_EQ(s::dlog(2.0), 0.6931471805599453);
    EXPECT_EQ(s::dlog(4.9e-324), -744.4400719213812);
    EXPECT_EQ(s::dlog(INFINITY), INFINITY);
    EXPECT_EQ(bits_of(s::dlog10(1.0)), 0u);
    EXPECT_EQ(s::dlog10(10.0), 1.0);
    EXPECT_EQ(s::dlog10(1000.0), 3.0);
    EXPECT_EQ(s::alog10(1000.0f), 3.0f);
    EXPECT_EQ(s::alog(INFINITY), INFINITY);
    EXPECT_EQ(s::alog10(INFINITY), INFINITY);
    EXPECT_NEAR(s::alog(1.0e-40f), -92.1034f, 0.0001f);
    EXPECT_TRUE(reports.empty());
    reports.clear();
    EXPECT_EQ(bits_of(s::alog(0.0f)), 0xFF7FFFEEull);
    EXPECT_EQ(s::alog10(-100.0f), 2.0f);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].number, 244);
    EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_real4);
    reports.clear();

    struct Bad {
        double x;
        std::uint64_t want;
    } bad[] = {
        {0.0, 0xFFEFFFFFFFFFFFB6ull},                  // -1.7976931348623011E+308
        {-1.0, 0},                                     // ln 1, reported once
        {-2.718281828459045, 0x3FF0000000000000ull},   // 1
    };
    for (const Bad &c : bad) {
        reports.clear();
        EXPECT_EQ(bits_of(s::dlog(c.x)), c.want) << c.x;
        ASSERT_EQ(reports.size(), 1u) << c.x;
        EXPECT_EQ(reports[0].number, 245);
        EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_real8);
    }
    // A NaN: one report, then the NaN itself (it has no -x to retry with).
    reports.clear();
    EXPECT_TRUE(std::isnan(s::dlog(NAN)));
    EXPECT_EQ(reports.size(), 1u);

    // Two lanes: the main path for normal lanes, else lane by lane.
    reports.clear();
    __m128d v = s::dlog2(_mm_set_pd(10.0, 2.718281828459045));
    EXPECT_EQ(lane(v, 0), s::dlog(2.718281828459045));
    EXPECT_EQ(lane(v, 1), s::dlog(10.0));
    EXPECT_TRUE(reports.empty());
    v = s::dlog10_2(_mm_set_pd(1000.0, 10.0));
    EXPECT_EQ(lane(v, 0), 1.0);
    EXPECT_EQ(lane(v, 1), 3.0);
    EXPECT_TRUE(reports.empty());
    v = s::dlog2(_mm_set_pd(-1.0, 1.0));
    EXPECT_EQ(lane(v, 0), 0.0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 245);
}

TEST_F(sse2_math, TableSineAndCosineWithinOneUlpOfTheX87Forms)
{
    // Reduced arguments are compared in units of at least 2**-20 (REAL(8))
    // or 2**-10 (REAL(4)); the direct table path in units of the result.
    const double pi_4 = 0.7853981633974483;
    struct {
        Range r;
        double floor;
    } ranges[] = {
        {{-pi_4, pi_4, 4001}, 0},                // the tables directly
        {{pi_4, 9 * pi_4, 8001}, 0x1p-20},       // the fixed reductions
        {{-9 * pi_4, -pi_4, 4001}, 0x1p-20},
        {{7.07, 1.0e4, 8001}, 0x1p-20},          // two-part reduction
        {{1.05e8, 1.06e8, 2001}, 0x1p-20},       // three-part reduction
    };
    for (const auto &c : ranges) {
        double floor = c.floor;
        auto [worst, at] = worst_over<double>(c.r, [floor](double x) {
            return std::max(ulps_above(s::dsin(x), g_dsin(&x), floor), ulps_above(s::dcos(x), g_dcos(&x), floor));
        });
        EXPECT_LE(worst, 1) << "at " << at << " in [" << c.r.low << ", " << c.r.high << "]";
    }
    const Range single[] = {{-3.2, 3.2, 8001}, {3.0, 1.0e4, 8001}, {-8.2e5, 8.2e5, 4001}};
    for (const Range &r : single) {
        auto [worst, at] = worst_over<float>(r, [](float x) {
            return std::max(ulps_above(s::sin4(x), g_sin(&x), 0x1p-10f), ulps_above(s::cos4(x), g_cos(&x), 0x1p-10f));
        });
        EXPECT_LE(worst, 1) << "at " << at << " in [" << r.low << ", " << r.high << "]";
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(sse2_math, TableSineAndCosineEdgeCases)
{
    EXPECT_EQ(bits_of(s::dsin(0.0)), bits_of(0.0));
    EXPECT_EQ(bits_of(s::dsin(-0.0)), bits_of(-0.0));
    EXPECT_EQ(s::dsin(1.0e-300), 1.0e-300);
    EXPECT_EQ(s::dcos(0.0), 1.0);
    EXPECT_EQ(s::dsin(3.141592653589793), 1.2246467991473525e-16);
    // Both sides of each bound of the fixed reductions.
    for (double bound : {0.7853981633974483, 2.356194490192345, 3.9269908169872414, 5.497787143782138,
                         7.0685834705770345}) {
        for (double x : {std::nextafter(bound, 0.0), bound}) {
            EXPECT_LE(ulps_above(s::dsin(x), g_dsin(&x), 0x1p-20), 1) << x;
            EXPECT_LE(ulps_above(s::dcos(x), g_dcos(&x), 0x1p-20), 1) << x;
        }
    }
    // At the end of the two-part reduction r carries an absolute error of
    // some 1E-16 (pi/2 held in 78 bits, n near 7E7); the three-part
    // reduction takes over there.
    for (double x : {std::nextafter(105000000.0, 0.0), 105000000.0}) {
        EXPECT_LE(ulps_above(s::dsin(x), g_dsin(&x), 1.0), 1) << x;
        EXPECT_LE(ulps_above(s::dcos(x), g_dcos(&x), 1.0), 1) << x;
    }
    double e15 = 1.0e15;
    EXPECT_LE(ulps(s::dsin(e15), g_dsin(&e15)), 1);
    EXPECT_TRUE(reports.empty());

    struct Bad {
        double x;
    } bad[] = {{4.0e15}, {-1.0e300}, {INFINITY}, {NAN}};
    for (const Bad &c : bad) {
        reports.clear();
        EXPECT_EQ(bits_of(s::dsin(c.x)), 0x3FE6A09E667F3BCDull) << c.x;
        EXPECT_EQ(bits_of(s::dcos(c.x)), 0x3FE6A09E667F3BCDull) << c.x;
        ASSERT_EQ(reports.size(), 2u) << c.x;
        EXPECT_EQ(reports[0].number, 203);
        EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_real8);
    }
    reports.clear();
    EXPECT_EQ(bits_of(s::sin4(1.0e6f)), 0x3F3504F3u);
    EXPECT_EQ(bits_of(s::cos4(NAN)), 0x3F3504F3u);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].number, 202);
    EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_real4);
}

TEST_F(sse2_math, KernelWithinTwoUlpOfTheTableSineAndCosine)
{
    const Range ranges[] = {
        {-0.7853981633974483, 0.7853981633974483, 2001},
        {-7.0685834705770345, 7.0685834705770345, 4001},
        {-1.0e5, 1.0e5, 4001},
    };
    for (const Range &r : ranges) {
        auto [worst, at] = worst_over<double>(r, [](double x) {
            double pair[2];
            s::dsincos(pair, x);
            double sin_x = s::dsin(x), cos_x = s::dcos(x);
            __m128d two = _mm_set_pd(x, x);
            return std::max({ulps(pair[0], sin_x), ulps(pair[1], cos_x), ulps(lane(s::dsin2(two), 0), sin_x),
                             ulps(lane(s::dcos2(two), 1), cos_x)});
        });
        EXPECT_LE(worst, 2) << "at " << at << " in [" << r.low << ", " << r.high << "]";
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(sse2_math, SineCosineEdgeCases)
{
    double pair[2];
    s::dsincos(pair, 0.5);
    EXPECT_LE(ulps(pair[0], 0.479425538604203), 1);
    EXPECT_LE(ulps(pair[1], 0.8775825618903728), 1);
    s::dsincos(pair, -0.0);
    EXPECT_EQ(bits_of(pair[0]), bits_of(-0.0));
    EXPECT_EQ(pair[1], 1.0);
    // Past the kernel's bound: the scalar entries' results.
    double big = 1.0e9;
    s::dsincos(pair, big);
    EXPECT_EQ(pair[0], static_cast<double>(g_dsin(&big)));
    EXPECT_EQ(pair[1], static_cast<double>(g_dcos(&big)));
    __m128d v = s::dcos2(_mm_set_pd(2.0e8, 1.0));
    double one = 1.0, far = 2.0e8;
    EXPECT_EQ(lane(v, 0), static_cast<double>(g_dcos(&one)));
    EXPECT_EQ(lane(v, 1), static_cast<double>(g_dcos(&far)));
    EXPECT_TRUE(reports.empty());

    // Too large for either: one report from each scalar entry.
    s::dsincos(pair, 1.0e16);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].number, 203);
    EXPECT_EQ(reports[1].number, 203);
    EXPECT_EQ(bits_of(pair[0]), 0x3FE6A09E667F3BCDull);
    reports.clear();
    v = s::dsin2(_mm_set_pd(4.0e15, 1.0));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 203);
    EXPECT_EQ(lane(v, 0), static_cast<double>(g_dsin(&one)));
    // A NaN lane leaves the kernel for the scalar entries too.
    reports.clear();
    v = s::dcos2(_mm_set_pd(NAN, 1.0));
    EXPECT_EQ(lane(v, 0), static_cast<double>(g_dcos(&one)));
    EXPECT_TRUE(std::isnan(lane(v, 1)));
}

TEST_F(sse2_math, SineAndCosineNextToMultiplesOfHalfPi)
{
    // Within an ulp of the correctly rounded values however small the
    // remainder; the pairs and the lanes give the entries' bits.
    using rzv::math::f32;
    using rzv::math::f64;
    for (const auto &c : half_pi_neighbours8) {
        double x = f64(c.x);
        double sin_x = s::dsin(x), cos_x = s::dcos(x);
        EXPECT_LE(ulps(sin_x, f64(c.sin)), 1) << x;
        EXPECT_LE(ulps(cos_x, f64(c.cos)), 1) << x;
        // The pair and the lanes call the entries by name: here the x87 ones.
        double pair[2];
        s::dsincos(pair, x);
        double entry_sin = static_cast<double>(g_dsin(&x)), entry_cos = static_cast<double>(g_dcos(&x));
        EXPECT_EQ(bits_of(pair[0]), bits_of(entry_sin)) << x;
        EXPECT_EQ(bits_of(pair[1]), bits_of(entry_cos)) << x;
        __m128d two = _mm_set_pd(x, 0.5);
        EXPECT_EQ(bits_of(lane(s::dsin2(two), 1)), bits_of(entry_sin)) << x;
        EXPECT_EQ(bits_of(lane(s::dcos2(two), 1)), bits_of(entry_cos)) << x;
    }
    for (const auto &c : half_pi_neighbours4) {
        float x = f32(c.x);
        float sin_x = s::sin4(x), cos_x = s::cos4(x);
        EXPECT_LE(ulps(sin_x, f32(c.sin)), 1) << x;
        EXPECT_LE(ulps(cos_x, f32(c.cos)), 1) << x;
        float pair[2];
        s::sincos4(pair, x);
        EXPECT_EQ(bits_of(pair[0]), bits_of(sin_x)) << x;
        EXPECT_EQ(bits_of(pair[1]), bits_of(cos_x)) << x;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(sse2_math, PairAndLanesGiveTheEntriesBeyondQuarterPi)
{
    const double quarter = 0.7853981633974483;
    std::vector<double> xs = {std::nextafter(quarter, 1.0), -std::nextafter(quarter, 1.0), 1.0e9, -3.0e15};
    for_each_argument<double>({-1.0e6, 1.0e6, 4001}, [&](double x) { xs.push_back(x); });
    for_each_argument<double>({-9 * quarter, 9 * quarter, 2001}, [&](double x) { xs.push_back(x); });
    double worst = 0;
    for (double x : xs) {
        bool beyond = std::fabs(x) > quarter;
        double pair[2];
        s::dsincos(pair, x);
        double y = -0.75 * x;
        __m128d sines = s::dsin2(_mm_set_pd(y, x)), cosines = s::dcos2(_mm_set_pd(y, x));
        double sin_x = static_cast<double>(g_dsin(&x)), cos_x = static_cast<double>(g_dcos(&x));
        if (beyond) {
            EXPECT_EQ(bits_of(pair[0]), bits_of(sin_x)) << x;
            EXPECT_EQ(bits_of(pair[1]), bits_of(cos_x)) << x;
            EXPECT_EQ(bits_of(lane(sines, 0)), bits_of(sin_x)) << x;
            EXPECT_EQ(bits_of(lane(sines, 1)), bits_of(static_cast<double>(g_dsin(&y)))) << x;
            EXPECT_EQ(bits_of(lane(cosines, 1)), bits_of(static_cast<double>(g_dcos(&y)))) << x;
        } else {
            // Within pi/4 the kernel, within two units of the SSE2 forms.
            worst = std::max({worst, ulps(pair[0], s::dsin(x)), ulps(pair[1], s::dcos(x))});
        }
    }
    EXPECT_LE(worst, 2);
    for_each_argument<float>({-8.2e5, 8.2e5, 4001}, [](float x) {
        float pair[2];
        s::sincos4(pair, x);
        EXPECT_EQ(bits_of(pair[0]), bits_of(s::sin4(x))) << x;
        EXPECT_EQ(bits_of(pair[1]), bits_of(s::cos4(x))) << x;
    });
    EXPECT_TRUE(reports.empty());
    // Out of range: one report of the REAL(4) pair, the fallback in both.
    for (float bad : {823000.0f, -INFINITY, NAN}) {
        reports.clear();
        float pair[2];
        s::sincos4(pair, bad);
        ASSERT_EQ(reports.size(), 1u) << bad;
        EXPECT_EQ(reports[0].number, 202);
        EXPECT_EQ(bits_of(pair[0]), 0x3F3504F3u) << bad;
        EXPECT_EQ(bits_of(pair[1]), 0x3F3504F3u) << bad;
    }
}

// ---- DGEMM and DGEMV against the plain kernels of the x87 library -------

// Small whole numbers: every sum is exact in any order, so the SSE2 and the
// plain kernels must agree bit for bit.
std::vector<double> whole_numbers(std::size_t count, unsigned seed)
{
    std::vector<double> v(count);
    for (double &e : v) {
        seed = seed * 1103515245u + 12345u;
        e = static_cast<int>((seed >> 16) % 17) - 8;
    }
    return v;
}

struct GemmCase {
    char ta, tb;
    std::int32_t m, n, k;
    double alpha, beta;
    std::int32_t pad;   // leading dimensions this much above the least
    const char *path;
};

TEST_F(sse2_math, DgemmMatchesThePlainKernelOnEachPath)
{
    const GemmCase cases[] = {
        {'N', 'N', 7, 7, 7, 2, 3, 0, "small path"},
        {'T', 'n', 5, 3, 6, -1, 0, 1, "small path, A transposed, beta 0"},
        {'N', 'N', 8, 1, 1, 1, 1, 0, "blocked, one element wide"},
        {'n', 'T', 2, 8, 9, 3, 1, 2, "odd depth block: pad element"},
        {'N', 'N', 9, 10, 129, 1, 2, 0, "depth blocks of 1 and 128"},
        {'T', 'N', 11, 6, 200, -2, 1, 3, "depth blocks of 72 and 128"},
        {'N', 'c', 300, 5, 20, 1, -1, 0, "row blocks of 128, 128 and 44"},
        {'t', 't', 13, 6, 256, 1, 1, 1, "two full depth blocks, both transposed"},
        {'N', 'N', 5, 130, 128, 1, 1, 0, "128 kernel and two leftover columns"},
        {'N', 'N', 5, 3, 128, 1, 1, 0, "128 kernel with no full strip"},
        {'N', 'T', 6, 9, 128, 2, 0.5, 0, "general kernel for a full depth"},
    };
    for (const GemmCase &c : cases) {
        bool na = c.ta == 'N' || c.ta == 'n', nb = c.tb == 'N' || c.tb == 'n';
        std::int32_t lda = (na ? c.m : c.k) + c.pad, ldb = (nb ? c.k : c.n) + c.pad, ldc = c.m + c.pad;
        std::vector<double> a = whole_numbers(static_cast<std::size_t>(lda) * (na ? c.k : c.m), 1);
        std::vector<double> b = whole_numbers(static_cast<std::size_t>(ldb) * (nb ? c.n : c.k), 2);
        std::vector<double> want = whole_numbers(static_cast<std::size_t>(ldc) * c.n, 3), got = want;
        rzv_gdgemm(&c.ta, &c.tb, &c.m, &c.n, &c.k, &c.alpha, a.data(), &lda, b.data(), &ldb, &c.beta, want.data(),
                   &ldc);
        EXPECT_TRUE(s::dgemm(c.ta, c.tb, c.m, c.n, c.k, c.alpha, a.data(), lda, b.data(), ldb, c.beta, got.data(),
                             ldc))
            << c.path;
        EXPECT_EQ(got, want) << c.path;
    }
}

TEST_F(sse2_math, DgemmQuickExitsAndBadArguments)
{
    std::vector<double> a(64, 1.0), b(64, 1.0), c = whole_numbers(64, 4);
    std::vector<double> before = c;
    // k = 0: beta 1 leaves C, beta 2 doubles it.
    EXPECT_TRUE(s::dgemm('N', 'N', 8, 8, 0, 1, a.data(), 8, b.data(), 1, 1, c.data(), 8));
    EXPECT_EQ(c, before);
    EXPECT_TRUE(s::dgemm('N', 'N', 8, 8, 0, 1, a.data(), 8, b.data(), 1, 2, c.data(), 8));
    for (std::size_t i = 0; i < c.size(); ++i)
        EXPECT_EQ(c[i], 2 * before[i]);
    // A NaN beta is not 0: with alpha 0 it reaches C.
    c = before;
    EXPECT_TRUE(s::dgemm('N', 'N', 2, 2, 2, 0, a.data(), 2, b.data(), 2, NAN, c.data(), 2));
    EXPECT_TRUE(std::isnan(c[0]));
    // The small path adds zero times infinity.
    double ai[4] = {INFINITY, 1, 1, 1}, bz[4] = {0, 1, 1, 1}, cz[4] = {0, 0, 0, 0};
    EXPECT_TRUE(s::dgemm('N', 'N', 2, 2, 2, 1, ai, 2, bz, 2, 0, cz, 2));
    EXPECT_TRUE(std::isnan(cz[0]));
    // The blocked path (m = 8, n = k = 1): each element is 0 + (start value
    // + product), so -0 comes out +0; beta 0 overwrites NaNs unread; one
    // row (m = 1) only copies.
    struct Edge {
        std::int32_t m;
        double c, beta, b;
        std::uint64_t want;
        const char *what;
    } edges[] = {
        {8, -0.0, 1, -0.0, 0, "-0 sums to +0"},
        {8, NAN, 0, 2, 0x4000000000000000ull, "beta 0 over NaN"},
        {8, INFINITY, 0, -0.0, 0, "beta 0 over infinity"},
        {1, 1, 1, 3, 0x4010000000000000ull, "one row"},
    };
    for (const Edge &e : edges) {
        std::vector<double> ae(e.m, 1.0), ce(e.m, e.c);
        double be = e.b;
        EXPECT_TRUE(s::dgemm('N', 'N', e.m, 1, 1, 1, ae.data(), e.m, &be, 1, e.beta, ce.data(), e.m)) << e.what;
        for (double v : ce)
            EXPECT_EQ(bits_of(v), e.want) << e.what;
    }

    struct Bad {
        char ta, tb;
        std::int32_t m, n, k, lda, ldb, ldc;
    } bad[] = {
        {'X', 'N', 2, 2, 2, 2, 2, 2}, {'N', 'x', 2, 2, 2, 2, 2, 2}, {'N', 'N', -1, 2, 2, 2, 2, 2},
        {'N', 'N', 2, -1, 2, 2, 2, 2}, {'N', 'N', 2, 2, -1, 2, 2, 2}, {'N', 'N', 3, 2, 2, 2, 2, 3},
        {'T', 'N', 2, 2, 3, 2, 3, 2}, {'N', 'N', 2, 2, 3, 2, 2, 2}, {'N', 'T', 2, 3, 2, 2, 2, 2},
        {'N', 'N', 3, 2, 2, 3, 2, 2},
    };
    c = before;
    std::vector<double> a0 = a, b0 = b;
    for (const Bad &x : bad) {
        EXPECT_FALSE(s::dgemm(x.ta, x.tb, x.m, x.n, x.k, 1, a.data(), x.lda, b.data(), x.ldb, 0, c.data(), x.ldc))
            << x.ta << x.tb << x.m << x.n << x.k << x.lda << x.ldb << x.ldc;
        EXPECT_EQ(c, before);
    }
    EXPECT_EQ(a, a0);
    EXPECT_EQ(b, b0);
}

TEST_F(sse2_math, Kernel128IsBitIdenticalToTheGeneralKernel)
{
    alignas(64) static double panel[128 * 128];
    alignas(64) static double strip[512];
    std::vector<double> b(128 * 12), c(20 * 12);
    unsigned seed = 7;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    };
    for (double &e : panel)
        e = next();
    for (double &e : b)
        e = next();
    for (double &e : c)
        e = next();
    for (bool plain : {true, false}) {
        std::vector<double> general = c, fixed = c;
        std::int32_t ldb = plain ? 128 : 12;
        s::kernel_general(20, 12, 128, panel, b.data(), ldb, plain, general.data(), 20, 1.0, strip);
        s::kernel128(12, 20, panel, b.data(), ldb, plain, fixed.data(), 20, strip);
        for (std::size_t i = 0; i < c.size(); ++i)
            ASSERT_EQ(bits_of(fixed[i]), bits_of(general[i])) << i;
    }
}

struct GemvCase {
    char trans;
    std::int32_t m, n, incx, incy;
    double alpha, beta;
    std::int32_t offset;   // A starts this many elements into its array
    std::int32_t lda_pad;
};

TEST_F(sse2_math, DgemvMatchesThePlainKernel)
{
    const GemvCase cases[] = {
        {'N', 1, 1, 1, 1, 1, 1, 0, 0},    {'N', 3, 5, 1, 1, 2, 0, 0, 0},     {'n', 4, 2, 2, 1, 1, 1, 1, 1},
        {'N', 7, 3, 1, -1, 1, 2, 0, 0},   {'N', 9, 4, -2, -3, -1, 1, 1, 0},  {'T', 1, 3, 1, 1, 1, 1, 0, 0},
        {'t', 5, 4, 1, 2, 2, 0, 1, 1},    {'C', 6, 1, -1, 1, 1, 3, 0, 0},    {'T', 1025, 3, 2, 1, 1, 1, 0, 0},
        {'N', 1030, 2, 1, 2, 1, 1, 1, 0},
    };
    for (const GemvCase &c : cases) {
        bool plain = c.trans == 'N' || c.trans == 'n';
        std::int32_t lda = c.m + c.lda_pad;
        std::int32_t lenx = plain ? c.n : c.m, leny = plain ? c.m : c.n;
        std::vector<double> a = whole_numbers(static_cast<std::size_t>(lda) * c.n + c.offset, 5);
        std::vector<double> x = whole_numbers(static_cast<std::size_t>(lenx) * std::abs(c.incx), 6);
        std::vector<double> want = whole_numbers(static_cast<std::size_t>(leny) * std::abs(c.incy), 7), got = want;
        const double *a0 = a.data() + c.offset;
        rzv_gdgemv(&c.trans, &c.m, &c.n, &c.alpha, a0, &lda, x.data(), &c.incx, &c.beta, want.data(), &c.incy);
        EXPECT_TRUE(s::dgemv(c.trans, c.m, c.n, c.alpha, a0, lda, x.data(), c.incx, c.beta, got.data(), c.incy))
            << c.trans << c.m << " " << c.n;
        EXPECT_EQ(got, want) << c.trans << c.m << " " << c.n << " " << c.incx << " " << c.incy;
    }
}

TEST_F(sse2_math, DgemvOrderOfUpdatesAndEdgeCases)
{
    // A negative increment starts at the highest address: leny 3, incy -2
    // puts logical element 1 at array element 5.
    double a[3] = {1, 2, 3}, x[1] = {1}, y[5] = {0, 0, 0, 0, 0};
    EXPECT_TRUE(s::dgemv('N', 3, 1, 1, a, 3, x, 1, 1, y, -2));
    EXPECT_EQ(y[4], 1);
    EXPECT_EQ(y[2], 2);
    EXPECT_EQ(y[0], 3);
    // n = 0: y untouched whatever beta is; alpha 0 and beta 0 replace NaNs.
    double yn[2] = {NAN, 5};
    EXPECT_TRUE(s::dgemv('N', 2, 0, 1, a, 2, x, 1, 0, yn, 1));
    EXPECT_TRUE(std::isnan(yn[0]));
    EXPECT_TRUE(s::dgemv('N', 2, 1, 0, a, 2, x, 1, 0, yn, 1));
    EXPECT_EQ(bits_of(yn[0]), 0u);
    EXPECT_EQ(yn[1], 0);
    // lda below m is refused whatever the letter.
    double yt[2] = {1, 1};
    EXPECT_FALSE(s::dgemv('T', 3, 2, 1, a, 2, x, 1, 0, yt, 1));
    EXPECT_EQ(yt[0], 1);
    // With an addend, z is added even when the product changed nothing.
    double z[2] = {4, 5}, ya[2] = {1, 2};
    s::dgemva('N', 2, 0, 1, a, 2, x, 1, z, 1, 0, ya, 1);
    EXPECT_EQ(ya[0], 5);
    EXPECT_EQ(ya[1], 7);

    // Unaligned A gives the bits of an aligned copy.
    std::vector<double> big(1 + 9 * 4), xs(9), y1(4, 0.25), y2(4, 0.25);
    unsigned seed = 3;
    for (double &e : big) {
        seed = seed * 1103515245u + 12345u;
        e = static_cast<double>(seed >> 8) / 16777216.0;
    }
    for (std::size_t i = 0; i < xs.size(); ++i)
        xs[i] = big[i] * 0.5;
    alignas(16) static double aligned[9 * 4];
    std::copy(big.begin() + 1, big.end(), aligned);
    EXPECT_TRUE(s::dgemv('T', 9, 4, 1.5, big.data() + 1, 9, xs.data(), 1, 1, y1.data(), 1));
    EXPECT_TRUE(s::dgemv('T', 9, 4, 1.5, aligned, 9, xs.data(), 1, 1, y2.data(), 1));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bits_of(y1[i]), bits_of(y2[i]));
}

} // namespace
