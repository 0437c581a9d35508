// SUM and PRODUCT through hand-built argument blocks.
#include "intrinsic_lib.h"
#include "monitor_stub.h"
#include "array_records.h"

using namespace rzv::intrinsic;

namespace {

void call(void (*entry)(void **), Result &r, Array &a, std::int32_t *dim = nullptr, Array *mask = nullptr)
{
    void *block[4] = {&r.rec, &a.rec, dim, mask ? &mask->rec : nullptr};
    entry(block);
}

using FuncSumProduct = MonitorFixture;

TEST_F(FuncSumProduct, DimAboveRankReports1377AndEmptiesTheResult)
{
    std::int32_t a[6] = {1, 2, 3, 4, 5, 6}, out[3] = {7, 7, 7};
    Array arr(a, t_int4, {2, 3});
    Result res(out, t_int4, 1);
    for (std::int32_t dim : {3, 0, -1}) {
        reports.clear();
        res.strides[0] = res.extents[0] = 99;
        call(f_sum, res, arr, &dim);
        ASSERT_EQ(reports.size(), 1u) << dim;
        EXPECT_EQ(reports[0].number, 1377);
        EXPECT_EQ(reports[0].insert_count, 2);
        EXPECT_EQ(reports[0].texts, (std::vector<std::string>{"SUM", "ARRAY"}));
        EXPECT_EQ(res.strides[0], 0);
        EXPECT_EQ(res.extents[0], 0);
        EXPECT_EQ(out[0], 7);
    }
    std::int32_t dim = 3;
    call(f_prdct, res, arr, &dim);
    EXPECT_EQ(reports.back().texts[0], "PRODUCT");
}

TEST_F(FuncSumProduct, SmallIntegersWrap)
{
    std::int8_t a[2] = {100, 100}, out = 0;
    Array arr(a, t_int1, {2});
    Result res(&out, t_int1, 0);
    call(f_sum, res, arr);
    EXPECT_EQ(out, -56);
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncSumProduct, RealSumIsRoundedOnce)
{
    float a[11];
    a[0] = 1.0f;
    for (int i = 1; i < 11; ++i)
        a[i] = 1.0e-8f;
    float out = 0;
    Array arr(a, t_real4, {11});
    Result res(&out, t_real4, 0);
    call(f_sum, res, arr);
    EXPECT_EQ(bits_of(out), 0x3F800001u);
}

TEST_F(FuncSumProduct, EmptyComplexIdentities)
{
    double a[2] = {5, 5}, out[2] = {9, 9};
    Array arr(a, t_complex8, {0});
    Result res(out, t_complex8, 0);
    call(f_prdct, res, arr);
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(bits_of(out[1]), 0u);
    call(f_sum, res, arr);
    EXPECT_EQ(bits_of(out[0]), 0u);
    EXPECT_EQ(bits_of(out[1]), 0u);
}

TEST_F(FuncSumProduct, NegativeExtentIsEmpty)
{
    std::int32_t a[1] = {5}, out = 9;
    Array arr(a, t_int4, {-5});
    Result res(&out, t_int4, 0);
    call(f_prdct, res, arr);
    EXPECT_EQ(out, 1);
}

TEST_F(FuncSumProduct, DimWalksRowsAndWritesTheShape)
{
    // A(3, 4) with A(i, j) = 10 i + j; SUM(A, DIM=2) sums each row.
    double a[12];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 3; ++i)
            a[i + 3 * j] = 10.0 * (i + 1) + (j + 1);
    double out[3] = {};
    Array arr(a, t_real8, {3, 4});
    Result res(out, t_real8, 1);
    std::int32_t dim = 2;
    call(f_sum, res, arr, &dim);
    EXPECT_EQ(out[0], 50.0);
    EXPECT_EQ(out[1], 90.0);
    EXPECT_EQ(out[2], 130.0);
    EXPECT_EQ(res.extents[0], 3);
    EXPECT_EQ(res.strides[0], 8);
}

TEST_F(FuncSumProduct, NegativeStrideSection)
{
    // The section A(4:1:-1) of (1, 2, 3, 4); PRODUCT with a mask (T, F, T, T).
    std::int32_t a[4] = {1, 2, 3, 4}, out = 0;
    std::int32_t m[4] = {1, 0, 1, 1};
    Array arr(&a[3], t_int4, {4});
    arr.strides[0] = -4;
    Array mask(m, t_logical4, {4});
    Result res(&out, t_int4, 0);
    call(f_prdct, res, arr, nullptr, &mask);
    EXPECT_EQ(out, 4 * 2 * 1);
}

TEST_F(FuncSumProduct, EmptyMiddleDimension)
{
    std::int32_t a[1] = {}, out[6] = {7, 7, 7, 7, 7, 7};
    Array arr(a, t_int4, {2, 0, 3});
    Result res(out, t_int4, 2);
    std::int32_t dim = 2;
    call(f_sum, res, arr, &dim);
    for (std::int32_t v : out)
        EXPECT_EQ(v, 0);
    EXPECT_EQ(res.extents[0], 2);
    EXPECT_EQ(res.extents[1], 3);
    EXPECT_EQ(res.strides[0], 4);
    EXPECT_EQ(res.strides[1], 8);

    out[0] = 7;
    dim = 1;
    call(f_sum, res, arr, &dim);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(res.extents[0], 0);
    EXPECT_EQ(res.extents[1], 3);
}

TEST_F(FuncSumProduct, FalseScalarMaskGivesOnes)
{
    std::int16_t a[20], out[5] = {};
    for (auto &v : a)
        v = 3;
    std::uint8_t f = 0;
    Array arr(a, t_int2, {4, 5});
    Array mask(&f, t_logical1, {}, false);
    Result res(out, t_int2, 1);
    std::int32_t dim = 1;
    call(f_prdct, res, arr, &dim, &mask);
    for (std::int16_t v : out)
        EXPECT_EQ(v, 1);
    EXPECT_EQ(res.extents[0], 5);
    EXPECT_EQ(res.strides[0], 2);
}

TEST_F(FuncSumProduct, NonConformableMaskReports1378)
{
    std::int32_t a[12] = {}, m[12] = {}, out[3] = {7, 7, 7};
    Array arr(a, t_int4, {4, 3});
    Array mask(m, t_logical4, {3, 4});
    Result res(out, t_int4, 1);
    std::int32_t dim = 1;
    call(f_sum, res, arr, &dim, &mask);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1378);
    EXPECT_EQ(reports[0].texts, std::vector<std::string>{"SUM"});
    EXPECT_EQ(res.extents[0], 0);
    EXPECT_EQ(res.strides[0], 0);
    EXPECT_EQ(out[0], 7);
}

TEST_F(FuncSumProduct, Logical8MaskHighHalfIsTrue)
{
    std::int64_t a[2] = {5, 6}, out = 0;
    std::uint32_t m[4] = {0, 1, 0, 0};
    Array arr(a, t_int8, {2});
    Array mask(m, t_logical8, {2});
    Result res(&out, t_int8, 0);
    call(f_sum, res, arr, nullptr, &mask);
    EXPECT_EQ(out, 5);
}

TEST_F(FuncSumProduct, ComplexProduct)
{
    float a[4] = {0, 1, 0, 1}, out[2] = {};
    Array arr(a, t_complex4, {2});
    Result res(out, t_complex4, 0);
    call(f_prdct, res, arr);
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_EQ(out[1], 0.0f);
}

// REAL(16) products go through the math library, which reports the
// overflow once and goes on with the infinity.
TEST_F(FuncSumProduct, Real16ProductOverflowReports1397)
{
    const std::uint32_t big = 0x7F000000u;  // 2**16129
    std::uint32_t a[3][4] = {{0, 0, 0, big}, {0, 0, 0, big}, {0, 0, 0, 0x3FFF0000u}}, out[4] = {};
    Array arr(a, t_real16, {3});
    Result res(out, t_real16, 0);
    call(f_prdct, res, arr);
    EXPECT_EQ(out[3], 0x7FFF0000u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1397);
}

TEST_F(FuncSumProduct, Complex16ProductAndSum)
{
    // (1.5 + 2i) * (0 + 1i) = -2 + 1.5i; the sum is 1.5 + 3i.
    std::uint32_t a[2][2][4] = {{{0, 0, 0, 0x3FFF8000u}, {0, 0, 0, 0x40000000u}},
                                {{0, 0, 0, 0}, {0, 0, 0, 0x3FFF0000u}}};
    std::uint32_t out[2][4] = {};
    Array arr(a, t_complex16, {2});
    Result res(out, t_complex16, 0);
    call(f_prdct, res, arr);
    EXPECT_EQ(out[0][3], 0xC0000000u);
    EXPECT_EQ(out[1][3], 0x3FFF8000u);
    Result sum(out, t_complex16, 0);
    call(f_sum, sum, arr);
    EXPECT_EQ(out[0][3], 0x3FFF8000u);
    EXPECT_EQ(out[1][3], 0x40008000u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncSumProduct, LargeResultIsFilledCompletely)
{
    // SUM(A, DIM=1) of shape (2, 40000): 40000 result elements.
    std::vector<std::int32_t> a(80000, 1), out(40000, 0);
    a[79999] = 5;
    Array arr(a.data(), t_int4, {2, 40000});
    Result res(out.data(), t_int4, 1);
    std::int32_t dim = 1;
    call(f_sum, res, arr, &dim);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[39998], 2);
    EXPECT_EQ(out[39999], 6);
    EXPECT_EQ(res.extents[0], 40000);
}

TEST_F(FuncSumProduct, Integer8OverflowGoesOnWithTheDefault)
{
    std::int64_t a[3] = {INT64_MAX, 1, -10}, out = 0;
    Array arr(a, t_int8, {3});
    Result res(&out, t_int8, 0);
    call(f_sum, res, arr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 281);
    EXPECT_EQ(out, INT64_MAX - 10);
}

} // namespace
