// Exponentials, logarithms, roots, arc and hyperbolic functions.
#include "math_lib.h"
#include "monitor_stub.h"

#include <cmath>

namespace {

using Elementary = MonitorFixture;

float f32b(std::uint32_t b) { float f; std::memcpy(&f, &b, 4); return f; }

// Relative distance in units of the last place of a REAL(8).
double ulps(long double got, double want)
{
    double g = static_cast<double>(got);
    if (g == want)
        return 0;
    return std::fabs(g - want) / (std::nextafter(std::fabs(want), INFINITY) - std::fabs(want));
}

TEST_F(Elementary, ExactPowersOfTwoAndTen)
{
    double ten = 10, two = 2, m1022 = -1022, h = 1023.5;
    EXPECT_EQ(static_cast<double>(g_dexp2(&ten)), 1024.0);
    EXPECT_EQ(static_cast<double>(g_dexp10(&two)), 100.0);
    EXPECT_EQ(static_cast<double>(g_dexp2(&m1022)), std::ldexp(1.0, -1022));
    EXPECT_LE(ulps(g_dexp2(&h), std::ldexp(std::sqrt(2.0), 1023)), 1);
    for (float x : {0.0f, 1.0f, 5.0f, -3.0f, 126.0f, -126.0f})
        EXPECT_EQ(g_exp2(&x), std::ldexp(1.0f, static_cast<int>(x))) << x;
    float z = 0;
    EXPECT_EQ(static_cast<float>(g_exp(&z)), 1.0f);
    EXPECT_TRUE(reports.empty());
}

// DEXP's careful band below the normal range gives subnormal results.
TEST_F(Elementary, ExponentialSubnormalResults)
{
    struct { double x, want; } e[] = {{-708.4, 2.21711908166426519e-308}, {-708.5, 2.00613230533130597e-308},
                                      {-709.0, 1.21678075062342293e-308}, {-709.08, 1.12323020086903644e-308}};
    for (auto c : e)
        EXPECT_LE(ulps(g_dexp(&c.x), c.want), 1) << c.x;
    // Down to the last argument whose value rounds to the smallest
    // subnormal; one step further is the zero band.
    struct { double x; std::uint64_t want; } deep[] = {
        {-709.089, 0x00080128AE2BC066ull}, {-720.0, 0x0000000993B4DC95ull},
        {-745.1332191019411, 1}, {-745.1332191019412, 0}, {-1000.0, 0}};
    for (auto c : deep)
        EXPECT_EQ(bits_of(static_cast<double>(g_dexp(&c.x))), c.want) << c.x;
    struct { float x; std::uint32_t want; } deep4[] = {
        {-88.03f, 0x003FFAF9u}, {-100.0f, 0x0000001Bu}, {-103.972f, 1}, {f32b(0xC2CFF1B4u), 1},
        {f32b(0xC2CFF1B5u), 0}, {-110.0f, 0}};
    for (auto c : deep4)
        EXPECT_EQ(bits_of(static_cast<float>(g_exp(&c.x))), c.want) << c.x;
    EXPECT_TRUE(reports.empty());
}

TEST_F(Elementary, ExponentialAccuracy)
{
    // e**x from a 200-bit evaluation (the i386 C library's exp, on the x87
    // under 53-bit precision, is off by over a hundred units).
    struct { double x, want; } e[] = {{-700.0, 9.85967654375977e-305}, {-20.5, 1.2501528663867426e-09}, {-1.0, 0.36787944117144233}, {0.3, 1.3498588075760032}, {1.0, 2.718281828459045}, {2.5, 12.182493960703473}, {88.0, 1.6516362549940018e+38}, {300.0, 1.9424263952412558e+130}, {708.0, 3.023383144276055e+307}, {709.5, 1.3549863193146328e+308}};
    for (auto c : e)
        EXPECT_LE(ulps(g_dexp(&c.x), c.want), 1) << c.x;
    for (double x : {-1000.0 / 3, -5.25, 0.1, 3.7, 100.2, 1023.9})
        EXPECT_LE(ulps(g_dexp2(&x), std::exp2(x)), 2) << x;
    // 10**x from a 200-bit evaluation (the i386 C library's pow is off by
    // hundreds of units here).
    struct { double x, want; } d10[] = {
        {-300.5, 3.1622776601683794e-301}, {-3.3, 0.0005011872336272725}, {0.1, 1.2589254117941673},
        {1.5, 31.622776601683793}, {10.25, 17782794100.38923}, {305.5, 3.1622776601683794e+305},
        {308.2, 1.584893192461072e+308}};
    for (auto c : d10)
        EXPECT_LE(ulps(g_dexp10(&c.x), c.want), 1) << c.x;
    for (float x : {-37.5f, -1.1f, 0.7f, 12.3f, 38.5f}) {
        double want = std::pow(10.0, static_cast<double>(x));
        EXPECT_NEAR(g_exp10(&x) / want, 1.0, 3e-7) << x;
    }
    for (float x : {-80.5f, -1.3f, 0.01f, 42.0f, 127.9f})
        EXPECT_NEAR(g_exp2(&x) / std::exp2(static_cast<double>(x)), 1.0, 3e-7) << x;
    double x = 2.0;
    EXPECT_EQ(rzv_gdex(&x), g_dexp(&x));
    // The unchecked form splits x log2 e exactly too.
    for (auto c : e)
        EXPECT_LE(ulps(rzv_gdex(&c.x), c.want), 1) << c.x;
    double top = 709.78;
    EXPECT_LE(ulps(rzv_gdex(&top), 1.7928227943945155e+308), 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Elementary, ExponentialRanges)
{
    float big = f32b(0x42B171AAu), below = 88.721f, m88 = -88.03f, m880 = -88.0f;
    EXPECT_EQ(bits_of(static_cast<float>(g_exp(&big))), 0x7F7FFFEEu);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 229);
    EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_real4);
    EXPECT_NE(reports[0].arg1, nullptr);
    EXPECT_TRUE(std::isfinite(static_cast<float>(g_exp(&below))));
    EXPECT_GT(static_cast<float>(g_exp(&m88)), 0.0f);
    float sub = static_cast<float>(g_exp(&m880));
    EXPECT_GT(sub, 0.0f);
    EXPECT_LT(sub, 1.2e-38f);
    EXPECT_EQ(reports.size(), 1u);
    double dm = -1000, dp = 1000, nan = NAN;
    EXPECT_EQ(static_cast<double>(g_dexp(&dm)), 0.0);
    EXPECT_TRUE(std::isnan(static_cast<double>(g_dexp(&nan))));
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(bits_of(static_cast<double>(g_dexp(&dp))), 0x7FEFFFFFFFFFFFB6ull);
    EXPECT_EQ(reports.back().number, 230);
    float pnan = f32b(0x7FC00000u), mnan = f32b(0xFFC00000u);
    g_exp(&pnan);
    EXPECT_EQ(reports.back().number, 229);
    std::size_t n = reports.size();
    EXPECT_EQ(static_cast<float>(g_exp(&mnan)), 0.0f);
    EXPECT_EQ(reports.size(), n);
    rzv_lca.opt_Rn = 1;
    EXPECT_EQ(static_cast<float>(g_exp(&big)), INFINITY);
    struct { float x; std::int32_t number; } r4[] = {{128.0f, 238}};
    for (auto c : r4) {
        g_exp2(&c.x);
        EXPECT_EQ(reports.back().number, c.number);
    }
    float t = 38.6f;
    EXPECT_EQ(g_exp10(&t), INFINITY);
    EXPECT_EQ(reports.back().number, 241);
    double d2 = 1024, d10 = 308.3, m3079 = -307.9, m308 = -308;
    EXPECT_EQ(static_cast<double>(g_dexp2(&d2)), INFINITY);
    EXPECT_EQ(reports.back().number, 239);
    g_dexp10(&d10);
    EXPECT_EQ(reports.back().number, 242);
    n = reports.size();
    EXPECT_EQ(static_cast<double>(g_dexp10(&m3079)), 0.0);
    EXPECT_EQ(static_cast<double>(g_dexp10(&m308)), 0.0);
    EXPECT_EQ(reports.size(), n);
}

TEST_F(Elementary, Logarithms)
{
    float eight = 8, tiny = f32b(1), one = 1;
    double dtiny = std::ldexp(1.0, -1074), done = 1;
    EXPECT_EQ(g_log2(&eight), 3.0L);
    EXPECT_EQ(g_alog2(&tiny), -149.0L);
    EXPECT_EQ(g_dlog2(&dtiny), -1074.0L);
    EXPECT_EQ(g_alog(&one), 0.0L);
    EXPECT_EQ(g_log10(&one), 0.0L);
    EXPECT_EQ(g_log2(&one), 0.0L);
    EXPECT_EQ(g_dlog2(&done), 0.0L);
    for (double x : {1e-300, 0.1, 0.74, 0.9, 1 + 0x1p-8, 1 + 0x1p-6, 1.3, 7.0, 1e300, 3e-310}) {
        EXPECT_LE(ulps(g_dlog2(&x), std::log2(x)), 2) << x;
        EXPECT_LE(ulps(g_dlog(&x), std::log(x)), 1) << x;
        EXPECT_LE(ulps(g_dlog10(&x), std::log10(x)), 1) << x;
    }
    for (float x : {1e-40f, 1e-20f, 0.76f, 0.99f, 1.01f, 1.4f, 3.0f, 1e30f}) {
        float got = static_cast<float>(g_alog2(&x));
        EXPECT_NEAR(got, std::log2(static_cast<double>(x)), 2e-7 * std::fabs(std::log2(static_cast<double>(x))) + 1e-8) << x;
    }
    float inf = INFINITY;
    double dinf = INFINITY, dnan = NAN;
    EXPECT_EQ(static_cast<float>(g_log2(&inf)), INFINITY);
    EXPECT_EQ(static_cast<double>(g_dlog2(&dinf)), INFINITY);
    EXPECT_TRUE(std::isnan(static_cast<double>(g_dlog2(&dnan))));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Elementary, LogarithmDomain)
{
    float m2 = -2, mz = -0.0f, nan = NAN;
    double dz = 0;
    EXPECT_EQ(static_cast<float>(g_log(&m2)), static_cast<float>(std::log(2.0)));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 244);
    EXPECT_EQ(reports[0].value1, -2.0);
    EXPECT_EQ(bits_of(static_cast<float>(g_alog(&mz))), 0xFF7FFFEEu);
    EXPECT_EQ(bits_of(static_cast<double>(g_dlog(&dz))), 0xFFEFFFFFFFFFFFB6ull);
    EXPECT_EQ(reports.back().number, 245);
    reports.clear();
    EXPECT_TRUE(std::isnan(static_cast<float>(g_alog10(&nan))));
    EXPECT_EQ(reports.size(), 1u);
    rzv_lca.opt_Rn = 1;
    EXPECT_TRUE(std::isnan(static_cast<float>(g_log(&m2))));
    EXPECT_EQ(static_cast<double>(g_dlog(&dz)), -INFINITY);
    rzv_lca.opt_Rn = 0;
    on_report = [](const Report &r) {
        *static_cast<float *>(r.arg1) = 1.0f;
        return true;
    };
    EXPECT_EQ(g_log(&m2), 0.0L);
    EXPECT_EQ(m2, -2.0f);
}

TEST_F(Elementary, Roots)
{
    float m4 = -4, mz = -0.0f, four = 4;
    EXPECT_EQ(g_sqrt(&m4), 2.0f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 226);
    EXPECT_EQ(bits_of(g_sqrt(&mz)), 0x80000000u);
    EXPECT_EQ(g_sqrt(&four), 2.0f);
    double two = 2, dm = -9;
    EXPECT_EQ(static_cast<double>(g_dsqrt(&two)), std::sqrt(2.0));
    EXPECT_EQ(static_cast<double>(g_dsqrt(&dm)), 3.0);
    double dmz0 = -0.0, dz0 = 0.0;
    EXPECT_EQ(bits_of(static_cast<double>(g_dsqrt(&dmz0))), 0x8000000000000000ull);
    EXPECT_EQ(bits_of(static_cast<double>(g_dsqrt(&dz0))), 0u);
    EXPECT_EQ(reports.back().number, 227);
    EXPECT_EQ(reports.size(), 2u);
    rzv_lca.opt_Rn = 1;
    EXPECT_TRUE(std::isnan(g_sqrt(&m4)));
    double d27 = 27, dmz = -0.0;
    EXPECT_LE(ulps(g_dcbrt(&d27), 3.0), 1);
    EXPECT_EQ(bits_of(static_cast<double>(g_dcbrt(&dmz))), 0u);
    for (double x : {1e-300, 3e-310, 0.001, 0.5, 2.0, 7.5, 1e10, -64.0, -1e200, 1.7e308})
        EXPECT_LE(ulps(g_dcbrt(&x), std::cbrt(x)), 1) << x;
    for (float x : {-8.0f, 1e-30f, 1e-40f, -1.4e-45f, 0.3f, 5.0f, 1e30f}) {
        float got = static_cast<float>(g_cbrt(&x));
        EXPECT_NEAR(got / std::cbrt(static_cast<double>(x)), 1.0, 2e-7) << x;
    }
}

TEST_F(Elementary, ArcFunctions)
{
    float f15 = 1.5f, fm15 = -1.5f, z = 0, one = 1;
    EXPECT_EQ(static_cast<double>(g_asin(&f15)), 1.5707963705062866);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 217);
    EXPECT_EQ(static_cast<double>(g_acos(&fm15)), 3.1415927410125732);
    EXPECT_EQ(static_cast<double>(g_acos(&f15)), 0.0);
    const double pi = 3.141592653589793;
    // Zeros keep their signs, as in IEEE arithmetic.
    struct { double y, x, want; } signed_zeros[] = {
        {0.0, -1.0, pi}, {-0.0, -1.0, -pi}, {0.0, 1.0, 0.0}, {-0.0, 1.0, -0.0},
        {-1.0, -0.0, -pi / 2}, {1.0, -0.0, pi / 2}, {-0.0, -2.5, -pi}};
    for (auto c : signed_zeros) {
        float fy = static_cast<float>(c.y), fx = static_cast<float>(c.x);
        EXPECT_EQ(bits_of(static_cast<float>(g_atan2(&fy, &fx))), bits_of(static_cast<float>(c.want))) << c.y << " " << c.x;
        EXPECT_EQ(bits_of(static_cast<double>(g_datan2(&c.y, &c.x))), bits_of(c.want)) << c.y << " " << c.x;
    }
    reports.clear();
    EXPECT_EQ(g_atan2(&z, &z), 0.0L);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 220);
    EXPECT_EQ(reports[0].insert_count, 0);
    EXPECT_NE(reports[0].arg2, nullptr);
    on_report = [](const Report &r) {
        *static_cast<float *>(r.arg2) = 1.0f;
        return true;
    };
    EXPECT_EQ(g_atan2(&z, &z), 0.0L);
    on_report = nullptr;
    EXPECT_EQ(static_cast<double>(g_asin(&one)), 1.5707963272);
    for (float x : {-0.99f, -0.6f, -0.3f, 0.1f, 0.5f, 0.7071f, 0.9f}) {
        EXPECT_NEAR(static_cast<double>(g_asin(&x)), std::asin(static_cast<double>(x)), 3e-7) << x;
        EXPECT_NEAR(static_cast<double>(g_acos(&x)), std::acos(static_cast<double>(x)), 3e-7) << x;
        EXPECT_EQ(g_atan(&x), static_cast<float>(std::atan(static_cast<double>(x)))) << x;
    }
    for (double x : {-1.0, -0.8, -0.55, -0.2, 0.0, 0.4, 0.5, 0.7, 0.75, 0.99, 1.0}) {
        EXPECT_LE(ulps(g_dasin(&x), std::asin(x)), 2) << x;
        EXPECT_LE(ulps(g_dacos(&x), std::acos(x)), 2) << x;
        EXPECT_LE(ulps(g_datan(&x), std::atan(x)), 1) << x;
    }
    double d2 = 2, dy = 3, dx = -4;
    EXPECT_EQ(bits_of(static_cast<double>(g_dasin(&d2))), 0x3FF921FB54442D18ull);
    EXPECT_EQ(reports.back().number, 218);
    EXPECT_LE(ulps(g_datan2(&dy, &dx), std::atan2(3.0, -4.0)), 1);
    rzv_lca.opt_Rn = 1;
    double dz = 0;
    EXPECT_TRUE(std::isnan(static_cast<double>(g_datan2(&dz, &dz))));
    EXPECT_EQ(reports.back().number, 221);
}

TEST_F(Elementary, Hyperbolic)
{
    float nine = 9, m20 = -20, mz = -0.0f, lim = 89.415f, m100 = -100, nan = NAN;
    EXPECT_EQ(g_tanh(&nine), 1.0L);
    EXPECT_EQ(g_tanh(&m20), -1.0L);
    EXPECT_EQ(g_tanh(&nan), 1.0L);
    double dnan = NAN;
    EXPECT_EQ(g_dtanh(&dnan), -1.0L);
    EXPECT_EQ(bits_of(g_sinh(&mz)), 0x80000000u);
    EXPECT_TRUE(reports.empty());
    g_sinh(&lim);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 223);
    EXPECT_EQ(bits_of(g_sinh(&m100)), 0xFF7FFFEEu);
    g_cosh(&nan);
    EXPECT_EQ(reports.back().number, 223);
    rzv_lca.opt_Rn = 1;
    EXPECT_EQ(g_sinh(&m100), -INFINITY);
    rzv_lca.opt_Rn = 0;
    reports.clear();
    double d710 = 710, d710x = 710.475;
    EXPECT_TRUE(std::isfinite(static_cast<double>(g_dsinh(&d710))));
    EXPECT_TRUE(reports.empty());
    g_dsinh(&d710x);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 224);
    double m1 = -1, res[2];
    g_dsch(res, &m1);
    EXPECT_LE(ulps(res[0], -std::sinh(1.0)), 1);
    EXPECT_LE(ulps(res[1], std::cosh(1.0)), 1);
    // From a 200-bit evaluation, as e**x above.
    struct { double x, sinh, cosh, tanh; } h[] = {
        {-700.0, -5.0711602736750225e+303, 5.0711602736750225e+303, -1.0},
        {-30.0, -5343237290762.231, 5343237290762.231, -1.0},
        {-2.0, -3.6268604078470186, 3.7621956910836314, -0.9640275800758169},
        {-0.5, -0.5210953054937474, 1.1276259652063807, -0.46211715726000974},
        {0.25, 0.2526123168081683, 1.0314130998795732, 0.24491866240370913},
        {1.5, 2.1292794550948173, 2.352409615243247, 0.9051482536448664},
        {10.0, 11013.232874703393, 11013.232920103323, 0.9999999958776927},
        {18.3, 44315843.822597094, 44315843.8225971, 0.9999999999999998},
        {20.0, 242582597.70489514, 242582597.70489514, 1.0},
        {709.0, 4.109203730777486e+307, 4.109203730777486e+307, 1.0},
        {710.2, 1.3643036845527107e+308, 1.3643036845527107e+308, 1.0}};
    for (auto c : h) {
        EXPECT_LE(ulps(g_dsinh(&c.x), c.sinh), 2) << c.x;
        EXPECT_LE(ulps(g_dcosh(&c.x), c.cosh), 2) << c.x;
        EXPECT_LE(ulps(g_dtanh(&c.x), c.tanh), 2) << c.x;
    }
    for (float x : {-89.4f, -50.0f, -3.0f, -0.7f, 0.2f, 1.0f, 5.5f, 8.4f, 88.8f}) {
        double s = std::sinh(static_cast<double>(x)), c = std::cosh(static_cast<double>(x));
        EXPECT_NEAR(g_sinh(&x) / s, 1.0, 3e-7) << x;
        EXPECT_NEAR(g_cosh(&x) / c, 1.0, 3e-7) << x;
        EXPECT_NEAR(static_cast<double>(g_tanh(&x)), std::tanh(static_cast<double>(x)), 3e-7) << x;
        float p[2];
        g_scnh(p, &x);
        EXPECT_EQ(p[0], g_sinh(&x));
        EXPECT_EQ(p[1], g_cosh(&x));
    }
    double one = 1, q[2];
    g_dschq(q, &one);
    EXPECT_LE(ulps(q[0], std::sinh(M_PI / 2)), 2);
    EXPECT_LE(ulps(q[1], std::cosh(M_PI / 2)), 2);
    for (float y : {-0.5f, 2.0f, 30.0f, 56.7f}) {
        float p[2];
        g_scnhq(p, &y);
        // The REAL(4) argument y * pi/2 carries its rounding into the result.
        double tol = 1e-7 * std::fabs(y) + 1e-6;
        EXPECT_NEAR(p[0] / std::sinh(M_PI / 2 * y), 1.0, tol) << y;
        EXPECT_NEAR(p[1] / std::cosh(M_PI / 2 * y), 1.0, tol) << y;
    }
    EXPECT_TRUE(reports.size() == 1u);
    float y57 = -57;
    float p[2];
    rzv_lca.opt_Rn = 1;
    g_scnhq(p, &y57);
    EXPECT_EQ(reports.back().number, 1408);
    EXPECT_EQ(bits_of(p[0]), 0xFF7FFFEEu);
    EXPECT_EQ(bits_of(p[1]), 0x7F7FFFEEu);
    double y453 = 453;
    g_dschq(q, &y453);
    EXPECT_EQ(reports.back().number, 1410);
    EXPECT_EQ(bits_of(q[0]), 0x7FEFFFFFFFFFFFB6ull);
}

} // namespace
