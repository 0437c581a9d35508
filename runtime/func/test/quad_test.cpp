// The shared binary128 arithmetic as the 32-bit libraries build it, checked
// against the compiler's __float128, and SUM and PRODUCT of REAL(16) and
// COMPLEX(16) through hand-built argument blocks.
#include "intrinsic_lib.h"
#include "monitor_stub.h"

#include <quad/quad_core.h>

#include <random>

using namespace rzv::intrinsic;
using rzq::quad::Quad;
using rzq::quad::QuadEnv;

namespace {

Quad q(std::uint32_t w3, std::uint32_t w2 = 0, std::uint32_t w1 = 0, std::uint32_t w0 = 0)
{
    return Quad{{w0, w1, w2, w3}};
}

__float128 to_f128(const Quad &a)
{
    __float128 f;
    std::memcpy(&f, a.w, 16);
    return f;
}

Quad from_f128(__float128 f)
{
    Quad a;
    std::memcpy(a.w, &f, 16);
    return a;
}

bool same(const Quad &a, const Quad &b)
{
    return std::memcmp(a.w, b.w, 16) == 0;
}

bool is_nan(const Quad &a)
{
    return (a.w[3] & 0x7FFF0000u) == 0x7FFF0000u && ((a.w[3] & 0xFFFFu) | a.w[2] | a.w[1] | a.w[0]);
}

// Random finite normal values over a modest exponent range, so that no
// result over- or underflows (where the core differs from IEEE on purpose).
Quad random_normal(std::mt19937 &gen, int exponent_spread)
{
    std::uniform_int_distribution<std::uint32_t> word;
    std::uniform_int_distribution<int> exp(16383 - exponent_spread, 16383 + exponent_spread);
    Quad a{{word(gen), word(gen), word(gen), word(gen) & 0x8000FFFFu}};
    a.w[3] |= static_cast<std::uint32_t>(exp(gen)) << 16;
    return a;
}

TEST(QuadCore32, RandomOperationsMatchFloat128)
{
    std::mt19937 gen(12345);
    for (int i = 0; i < 3000; ++i) {
        // Close exponents make cancellation in add and subtract likely.
        int spread = i % 3 == 0 ? 2 : 200;
        Quad a = random_normal(gen, spread), b = random_normal(gen, spread);
        __float128 fa = to_f128(a), fb = to_f128(b);
        QuadEnv env;
        ASSERT_TRUE(same(rzq::quad::add(env, a, b), from_f128(fa + fb))) << i;
        ASSERT_TRUE(same(rzq::quad::subtract(env, a, b), from_f128(fa - fb))) << i;
        ASSERT_TRUE(same(rzq::quad::multiply(env, a, b), from_f128(fa * fb))) << i;
        ASSERT_TRUE(same(rzq::quad::divide(env, a, b), from_f128(fa / fb))) << i;
        int expected = fa < fb ? -1 : fa > fb ? 1 : 0;
        ASSERT_EQ(rzq::quad::compare(env, a, b), expected) << i;
    }
}

TEST(QuadCore32, ConversionsMatchFloat128)
{
    std::mt19937 gen(777);
    std::uniform_int_distribution<std::uint32_t> word;
    for (int i = 0; i < 2000; ++i) {
        // Any binary32 or binary64 pattern widens exactly (NaNs quieted).
        std::uint32_t r4 = word(gen);
        std::uint64_t r8 = (std::uint64_t{word(gen)} << 32) | word(gen);
        float f;
        double d;
        std::memcpy(&f, &r4, 4);
        std::memcpy(&d, &r8, 8);
        ASSERT_TRUE(same(rzq::quad::from_r4(r4), from_f128(f))) << std::hex << r4;
        ASSERT_TRUE(same(rzq::quad::from_r8(r8), from_f128(d))) << std::hex << r8;
        // Narrowing of values inside the normal ranges, rounded to nearest.
        QuadEnv env;
        Quad a = random_normal(gen, 120), b = random_normal(gen, 1000);
        float fa = static_cast<float>(to_f128(a));
        double db = static_cast<double>(to_f128(b));
        ASSERT_EQ(rzq::quad::to_r4(env, a), static_cast<std::uint32_t>(bits_of(fa))) << i;
        ASSERT_EQ(rzq::quad::to_r8(env, b), bits_of(db)) << i;
    }
    // Overflow: infinity to nearest, the largest finite value toward zero.
    QuadEnv env;
    EXPECT_EQ(rzq::quad::to_r4(env, q(0x40FF0000u)), 0x7F800000u);
    env.rounding_mode = 1;
    EXPECT_EQ(rzq::quad::to_r8(env, q(0xC3FF0000u)), 0xFFEFFFFFFFFFFFFFull);
}

TEST(QuadCore32, RoundingModesAndFlags)
{
    // 1 + 2^-113 (half an ulp above 1) in each mode.
    const Quad one = q(0x3FFF0000u), tiny = q(0x3F8E0000u), one_up = q(0x3FFF0000u, 0, 0, 1);
    struct Case {
        int mode;
        Quad a;
        Quad expected;
    } cases[] = {
        {0, one, one},                    // tie to even
        {1, one, one},
        {2, one, one_up},
        {3, one, one},
        {3, rzq::quad::negate(one), rzq::quad::negate(one_up)},
    };
    for (const Case &c : cases) {
        QuadEnv env;
        env.rounding_mode = c.mode;
        Quad b = (c.a.w[3] >> 31) ? rzq::quad::negate(tiny) : tiny;
        EXPECT_TRUE(same(rzq::quad::add(env, c.a, b), c.expected)) << c.mode;
        EXPECT_EQ(env.flags, rzq::quad::flag::kInexact) << c.mode;
        EXPECT_FALSE(env.fault);
    }
    QuadEnv env;
    EXPECT_TRUE(same(rzq::quad::divide(env, one, q(0)), q(0x7FFF0000u)));
    EXPECT_EQ(env.flags, rzq::quad::flag::kDivisionByZero);
    EXPECT_TRUE(is_nan(rzq::quad::multiply(env, q(0x7FFF0000u), q(0))));
    EXPECT_EQ(env.flags, rzq::quad::flag::kInvalid);
    // x - x is -0 only when rounding down.
    env.rounding_mode = 3;
    EXPECT_TRUE(same(rzq::quad::subtract(env, one, one), q(0x80000000u)));
}

TEST(QuadCore32, UnknownRoundingModeIsAFault)
{
    QuadEnv env;
    env.rounding_mode = 7;
    rzq::quad::add(env, q(0x3FFF0000u), q(0x3F8E0000u));
    EXPECT_TRUE(env.fault);
    env.fault = false;
    rzq::quad::add(env, q(0x3FFF0000u), q(0x3FFF0000u));  // exact: no rounding
    EXPECT_FALSE(env.fault);
}

// Records with their own stride and extent cells, rank 1 operand, scalar result.
struct Vector {
    ArrayArgumentRecord rec{};
    std::int32_t stride = 0, extent = 0;
    Vector(void *data, std::uint8_t type, std::int32_t n, bool array = true)
    {
        rec.data_address = data;
        rec.type_code = type;
        rec.rank = array ? 1 : 0;
        rec.array_flag = array ? 1 : 0;
        rec.dims[0] = {&stride, &extent};
        stride = static_cast<std::int32_t>(element_length_of(type));
        extent = n;
    }
};

void reduce(void (*entry)(void **), void *out, std::uint8_t type, void *data, std::int32_t n)
{
    Vector res(out, type, 0, false), arr(data, type, n);
    void *block[4] = {&res.rec, &arr.rec, nullptr, nullptr};
    entry(block);
}

using FuncQuadSumProduct = MonitorFixture;

TEST_F(FuncQuadSumProduct, Real16SumAndProductRoundEveryStep)
{
    // 1 + 2^-113 + 2^-113: each step ties to even and stays 1.
    Quad a[3] = {q(0x3FFF0000u), q(0x3F8E0000u), q(0x3F8E0000u)};
    Quad out = q(0x12345678u);
    reduce(f_sum, &out, t_real16, a, 3);
    EXPECT_TRUE(same(out, q(0x3FFF0000u)));
    Quad b[3] = {from_f128(1.5), from_f128(-2.0), from_f128(0.25)};
    reduce(f_prdct, &out, t_real16, b, 3);
    EXPECT_TRUE(same(out, from_f128(-0.75)));
    reduce(f_sum, &out, t_real16, b, 3);
    EXPECT_TRUE(same(out, from_f128(-0.25)));
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncQuadSumProduct, Real16EmptyGivesTheIdentity)
{
    Quad out = q(0x12345678u);
    reduce(f_sum, &out, t_real16, nullptr, 0);
    EXPECT_TRUE(same(out, q(0)));
    reduce(f_prdct, &out, t_real16, nullptr, 0);
    EXPECT_TRUE(same(out, q(0x3FFF0000u)));
}

TEST_F(FuncQuadSumProduct, Real16SpecialValues)
{
    Quad inf[2] = {q(0x7FFF0000u), q(0xFFFF0000u)};
    Quad out;
    reduce(f_sum, &out, t_real16, inf, 2);
    EXPECT_TRUE(is_nan(out));
    Quad big[2] = {q(0x7FFE0000u), q(0x7FFE0000u)};
    reduce(f_prdct, &out, t_real16, big, 2);
    EXPECT_TRUE(same(out, q(0x7FFF0000u)));
}

TEST_F(FuncQuadSumProduct, Complex16SumAndProduct)
{
    // (1 + 2i) * (3 - i) * i = (5 + 5i) * i = -5 + 5i.
    Quad z[6] = {from_f128(1), from_f128(2), from_f128(3), from_f128(-1), q(0), from_f128(1)};
    Quad out[2];
    reduce(f_prdct, out, t_complex16, z, 3);
    EXPECT_TRUE(same(out[0], from_f128(-5)));
    EXPECT_TRUE(same(out[1], from_f128(5)));
    reduce(f_sum, out, t_complex16, z, 3);
    EXPECT_TRUE(same(out[0], from_f128(4)));
    EXPECT_TRUE(same(out[1], from_f128(2)));
    reduce(f_prdct, out, t_complex16, nullptr, 0);
    EXPECT_TRUE(same(out[0], q(0x3FFF0000u)));
    EXPECT_TRUE(same(out[1], q(0)));
    EXPECT_TRUE(reports.empty());
}

using FuncQuadConvert = MonitorFixture;

TEST_F(FuncQuadConvert, CmplxNarrowsARealSixteenY)
{
    std::uint8_t t16 = 11;
    std::int32_t present = 1;
    // 1 + 2^-30: rounds to 1 in REAL(4), stays exact in REAL(8).
    Quad y = q(0x3FFF0000u, 0x00040000u);
    float x = 2.0f, r[2];
    f_cmplxo(r, &x, &y, &present, &t16);
    EXPECT_EQ(r[0], 2.0f);
    EXPECT_EQ(r[1], 1.0f);
    double dx = -3.0, dr[2];
    f_dcmpxo(dr, &dx, &y, &present, &t16);
    EXPECT_EQ(dr[0], -3.0);
    EXPECT_EQ(dr[1], 1.0 + 0x1p-30);
    // Beyond the REAL(8) range: the largest finite value with the sign.
    Quad big = q(0xC7000000u);
    f_dcmpxo(dr, &dx, &big, &present, &t16);
    EXPECT_EQ(bits_of(dr[1]), 0xFFEFFFFFFFFFFFFFull);
    Quad inf = q(0x7FFF0000u);
    f_dcmpxo(dr, &dx, &inf, &present, &t16);
    EXPECT_EQ(bits_of(dr[1]), 0x7FF0000000000000ull);
    f_cmplxo(r, &x, &big, &present, &t16);
    EXPECT_EQ(bits_of(r[1]), 0xFF800000u);
}

} // namespace
