// MAXLOC and MINLOC, ALL, ANY and COUNT, and the array inquiry functions.
#include "array_records.h"
#include "monitor_stub.h"

#include <cmath>
#include <limits>

using namespace rzv::intrinsic;

namespace {

using ArrayIntrinsics = MonitorFixture;

void loc(void (*entry)(void **), Result &r, Array &a, Array *mask = nullptr, std::int32_t *dim = nullptr)
{
    if (dim)
        r.rec.aux_byte = 1;
    void *block[4] = {&r.rec, &a.rec, mask ? &mask->rec : nullptr, dim};
    entry(block);
}

TEST_F(ArrayIntrinsics, MaxlocAndMinlocOfAVector)
{
    std::int32_t a[4] = {3, 7, 7, 1}, out[1] = {};
    Array arr(a, t_int4, {4});
    Result res(out, t_int4, 1);
    loc(f_maxlc, res, arr);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(res.extents[0], 1);
    EXPECT_EQ(res.strides[0], 4);
    loc(f_minlc, res, arr);
    EXPECT_EQ(out[0], 4);
    std::int32_t lows[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
    Array low(lows, t_int4, {3});
    loc(f_maxlc, res, low);
    EXPECT_EQ(out[0], 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ArrayIntrinsics, MaxlocOfRealsStartsBelowEveryValue)
{
    const double inf = INFINITY, nan = NAN, huge = std::numeric_limits<double>::max();
    struct {
        std::vector<double> v;
        bool max;
        std::int32_t want;
    } cases[] = {
        {{-inf, -huge}, true, 2}, {{inf, huge}, false, 2}, {{-inf, -inf}, true, 1},
        {{nan, nan}, true, 1},    {{nan, 2.0, nan, 3.0}, true, 4}, {{-0.0, 0.0}, true, 1},
    };
    for (auto &c : cases) {
        std::int32_t out[1] = {};
        Array arr(c.v.data(), t_real8, {static_cast<std::int32_t>(c.v.size())});
        Result res(out, t_int4, 1);
        loc(c.max ? f_maxlc : f_minlc, res, arr);
        EXPECT_EQ(out[0], c.want) << c.v[0] << " " << c.v[1];
        // Along DIM with an all-true MASK the same.
        std::vector<std::int32_t> m(c.v.size(), 1);
        Array mask(m.data(), t_logical4, {static_cast<std::int32_t>(c.v.size())});
        std::int32_t dim = 1;
        Result scalar(out, t_int4, 0);
        loc(c.max ? f_maxlc : f_minlc, scalar, arr, &mask, &dim);
        EXPECT_EQ(out[0], c.v[0] != c.v[0] ? 1 : c.want) << c.v[0] << " " << c.v[1];
    }
}

TEST_F(ArrayIntrinsics, MaxlocOfQuadsOrdersByPattern)
{
    // 1.0, +Inf, a NaN with the sign bit clear; then -0, +0.
    std::uint32_t q[3][4] = {{0, 0, 0, 0x3FFF0000u}, {0, 0, 0, 0x7FFF0000u}, {1, 0, 0, 0x7FFF0000u}};
    std::uint32_t z[2][4] = {{0, 0, 0, 0x80000000u}, {0, 0, 0, 0}};
    std::int32_t out[1] = {};
    Array arr(q, t_real16, {3}), zeros(z, t_real16, {2});
    Result res(out, t_int4, 1);
    loc(f_maxlc, res, arr);
    EXPECT_EQ(out[0], 3);
    loc(f_maxlc, res, zeros);
    EXPECT_EQ(out[0], 2);
    loc(f_minlc, res, zeros);
    EXPECT_EQ(out[0], 1);
}

TEST_F(ArrayIntrinsics, MaxlocAlongDimWithMask)
{
    // 2 x 3, column-major: columns (5, 9), (8, 1), (2, 2).
    std::int16_t a[6] = {5, 9, 8, 1, 2, 2};
    std::int32_t m[6] = {1, 0, 1, 2, 0, 0};
    std::int64_t out[3] = {-1, -1, -1};
    Array arr(a, t_int2, {2, 3}), mask(m, t_logical4, {2, 3});
    Result res(out, t_int8, 1);
    std::int32_t dim = 1;
    loc(f_maxlc, res, arr, &mask, &dim);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 1);  // the 2 in the mask is false
    EXPECT_EQ(out[2], 0);  // no true element
    EXPECT_EQ(res.extents[0], 3);
    EXPECT_EQ(res.strides[0], 8);
    std::int32_t pos[2];
    Result whole(pos, t_int4, 1);
    loc(f_maxlc, whole, arr, &mask);
    EXPECT_EQ(pos[0], 1);
    EXPECT_EQ(pos[1], 2);
    std::int32_t f = 0;
    Array scalar_false(&f, t_logical4, {}, false);
    pos[0] = pos[1] = 7;
    loc(f_maxlc, whole, arr, &scalar_false);
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(pos[1], 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ArrayIntrinsics, MaxlocErrors)
{
    std::int32_t a[4] = {3, 7, 7, 1}, out[2] = {5, 5};
    Array arr(a, t_int4, {2, 2});
    Result res(out, t_int4, 1);
    std::int32_t dim = 0;
    loc(f_maxlc, res, arr, nullptr, &dim);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1377);
    EXPECT_EQ(reports[0].texts, (std::vector<std::string>{"MAXLOC", "ARRAY"}));
    EXPECT_EQ(out[0], 5);
    std::int32_t m[3] = {1, 1, 1};
    Array mask(m, t_logical4, {3, 1});
    Result res2(out, t_int4, 1);
    loc(f_minlc, res2, arr, &mask);
    EXPECT_EQ(reports.back().number, 1378);
    EXPECT_EQ(reports.back().texts, (std::vector<std::string>{"MINLOC"}));
    EXPECT_EQ(res2.extents[0], 0);
    EXPECT_EQ(res2.strides[0], 0);
    std::int32_t e[1];
    Array empty(e, t_int4, {3, 0});
    loc(f_maxlc, res2, empty);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
}

void logical(void (*entry)(void **), Result &r, Array &m, std::int32_t *dim = nullptr)
{
    void *block[3] = {&r.rec, &m.rec, dim};
    entry(block);
}

TEST_F(ArrayIntrinsics, AllAnyCount)
{
    std::int32_t none[1] = {7};
    Array empty(none, t_logical4, {0});
    std::int32_t r[1] = {9};
    Result res(r, t_logical4, 0);
    logical(f_all, res, empty);
    EXPECT_EQ(r[0], 1);
    logical(f_any, res, empty);
    EXPECT_EQ(r[0], 0);
    Result count(r, t_int4, 0);
    r[0] = 9;
    logical(f_count, count, empty);
    EXPECT_EQ(r[0], 0);
    // LOGICAL(8) true through its high half only.
    std::uint32_t l8[4] = {0, 0, 0, 1};
    std::uint32_t out8[2] = {5, 5};
    Array m8(l8, t_logical8, {2});
    Result r8(out8, t_logical8, 0);
    logical(f_any, r8, m8);
    EXPECT_EQ(out8[0], 1u);
    EXPECT_EQ(out8[1], 0u);
    // COUNT(M, DIM=2) of a LOGICAL(1) (3, 5) into INTEGER(8).
    std::uint8_t m1[15] = {};
    for (int i = 0; i < 15; ++i)
        m1[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : i);
    Array m15(m1, t_logical1, {3, 5});
    std::int64_t c[3] = {};
    Result rc(c, t_int8, 1);
    std::int32_t dim = 2;
    logical(f_count, rc, m15, &dim);
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[1], 5);
    EXPECT_EQ(c[2], 5);
    EXPECT_EQ(rc.strides[0], 8);
    EXPECT_EQ(rc.extents[0], 3);
    // ALL(M, DIM=1) of shape (0, 4): four true elements.
    std::uint16_t l2[1];
    Array m04(l2, t_logical2, {0, 4});
    std::uint16_t a4[4] = {};
    Result ra(a4, t_logical2, 1);
    dim = 1;
    logical(f_all, ra, m04, &dim);
    for (auto v : a4)
        EXPECT_EQ(v, 1);
    EXPECT_EQ(ra.strides[0], 2);
    EXPECT_EQ(ra.extents[0], 4);
    EXPECT_TRUE(reports.empty());
    // ALL along DIM stops at a false element per vector.
    std::int32_t l4[6] = {1, 1, 0, 1, 3, 0};
    Array m23(l4, t_logical4, {2, 3});
    std::int32_t all[3];
    Result rall(all, t_logical4, 1);
    logical(f_all, rall, m23, &dim);
    EXPECT_EQ(all[0], 1);
    EXPECT_EQ(all[1], 0);
    EXPECT_EQ(all[2], 0);
    dim = 2;
    Array v(l4, t_logical4, {6});
    Result rv(all, t_logical4, 0);
    logical(f_all, rv, v, &dim);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1377);
    EXPECT_EQ(reports[0].texts, (std::vector<std::string>{"ALL", "MASK"}));
}

struct SizeBlock {
    void *result;
    std::int8_t rank;
    std::uint8_t flags, dim_type, result_type;
    const void *dim;
    const std::int32_t *ext[3];
};

struct BoundBlock {
    void *result;
    std::int8_t rank;
    std::uint8_t flags, result_type, pad;
    const std::int32_t *dim;
    const std::int32_t *b[6];
};

TEST_F(ArrayIntrinsics, SizeAndShape)
{
    std::int32_t e[3] = {3, -2, 4}, size = 99;
    SizeBlock sb{&size, 3, 0, 0, 3, nullptr, {&e[0], &e[1], &e[2]}};
    EXPECT_EQ(f_size(reinterpret_cast<void **>(&sb)), 0);
    EXPECT_EQ(size, 0);
    std::int32_t shape[3];
    struct {
        void *result;
        std::int8_t rank;
        std::uint8_t type, pad[2];
        const std::int32_t *ext[3];
    } shb{shape, 3, 3, {}, {&e[0], &e[1], &e[2]}};
    f_shape(reinterpret_cast<void **>(&shb));
    EXPECT_EQ(shape[0], 3);
    EXPECT_EQ(shape[1], 0);
    EXPECT_EQ(shape[2], 4);
    std::int32_t e57[2] = {5, 7};
    std::int8_t d1 = 2;
    std::int64_t size8 = -1;
    SizeBlock s2{&size8, 2, 0, 1, 4, &d1, {&e57[0], &e57[1]}};
    EXPECT_EQ(f_size(reinterpret_cast<void **>(&s2)), 7);
    EXPECT_EQ(size8, 7);
    s2.dim = nullptr;
    EXPECT_EQ(f_size(reinterpret_cast<void **>(&s2)), 35);
    EXPECT_TRUE(reports.empty());
    // Assumed size: 1394 without DIM and for the last dimension; returns 0.
    size = 99;
    std::int32_t d = 1;
    SizeBlock s3{&size, 2, 1, 3, 3, nullptr, {&e57[0], &e57[1]}};
    EXPECT_EQ(f_size(reinterpret_cast<void **>(&s3)), 0);
    EXPECT_EQ(reports.back().number, 1394);
    EXPECT_EQ(reports.back().texts, (std::vector<std::string>{"SIZE"}));
    EXPECT_EQ(size, 99);
    s3.dim = &d;
    EXPECT_EQ(f_size(reinterpret_cast<void **>(&s3)), 5);
    d = 2;
    EXPECT_EQ(f_size(reinterpret_cast<void **>(&s3)), 0);
    EXPECT_EQ(reports.size(), 2u);
    d = 3;
    EXPECT_EQ(f_size(reinterpret_cast<void **>(&s3)), 0);
    EXPECT_EQ(reports.back().number, 1377);
}

TEST_F(ArrayIntrinsics, Bounds)
{
    std::int32_t lo1 = 5, hi1 = 4, lo2 = -3, hi2 = 2;
    std::int64_t out[2] = {};
    BoundBlock b{out, 2, 1, 4, 0, nullptr, {&lo1, &hi1, &lo2, &hi2}};
    f_lbund(reinterpret_cast<void **>(&b));
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], -3);
    EXPECT_TRUE(reports.empty());
    out[0] = out[1] = 9;
    f_ubund(reinterpret_cast<void **>(&b));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1394);
    EXPECT_EQ(reports[0].texts, (std::vector<std::string>{"UBOUND"}));
    EXPECT_EQ(out[0], 9);
    b.flags = 0;
    f_ubund(reinterpret_cast<void **>(&b));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 2);
    std::int32_t d = 0, r4 = 77;
    BoundBlock b4{&r4, 2, 0, 3, 0, &d, {&lo1, &hi1, &lo2, &hi2}};
    f_ubund(reinterpret_cast<void **>(&b4));
    EXPECT_EQ(reports.back().number, 1377);
    EXPECT_EQ(reports.back().texts, (std::vector<std::string>{"UBOUND", "ARRAY"}));
    d = 2;
    f_lbund(reinterpret_cast<void **>(&b4));
    EXPECT_EQ(r4, -3);
}

// Blocks of arrays of more than seven dimensions carry every dimension.
TEST_F(ArrayIntrinsics, InquiryOfNineDimensions)
{
    std::int32_t e[9] = {1, 2, 1, 1, 1, 1, 1, 3, 4}, shape[9] = {};
    struct {
        void *result;
        std::int8_t rank;
        std::uint8_t type, pad[2];
        const std::int32_t *ext[9];
    } shb{shape, 9, 3, {}, {}};
    for (int i = 0; i < 9; ++i)
        shb.ext[i] = &e[i];
    f_shape(reinterpret_cast<void **>(&shb));
    EXPECT_EQ(shape[7], 3);
    EXPECT_EQ(shape[8], 4);
    std::int32_t size = 0, d9 = 9;
    struct {
        SizeBlock head;
        const std::int32_t *more[6];
    } big{{&size, 9, 0, 3, 3, &d9, {&e[0], &e[1], &e[2]}}, {&e[3], &e[4], &e[5], &e[6], &e[7], &e[8]}};
    EXPECT_EQ(f_size(reinterpret_cast<void **>(&big)), 4);
    std::int32_t lo = -1, hi[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8}, out[9] = {};
    struct {
        void *result;
        std::int8_t rank;
        std::uint8_t flags, result_type, pad;
        const std::int32_t *dim;
        const std::int32_t *b[18];
    } bb{out, 9, 0, 3, 0, nullptr, {}};
    for (int i = 0; i < 9; ++i) {
        bb.b[2 * i] = &lo;
        bb.b[2 * i + 1] = &hi[i];
    }
    f_ubund(reinterpret_cast<void **>(&bb));
    EXPECT_EQ(out[7], 7);
    EXPECT_EQ(out[8], 8);
    f_lbund(reinterpret_cast<void **>(&bb));
    EXPECT_EQ(out[8], -1);
    EXPECT_TRUE(reports.empty());
}

} // namespace
