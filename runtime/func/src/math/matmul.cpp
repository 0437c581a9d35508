// MATMUL of REAL and COMPLEX operands: the generic drivers and the REAL(8)
// entries in BLAS form.
#include "intrinsic/intrinsic_lib.h"
#include "math_lib.h"

#include <type_traits>

using namespace rzv::math;
using rzv::intrinsic::ArrayArgumentRecord;

namespace {

inline std::int32_t ext(const ArrayArgumentRecord &r, int i)
{
    std::int32_t e = *r.dims[i].extent_cell;
    return e < 0 ? 0 : e;
}

struct Operand {
    const char *base;
    int rank;
    std::int32_t n1, n2, s1, s2; // extents, element strides
};

Operand read(const ArrayArgumentRecord &r, std::int32_t elen)
{
    Operand o{static_cast<const char *>(r.data_address), r.rank, ext(r, 0), 0, *r.dims[0].stride_cell / elen, 0};
    if (r.rank >= 2) {
        o.n2 = ext(r, 1);
        o.s2 = *r.dims[1].stride_cell / elen;
    }
    return o;
}

// Element families: the register family accumulates in the x87 extended
// registers; the software family in REAL(16) operations.
template <class T> struct Real {
    using Acc = long double;
    static constexpr std::int32_t size = sizeof(T);
    static Acc zero() { return 0; }
    static void term(Acc &s, const char *a, const char *b)
    {
        T x, y;
        std::memcpy(&x, a, sizeof x);
        std::memcpy(&y, b, sizeof y);
        s += static_cast<long double>(x) * y;
    }
    static void add_stored(Acc &s, const char *c)
    {
        T v;
        std::memcpy(&v, c, sizeof v);
        s += v;
    }
    static void store(char *c, const Acc &s)
    {
        T v = static_cast<T>(s);
        std::memcpy(c, &v, sizeof v);
    }
};

template <class T> struct Complex {
    struct Acc {
        long double re, im;
    };
    static constexpr std::int32_t size = 2 * sizeof(T);
    static Acc zero() { return {0, 0}; }
    static void term(Acc &s, const char *a, const char *b)
    {
        T ar, ai, br, bi;
        std::memcpy(&ar, a, sizeof ar);
        std::memcpy(&ai, a + sizeof(T), sizeof ai);
        std::memcpy(&br, b, sizeof br);
        std::memcpy(&bi, b + sizeof(T), sizeof bi);
        s.re += static_cast<long double>(br) * ar - static_cast<long double>(ai) * bi;
        s.im += static_cast<long double>(bi) * ar + static_cast<long double>(ai) * br;
    }
    static void add_stored(Acc &s, const char *c)
    {
        T re, im;
        std::memcpy(&re, c, sizeof re);
        std::memcpy(&im, c + sizeof(T), sizeof im);
        s.re += re;
        s.im += im;
    }
    static void store(char *c, const Acc &s)
    {
        T re = static_cast<T>(s.re), im = static_cast<T>(s.im);
        std::memcpy(c, &re, sizeof re);
        std::memcpy(c + sizeof(T), &im, sizeof im);
    }
};

struct Q {
    unsigned char b[16];
};

struct Quad {
    using Acc = Q;
    static constexpr std::int32_t size = 16;
    static Acc zero() { return Q{}; }
    static void term(Acc &s, const char *a, const char *b)
    {
        Q t;
        g_aqmq(t.b, a, b);
        g_aqaq(s.b, s.b, t.b);
    }
    static void add_stored(Acc &s, const char *c) { g_aqaq(s.b, s.b, c); }
    static void store(char *c, const Acc &s) { std::memcpy(c, s.b, 16); }
};

struct Quad2 {
    struct Acc {
        Q re, im;
    };
    static constexpr std::int32_t size = 32;
    static Acc zero() { return Acc{}; }
    static void term(Acc &s, const char *a, const char *b)
    {
        Q t1, t2, t3, t4, d;
        g_aqmq(t1.b, a, b);
        g_aqmq(t2.b, a + 16, b + 16);
        g_aqsq(d.b, t1.b, t2.b);
        g_aqaq(s.re.b, s.re.b, d.b);
        g_aqmq(t3.b, a, b + 16);
        g_aqmq(t4.b, a + 16, b);
        g_aqaq(d.b, t3.b, t4.b);
        g_aqaq(s.im.b, s.im.b, d.b);
    }
    static void add_stored(Acc &s, const char *c)
    {
        g_aqaq(s.re.b, s.re.b, c);
        g_aqaq(s.im.b, s.im.b, c + 16);
    }
    static void store(char *c, const Acc &s)
    {
        std::memcpy(c, s.re.b, 16);
        std::memcpy(c + 16, s.im.b, 16);
    }
};

template <class F> constexpr bool software = std::is_same_v<F, Quad> || std::is_same_v<F, Quad2>;

template <class F> void matmul(void **block)
{
    auto &result = *static_cast<ArrayArgumentRecord *>(block[0]);
    constexpr std::int32_t L = F::size;
    Operand a = read(*static_cast<const ArrayArgumentRecord *>(block[1]), L);
    Operand b = read(*static_cast<const ArrayArgumentRecord *>(block[2]), L);
    std::int32_t inner = a.rank == 2 ? a.n2 : a.n1;
    if (inner != b.n1) {
        report(1375, nullptr, nullptr, nullptr, 0, nullptr, 0);
        for (int i = 0; i < result.rank && i < rzv::intrinsic::max_rank; ++i) {
            *result.dims[i].stride_cell = 0;
            *result.dims[i].extent_cell = 0;
        }
        return;
    }
    bool matrix = a.rank == 2 && b.rank == 2;
    std::int32_t rows = a.rank == 2 ? a.n1 : b.n2, cols = matrix ? b.n2 : 1;
    *result.dims[0].stride_cell = L;
    *result.dims[0].extent_cell = rows;
    if (matrix) {
        *result.dims[1].stride_cell = L * a.n1;
        *result.dims[1].extent_cell = b.n2;
    }
    char *c = static_cast<char *>(result.data_address);
    auto A = [&](std::int32_t i, std::int32_t k) {
        return a.base + (static_cast<std::intptr_t>(i) * a.s1 + static_cast<std::intptr_t>(k) * a.s2) * L;
    };
    auto B = [&](std::int32_t k, std::int32_t j) {
        return b.base + (static_cast<std::intptr_t>(k) * b.s1 + static_cast<std::intptr_t>(j) * b.s2) * L;
    };
    std::int64_t count = static_cast<std::int64_t>(rows) * cols;
    if (a.n1 == 0 || b.n1 == 0 || (a.rank == 2 && a.n2 == 0) || (b.rank == 2 && b.n2 == 0)) {
        std::memset(c, 0, static_cast<std::size_t>(count) * L);
        return;
    }
    if (a.rank == 1) {
        for (std::int32_t j = 0; j < b.n2; ++j) {
            auto s = F::zero();
            for (std::int32_t k = 0; k < b.n1; ++k)
                F::term(s, a.base + static_cast<std::intptr_t>(k) * a.s1 * L, B(k, j));
            F::store(c + static_cast<std::intptr_t>(j) * L, s);
        }
        return;
    }
    if (b.rank == 1) {
        for (std::int32_t i = 0; i < a.n1; ++i) {
            auto s = F::zero();
            for (std::int32_t k = 0; k < a.n2; ++k)
                F::term(s, A(i, k), b.base + static_cast<std::intptr_t>(k) * b.s1 * L);
            F::store(c + static_cast<std::intptr_t>(i) * L, s);
        }
        return;
    }
    std::memset(c, 0, static_cast<std::size_t>(count) * L);
    auto C = [&](std::int32_t i, std::int32_t j) { return c + (static_cast<std::intptr_t>(j) * a.n1 + i) * L; };
    // The software family adds one term at a time in memory; the register
    // family a block of up to 8 terms, stored once per block.
    std::int32_t kb = software<F> ? 1 : 8;
    for (std::int32_t k0 = 0; k0 < a.n2; k0 += kb) {
        std::int32_t k1 = k0 + kb < a.n2 ? k0 + kb : a.n2;
        for (std::int32_t j = 0; j < b.n2; ++j)
            for (std::int32_t i = 0; i < a.n1; ++i) {
                auto s = F::zero();
                for (std::int32_t k = k0; k < k1; ++k)
                    F::term(s, A(i, k), B(k, j));
                F::add_stored(s, C(i, j));
                F::store(C(i, j), s);
            }
    }
}

bool both_aligned(void **block)
{
    auto a = reinterpret_cast<std::uintptr_t>(static_cast<const ArrayArgumentRecord *>(block[1])->data_address);
    auto b = reinterpret_cast<std::uintptr_t>(static_cast<const ArrayArgumentRecord *>(block[2])->data_address);
    return a % 8 == 0 && b % 8 == 0;
}

inline std::int32_t ext_of(const void *rec, int i)
{
    return ext(*static_cast<const ArrayArgumentRecord *>(rec), i);
}

} // namespace

extern "C" {

RZV_CDECL void g_matmlr(void **block) { matmul<Real<float>>(block); }
RZV_CDECL void rzv_gmd2(void **block) { matmul<Real<double>>(block); }
RZV_CDECL void g_matmld(void **block)
{
    if (both_aligned(block)) {
        rzv_gmd2(block);
        return;
    }
    matmul<Real<double>>(block);
}
RZV_CDECL void g_matmlq(void **block) { matmul<Quad>(block); }
RZV_CDECL void g_matmlc(void **block) { matmul<Complex<float>>(block); }
RZV_CDECL void rzv_gmx2(void **block) { matmul<Complex<double>>(block); }
RZV_CDECL void g_matmlx(void **block)
{
    if (both_aligned(block)) {
        rzv_gmx2(block);
        return;
    }
    matmul<Complex<double>>(block);
}
RZV_CDECL void g_matmlz(void **block) { matmul<Quad2>(block); }

RZV_CDECL void g_mt21blasd(void **block)
{
    auto &y = *static_cast<const ArrayArgumentRecord *>(block[0]);
    auto &a = *static_cast<const ArrayArgumentRecord *>(block[1]);
    auto &x = *static_cast<const ArrayArgumentRecord *>(block[2]);
    const auto *c = static_cast<const ArrayArgumentRecord *>(block[3]);
    const char *trans = static_cast<const char *>(block[4]);
    std::int32_t m = ext(a, 0), n = ext(a, 1), nx = ext(x, 0);
    bool t = *trans == 'T';
    if ((t ? m : n) != nx) {
        report(1375, nullptr, nullptr, nullptr, 0, nullptr, 0);
        return;
    }
    std::int32_t incx = *x.dims[0].stride_cell / 8, incy = *y.dims[0].stride_cell / 8;
    double alpha = *static_cast<const double *>(block[5]);
    // An empty sum: the kernel only applies BETA (and the added vector).
    if ((t ? m : n) == 0) {
        (t ? m : n) = 1;
        alpha = 0.0;
    }
    std::int32_t lda = *static_cast<const std::int32_t *>(block[7]);
    if (lda == 0)
        lda = 1;
    const auto *beta = static_cast<const double *>(block[6]);
    auto *ya = static_cast<double *>(y.data_address);
    auto *aa = static_cast<const double *>(a.data_address);
    auto *xa = static_cast<const double *>(x.data_address);
    if (!c) {
        rzv_gdgemv(trans, &m, &n, &alpha, aa, &lda, xa, &incx, beta, ya, &incy);
        return;
    }
    std::int32_t incc = *c->dims[0].stride_cell / 8;
    rzv_gdgemva(trans, &m, &n, &alpha, aa, &lda, xa, &incx, static_cast<const double *>(c->data_address), &incc,
                beta, ya, &incy);
}

RZV_CDECL void g_mt22blasd(void **block)
{
    auto &c = *static_cast<const ArrayArgumentRecord *>(block[0]);
    const void *a = block[1], *b = block[2];
    const auto *d = static_cast<const ArrayArgumentRecord *>(block[3]);
    const char *ta = static_cast<const char *>(block[4]), *tb = static_cast<const char *>(block[5]);
    std::int32_t ma = ext_of(a, 0), na = ext_of(a, 1), mb = ext_of(b, 0), nb = ext_of(b, 1);
    bool at = *ta == 'T', bt = *tb == 'T';
    std::int32_t ka = at ? ma : na, kb = bt ? nb : mb;
    if (ka != kb) {
        report(1375, nullptr, nullptr, nullptr, 0, nullptr, 0);
        return;
    }
    std::int32_t M = at ? na : ma, K = ka, N = bt ? mb : nb;
    auto ld = [&](int word) {
        std::int32_t v = *static_cast<const std::int32_t *>(block[word]);
        return v == 0 ? 1 : v;
    };
    std::int32_t lda = ld(9), ldb = ld(10);
    const auto *ldc = static_cast<const std::int32_t *>(block[8]);
    auto *cd = static_cast<double *>(c.data_address);
    rzv_gdgemm(ta, tb, &M, &N, &K, static_cast<const double *>(block[6]),
               static_cast<const double *>(static_cast<const ArrayArgumentRecord *>(a)->data_address), &lda,
               static_cast<const double *>(static_cast<const ArrayArgumentRecord *>(b)->data_address), &ldb,
               static_cast<const double *>(block[7]), cd, ldc);
    if (d)
        rzv_gdl_gema(&M, &N, static_cast<const double *>(d->data_address),
                     static_cast<const std::int32_t *>(block[11]), cd, ldc);
}

} // extern "C"
