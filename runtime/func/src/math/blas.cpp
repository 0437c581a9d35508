// REAL(8) matrix-vector and matrix-matrix kernels in the argument forms of
// DGEMV and DGEMM. Argument errors are silent; the work arrays and column
// distances are static, so calls must not overlap.
#include "math_lib.h"

using namespace rzv::math;

namespace {

bool upper_equal(char a, char b)
{
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return a == b || up(a) == up(b);
}

// First element of a vector of len elements with increment inc.
inline std::int32_t first(std::int32_t len, std::int32_t inc)
{
    return inc > 0 ? 0 : -(len - 1) * inc;
}

constexpr std::int32_t block_rows = 512;

struct GemvStatic {
    std::int32_t lda, lda_bytes;
    double xblock[block_rows], yblock[block_rows];
};

// The SSE2 library keeps only rzv_gdgemmx of these.
[[maybe_unused]] GemvStatic gemv_static, gemva_static;

// The product of both forms: y := beta*y + alpha*op(A)*x (+ c when given).
[[maybe_unused]] void gemv(GemvStatic &st, char trans, std::int32_t m, std::int32_t n, double alpha, const double *a,
          std::int32_t lda, const double *x, std::int32_t incx, const double *c, std::int32_t incc, double beta,
          double *y, std::int32_t incy)
{
    st.lda = lda;
    st.lda_bytes = lda * 8;
    bool t = !upper_equal(trans, 'N');
    std::int32_t leny = t ? n : m, lenx = t ? m : n;
    std::int32_t ky = first(leny, incy), kx = first(lenx, incx), kc = c ? first(leny, incc) : 0;
    auto add_c = [&] {
        for (std::int32_t i = 0, iy = ky, ic = kc; i < leny; ++i, iy += incy, ic += incc)
            y[iy] += c[ic];
    };
    if (c && (m == 0 || n == 0)) {
        add_c();
        return;
    }
    if (beta != 1) {
        for (std::int32_t i = 0, iy = ky; i < leny; ++i, iy += incy)
            y[iy] = beta == 0 ? 0.0 : beta * y[iy];
    }
    if (alpha == 0) {
        if (c)
            add_c();
        return;
    }
    if (t) {
        // Strided x goes through the work array in blocks of 512 rows; each
        // block adds its own alpha-scaled partial sum.
        std::int32_t rows = incx == 1 ? m : block_rows;
        for (std::int32_t i0 = 0; i0 < m; i0 += rows) {
            std::int32_t nr = m - i0 < rows ? m - i0 : rows;
            const double *xb = x + kx + i0;
            if (incx != 1) {
                for (std::int32_t i = 0; i < nr; ++i)
                    st.xblock[i] = x[kx + (i0 + i) * incx];
                xb = st.xblock;
            }
            for (std::int32_t j = 0, jy = ky; j < n; ++j, jy += incy) {
                const double *col = a + static_cast<std::intptr_t>(j) * lda + i0;
                long double dot = 0;
                for (std::int32_t i = 0; i < nr; ++i)
                    dot += col[i] * static_cast<long double>(xb[i]);
                y[jy] += alpha * static_cast<double>(dot);
            }
        }
    } else {
        for (std::int32_t j = 0, jx = kx; j < n; ++j, jx += incx) {
            double f = alpha * x[jx];
            const double *col = a + static_cast<std::intptr_t>(j) * lda;
            for (std::int32_t i = 0, iy = ky; i < m; ++i, iy += incy)
                y[iy] += f * col[i];
        }
    }
    if (c)
        add_c();
}

bool trans_letter(char t)
{
    return upper_equal(t, 'N') || upper_equal(t, 'T') || upper_equal(t, 'C');
}

constexpr std::int32_t ldw = 64;
[[maybe_unused]] alignas(64) double worka[64 * 64 + 8];
[[maybe_unused]] alignas(64) double workb[64 * 256 + 8];
struct GemmStatic {
    std::int32_t lda_bytes, ldb_bytes, ldc_bytes, ldw_bytes;
} gemm_static;
struct GemaStatic {
    std::int32_t ldd_bytes, ldc_bytes;
} gema_static;

std::int32_t block_of(std::int32_t d)
{
    std::int32_t b = 64;
    std::int32_t r = d % 64;
    if (d >= 65 && r >= 1 && r <= 7)
        b = 56;
    return b < d ? b : d;
}

std::int32_t column_block(std::int32_t n)
{
    std::int32_t b = n < 256 ? n : 256;
    std::int32_t r = n % 256;
    if (n > 256 && r >= 1 && r <= 31)
        b = (224 + r) / 8 * 8;
    return b < n ? b : n;
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t rzv_glsame(const char *ca, const char *cb, std::int32_t, std::int32_t)
{
    return upper_equal(*ca, *cb) ? 1 : 0;
}

#ifndef RZQ_SSE2_BUILD   // the SSE2 library has its own DGEMV and DGEMM
RZV_CDECL void rzv_gdgemv(const char *trans, const std::int32_t *m, const std::int32_t *n, const double *alpha,
                          const double *a, const std::int32_t *lda, const double *x, const std::int32_t *incx,
                          const double *beta, double *y, const std::int32_t *incy)
{
    char t = *trans;
    if (!(upper_equal(t, 'N') || upper_equal(t, 'T') || upper_equal(t, 'C')) || *m < 0 || *n < 0 ||
        *lda < (*m > 1 ? *m : 1) || *incx == 0 || *incy == 0)
        return;
    if (*m == 0 || *n == 0 || (*alpha == 0 && *beta == 1))
        return;
    gemv(gemv_static, t, *m, *n, *alpha, a, *lda, x, *incx, nullptr, 0, *beta, y, *incy);
}

RZV_CDECL void rzv_gdgemva(const char *trans, const std::int32_t *m, const std::int32_t *n, const double *alpha,
                           const double *a, const std::int32_t *lda, const double *x, const std::int32_t *incx,
                           const double *c, const std::int32_t *incc, const double *beta, double *y,
                           const std::int32_t *incy)
{
    char t = *trans;
    if (!(upper_equal(t, 'N') || upper_equal(t, 'T') || upper_equal(t, 'C')) || *m < 0 || *n < 0 ||
        *lda < (*m > 1 ? *m : 1) || *incx == 0 || *incc == 0 || *incy == 0)
        return;
    gemv(gemva_static, t, *m, *n, *alpha, a, *lda, x, *incx, c, *incc, *beta, y, *incy);
}
#endif

RZV_CDECL void rzv_gdgemmx(const char *transa, const char *transb, const std::int32_t *pm, const std::int32_t *pn,
                           const std::int32_t *pk, const double *palpha, const double *a, const std::int32_t *plda,
                           const double *b, const std::int32_t *pldb, const double *pbeta, double *c,
                           const std::int32_t *pldc, double *wa, double *wb, const std::int32_t *pldw, std::int32_t,
                           std::int32_t)
{
    std::int32_t m = *pm, n = *pn, k = *pk, lda = *plda, ldb = *pldb, ldc = *pldc, lw = *pldw;
    double alpha = *palpha, beta = *pbeta;
    bool na = upper_equal(*transa, 'N'), nb = upper_equal(*transb, 'N');
    auto max1 = [](std::int32_t v) { return v > 1 ? v : 1; };
    if (!trans_letter(*transa) || !trans_letter(*transb) || m < 0 || n < 0 || k < 0 ||
        lda < max1(na ? m : k) || ldb < max1(nb ? k : n) || ldc < max1(m))
        return;
    gemm_static = {lda * 8, ldb * 8, ldc * 8, lw * 8};
    auto C = [&](std::int32_t i, std::int32_t j) -> double & { return c[i + static_cast<std::intptr_t>(j) * ldc]; };
    if (m == 0 || n == 0 || ((alpha == 0 || k == 0) && beta == 1))
        return;
    if (alpha == 0 || k == 0) {
        for (std::int32_t j = 0; j < n; ++j)
            for (std::int32_t i = 0; i < m; ++i)
                C(i, j) = beta == 0 ? 0.0 : beta * C(i, j);
        return;
    }
    auto opA = [&](std::int32_t i, std::int32_t kk) {
        return na ? a[i + static_cast<std::intptr_t>(kk) * lda] : a[kk + static_cast<std::intptr_t>(i) * lda];
    };
    auto opB = [&](std::int32_t kk, std::int32_t j) {
        return nb ? b[kk + static_cast<std::intptr_t>(j) * ldb] : b[j + static_cast<std::intptr_t>(kk) * ldb];
    };
    std::int32_t KB = block_of(k), MB = block_of(m);
    std::int32_t NB = nb ? column_block(n) : (n < 256 ? n : 256);
    auto mn = [](std::int32_t p, std::int32_t q) { return p < q ? p : q; };
    bool copy_b = !nb || (k > KB && (static_cast<std::int64_t>(mn(lda, 1024) + 64) * KB +
                                     static_cast<std::int64_t>(mn(ldb, 1024)) * NB) / 1024 > 240);
    for (std::int32_t jj = 0; jj < n; jj += NB) {
        std::int32_t jb = mn(NB, n - jj);
        for (std::int32_t kk = 0; kk < k; kk += KB) {
            std::int32_t kb = mn(KB, k - kk);
            double beta_k = kk == 0 ? beta : 1.0;
            // op(B) of the block, inner index fastest: alpha applied here for
            // a transposed B, to op(A) otherwise.
            if (copy_b)
                for (std::int32_t j = 0; j < jb; ++j)
                    for (std::int32_t q = 0; q < kb; ++q)
                        wb[q + j * lw] = nb ? opB(kk + q, jj + j) : alpha * opB(kk + q, jj + j);
            for (std::int32_t ii = 0; ii < m; ii += MB) {
                std::int32_t ib = mn(MB, m - ii);
                for (std::int32_t i = 0; i < ib; ++i)
                    for (std::int32_t q = 0; q < kb; ++q)
                        wa[q + i * lw] = nb ? alpha * opA(ii + i, kk + q) : opA(ii + i, kk + q);
                for (std::int32_t j = 0; j < jb; ++j) {
                    const double *bcol = copy_b ? wb + j * lw : b + kk + static_cast<std::intptr_t>(jj + j) * ldb;
                    for (std::int32_t i = 0; i < ib; ++i) {
                        double &cij = C(ii + i, jj + j);
                        double s = beta_k == 0 ? 0.0 : beta_k * cij;
                        const double *arow = wa + i * lw;
                        for (std::int32_t q = 0; q < kb; ++q)
                            s += arow[q] * bcol[q];
                        cij = s;
                    }
                }
            }
        }
    }
}

#ifndef RZQ_SSE2_BUILD
RZV_CDECL void rzv_gdgemm(const char *transa, const char *transb, const std::int32_t *m, const std::int32_t *n,
                          const std::int32_t *k, const double *alpha, const double *a, const std::int32_t *lda,
                          const double *b, const std::int32_t *ldb, const double *beta, double *c,
                          const std::int32_t *ldc)
{
    rzv_gdgemmx(transa, transb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc, worka, workb, &ldw, 1, 1);
}
#endif

RZV_CDECL void rzv_gdl_gema(const std::int32_t *m, const std::int32_t *n, const double *d, const std::int32_t *ldd,
                            double *c, const std::int32_t *ldc)
{
    gema_static = {*ldd * 8, *ldc * 8};
    for (std::int32_t j = 0; j < *n; ++j)
        for (std::int32_t i = 0; i < *m; ++i)
            c[i + static_cast<std::intptr_t>(j) * *ldc] += d[i + static_cast<std::intptr_t>(j) * *ldd];
}

} // extern "C"
