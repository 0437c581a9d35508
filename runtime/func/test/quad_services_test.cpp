// REAL(16) services, elementary functions and powers, and the COMPLEX(16)
// functions: exact conversions and comparisons, exact values, argument
// errors with their REAL(16) inserts and defaults.
#include "math_lib.h"
#include "monitor_stub.h"

#include <cstring>
#include <limits>

namespace {

using Q = __float128;
using FuncQuadServices = MonitorFixture;

bool same(Q a, Q b) { return std::memcmp(&a, &b, 16) == 0; }
std::uint32_t high(Q a)
{
    std::uint32_t w[4];
    std::memcpy(w, &a, 16);
    return w[3];
}
bool is_nan(Q a) { return a != a; }

Q from_words(std::uint32_t w3, std::uint32_t w2 = 0, std::uint32_t w1 = 0, std::uint32_t w0 = 0)
{
    std::uint32_t w[4] = {w0, w1, w2, w3};
    Q v;
    std::memcpy(&v, w, 16);
    return v;
}

// 2**n for a normal n.
Q pow2(int n) { return from_words(static_cast<std::uint32_t>(n + 16383) << 16); }

const Q qinf = from_words(0x7FFF0000u), qnan = from_words(0x7FFF8000u);
const Q qmax = from_words(0x7FFEFFFFu, ~0u, ~0u, ~0u);

// |a - b| in units of b's last place.
double ulps(Q a, Q b)
{
    if (a == b)
        return 0;
    int e = static_cast<int>((high(b) >> 16) & 0x7FFF) - 16383;
    Q u = 1;
    for (int i = 0; i < 112 - e; ++i)
        u /= 2;
    for (int i = 0; i < e - 112; ++i)
        u *= 2;
    Q d = a > b ? a - b : b - a;
    return static_cast<double>(d / u);
}

TEST_F(FuncQuadServices, WideningsAreExact)
{
    const float fs[] = {0.0f, -0.0f, 1.5f, -3.25e-40f, 3.4e38f, 1e-45f};
    for (float f : fs) {
        Q r;
        EXPECT_EQ(g_qext(&r, &f), &r);
        EXPECT_TRUE(same(r, static_cast<Q>(f))) << f;
    }
    const double ds[] = {0.0, -0.0, 0.1, -4.9e-324, 1.7976931348623157e308};
    for (double d : ds) {
        Q r;
        EXPECT_EQ(g_qextd(&r, &d), &r);
        EXPECT_TRUE(same(r, static_cast<Q>(d))) << d;
    }
    const std::int32_t is[] = {0, -1, 2147483647, std::numeric_limits<std::int32_t>::min()};
    for (std::int32_t n : is) {
        Q r;
        g_qfloat(&r, &n);
        EXPECT_TRUE(same(r, static_cast<Q>(n))) << n;
    }
    const std::int64_t js[] = {0, -7, 9007199254740993LL, std::numeric_limits<std::int64_t>::max(),
                               std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t n : js) {
        Q r;
        EXPECT_EQ(g_aqcj(&r, &n), &r);
        EXPECT_TRUE(same(r, static_cast<Q>(n))) << n;
    }
    float fn = std::numeric_limits<float>::quiet_NaN();
    Q r;
    g_qext(&r, &fn);
    EXPECT_TRUE(is_nan(r));
}

TEST_F(FuncQuadServices, ComparisonsHoldAsTheRelationsDo)
{
    const Q values[] = {-qinf, -2.5, -0.0, 0.0, from_words(0, 0, 0, 1), 1, 1 + pow2(-112), qinf, qnan};
    for (Q a : values)
        for (Q b : values) {
            EXPECT_EQ(g_aflt(&a, &b), a < b ? 1 : 0);
            EXPECT_EQ(g_afle(&a, &b), a <= b ? 1 : 0);
            EXPECT_EQ(g_afeq(&a, &b), a == b ? 1 : 0);
            EXPECT_EQ(g_afge(&a, &b), a >= b ? 1 : 0);
            EXPECT_EQ(g_afgt(&a, &b), a > b ? 1 : 0);
            EXPECT_EQ(g_afne(&a, &b), a != b ? 1 : 0);
        }
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncQuadServices, WholeNumbers)
{
    const struct {
        Q x, trunc, nearest;
        std::int32_t i_trunc, i_nearest;
        std::int64_t j_trunc, j_nearest;
    } cases[] = {
        {2.5, 2, 3, 2, 3, 2, 3},
        {-2.5, -2, -3, -2, -3, -2, -3},
        {from_words(0x3FFDFFFFu, ~0u, ~0u, ~0u), 0, 0, 0, 0, 0, 0},
        {-0.75, -0.0, -1, 0, -1, 0, -1},
        {3e9, 3e9, 3e9, 2147483647, 2147483647, 3000000000LL, 3000000000LL},
        {-3e9, -3e9, -3e9, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(),
         -3000000000LL, -3000000000LL},
        {1e30, 1e30, 1e30, 2147483647, 2147483647, std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<std::int64_t>::max()},
        {pow2(112) - 0.5, pow2(112) - 1, pow2(112), 2147483647, 2147483647, std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto &c : cases) {
        Q t, n;
        EXPECT_EQ(g_qint(&t, &c.x), &t);
        EXPECT_TRUE(same(t, c.trunc)) << static_cast<double>(c.x);
        g_qnint(&n, &c.x);
        EXPECT_TRUE(same(n, c.nearest)) << static_cast<double>(c.x);
        EXPECT_EQ(g_iqint(&c.x), c.i_trunc) << static_cast<double>(c.x);
        EXPECT_EQ(g_iqnint(&c.x), c.i_nearest) << static_cast<double>(c.x);
        EXPECT_EQ(g_ajcq(&c.x), c.j_trunc) << static_cast<double>(c.x);
        EXPECT_EQ(g_jqnint(&c.x), c.j_nearest) << static_cast<double>(c.x);
    }
}

TEST_F(FuncQuadServices, AbsSignDimModAndProducts)
{
    Q r, a = -2.5, b = 0.0, nb = -0.0, c = 4;
    g_qabs(&r, &a);
    EXPECT_TRUE(same(r, 2.5));
    g_qsign(&r, &a, &b);
    EXPECT_TRUE(same(r, 2.5));
    g_qsign(&r, &c, &nb);
    EXPECT_TRUE(same(r, -4));
    g_qdim(&r, &c, &a);
    EXPECT_TRUE(same(r, 6.5));
    g_qdim(&r, &a, &c);
    EXPECT_TRUE(same(r, 0.0));
    // MOD is the exact remainder with the sign of a.
    Q two100 = 1;
    for (int i = 0; i < 100; ++i)
        two100 *= 2;
    const struct {
        Q a, p, want;
    } mods[] = {{7.5, 2, 1.5}, {-7.5, 2, -1.5}, {7.5, -2, 1.5}, {two100, 3, 1}, {1, qinf, 1}, {0.1, 0.25, 0.1}};
    for (const auto &m : mods) {
        g_qmod(&r, &m.a, &m.p);
        EXPECT_TRUE(same(r, m.want)) << static_cast<double>(m.a) << " " << static_cast<double>(m.p);
    }
    Q zero = 0;
    g_qmod(&r, &c, &zero);
    EXPECT_TRUE(is_nan(r));
    double third = 1.0 / 3.0;
    EXPECT_EQ(g_qprod(&r, third, 3.0), &r);
    EXPECT_TRUE(same(r, static_cast<Q>(third) * 3));
    std::int32_t n0 = 0;
    g_aqxi(&r, &c, &n0);
    EXPECT_TRUE(same(r, 1));
    // The negated constant: a high word of 0 stays 0.
    rzv_gqqc(&r, 0, 0, 0, 0x3FFF0000u);
    EXPECT_TRUE(same(r, -1));
    rzv_gqqc(&r, 5, 0, 0, 0);
    EXPECT_TRUE(same(r, from_words(0, 0, 0, 5)));
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncQuadServices, ComplexParts)
{
    Q z[2] = {3, -4}, w[2] = {5, 6}, r[2];
    g_qconjg(r, z);
    EXPECT_TRUE(same(r[0], 3) && same(r[1], 4));
    g_qreal(r, z);
    EXPECT_TRUE(same(r[0], 3));
    g_qimag(r, z);
    EXPECT_TRUE(same(r[0], -4));
    g_qcmplx(r, &w[1], &w[0]);
    EXPECT_TRUE(same(r[0], 6) && same(r[1], 5));
    // Y by its type code, or 0 when absent.
    std::int32_t present = 1, absent = 0;
    const std::int8_t i1 = -7;
    const std::int64_t i8 = -(std::int64_t{1} << 40);
    const float r4 = 0.5f;
    const double r8 = -2.25;
    const struct {
        const void *y;
        std::uint8_t type;
        Q expected;
    } cases[] = {{&i1, 1, -7}, {&i8, 4, static_cast<Q>(i8)}, {&r4, 9, 0.5}, {&r8, 10, -2.25}, {&w[1], 11, 6}};
    for (const auto &c : cases) {
        std::uint8_t type = c.type;
        g_qcmpxo(r, &z[0], c.y, &present, &type);
        EXPECT_TRUE(same(r[0], 3) && same(r[1], c.expected)) << int{c.type};
        g_qcmpxo(r, &z[0], c.y, &absent, &type);
        EXPECT_TRUE(same(r[0], 3) && same(r[1], 0)) << int{c.type};
    }
    std::int32_t no = 0;
    g_qmrg(r, z, w, &no);
    EXPECT_TRUE(same(r[0], 5) && same(r[1], 6));
    Q m;
    g_cqabs(&m, z);
    EXPECT_TRUE(same(m, 5));
}

TEST_F(FuncQuadServices, ExactValuesOfTheElementaryFunctions)
{
    auto f1 = [](void *(*f)(void *, const void *), Q x) {
        Q r;
        EXPECT_EQ(f(&r, &x), &r);
        return r;
    };
    auto f2 = [](void *(*f)(void *, const void *, const void *), Q y, Q x) {
        Q r;
        f(&r, &y, &x);
        return r;
    };
    const struct {
        void *(*f)(void *, const void *);
        Q x, want;
    } exact[] = {
        {g_qsqrt, 4, 2},         {g_qsqrt, from_words(0, 0, 0, 1), from_words((16383 - 8247) << 16)}, {g_qcbrt, -27, -3}, {g_qexp, 0, 1},
        {g_qlog, 1, 0},          {g_qlog2, 1024, 10},   {g_qlog10, 1000, 3}, {g_qexp2, -3, 0.125},
        {g_qexp10, 3, 1000},     {g_qgamma, 5, 24},     {g_qlgama, 2, 0},  {g_qlgama, 1, 0},
        {g_qerf, 0, 0},          {g_qerfc, 0, 1},       {g_qerfc, 200, 0}, {g_qsind, 90, 1},
        {g_qsind, 180, -static_cast<Q>(0)},   {g_qcosd, 60, 0.5},    {g_qtand, 45, 1},  {g_qsinq, 1, 1},
        {g_qcosq, 2, -1},        {g_qcosq, 1e40, 1},   {g_qasind, 1, 90}, {g_qacosq, -1, 2},
        {g_qatanq, 1, 0.5},      {g_qatand, -qinf, -90}, {g_qtanh, 100, 1},
    };
    for (const auto &c : exact) {
        Q r = f1(c.f, c.x);
        EXPECT_TRUE(same(r, c.want)) << static_cast<double>(c.x) << " gave " << static_cast<double>(r);
    }
    EXPECT_TRUE(same(f2(g_qatan2d, 1, -1), 135));
    EXPECT_TRUE(same(f2(g_qatan2q, -1, 0), -1));
    // SIN(2) to the last place (the value rounded from 40 digits).
    EXPECT_TRUE(same(f1(g_qsin, 2), from_words(0x3FFED18Fu, 0x6EAD1B44u, 0x5DFAB848u, 0x188009CAu)));
    Q root2 = f1(g_qsqrt, 2);
    EXPECT_LE(ulps(root2 * root2, 2), 1.0);
    // |LOG(x)| near 1 keeps the rounding of the logarithm within an ulp of x.
    for (Q x : {Q(1.5), Q(2.75), Q(0.4)}) {
        Q back = f1(g_qexp, f1(g_qlog, x));
        EXPECT_LE(ulps(back, x), 2.0) << static_cast<double>(x);
    }
    EXPECT_LE(ulps(f1(g_qgamma, 0.5), f1(g_qsqrt, from_words(0x4000921Fu, 0xB54442D1u, 0x8469898Cu, 0xC51701B8u))), 2.0);
    EXPECT_LE(ulps(f1(g_qerf, 0.5), from_words(0x3FFE0A7Eu, 0xF5C18EDDu, 0x22BD013Eu, 0x346344F5u)), 2.0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncQuadServices, ArgumentErrorsReportWithARealSixteenInsert)
{
    const struct {
        void *(*f)(void *, const void *);
        Q x;
        std::int32_t number;
    } errors[] = {
        {g_qsqrt, -1, 228},    {g_qlog, 0, 246},      {g_qlog10, -2, 246}, {g_qexp, 12000, 231},
        {g_qexp2, 16384, 240}, {g_qexp10, 5000, 243}, {g_qasin, 2, 219},   {g_qacos, -1.5, 219},
        {g_qsinh, 12000, 225}, {g_qgamma, 0, 252},    {g_qgamma, 1756, 252}, {g_qlgama, -1, 255},
        {g_qsin, qinf, 204},   {g_qtan, 1e20, 215},  {g_qcotan, 0, 216},  {g_qtanq, 1, 1399},
        {g_qasinq, 2, 1400},   {g_qsind, 1e30, 1402}, {g_qtand, 90, 1404}, {g_qtand, 1e30, 1403},
        {g_qasind, -2, 1405},
    };
    for (const auto &c : errors) {
        reports.clear();
        Q r;
        c.f(&r, &c.x);
        ASSERT_EQ(reports.size(), 1u) << c.number;
        EXPECT_EQ(reports[0].number, c.number);
        EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_real16) << c.number;
    }
    // A corrected argument is computed; the caller's value stays.
    on_report = [](const Report &rep) {
        *static_cast<Q *>(rep.arg1) = 9;
        return true;
    };
    reports.clear();
    Q x = -9, r;
    g_qsqrt(&r, &x);
    EXPECT_TRUE(same(r, 3));
    EXPECT_TRUE(same(x, -9));
    EXPECT_EQ(reports.size(), 1u);
    // A user exit that never corrects is given up after the retry bound.
    on_report = [](const Report &) { return true; };
    reports.clear();
    g_qsqrt(&r, &x);
    EXPECT_LE(reports.size(), 1001u);
    on_report = nullptr;
    // Defaults: the REAL(8) rules at REAL(16); the NaN switch gives IEEE values.
    Q zero = 0, big = 12000;
    g_qlog(&r, &zero);
    EXPECT_TRUE(same(r, -qmax));
    g_qexp(&r, &big);
    EXPECT_TRUE(same(r, qmax));
    g_qatan2(&r, &zero, &zero);
    EXPECT_TRUE(same(r, 0));
    rzv_lca.opt_Rn = 1;
    g_qlog(&r, &zero);
    EXPECT_TRUE(same(r, -qinf));
    g_qexp(&r, &big);
    EXPECT_TRUE(same(r, qinf));
    Q two = 2;
    g_qasin(&r, &two);
    EXPECT_TRUE(is_nan(r));
    rzv_lca.opt_Rn = 0;
}

TEST_F(FuncQuadServices, NaNArgumentsComeBackWithoutAMessage)
{
    void *(*const entries[])(void *, const void *) = {g_qsin, g_qsqrt, g_qlog, g_qexp, g_qerf, g_qerfc, g_qgamma,
                                                      g_qlgama, g_qsind, g_qasin, g_qtanq};
    for (auto f : entries) {
        Q r = 0;
        f(&r, &qnan);
        EXPECT_TRUE(is_nan(r));
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncQuadServices, Powers)
{
    Q r, two = 2, zero = 0, half = 0.5, m8 = -8, m2 = -2;
    std::int32_t ten = 10, minus_two = -2, three = 3;
    std::int64_t big = 1LL << 40;
    arithmetic_reports(false);
    g_aqxi(&r, &two, &ten);
    EXPECT_TRUE(same(r, 1024));
    g_aqxi(&r, &m2, &three);
    EXPECT_TRUE(same(r, -8));
    g_aqxi(&r, &two, &minus_two);
    EXPECT_TRUE(same(r, 0.25));
    g_aqxj(&r, &two, &big);
    EXPECT_TRUE(same(r, qinf));
    g_aqxq(&r, &two, &half);
    Q root2;
    g_qsqrt(&root2, &two);
    EXPECT_LE(ulps(r, root2), 2.0);
    g_aqxq(&r, &m8, &zero);
    EXPECT_TRUE(same(r, 1));
    Q e3 = 3;
    g_aqxq(&r, &m2, &e3);
    EXPECT_TRUE(same(r, -8));
    // A power that leaves the range part way has the sign of the exponent's
    // parity: x = -2**(-16001).
    Q x;
    std::int32_t e = -16001;
    g_aqxi(&x, &m2, &e);
    const Q qminf = from_words(0xFFFF0000u), qmzero = from_words(0x80000000u), qzero = from_words(0);
    const struct {
        std::int32_t n;
        Q want;
    } beyond[] = {{3, qmzero}, {4, qzero}, {5, qmzero}, {-3, qminf}, {-4, qinf}};
    for (const auto &c : beyond) {
        g_aqxi(&r, &x, &c.n);
        EXPECT_TRUE(same(r, c.want)) << c.n;
    }
    EXPECT_TRUE(reports.empty());
    // Errors report only while arithmetic reports are on.
    g_aqxi(&r, &zero, &minus_two);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(same(r, qmax));
    arithmetic_reports(true);
    const struct {
        Q x, y;
        std::int32_t number;
    } errors[] = {{0, -1, 270}, {-8, Q(1) / 3, 271}, {10, 5000, 272}};
    for (const auto &c : errors) {
        reports.clear();
        g_aqxq(&r, &c.x, &c.y);
        ASSERT_EQ(reports.size(), 1u) << c.number;
        EXPECT_EQ(reports[0].number, c.number);
    }
    reports.clear();
    g_aqxi(&r, &zero, &minus_two);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 268);
}

TEST_F(FuncQuadServices, ComplexSixteenFunctions)
{
    Q i[2] = {0, 1}, one[2] = {1, 0}, r[2];
    std::int32_t two = 2;
    g_azxi(r, i, &two);
    EXPECT_TRUE(same(r[0], -1) && same(r[1], 0));
    g_azxz(r, one, i);
    EXPECT_TRUE(same(r[0], 1) && same(r[1], 0));
    g_cqsinq(r, one);
    EXPECT_TRUE(same(r[0], 1) && same(r[1], 0));
    Q d90[2] = {90, 0};
    g_cqsind(r, d90);
    EXPECT_TRUE(same(r[0], 1) && same(r[1], 0));
    Q zero[2] = {0, 0};
    g_cqexp(r, zero);
    EXPECT_TRUE(same(r[0], 1) && same(r[1], 0));
    g_cqsqrt(r, i);
    EXPECT_LE(ulps(r[0], from_words(0x3FFE6A09u, 0xE667F3BCu, 0xC908B2FBu, 0x1366EA95u)), 1.0);
    EXPECT_TRUE(same(r[0], r[1]));
    EXPECT_TRUE(reports.empty());
    g_cqlog(r, zero);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 249);
    reports.clear();
    Q far[2] = {1, 12000};
    g_cqsin(r, far);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 210);
    reports.clear();
    Q turns[2] = {1e20, 0};
    g_cqcosq(r, turns);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1411);
}

// X**I and X**J round each product as the compiler's folding of a constant
// power does, so both give these bits.
TEST_F(FuncQuadServices, IntegerPowersRoundEachProductAsTheFolding)
{
    const Q x11 = from_words(0x3FFF1999u, 0x99999999u, 0x99999999u, 0x9999999Au), x25 = 2.5;
    const struct {
        Q x;
        std::int32_t n;
        Q want;
    } cases[] = {{x11, 100, from_words(0x400CAEA4u, 0xE6126BB5u, 0x82DA78BFu, 0xE7438A53u)},
                 {x11, -7, from_words(0x3FFE06BCu, 0xA92EF4A0u, 0x7C024753u, 0x26955511u)},
                 {x25, -2, from_words(0x3FFC47AEu, 0x147AE147u, 0xAE147AE1u, 0x47AE147Cu)}};
    for (const auto &c : cases) {
        Q r;
        g_aqxi(&r, &c.x, &c.n);
        EXPECT_TRUE(same(r, c.want)) << c.n;
        std::int64_t j = c.n;
        g_aqxj(&r, &c.x, &j);
        EXPECT_TRUE(same(r, c.want)) << c.n;
    }
}

// Zero parts keep the signs the COMPLEX(8) entries give them.
TEST_F(FuncQuadServices, ComplexSixteenZeroPartSigns)
{
    const Q m0 = from_words(0x80000000u);
    void (*const exp_entry)(void *, const void *) = g_cqexp;
    void (*const sin_entry)(void *, const void *) = g_cqsin;
    void (*const cos_entry)(void *, const void *) = g_cqcos;
    void (*const sqrt_entry)(void *, const void *) = g_cqsqrt;
    const struct {
        void (*entry)(void *, const void *);
        Q re, im;
        bool re_negative, im_negative;
    } cases[] = {{exp_entry, -4, m0, false, true},   {exp_entry, -4, 0, false, false},
                 {exp_entry, m0, m0, false, true},   {sin_entry, -4, m0, false, false},
                 {sin_entry, -4, 0, false, true},    {sin_entry, m0, 2, true, false},
                 {sin_entry, m0, m0, true, true},    {cos_entry, -4, m0, true, false},
                 {cos_entry, 4, 0, true, false},     {cos_entry, m0, 2, false, false},
                 {cos_entry, m0, m0, false, true},   {sqrt_entry, -4, m0, true, false},
                 {sqrt_entry, -1, 0, false, false},  {sqrt_entry, 4, m0, false, true}};
    for (const auto &c : cases) {
        Q z[2] = {c.re, c.im}, r[2];
        c.entry(r, z);
        EXPECT_EQ(high(r[0]) >> 31, c.re_negative ? 1u : 0u) << (&c - cases);
        EXPECT_EQ(high(r[1]) >> 31, c.im_negative ? 1u : 0u) << (&c - cases);
    }
    // z**2 is ((x - y)(y + x), 2xy).
    Q z[2] = {-4, 0}, r[2];
    std::int32_t two = 2;
    g_azxi(r, z, &two);
    EXPECT_TRUE(same(r[0], 16) && same(r[1], m0));
    EXPECT_TRUE(reports.empty());
}

// A zero COMPLEX(16) divisor divides as REAL(16) division does.
TEST_F(FuncQuadServices, ComplexDivisionByZero)
{
    Q a[2] = {1, 0}, zero[2] = {0, 0}, r[2];
    arithmetic_reports(false);
    g_azdz(r, a, zero);
    EXPECT_TRUE(same(r[0], qinf));
    EXPECT_TRUE(is_nan(r[1]));
    EXPECT_TRUE(reports.empty());
    arithmetic_reports(true);
    g_azdz(r, a, zero);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0].number, 280);
}

} // namespace
