// Powers of two and ten, complex arithmetic and complex elementary functions.
#include "math_lib.h"
#include "monitor_stub.h"


#include <cmath>
#include <complex>

namespace {

using ComplexMath = MonitorFixture;
using C4 = rzv_complex4;
using C8 = rzv_complex8;

std::complex<double> cx(const C8 &z) { return {z.re, z.im}; }
std::complex<double> cx(const C4 &z) { return {z.re, z.im}; }

void expect_near(const std::complex<double> &got, const std::complex<double> &want, double rel)
{
    double tol = rel * std::abs(want) + 1e-300;
    EXPECT_NEAR(got.real(), want.real(), tol) << want;
    EXPECT_NEAR(got.imag(), want.imag(), tol) << want;
}

TEST_F(ComplexMath, PowersOfTwoAndTenMatchTheCLibrary)
{
    float three = 3.0f, mthree = -3.0f;
    EXPECT_EQ(g_a2xr(&three), 8.0f);
    EXPECT_EQ(g_a2xr(&mthree), 0.125f);
    for (float y : {0.0f, 0.5f, -1.25f, 7.3f, 100.0f, -100.0f, 127.9f}) {
        EXPECT_NEAR(g_a2xr(&y), std::exp2(y), 2e-7 * std::exp2(y)) << y;
        double d = y;
        EXPECT_NEAR(static_cast<double>(g_a2xd(&d)), std::exp2(d), 1e-15 * std::exp2(d)) << y;
    }
    for (float y : {0.0f, 1.0f, 2.0f, -2.5f, 0.30103f, 38.5f, -37.9f}) {
        EXPECT_NEAR(g_atxr(&y), std::pow(10.0, y), 3e-7 * std::pow(10.0, y)) << y;
        double d = y;
        // DEXP10's own accuracy, bit for bit.
        EXPECT_NEAR(static_cast<double>(g_atxd(&d)), std::pow(10.0, d), 1e-14 * std::pow(10.0, d)) << y;
        EXPECT_EQ(static_cast<double>(g_atxd(&d)), static_cast<double>(g_dexp10(&d)));
        EXPECT_EQ(g_atxr(&y), g_exp10(&y));
    }
    double two = 2.0, ten = 10.0;
    EXPECT_EQ(static_cast<double>(g_atxd(&two)), 100.0);
    EXPECT_NEAR(static_cast<double>(g_atxd(&ten)), 1e10, 1e-5);
    // Zero bands: no report.
    float low = -127.0f, low10 = -38.3f;
    double dlow = -1023.0, dlow10 = -308.0;
    EXPECT_EQ(g_a2xr(&low), 0.0f);
    EXPECT_EQ(g_atxr(&low10), 0.0f);
    EXPECT_EQ(static_cast<double>(g_a2xd(&dlow)), 0.0);
    EXPECT_EQ(static_cast<double>(g_atxd(&dlow10)), 0.0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ComplexMath, PowersOfTwoAndTenReportOverflowWithTheBase)
{
    double big = 1024.0;
    arithmetic_reports(false);
    EXPECT_EQ(bits_of(static_cast<double>(g_a2xd(&big))), 0x7FEFFFFFFFFFFFB6ull);
    rzv_lca.opt_Rn = 1;
    EXPECT_EQ(static_cast<double>(g_a2xd(&big)), INFINITY);
    EXPECT_TRUE(reports.empty());
    rzv_lca.opt_Rn = 0;
    arithmetic_reports(true);
    EXPECT_EQ(bits_of(static_cast<double>(g_a2xd(&big))), 0x7FEFFFFFFFFFFFB6ull);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1417);
    ASSERT_EQ(reports[0].insert_count, 2);
    EXPECT_EQ(reports[0].value1, 2.0);
    EXPECT_EQ(reports[0].inserts[1].type, rzv::insert_real8);
    EXPECT_EQ(reports[0].values[1], 1024.0);
    reports.clear();
    // Overflow of the REAL(4) forms, +infinity and a positive NaN included.
    for (float y : {128.0f, 38.6f, INFINITY, NAN}) {
        float r = y == 38.6f ? g_atxr(&y) : g_a2xr(&y);
        EXPECT_EQ(bits_of(r), 0x7F7FFFEEu) << y;
    }
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].number, 1416);
    EXPECT_EQ(reports[1].value1, 10.0);
    EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_real4);
}

TEST_F(ComplexMath, ChangedBaseGoesToTheGeneralPower)
{
    on_report = [](const Report &r) {
        if (reports.size() == 1) {
            *static_cast<double *>(r.arg1) = 3.0;
            *static_cast<double *>(r.arg2) = 4.0;
        }
        return reports.size() == 1;
    };
    double y = 400.0;
    EXPECT_EQ(static_cast<double>(g_atxd(&y)), 81.0);
    EXPECT_EQ(reports.size(), 1u);
    // The same base again: the corrected exponent is tested from the start.
    reports.clear();
    on_report = [](const Report &r) {
        *static_cast<float *>(r.arg2) = 5.0f;
        return true;
    };
    float y4 = 200.0f;
    EXPECT_EQ(g_a2xr(&y4), 32.0f);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ComplexMath, MultiplicationAndDivision)
{
    const std::complex<double> cases[][2] = {
        {{1, 2}, {3, -4}}, {{-1.5, 0.25}, {1e-3, 7}}, {{1e200, 1e200}, {1e200, -1e199}}, {{0, 1}, {0, 1}}};
    for (const auto &c : cases) {
        C8 a{c[0].real(), c[0].imag()}, b{c[1].real(), c[1].imag()}, r;
        g_axmx(&r, &a, &b);
        if (std::abs(c[0]) < 1e100)
            expect_near(cx(r), c[0] * c[1], 1e-15);
        g_axdx(&r, &a, &b);
        expect_near(cx(r), c[0] / c[1], 1e-15);
        C4 a4{static_cast<float>(c[0].real()), static_cast<float>(c[0].imag())};
        C4 b4{static_cast<float>(c[1].real()), static_cast<float>(c[1].imag())}, r4;
        if (std::abs(c[0]) < 1e30) {
            g_acmc(&r4, &a4, &b4);
            expect_near(cx(r4), cx(a4) * cx(b4), 1e-7);
            g_acdc(&r4, &a4, &b4);
            expect_near(cx(r4), cx(a4) / cx(b4), 1e-7);
        }
    }
    // The result may be an operand.
    C8 a{1, 2}, b{3, 4};
    g_axmx(&a, &a, &b);
    EXPECT_EQ(a.re, -5.0);
    EXPECT_EQ(a.im, 10.0);
    // Division by zero is the x87 unit's.
    C8 one{1, 0}, zero{0, 0}, q;
    g_axdx(&q, &one, &zero);
    EXPECT_TRUE(std::isnan(q.re) || std::isinf(q.re));
    EXPECT_TRUE(reports.empty());
}

TEST_F(ComplexMath, IntegerPowers)
{
    C8 i{0, 1}, r;
    std::int32_t two = 2, m1 = -1, m3 = -3, five = 5, m7 = -7;
    g_axxi(&r, &i, &two);
    EXPECT_EQ(r.re, -1.0);
    EXPECT_EQ(r.im, 0.0);
    g_axxi(&r, &i, &m1);
    EXPECT_EQ(r.re, 0.0);
    EXPECT_EQ(r.im, -1.0);
    C4 half{0.5f, 0}, r4;
    g_acxi(&r4, &half, &m3);
    EXPECT_EQ(r4.re, 8.0f);
    EXPECT_EQ(r4.im, 0.0f);
    C8 z{0.8, -0.6};
    for (std::int32_t n : {five, m7, std::int32_t{12}, std::int32_t{-2}}) {
        g_axxi(&r, &z, &n);
        expect_near(cx(r), std::pow(cx(z), n), 1e-14);
        std::int64_t n8 = n;
        g_axxj(&r, &z, &n8);
        expect_near(cx(r), std::pow(cx(z), n), 1e-14);
        C4 z4{0.8f, -0.6f};
        g_acxj(&r4, &z4, &n8);
        expect_near(cx(r4), std::pow(cx(z4), n), 1e-6);
        g_acxi(&r4, &z4, &n);
        expect_near(cx(r4), std::pow(cx(z4), n), 1e-6);
    }
    C8 w{2, 0};
    std::int64_t far = -(std::int64_t{1} << 40);
    g_axxj(&r, &w, &far);
    EXPECT_EQ(r.re, 0.0);
    EXPECT_EQ(r.im, 0.0);
    C8 mone{-1, 0};
    std::int64_t odd = 12345678901;
    g_axxj(&r, &mone, &odd);
    EXPECT_EQ(r.re, -1.0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ComplexMath, ZeroToANegativeIntegerPower)
{
    C8 zero{0, 0}, r;
    std::int32_t m2 = -2, zero_n = 0, three = 3;
    g_axxi(&r, &zero, &m2);
    EXPECT_EQ(bits_of(r.re), 0x7FEFFFFFFFFFFFB6ull);
    EXPECT_EQ(r.im, 0.0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 274);
    EXPECT_EQ(reports[0].value1, -2.0);
    EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_int4);
    g_axxi(&r, &zero, &zero_n);
    EXPECT_EQ(r.re, 1.0);
    g_axxi(&r, &zero, &three);
    EXPECT_EQ(r.re, 0.0);
    EXPECT_EQ(reports.size(), 1u);
    // A retry with a corrected base starts again.
    reports.clear();
    on_report = [](const Report &rep) {
        *static_cast<C4 *>(rep.arg1) = C4{2, 0};
        return true;
    };
    C4 z4{0, 0}, r4;
    std::int64_t m1 = -1;
    g_acxj(&r4, &z4, &m1);
    EXPECT_EQ(r4.re, 0.5f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1414);
    EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_int8);
    // Reporting off: the default at once; NaN with the NaN switch.
    reports.clear();
    on_report = nullptr;
    arithmetic_reports(false);
    rzv_lca.opt_Rn = 1;
    g_acxi(&r4, &z4, &m2);
    EXPECT_TRUE(std::isnan(r4.re) && std::isnan(r4.im));
    EXPECT_TRUE(reports.empty());
}

TEST_F(ComplexMath, ComplexPowers)
{
    C8 zero{0, 0}, mone{-1, 0}, r;
    g_axxx(&r, &zero, &zero);
    EXPECT_EQ(r.re, 1.0);
    EXPECT_EQ(r.im, 0.0);
    g_axxx(&r, &zero, &mone);
    EXPECT_EQ(r.re, 0.0);
    EXPECT_TRUE(reports.empty());
    C8 z{1, 2}, w{0.5, 0.3};
    g_axxx(&r, &z, &w);
    expect_near(cx(r), std::pow(cx(z), cx(w)), 1e-15);
    C4 z4{-2, 0.5f}, w4{1.5f, -1}, r4;
    g_acxc(&r4, &z4, &w4);
    expect_near(cx(r4), std::pow(cx(z4), cx(w4)), 1e-6);
}

TEST_F(ComplexMath, AbsAndSqrt)
{
    C4 z{3, 4};
    EXPECT_EQ(g_cabs(&z), 5.0f);
    C8 zero{0, 0}, huge{1e300, 1e300};
    EXPECT_EQ(static_cast<double>(g_cdabs(&zero)), 0.0);
    EXPECT_NEAR(static_cast<double>(g_cdabs(&huge)), 1.4142135623730951e300, 1e285);
    C8 d{-3, 4};
    EXPECT_EQ(static_cast<double>(g_cdabs(&d)), 5.0);
    C4 r4;
    C4 m4{-4, 0}, m4n{-4, -0.0f}, m4t{-4, -1e-30f};
    g_csqrt(&r4, &m4);
    EXPECT_EQ(r4.re, 0.0f);
    EXPECT_EQ(r4.im, 2.0f);
    g_csqrt(&r4, &m4n);
    EXPECT_EQ(bits_of(r4.re), 0x80000000u);
    EXPECT_EQ(r4.im, 2.0f);
    g_csqrt(&r4, &m4t);
    EXPECT_LT(r4.im, 0.0f);
    for (const std::complex<double> &c : {std::complex<double>{2, 3}, {-5, 1}, {0.25, -7}, {-1, -1}}) {
        C8 a{c.real(), c.imag()}, r;
        g_cdsqrt(&r, &a);
        expect_near(cx(r), std::sqrt(c), 1e-15);
        C4 a4{static_cast<float>(c.real()), static_cast<float>(c.imag())};
        g_csqrt(&r4, &a4);
        expect_near(cx(r4), std::sqrt(c), 1e-6);
    }
    g_csqrt(&r4, reinterpret_cast<const C4 *>(&zero) /* two REAL(4) zeros */);
    EXPECT_EQ(r4.re, 0.0f);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ComplexMath, ExpLogSinCosMatchTheCLibrary)
{
    for (const std::complex<double> &c : {std::complex<double>{0.5, -1.25}, {-3, 10}, {2, 0}, {1e-3, 700}}) {
        C8 a{c.real(), c.imag()}, r;
        C4 a4{static_cast<float>(c.real()), static_cast<float>(c.imag())}, r4;
        std::complex<double> c4 = cx(a4);
        g_cdexp(&r, &a);
        expect_near(cx(r), std::exp(c), 1e-14);
        g_cexp(&r4, &a4);
        expect_near(cx(r4), std::exp(c4), 1e-6);
        g_cdlog(&r, &a);
        expect_near(cx(r), std::log(c), 1e-15);
        g_clog(&r4, &a4);
        expect_near(cx(r4), std::log(c4), 1e-6);
        if (std::abs(c.imag()) < 80) {
            g_cdsin(&r, &a);
            expect_near(cx(r), std::sin(c), 1e-14);
            g_cdcos(&r, &a);
            expect_near(cx(r), std::cos(c), 1e-14);
            g_csin(&r4, &a4);
            expect_near(cx(r4), std::sin(c4), 1e-6);
            g_ccos(&r4, &a4);
            expect_near(cx(r4), std::cos(c4), 1e-6);
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ComplexMath, ExpRangeErrors)
{
    C4 big_re{100, 0}, big_im{1, 1e6f}, r4;
    g_cexp(&r4, &big_re);
    EXPECT_EQ(bits_of(r4.re), 0x7F7FFFEEu);
    EXPECT_EQ(r4.im, 0.0f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 232);
    EXPECT_EQ(reports[0].value1, 100.0);
    EXPECT_EQ(reports[0].arg2, nullptr);
    g_cexp(&r4, &big_im);
    EXPECT_FLOAT_EQ(r4.re, 2.7182817f);
    EXPECT_EQ(r4.im, 0.0f);
    EXPECT_EQ(reports.back().number, 233);
    // Both parts: two reports, then (C, C).
    reports.clear();
    C8 both{710, -4e15}, r;
    g_cdexp(&r, &both);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].number, 234);
    EXPECT_EQ(reports[1].number, 235);
    EXPECT_EQ(bits_of(r.re), 0x7FE6A09E667F3B99ull);
    EXPECT_EQ(bits_of(r.im), 0x7FE6A09E667F3B99ull);
    rzv_lca.opt_Rn = 1;
    C8 pi_re{800, 3.14159};
    g_cdexp(&r, &pi_re);
    EXPECT_EQ(r.re, -INFINITY);
    EXPECT_EQ(r.im, INFINITY);
    // A corrected real part restarts the entry.
    rzv_lca.opt_Rn = 0;
    reports.clear();
    on_report = [](const Report &rep) {
        *static_cast<double *>(rep.arg1) = 0.0;
        return true;
    };
    g_cdexp(&r, &both);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(r.re, 1.0);
}

TEST_F(ComplexMath, LogOfZero)
{
    C4 zero{0, 0}, r4;
    g_clog(&r4, &zero);
    EXPECT_EQ(bits_of(r4.re), 0xFF7FFFEEu);
    EXPECT_EQ(r4.im, 0.0f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 247);
    EXPECT_EQ(reports[0].insert_count, 0);
    rzv_lca.opt_Rn = 1;
    C8 zero8{0, -0.0}, r;
    g_cdlog(&r, &zero8);
    EXPECT_EQ(r.re, -INFINITY);
    EXPECT_TRUE(std::isnan(r.im));
    EXPECT_EQ(reports.back().number, 248);
    rzv_lca.opt_Rn = 0;
    reports.clear();
    on_report = [](const Report &rep) {
        *static_cast<C8 *>(rep.arg1) = C8{-1, 0};
        return true;
    };
    g_cdlog(&r, &zero8);
    EXPECT_EQ(r.re, 0.0);
    EXPECT_NEAR(r.im, M_PI, 1e-15);
}

TEST_F(ComplexMath, SinCosRangeErrors)
{
    C4 r4, far_re{1e6f, 0}, up{0, 100}, down{0, -100};
    g_ccos(&r4, &far_re);
    EXPECT_EQ(r4.re, 0.70710677f);
    EXPECT_EQ(bits_of(r4.im), 0x80000000u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 205);
    g_csin(&r4, &up);
    EXPECT_EQ(r4.re, 0.0f);
    EXPECT_EQ(bits_of(r4.im), 0x7EFFFFEEu);
    EXPECT_EQ(reports.back().number, 206);
    g_csin(&r4, &down);
    EXPECT_EQ(bits_of(r4.im), 0xFEFFFFEEu);
    reports.clear();
    C8 both{1e16, 1000}, r;
    g_cdcos(&r, &both);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].number, 207);
    EXPECT_EQ(reports[1].number, 208);
    EXPECT_EQ(bits_of(r.re), 0x7FE6A09E667F3B99ull);
    EXPECT_EQ(bits_of(r.im), 0xFFE6A09E667F3B99ull);
    rzv_lca.opt_Rn = 1;
    C8 im_only{0.5, -800};
    g_cdsin(&r, &im_only);
    EXPECT_EQ(r.re, INFINITY);
    EXPECT_EQ(r.im, -INFINITY);
}

TEST_F(ComplexMath, SineCosinePairs)
{
    float zero = 0.0f, mzero = -0.0f, v[2];
    g_scns(v, &zero);
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[1], 1.0f);
    g_scns(v, &mzero);
    EXPECT_EQ(bits_of(v[0]), 0x80000000u);
    double nan = NAN, d[2];
    g_dscn(d, &nan);
    EXPECT_EQ(d[0], 0.7071067811865476);
    EXPECT_EQ(reports.back().number, 203);
    double one = 1.0;
    rzv_gpds(d, &one);
    EXPECT_EQ(d[0], std::sin(1.0));
    EXPECT_EQ(d[1], std::cos(1.0));
}

} // namespace

namespace {

struct CQ {
    __float128 re, im;
};

constexpr __float128 q(double v) { return v; }

TEST_F(ComplexMath, Real16Comparison)
{
    const __float128 nan = __builtin_nanq(""), inf = __builtin_infq();
    const struct {
        __float128 a, b;
        std::int32_t want;
    } cases[] = {{q(0.0), q(-0.0), 0}, {q(1.0), q(2.0), 1}, {q(-1.0), q(-2.0), 2}, {nan, q(1.0), 3}, {q(1.0), nan, 3},
                 {q(-0.0), q(1.0), 1},  {q(0.0), q(-1.0), 2}, {inf, q(1e300) * q(1e300) * q(1e300), 2}, {-inf, q(-1.0), 1},
                 {q(1.0) + q(1e-33), q(1.0), 2}, {q(3.5), q(3.5), 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(g_acmp(&c.a, &c.b), c.want) << static_cast<double>(c.a) << " " << static_cast<double>(c.b);
        EXPECT_EQ(g_acmpe(&c.a, &c.b), c.want);
    }
}

TEST_F(ComplexMath, Complex16Arithmetic)
{
    CQ a{q(1.5), q(-2.25)}, b{q(0.5), q(4.0)}, r;
    g_azmz(&r, &a, &b);
    EXPECT_TRUE(r.re == q(1.5) * q(0.5) - q(4.0) * q(-2.25) && r.im == q(-2.25) * q(0.5) + q(4.0) * q(1.5));
    g_azdz(&r, &a, &b);
    // (a/b)*b returns a to REAL(16) accuracy.
    CQ back;
    g_azmz(&back, &r, &b);
    EXPECT_LT(static_cast<double>(__builtin_fabsq(back.re - a.re) + __builtin_fabsq(back.im - a.im)), 1e-32);
    CQ one{1, 0}, zero{0, 0};
    // A zero divisor divides as REAL(16) division does: message 280, and
    // the IEEE infinity and NaN.
    g_azdz(&r, &one, &zero);
    EXPECT_TRUE(r.re > 0 && r.re * 0 != 0 && r.im != r.im);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 280);
    reports.clear();
    CQ i{0, 1};
    std::int64_t m1 = -1, three = 3, big = std::int64_t{1} << 40;
    g_azxj(&r, &i, &m1);
    EXPECT_TRUE(r.re == 0 && r.im == -1);
    g_azxj(&r, &i, &three);
    EXPECT_TRUE(r.re == 0 && r.im == -1);
    CQ mone{-1, 0};
    g_azxj(&r, &mone, &big);
    EXPECT_TRUE(r.re == 1 && r.im == 0);
    CQ half{q(0.5), 0};
    std::int64_t m10 = -10;
    g_azxj(&r, &half, &m10);
    EXPECT_TRUE(r.re == 1024 && r.im == 0);
    EXPECT_TRUE(reports.empty());
    g_azxj(&r, &zero, &m1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 277);
    EXPECT_EQ(reports[0].value1, -1.0);
    const std::uint32_t *w = reinterpret_cast<const std::uint32_t *>(&r.re);
    EXPECT_EQ(w[3], 0x7FFEFFFFu);
    EXPECT_TRUE(r.im == 0);
}

} // namespace

namespace {

__float128 power16(void *(*entry)(void *, const void *), __float128 y)
{
    __float128 r;
    EXPECT_EQ(entry(&r, &y), &r);
    return r;
}

// 2**n for a normal result.
__float128 p2(int n)
{
    std::uint32_t w[4] = {0, 0, 0, static_cast<std::uint32_t>(n + 16383) << 16};
    __float128 r;
    std::memcpy(&r, w, sizeof r);
    return r;
}

double relative(__float128 got, __float128 want)
{
    return static_cast<double>(__builtin_fabsq((got - want) / want));
}

TEST_F(ComplexMath, Real16PowersOfTwoAndTen)
{
    EXPECT_TRUE(power16(g_a2xq, 3) == 8);
    EXPECT_TRUE(power16(g_a2xq, -3) == q(0.125));
    EXPECT_TRUE(power16(g_a2xq, 0) == 1);
    EXPECT_TRUE(power16(g_atxq, 0) == 1);
    EXPECT_TRUE(power16(g_atxq, -q(0.0)) == 1);
    EXPECT_TRUE(power16(g_a2xq, -q(0.0)) == 1);
    EXPECT_LT(relative(power16(g_atxq, 1), 10), 1e-33);
    EXPECT_LT(relative(power16(g_atxq, 2), 100), 1e-33);
    EXPECT_LT(relative(power16(g_atxq, -3), q(1) / 1000), 1e-33);
    // 2**0.5 against the square of the result.
    __float128 r = power16(g_a2xq, q(0.5));
    EXPECT_LT(relative(r * r, 2), 1e-33);
    __float128 t = power16(g_atxq, q(0.5));
    EXPECT_LT(relative(t * t, 10), 1e-33);
    __float128 c = power16(g_a2xq, q(1) / 3);
    EXPECT_LT(relative(c * c * c, 2), 1e-33);
    __float128 s = power16(g_atxq, q(0.25));
    EXPECT_LT(relative(s * s * s * s, 10), 1e-33);
    EXPECT_TRUE(power16(g_a2xq, -16382) == 0);
    __float128 tiny = power16(g_a2xq, q(-16381.5));
    const std::uint32_t *w = reinterpret_cast<const std::uint32_t *>(&tiny);
    EXPECT_EQ(w[3] >> 16, 1u);
    __float128 scaled = tiny / p2(-16382);
    EXPECT_LT(relative(scaled * scaled, 2), 1e-33);
    EXPECT_TRUE(power16(g_a2xq, 16383) == p2(16383));
    // 10**4932 = 1.6810515715560467531... * 2**16383
    __float128 m = power16(g_atxq, 4932) / p2(16383) - (q(1.6810515715560468) + q(-3.329512485963274e-17));
    EXPECT_LT(static_cast<double>(__builtin_fabsq(m)), 1e-31);
    __float128 l = power16(g_atxq, -4931) / p2(-16380) - (q(0.7435821845982699) + q(-4.288701301528742e-18));
    EXPECT_LT(static_cast<double>(__builtin_fabsq(l)), 1e-31);
    EXPECT_TRUE(power16(g_atxq, -4932) == 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ComplexMath, Real16PowerOverflow)
{
    __float128 r = power16(g_a2xq, 16384);
    const std::uint32_t *w = reinterpret_cast<const std::uint32_t *>(&r);
    EXPECT_EQ(w[3], 0x7FFEFFFFu);
    EXPECT_EQ(w[0], 0xFFFFFFFFu);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 272);
    EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_real16);
    EXPECT_TRUE(reports[0].quad[0] == 2);
    rzv_lca.opt_Rn = 1;
    EXPECT_TRUE(power16(g_atxq, 5000) == __builtin_infq());
    EXPECT_EQ(reports.back().number, 272);
    rzv_lca.opt_Rn = 0;
    // The same base: the corrected exponent is computed.
    reports.clear();
    on_report = [](const Report &rep) {
        *static_cast<__float128 *>(rep.arg2) = 3;
        return true;
    };
    EXPECT_TRUE(power16(g_atxq, 5000) == 1000 || relative(power16(g_atxq, 5000), 1000) < 1e-33);
}

} // namespace

namespace {

TEST_F(ComplexMath, Real16ServiceStandIns)
{
    const struct {
        __float128 x;
        std::int32_t want;
    } truncations[] = {{q(2.75), 2}, {q(-2.75), -2}, {q(0.5), 0}, {q(3e9), 0x7FFFFFFF},
                       {q(-3e9), static_cast<std::int32_t>(0x80000000u)}, {q(-2147483648.0), static_cast<std::int32_t>(0x80000000u)}};
    for (const auto &c : truncations)
        EXPECT_EQ(g_iqint(&c.x), c.want) << static_cast<double>(c.x);
    for (std::int32_t n : {0, 1, -7, 123456789, static_cast<std::int32_t>(0x80000000u)}) {
        __float128 r;
        g_qfloat(&r, &n);
        EXPECT_TRUE(r == n) << n;
    }
    // Fixed point and back: 1.5 with 127 fraction bits; ties to even.
    __float128 v = q(1.5);
    const std::uint32_t *w = reinterpret_cast<const std::uint32_t *>(&v);
    std::uint32_t f[4];
    rzv_guqw(1, w[0], w[1], w[2], w[3], f);
    EXPECT_EQ(f[0], 0xC0000000u);
    EXPECT_EQ(f[1] | f[2] | f[3], 0u);
    __float128 m = -v;
    const std::uint32_t *mw = reinterpret_cast<const std::uint32_t *>(&m);
    rzv_guqw(1, mw[0], mw[1], mw[2], mw[3], f);
    EXPECT_EQ(f[0] | f[1] | f[2] | f[3], 0u);
    const std::uint32_t tie_down[4] = {0x80000000u, 0, 0, 0x00004000u}, tie_up[4] = {0x80000000u, 0, 0, 0x0000C000u};
    __float128 r;
    rzv_guwt(1, tie_down, &r);
    EXPECT_TRUE(r == 1);
    rzv_guwt(1, tie_up, &r);
    EXPECT_TRUE(r == 1 + p2(-111));
    // A changed base goes to the general power.
    on_report = [](const Report &rep) {
        *static_cast<__float128 *>(rep.arg1) = 3;
        *static_cast<__float128 *>(rep.arg2) = 4;
        return true;
    };
    EXPECT_LT(relative(power16(g_a2xq, 20000), 81), 1e-17);
}

} // namespace
