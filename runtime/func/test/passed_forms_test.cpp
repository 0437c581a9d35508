// The entries passed for specific intrinsics whose dummies the AUTODBL
// digits widen (the wider form's arguments, the narrower form's result) and
// the products by address.
#include "math_lib.h"
#include "monitor_stub.h"

#include <cstring>

namespace {

using Q = __float128;
using FuncPassedForms = MonitorFixture;

bool same(Q a, Q b) { return std::memcmp(&a, &b, 16) == 0; }

TEST_F(FuncPassedForms, Real16ArgumentsGiveTheRoundedReal16Result)
{
    using One = double (*)(const void *);
    using Wide = void *(*)(void *, const void *);
    const struct {
        const char *name;
        One passed;
        Wide wide;
    } ones[] = {
        {"abs", g_qabs_r8, g_qabs},     {"int", g_qint_r8, g_qint},       {"nint", g_qnint_r8, g_qnint},
        {"sin", g_qsin_r8, g_qsin},     {"cos", g_qcos_r8, g_qcos},       {"tan", g_qtan_r8, g_qtan},
        {"asin", g_qasin_r8, g_qasin},  {"acos", g_qacos_r8, g_qacos},    {"atan", g_qatan_r8, g_qatan},
        {"sinh", g_qsinh_r8, g_qsinh},  {"cosh", g_qcosh_r8, g_qcosh},    {"tanh", g_qtanh_r8, g_qtanh},
        {"exp", g_qexp_r8, g_qexp},     {"log", g_qlog_r8, g_qlog},       {"log10", g_qlog10_r8, g_qlog10},
        {"sqrt", g_qsqrt_r8, g_qsqrt},
    };
    const Q x = -0.6875;
    const Q ax = 0.6875;
    for (const auto &c : ones) {
        const bool needs_positive = !std::strcmp(c.name, "log") || !std::strcmp(c.name, "log10") ||
                                    !std::strcmp(c.name, "sqrt");
        const Q *arg = needs_positive ? &ax : &x;
        Q r;
        c.wide(&r, arg);
        EXPECT_EQ(c.passed(arg), static_cast<double>(r)) << c.name;
    }
    using Two = double (*)(const void *, const void *);
    using Wide2 = void *(*)(void *, const void *, const void *);
    const struct {
        const char *name;
        Two passed;
        Wide2 wide;
    } twos[] = {{"mod", g_qmod_r8, g_qmod}, {"sign", g_qsign_r8, g_qsign},
                {"dim", g_qdim_r8, g_qdim}, {"atan2", g_qatan2_r8, g_qatan2}};
    const Q y = 7.1;
    for (const auto &c : twos) {
        Q r;
        c.wide(&r, &y, &x);
        EXPECT_EQ(c.passed(&y, &x), static_cast<double>(r)) << c.name;
    }
}

TEST_F(FuncPassedForms, Complex16ArgumentGivesTheRoundedComplex16Result)
{
    using Passed = void (*)(rzv_complex4 *, const rzv_complex8 *);
    using Wide = void (*)(rzv_complex8 *, const rzv_complex8 *);
    const struct {
        const char *name;
        Passed passed;
        Wide wide;
    } cases[] = {{"sin", g_cdsin_c8, g_cdsin}, {"cos", g_cdcos_c8, g_cdcos}, {"exp", g_cdexp_c8, g_cdexp},
                 {"log", g_cdlog_c8, g_cdlog}, {"sqrt", g_cdsqrt_c8, g_cdsqrt}};
    const rzv_complex8 z{0.75, -1.5};
    for (const auto &c : cases) {
        rzv_complex8 w;
        rzv_complex4 r{};
        c.wide(&w, &z);
        c.passed(&r, &z);
        EXPECT_EQ(r.re, static_cast<float>(w.re)) << c.name;
        EXPECT_EQ(r.im, static_cast<float>(w.im)) << c.name;
    }
    // COMPLEX(32) arguments: COMPLEX(16) results, and REAL(8) ones of AIMAG and ABS.
    using Passed16 = void (*)(rzv_complex8 *, const void *);
    using Wide32 = void (*)(void *, const void *);
    const struct {
        const char *name;
        Passed16 passed;
        Wide32 wide;
    } wides[] = {{"sin", g_cqsin_c16, g_cqsin}, {"cos", g_cqcos_c16, g_cqcos},       {"exp", g_cqexp_c16, g_cqexp},
                 {"log", g_cqlog_c16, g_cqlog}, {"sqrt", g_cqsqrt_c16, g_cqsqrt}, {"conjg", g_qconjg_c16, g_qconjg}};
    const Q q[2] = {0.75, -1.5};
    for (const auto &c : wides) {
        Q w[2];
        rzv_complex8 r8{};
        c.wide(w, q);
        c.passed(&r8, q);
        EXPECT_EQ(r8.re, static_cast<double>(w[0])) << c.name;
        EXPECT_EQ(r8.im, static_cast<double>(w[1])) << c.name;
    }
    Q part;
    g_qreal(&part, q);
    EXPECT_EQ(g_qreal_r8(q), static_cast<double>(part));
    g_qimag(&part, q);
    EXPECT_EQ(g_qimag_r8(q), static_cast<double>(part));
    g_cqabs(&part, q);
    EXPECT_EQ(g_cqabs_r8(q), static_cast<double>(part));
    const rzv_complex8 v{0.1, 0.3};
    rzv_complex4 r{};
    g_dconjg_c8(&r, &v);
    EXPECT_EQ(r.re, 0.1f);
    EXPECT_EQ(r.im, -0.3f);
}

TEST_F(FuncPassedForms, ConversionsOfEqualTypesGiveTheValue)
{
    const double x = 0.1;
    EXPECT_EQ(g_dble_r8(&x), 0.1);
    const Q q = static_cast<Q>(1) / 3;
    Q r = 0;
    EXPECT_EQ(g_qext_q(&r, &q), &r);
    EXPECT_TRUE(same(r, q));
}

TEST_F(FuncPassedForms, ProductsByAddress)
{
    const double x = 1.1, y = 3.3;
    EXPECT_EQ(g_dprod_r8(&x, &y), 1.1 * 3.3);
    Q r;
    EXPECT_EQ(g_qprod_ref(&r, &x, &y), &r);
    EXPECT_TRUE(same(r, static_cast<Q>(x) * static_cast<Q>(y)));
    // The exact product of two REAL(4) values.
    const float a = 16777215.0f, b = 16777213.0f;
    EXPECT_EQ(g_dprod_q(&r, &a, &b), &r);
    EXPECT_TRUE(same(r, static_cast<Q>(a) * static_cast<Q>(b)));
}

}  // namespace
