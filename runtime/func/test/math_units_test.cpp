// Quarter turns and degrees of REAL(4) and REAL(8), ERF, ERFC, GAMMA and
// log-gamma, and the numeric model: exact values at whole angles, the
// poles and range errors with their defaults, and the sound answers
// where the bit-level forms would overflow or mistake a NaN.
#include "math_lib.h"
#include "monitor_stub.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using FuncUnits = MonitorFixture;
using rzv::math::f32;

template <class T> bool same(T a, T b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const double nan8 = std::numeric_limits<double>::quiet_NaN();
const float inf4 = std::numeric_limits<float>::infinity();

TEST_F(FuncUnits, WholeAnglesAreExact)
{
    const struct {
        long double (*f)(const float *);
        float x, want;
    } r4[] = {
        {g_sind, 90, 1},     {g_sind, 180, -0.0f}, {g_sind, -90, -1}, {g_cosd, 90, 0},  {g_cosd, 60, 0.5f},
        {g_sind, 30, 0.5f},  {g_tand, 45, 1},      {g_tand, 135, -1}, {g_sinq, 1, 1},   {g_cosq, 2, -1},
        {g_sinq, -3, 1},     {g_sinq, 16777218, 0}, {g_cosq, 16777218, -1}, {g_tanq, 2, 0}, {g_cosq, inf4, 1},
        {g_atanq, 1, 0.5f},  {g_atand, 1, 45},     {g_atand, 1e30f, 90}, {g_asind, 1, 90}, {g_acosd, -1, 180},
        {g_asinq, -1, -1},   {g_acosq, 0, 1},
    };
    for (const auto &c : r4) {
        float got = static_cast<float>(c.f(&c.x));
        EXPECT_TRUE(same(got, c.want)) << c.x << " gave " << got;
    }
    const struct {
        long double (*f)(const double *);
        double x, want;
    } r8[] = {
        {g_dsind, 90, 1},   {g_dcosd, 180, -1}, {g_dtand, 45, 1},   {g_dcosq, 2, -1}, {g_dsinq, 1, 1},
        {g_dtanq, 9007199254740992.0, 0}, {g_dcotq, 4503599627370497.0, 0}, {g_dacosq, -1, 2},
        {g_datand, 1, 45},  {g_datanq, -1, -0.5}, {g_dasind, 0.5, 30},
    };
    for (const auto &c : r8) {
        double got = static_cast<double>(c.f(&c.x));
        EXPECT_TRUE(same(got, c.want)) << c.x << " gave " << got;
    }
    float y = 1, x = -1;
    EXPECT_EQ(static_cast<float>(g_atan2d(&y, &x)), 135.0f);
    double dy = -1, dx = -1, dz = 0;
    EXPECT_EQ(static_cast<double>(g_dtan2d(&dy, &dx)), -135.0);
    EXPECT_EQ(static_cast<double>(g_dtan2q(&dy, &dz)), -1.0);
    float pair[2], one = 1;
    g_scnsq(pair, &one);
    EXPECT_TRUE(same(pair[0], 1.0f) && same(pair[1], 0.0f));
    double dpair[2], three = 3;
    g_dscnq(dpair, &three);
    EXPECT_TRUE(same(dpair[0], -1.0) && same(dpair[1], 0.0));
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncUnits, PolesAndRangesReport)
{
    const struct {
        long double (*f)(const float *);
        float x;
        std::int32_t number;
        float fallback, nan_fallback;
    } r4[] = {
        {g_tand, 90, 1365, 3.40282e38f, inf4},     {g_tand, -270, 1365, 3.40282e38f, inf4},
        {g_cotd, 180, 1365, 3.40282e38f, inf4},    {g_tand, 5e7f, 1363, 1, NAN},
        {g_sind, 5e7f, 1361, 0.70710677f, NAN},    {g_tanq, 1, 1355, 3.40282e38f, inf4},
        {g_cotq, 2, 1355, 3.40282e38f, inf4},      {g_cotq, inf4, 1355, 3.40282e38f, inf4},
        {g_asind, 2, 1367, 90, NAN},               {g_acosd, 2, 1367, 0, NAN},
        {g_acosq, -2, 1357, 2, NAN},
    };
    for (int nan_switch = 0; nan_switch < 2; ++nan_switch) {
        rzv_lca.opt_Rn = static_cast<std::uint8_t>(nan_switch);
        for (const auto &c : r4) {
            reports.clear();
            float got = static_cast<float>(c.f(&c.x));
            ASSERT_EQ(reports.size(), 1u) << c.number;
            EXPECT_EQ(reports[0].number, c.number);
            EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_real4);
            float want = nan_switch ? c.nan_fallback : c.fallback;
            if (want != want)
                EXPECT_NE(got, got) << c.number;
            else
                EXPECT_FLOAT_EQ(got, want) << c.number;
        }
    }
    rzv_lca.opt_Rn = 0;
    reports.clear();
    double big = 2.25e15, pair[2];
    g_dscnq(pair, &big);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1352);
    EXPECT_EQ(pair[0], 0.7071067811865476);
    reports.clear();
    float zero = 0;
    EXPECT_EQ(static_cast<float>(g_atan2d(&zero, &zero)), 0.0f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1369);
    EXPECT_EQ(reports[0].insert_count, 0);
}

TEST_F(FuncUnits, ErrorAndGammaFunctions)
{
    const struct {
        long double (*f)(const float *);
        float x, want;
    } r4[] = {{g_erf, 5, 1}, {g_erf, -5, -1}, {g_erf, 0, 0}, {g_erfc, 0, 1}, {g_erfc, 10, f32(1)},
              {g_gamma, 5, 24}, {g_gamma, 1, 1}, {g_algama, 2, 0}, {g_algama, 1, 0}};
    for (const auto &c : r4)
        EXPECT_TRUE(same(static_cast<float>(c.f(&c.x)), c.want)) << c.x;
    // ERFC underflows gradually: erfc(27) is a REAL(8) subnormal.
    double d27 = 27, d28 = 28, half = 0.5;
    EXPECT_EQ(static_cast<double>(g_derfc(&d27)), 5.2370464393526292e-319);
    EXPECT_EQ(static_cast<double>(g_derfc(&d28)), 0.0);
    double root_pi = std::sqrt(3.141592653589793238462643383279L);
    EXPECT_NEAR(static_cast<double>(g_dgamma(&half)), root_pi, 2 * std::nextafter(root_pi, 2.0) - 2 * root_pi);
    // A NaN argument comes back as that NaN, without a message.
    for (auto f : {g_derf, g_derfc, g_dgamma, g_dlgama})
        EXPECT_NE(static_cast<double>(f(&nan8)), static_cast<double>(f(&nan8)));
    EXPECT_TRUE(reports.empty());
    const struct {
        long double (*f)(const double *);
        double x;
        std::int32_t number;
    } errors[] = {{g_dgamma, 0, 251}, {g_dgamma, -1.5, 251}, {g_dgamma, 172, 251}, {g_dlgama, -2, 254}};
    for (const auto &c : errors) {
        reports.clear();
        EXPECT_EQ(static_cast<double>(c.f(&c.x)), 1.7976931348623011e308);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].number, c.number);
    }
    reports.clear();
    float f0 = 0;
    g_gamma(&f0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 250);
}

TEST_F(FuncUnits, NumericModel)
{
    float one = 1, eight = 8, three = 3, sub = 1e-40f, m1 = -1, z = 0, x15 = 1.5f;
    std::int32_t n3 = 3, n1 = 1, n200 = 200, nm200 = -200;
    EXPECT_EQ(g_expon(&one), 1);
    EXPECT_EQ(g_expon(&sub), -132);
    EXPECT_EQ(g_jexpon(&one), 1);
    EXPECT_EQ(static_cast<float>(g_fract(&eight)), 0.5f);
    EXPECT_EQ(static_cast<float>(g_scale(&x15, &n3)), 12.0f);
    EXPECT_EQ(static_cast<float>(g_stexp(&three, &n1)), 1.5f);
    EXPECT_EQ(static_cast<float>(g_rrspa(&one)), 8388608.0f);
    EXPECT_TRUE(same(static_cast<float>(g_neare(&one, &m1)), f32(0x3F7FFFFFu)));
    EXPECT_TRUE(same(static_cast<float>(g_neare(&z, &m1)), f32(0x80000001u)));
    EXPECT_EQ(static_cast<float>(g_spaci(&one)), 1.1920929e-07f);
    // SCALE saturates and scales subnormals as x * 2**I.
    EXPECT_EQ(static_cast<float>(g_scale(&one, &n200)), inf4);
    EXPECT_EQ(static_cast<float>(g_scale(&m1, &nm200)), -0.0f);
    EXPECT_TRUE(std::signbit(static_cast<float>(g_scale(&m1, &nm200))));
    std::int32_t n40 = 40;
    EXPECT_FLOAT_EQ(static_cast<float>(g_scale(&sub, &n40)), 1e-40f * 1099511627776.0f);
    EXPECT_EQ(static_cast<float>(g_stexp(&inf4, &n1)), inf4);
    double d = 0.75;
    std::int32_t n2000 = 2000;
    EXPECT_EQ(static_cast<double>(g_scaled(&d, &n2000)), std::numeric_limits<double>::infinity());
    EXPECT_EQ(g_expond(&d), 0);
    __float128 q = 0.75, r;
    g_spaciq(&r, &q);
    __float128 want = 1;
    for (int i = 0; i < 113; ++i)
        want /= 2;
    EXPECT_TRUE(r == want);
    EXPECT_EQ(g_exponq(&q), 0);
    EXPECT_TRUE(reports.empty());
    double two = 2, dz = 0;
    EXPECT_EQ(static_cast<double>(g_neared(&two, &dz)), 2.0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1393);
    std::int32_t type8 = rzv::insert_real8;
    float s = static_cast<float>(g_neare2(&one, &two, &type8));
    EXPECT_TRUE(same(s, f32(0x3F800001u)));
}

TEST_F(FuncUnits, ComplexQuarterTurns)
{
    rzv_complex4 c{1, 0}, r;
    g_csinq(&r, &c);
    EXPECT_EQ(r.re, 1.0f);
    EXPECT_EQ(r.im, 0.0f);
    rzv_complex8 cd{1, 0}, rd;
    g_cdsinq(&rd, &cd);
    EXPECT_EQ(rd.re, 1.0);
    EXPECT_EQ(rd.im, 0.0);
    rzv_complex8 d90{90, 0};
    g_cdsind(&rd, &d90);
    EXPECT_EQ(rd.re, 1.0);
    EXPECT_TRUE(reports.empty());
    rzv_complex4 far{1, 60};
    g_ccosq(&r, &far);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1408);
}

} // namespace
