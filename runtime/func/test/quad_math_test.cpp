// REAL(16) entries of the math library: arithmetic and its reports,
// narrowing, floor and MODULO.
#include "math_lib.h"
#include "monitor_stub.h"

#include <cfloat>
#include <cmath>

namespace {

using FuncQuad = MonitorFixture;

struct Q {
    std::uint32_t w[4];
};

Q q(__float128 f)
{
    Q a;
    std::memcpy(a.w, &f, 16);
    return a;
}

Q hi(std::uint32_t w3, std::uint32_t w0 = 0) { return Q{{w0, 0, 0, w3}}; }

// 2**n for n from -16494 to 16383.
__float128 p2(int n)
{
    Q a{};
    if (n >= -16382)
        a.w[3] = static_cast<std::uint32_t>(n + 16383) << 16;
    else {
        int bit = n + 16494;
        a.w[bit / 32] = 1u << (bit % 32);
    }
    __float128 v;
    std::memcpy(&v, a.w, 16);
    return v;
}

__float128 f(const Q &a)
{
    __float128 v;
    std::memcpy(&v, a.w, 16);
    return v;
}

bool same(const Q &a, const Q &b) { return std::memcmp(a.w, b.w, 16) == 0; }

const Q qmax{{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x7FFEFFFFu}};
const Q qmin_normal = hi(0x00010000u);
const Q qinf = hi(0x7FFF0000u);

TEST_F(FuncQuad, ArithmeticMatchesFloat128)
{
    const __float128 xs[] = {1.5, -2.25, static_cast<__float128>(1) / 3, 1e300, -7e-200};
    for (__float128 x : xs)
        for (__float128 y : xs) {
            Q a = q(x), b = q(y), r;
            EXPECT_EQ(g_aqaq(&r, &a, &b), &r);
            EXPECT_TRUE(same(r, q(x + y)));
            g_aqsq(&r, &a, &b);
            EXPECT_TRUE(same(r, q(x - y)));
            g_aqmq(&r, &a, &b);
            EXPECT_TRUE(same(r, q(x * y)));
            g_aqdq(&r, &a, &b);
            EXPECT_TRUE(same(r, q(x / y)));
        }
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncQuad, ResultMayShareAnOperand)
{
    Q a = q(3), b = q(4);
    g_aqmq(&a, &a, &b);
    g_aqaq(&a, &a, &a);
    EXPECT_TRUE(same(a, q(24)));
}

TEST_F(FuncQuad, SubtractionWithAZeroOperand)
{
    Q mzero = hi(0x80000000u), pzero = hi(0), two = q(2), mtwo = q(-2), r;
    // x - y with zeros, signs as IEEE arithmetic gives them.
    const struct {
        Q x, y, want;
    } cases[] = {
        {mzero, mzero, pzero}, {mzero, pzero, mzero}, {pzero, mzero, pzero}, {pzero, pzero, pzero},
        {pzero, two, mtwo},    {mzero, two, mtwo},    {two, mzero, two},     {two, pzero, two},
    };
    for (const auto &c : cases) {
        g_aqsq(&r, &c.x, &c.y);
        EXPECT_TRUE(same(r, c.want));
    }
}

struct ReportCase {
    void *(*entry)(void *, const void *, const void *);
    Q x, y;
    std::int32_t number;  // 0: none
    Q result;
};

TEST_F(FuncQuad, OverflowUnderflowAndZeroDivisorReports)
{
    const Q two = q(2), half = q(0.5), one = q(1), zero = hi(0);
    const ReportCase cases[] = {
        {g_aqaq, qmax, qmax, 1397, qinf},
        {g_aqsq, qmax, q(-f(qmax)), 1397, qinf},
        {g_aqmq, qmax, two, 1397, qinf},
        {g_aqmq, qmin_normal, half, 1398, hi(0x00008000u)},
        {g_aqmq, qinf, two, 0, qinf},
        {g_aqdq, qmax, half, 278, qinf},
        {g_aqdq, q(-f(qmin_normal)), two, 279, hi(0x80008000u)},
        {g_aqdq, one, zero, 280, qinf},
        {g_aqaq, qmax, one, 0, qmax},
    };
    // Results below the normal range are subnormal and still reported.
    for (const ReportCase &c : cases) {
        reports.clear();
        Q r;
        c.entry(&r, &c.x, &c.y);
        EXPECT_TRUE(same(r, c.result)) << c.number;
        if (c.number == 0) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1u) << c.number;
        EXPECT_EQ(reports[0].number, c.number);
        bool operands = c.number == 278 || c.number == 279;
        EXPECT_EQ(reports[0].insert_count, operands ? 2 : 0);
        if (operands) {
            EXPECT_EQ(reports[0].inserts[1].type, rzv::insert_real16);
        }
    }
    reports.clear();
    arithmetic_reports(false);
    for (const ReportCase &c : cases) {
        Q r;
        c.entry(&r, &c.x, &c.y);
        EXPECT_TRUE(same(r, c.result)) << c.number;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncQuad, Narrowing)
{
    Q third = q(static_cast<__float128>(1) / 3), big = q(p2(2000)), mbig = q(-p2(2000)), tie = q(1 + p2(-53));
    EXPECT_EQ(g_snglq(&third), 1.0f / 3);
    EXPECT_EQ(g_dbleq(&third), 1.0 / 3);
    EXPECT_EQ(g_dbleq(&big), DBL_MAX);
    EXPECT_EQ(g_dbleq(&mbig), -DBL_MAX);
    EXPECT_EQ(g_dbleq(&tie), 1.0);
    EXPECT_EQ(g_dbleq(&qinf), INFINITY);
    EXPECT_EQ(g_snglq(&big), INFINITY);
}

TEST_F(FuncQuad, Floor)
{
    const __float128 cases[][2] = {
        {-0.5, -1}, {2.5, 2}, {-2, -2}, {-2.5, -3}, {1 + p2(-112), 1},
        {-(1 + p2(-112)), -2}, {p2(112) + 1, p2(112) + 1}, {-p2(-16400), -1}, {p2(60) + 0.75, p2(60)},
    };
    for (const auto &c : cases) {
        Q x = q(c[0]), r;
        EXPECT_EQ(rzv_gflq(&r, &x), &r);
        EXPECT_TRUE(same(r, q(c[1]))) << static_cast<double>(c[0]);
    }
    Q mzero = hi(0x80000000u), r, nan = hi(0x7FFF8000u, 5);
    rzv_gflq(&r, &mzero);
    EXPECT_TRUE(same(r, hi(0)));
    rzv_gflq(&r, &nan);
    EXPECT_TRUE(same(r, nan));
}

TEST_F(FuncQuad, Modulo)
{
    const __float128 cases[][3] = {{7, 3, 1}, {-7, 3, 2}, {7, -3, -2}, {-7, -3, -1}, {5.5, 2, 1.5}};
    for (const auto &c : cases) {
        Q a = q(c[0]), p = q(c[1]), r;
        EXPECT_EQ(g_modlq(&r, &a, &p), &r);
        EXPECT_TRUE(same(r, q(c[2]))) << static_cast<double>(c[0]);
    }
    // Exact for a large quotient: A - FLOOR(A/P)*P loses the low digits.
    {
        Q a = q(static_cast<__float128>(-1.0e20) - 0.5), r;
        Q p{{0x66666666u, 0x66666666u, 0x66666666u, 0x3FFE6666u}};  // 0.7
        g_modlq(&r, &a, &p);
        EXPECT_TRUE(same(r, Q{{0x9D6A0EA0u, 0x012AC791u, 0x3333332Du, 0x3FFD3333u}}));
    }
    // A zero result takes P's sign, whatever A's.
    const __float128 zeros[][2] = {{-4, 2}, {4, -2}, {-4, -2}, {4, 2}, {-0.0, 3}, {0.0, -3}, {-1.0e30, 8}};
    for (const auto &c : zeros) {
        Q a = q(c[0]), p = q(c[1]), r;
        g_modlq(&r, &a, &p);
        EXPECT_TRUE(same(r, hi(c[1] < 0 ? 0x80000000u : 0))) << static_cast<double>(c[0]) << " "
                                                             << static_cast<double>(c[1]);
    }
    EXPECT_TRUE(reports.empty());
    // Only the high word of P is tested for zero.
    rzv_lca.opt_Rn = 1;
    for (const Q &p : {hi(0), hi(0x80000000u), hi(0, 1)}) {
        reports.clear();
        Q a = q(5), r;
        g_modlq(&r, &a, &p);
        EXPECT_TRUE(same(r, qmax));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].number, 1396);
        EXPECT_EQ(reports[0].insert_count, 0);
    }
    rzv_lca.opt_Rn = 0;
}

} // namespace
