// DOT_PRODUCT through hand-built argument blocks.
#include "intrinsic_lib.h"
#include "monitor_stub.h"
#include "array_records.h"

using namespace rzv::intrinsic;

namespace {

using FuncDotProduct = MonitorFixture;

void call(Result &r, Array &a, Array &b)
{
    void *block[3] = {&r.rec, &a.rec, &b.rec};
    f_dtpro(block);
}

TEST_F(FuncDotProduct, IntegerRealAndStridedVectors)
{
    std::int32_t ia[3] = {1, 2, 3}, ib[3] = {4, -5, 6}, iout = 7;
    Array a(ia, t_int4, {3}), b(ib, t_int4, {3});
    Result r(&iout, t_int4, 0);
    call(r, a, b);
    EXPECT_EQ(iout, 4 - 10 + 18);
    // Every other element of a REAL(8) array.
    double da[4] = {0.5, 99, 1.5, 99}, db[2] = {2, 4}, dout = 0;
    Array sa(da, t_real8, {2}), sb(db, t_real8, {2});
    sa.strides[0] = 16;
    Result rd(&dout, t_real8, 0);
    call(rd, sa, sb);
    EXPECT_EQ(dout, 7.0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncDotProduct, ComplexTakesTheConjugateOfTheFirst)
{
    // conjg(1+2i) * (3+4i) = 11 - 2i
    float a[2] = {1, 2}, b[2] = {3, 4}, out[2] = {9, 9};
    Array va(a, t_complex4, {1}), vb(b, t_complex4, {1});
    Result r(out, t_complex4, 0);
    call(r, va, vb);
    EXPECT_EQ(out[0], 11.0f);
    EXPECT_EQ(out[1], -2.0f);
}

TEST_F(FuncDotProduct, LogicalIsAnyOfTheAnds)
{
    struct Case {
        std::int32_t a[3], b[3];
        std::int32_t expected;
    };
    const Case cases[] = {{{1, 0, 1}, {0, 1, 0}, 0}, {{1, 0, 1}, {0, 0, 1}, 1}, {{0, 0, 0}, {1, 1, 1}, 0}};
    for (const Case &c : cases) {
        std::int32_t a[3], b[3], out = 5;
        std::memcpy(a, c.a, sizeof a);
        std::memcpy(b, c.b, sizeof b);
        Array va(a, t_logical4, {3}), vb(b, t_logical4, {3});
        Result r(&out, t_logical4, 0);
        call(r, va, vb);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(FuncDotProduct, EmptyVectorsGiveZeroAndDifferentSizesReport1374)
{
    std::int32_t a[2] = {1, 2}, b[3] = {1, 2, 3}, out = 5;
    Array empty_a(a, t_int4, {0}), empty_b(b, t_int4, {0});
    Result r(&out, t_int4, 0);
    call(r, empty_a, empty_b);
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(reports.empty());
    out = 5;
    Array va(a, t_int4, {2}), vb(b, t_int4, {3});
    call(r, va, vb);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1374);
    EXPECT_EQ(out, 0);
}

} // namespace
