// MATMUL drivers of the math library and the REAL(8) BLAS-form kernels.
#include "array_records.h"
#include "math_lib.h"
#include "monitor_stub.h"

#include <cmath>

using namespace rzv::intrinsic;

namespace {

using Matmul = MonitorFixture;

void call(void (*entry)(void **), Result &r, Array &a, Array &b)
{
    void *block[3] = {&r.rec, &a.rec, &b.rec};
    entry(block);
}

TEST_F(Matmul, EmptyInnerDimensionGivesZeros)
{
    double a[1], b[1], c[12];
    for (double &v : c)
        v = 5;
    Array ma(a, t_real8, {3, 0}), mb(b, t_real8, {0, 4});
    Result r(c, t_real8, 2);
    call(g_matmld, r, ma, mb);
    for (double v : c)
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(r.extents[0], 3);
    EXPECT_EQ(r.extents[1], 4);
    EXPECT_EQ(r.strides[0], 8);
    EXPECT_EQ(r.strides[1], 24);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Matmul, NonConformingOperandsReport1375)
{
    float v[4] = {}, m[6] = {}, c[2] = {7, 7};
    Array a(v, t_real4, {4}), b(m, t_real4, {3, 2});
    Result r(c, t_real4, 1);
    call(g_matmlr, r, a, b);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1375);
    EXPECT_EQ(reports[0].insert_count, 0);
    EXPECT_EQ(r.extents[0], 0);
    EXPECT_EQ(r.strides[0], 0);
    EXPECT_EQ(c[0], 7.0f);
}

TEST_F(Matmul, ProductsOfEveryShape)
{
    // A 2 x 3 = ((1, 2, 3), (4, 5, 6)) by rows; B 3 x 2.
    double a[6] = {1, 4, 2, 5, 3, 6}, b[6] = {7, 9, 11, 8, 10, 12}, c[4] = {};
    Array ma(a, t_real8, {2, 3}), mb(b, t_real8, {3, 2});
    Result r(c, t_real8, 2);
    call(g_matmld, r, ma, mb);
    EXPECT_EQ(c[0], 58.0);
    EXPECT_EQ(c[1], 139.0);
    EXPECT_EQ(c[2], 64.0);
    EXPECT_EQ(c[3], 154.0);
    // The same from unaligned copies.
    alignas(8) char buf[2 * 48 + 8];
    std::memcpy(buf + 4, a, 48);
    std::memcpy(buf + 52, b, 48);
    Array ua(buf + 4, t_real8, {2, 3}), ub(buf + 52, t_real8, {3, 2});
    double c2[4] = {};
    Result r2(c2, t_real8, 2);
    call(g_matmld, r2, ua, ub);
    EXPECT_EQ(std::memcmp(c, c2, sizeof c), 0);
    // Vector times matrix and matrix times vector, B read backwards.
    double x[3] = {1, 1, 1}, y[2];
    Array vx(x, t_real8, {3});
    Result ry(y, t_real8, 1);
    call(g_matmld, ry, vx, mb);
    EXPECT_EQ(y[0], 27.0);
    EXPECT_EQ(y[1], 30.0);
    EXPECT_EQ(ry.extents[0], 2);
    Array back(b + 2, t_real8, {3});
    back.strides[0] = -8;
    call(g_matmld, ry, ma, back);
    EXPECT_EQ(y[0], 1 * 11 + 2 * 9 + 3 * 7.0);
    EXPECT_EQ(y[1], 4 * 11 + 5 * 9 + 6 * 7.0);
    // COMPLEX(4): (1+2i)(3+4i) = -5+10i.
    float ca[2] = {1, 2}, cb[2] = {3, 4}, cc[2];
    Array za(ca, t_complex4, {1, 1}), zb(cb, t_complex4, {1, 1});
    Result rz(cc, t_complex4, 2);
    call(g_matmlc, rz, za, zb);
    EXPECT_EQ(cc[0], -5.0f);
    EXPECT_EQ(cc[1], 10.0f);
    EXPECT_EQ(rz.strides[0], 8);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Matmul, RealFourIsRoundedOncePerBlockOfEight)
{
    // 2**24 and 17 ones: the matrix product rounds after each block of 8
    // terms (2**24 + 7 to 2**24 + 8, then + 8, then the exact + 2); a
    // vector product rounds the whole sum 2**24 + 17 once, a tie to even.
    float a[18], b[18], c[1];
    for (int k = 0; k < 18; ++k) {
        a[k] = 1.0f;
        b[k] = k == 0 ? 16777216.0f : 1.0f;
    }
    Array ma(a, t_real4, {1, 18}), mb(b, t_real4, {18, 1});
    Result r(c, t_real4, 2);
    call(g_matmlr, r, ma, mb);
    EXPECT_EQ(c[0], 16777216.0f + 18.0f);
    Array va(a, t_real4, {18});
    Result rv(c, t_real4, 1);
    call(g_matmlr, rv, va, mb);
    EXPECT_EQ(c[0], 16777216.0f + 16.0f);
}

TEST_F(Matmul, QuadOperands)
{
    // 2.0 * 3.0 in REAL(16).
    std::uint32_t two[4] = {0, 0, 0, 0x40000000u}, three[4] = {0, 0, 0, 0x40008000u}, out[4];
    Array a(two, t_real16, {1, 1}), b(three, t_real16, {1, 1});
    Result r(out, t_real16, 2);
    call(g_matmlq, r, a, b);
    EXPECT_EQ(out[3], 0x40018000u);
    EXPECT_EQ(out[0] | out[1] | out[2], 0u);
}

struct Blas22 {
    void *c, *a, *b, *d;
    const char *ta, *tb;
    const double *alpha, *beta;
    const std::int32_t *ldc, *lda, *ldb, *ldd;
};

TEST_F(Matmul, BlasForms)
{
    double a[6] = {1, 4, 2, 5, 3, 6}, b[6] = {7, 9, 11, 8, 10, 12}, c[4] = {1, 2, 3, 4}, keep[4];
    std::memcpy(keep, c, sizeof c);
    Array ma(a, t_real8, {2, 0}), mb(b, t_real8, {0, 2});
    Array mc(c, t_real8, {2, 2});
    double one = 1, zero = 0;
    std::int32_t two = 2, three = 3;
    Blas22 blk{&mc.rec, &ma.rec, &mb.rec, nullptr, "N", "N", &one, &one, &two, &two, &three, nullptr};
    g_mt22blasd(reinterpret_cast<void **>(&blk));
    EXPECT_EQ(std::memcmp(c, keep, sizeof c), 0);
    Array fa(a, t_real8, {2, 3}), fb(b, t_real8, {3, 2});
    double d[4] = {100, 100, 100, 100};
    Array md(d, t_real8, {2, 2});
    Blas22 full{&mc.rec, &fa.rec, &fb.rec, &md.rec, "N", "N", &one, &zero, &two, &two, &three, &two};
    g_mt22blasd(reinterpret_cast<void **>(&full));
    EXPECT_EQ(c[0], 158.0);
    EXPECT_EQ(c[3], 254.0);
    // B transposed: op(B) = B' is 2 x 3, so A' (3 x 2) by B' (2 x 3) = 3 x 3.
    double c9[9];
    Array m9(c9, t_real8, {3, 3});
    std::int32_t ldc3 = 3;
    Blas22 tt{&m9.rec, &fa.rec, &fb.rec, nullptr, "T", "T", &one, &zero, &ldc3, &two, &three, nullptr};
    g_mt22blasd(reinterpret_cast<void **>(&tt));
    // (A' B')(i, j) = sum_k A(k, i) B(j, k).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(c9[i + 3 * j], a[0 + 2 * i] * b[j + 3 * 0] + a[1 + 2 * i] * b[j + 3 * 1]) << i << j;
    EXPECT_TRUE(reports.empty());
    // Non-conforming: nothing written.
    Blas22 bad{&mc.rec, &fa.rec, &fa.rec, nullptr, "N", "N", &one, &zero, &two, &two, &two, nullptr};
    std::memcpy(keep, c, sizeof c);
    g_mt22blasd(reinterpret_cast<void **>(&bad));
    EXPECT_EQ(reports.back().number, 1375);
    EXPECT_EQ(std::memcmp(c, keep, sizeof c), 0);
}

TEST_F(Matmul, MatrixVectorKernel)
{
    double a[6] = {1, 4, 2, 5, 3, 6}, x[3] = {1, 2, 3}, y[2] = {NAN, 7};
    std::int32_t m = 2, n = 3, lda = 2, inc = 1;
    double zero = 0, one = 1;
    rzv_gdgemv("N", &m, &n, &zero, a, &lda, x, &inc, &one, y, &inc);
    EXPECT_TRUE(std::isnan(y[0]));
    EXPECT_EQ(y[1], 7.0);
    rzv_gdgemv("N", &m, &n, &one, a, &lda, x, &inc, &zero, y, &inc);
    EXPECT_EQ(y[0], 14.0);
    EXPECT_EQ(y[1], 32.0);
    // Transposed with x of stride 2 and y backwards.
    double xs[4] = {1, 0, 1, 0}, yt[3] = {1, 1, 1};
    std::int32_t two = 2, mone = -1;
    rzv_gdgemv("t", &m, &n, &one, a, &lda, xs, &two, &one, yt, &mone);
    EXPECT_EQ(yt[2], 6.0);
    EXPECT_EQ(yt[0], 10.0);
    // Bad letter or LDA below M: y untouched.
    rzv_gdgemv("X", &m, &n, &one, a, &lda, x, &inc, &zero, y, &inc);
    std::int32_t small = 1;
    rzv_gdgemv("N", &m, &n, &one, a, &small, x, &inc, &zero, y, &inc);
    EXPECT_EQ(y[0], 14.0);
    // With an added vector and N = 0: y + c, BETA not applied.
    double c[2] = {1, 2};
    std::int32_t nz = 0;
    double beta = 5;
    rzv_gdgemva("N", &m, &nz, &one, a, &lda, x, &inc, c, &inc, &beta, y, &inc);
    EXPECT_EQ(y[0], 15.0);
    EXPECT_EQ(y[1], 34.0);
    // Tall transposed product with a strided x: blocks of 512 rows.
    std::vector<double> big(1000, 1.0), xv(2000, 0.5);
    std::int32_t M = 1000, N = 1, LDA = 1000;
    double ty = 0;
    rzv_gdgemv("T", &M, &N, &one, big.data(), &LDA, xv.data(), &two, &zero, &ty, &inc);
    EXPECT_EQ(ty, 500.0);
    // The BLAS-form entry with an empty sum applies BETA only.
    Array ma(a, t_real8, {0, 2}), vx(x, t_real8, {0}), vy(y, t_real8, {2});
    struct {
        void *y, *a, *x, *c;
        const char *t;
        const double *alpha, *beta;
        const std::int32_t *lda;
    } blk{&vy.rec, &ma.rec, &vx.rec, nullptr, "T", &one, &beta, &small};
    g_mt21blasd(reinterpret_cast<void **>(&blk));
    EXPECT_EQ(y[0], 75.0);
    EXPECT_EQ(y[1], 170.0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Matmul, BlockedProductMatchesTheSimpleSum)
{
    // Sizes across the blocking rules: M = 65 (blocks 56 and 9), K = 130,
    // N = 257 (column blocks 224 and 33).
    const std::int32_t M = 65, K = 130, N = 257;
    std::vector<double> a(M * K), b(K * N), c(M * N, NAN), want(M * N);
    for (int i = 0; i < M * K; ++i)
        a[i] = (i % 7) - 3;
    for (int i = 0; i < K * N; ++i)
        b[i] = (i % 5) - 2;
    for (int j = 0; j < N; ++j)
        for (int i = 0; i < M; ++i) {
            double s = 0;
            for (int k = 0; k < K; ++k)
                s += 2 * a[i + k * M] * b[k + j * K];
            want[i + j * M] = s;
        }
    double alpha = 2, beta = 0;
    rzv_gdgemm("N", "N", &M, &N, &K, &alpha, a.data(), &M, b.data(), &K, &beta, c.data(), &M);
    EXPECT_EQ(c, want);
    std::int32_t one = 1;
    EXPECT_EQ(rzv_glsame("t", "T", one, one), 1);
    EXPECT_EQ(rzv_glsame("n", "T", one, one), 0);
}

} // namespace
