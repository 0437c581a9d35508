// SSE2 matrix routines behind REAL(8) MATMUL: DGEMV and DGEMM with the
// BLAS argument conventions. DGEMV adds alpha op(A) x column pair by column
// pair (A) or by two-lane dot products (A transposed); DGEMM packs blocks of
// alpha op(A) into an aligned panel and runs it against strips of four
// columns of op(B), two depths per SSE2 operation. Every sum is formed in
// a fixed order, so the results do not depend on alignment.
#include "sse2_math.h"

#include <cstddef>

namespace rzv::sse2 {

namespace {

using Int = std::int32_t;

constexpr Int depth_block = 128;
constexpr Int row_block = 128;
constexpr Int chunk = 1024;

bool no_transpose(char t) { return t == 'N' || t == 'n'; }
bool letter_ok(char t) { return no_transpose(t) || t == 'T' || t == 't' || t == 'C' || t == 'c'; }
Int at_least_one(Int v) { return v > 1 ? v : 1; }

// Offset of the logical first element of a vector of len elements.
std::ptrdiff_t first_element(Int len, Int inc)
{
    return inc > 0 ? 0 : -static_cast<std::ptrdiff_t>(len - 1) * inc;
}

std::ptrdiff_t at(Int i, Int j, Int ld) { return i + static_cast<std::ptrdiff_t>(j) * ld; }

__m128d lanes_of(double v) { return _mm_set1_pd(v); }
double low(__m128d v) { return _mm_cvtsd_f64(v); }
double high(__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

// Scales the len elements of a vector by beta (+0 for beta 0, the old
// values unread).
void apply_beta(double beta, double *y, Int len, Int inc)
{
    for (Int i = 0; i < len; ++i) {
        double &e = y[static_cast<std::ptrdiff_t>(i) * inc];
        e = beta == 0 ? 0.0 : beta * e;
    }
}

} // namespace

void gemv_columns(Int m, Int n, const double *a, Int lda, double alpha, const double *x, Int incx, double *y)
{
    Int j = 0;
    for (; j < n - 1; j += 2) {
        double t0 = alpha * x[static_cast<std::ptrdiff_t>(j) * incx];
        double t1 = alpha * x[static_cast<std::ptrdiff_t>(j + 1) * incx];
        const double *c0 = a + at(0, j, lda), *c1 = c0 + lda;
        __m128d v0 = lanes_of(t0), v1 = lanes_of(t1);
        Int i = 0;
        for (; i < m - 1; i += 2) {
            __m128d s = _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(c0 + i), v0), _mm_loadu_pd(y + i));
            _mm_storeu_pd(y + i, _mm_add_pd(s, _mm_mul_pd(_mm_loadu_pd(c1 + i), v1)));
        }
        if (i < m)
            y[i] = (c0[i] * t0 + y[i]) + c1[i] * t1;
    }
    if (j < n) {
        double t = alpha * x[static_cast<std::ptrdiff_t>(j) * incx];
        const double *c0 = a + at(0, j, lda);
        __m128d v = lanes_of(t);
        Int i = 0;
        for (; i < m - 1; i += 2)
            _mm_storeu_pd(y + i, _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(c0 + i), v), _mm_loadu_pd(y + i)));
        if (i < m)
            y[i] = c0[i] * t + y[i];
    }
}

void gemv_dots(Int m, Int n, const double *a, Int lda, double alpha, const double *x, double *y, Int incy)
{
    // lane 0: the even rows, lane 1 the odd rows; the odd last row into lane 0.
    auto dot = [&](const double *col) {
        __m128d s = _mm_setzero_pd();
        Int i = 0;
        for (; i < m - 1; i += 2)
            s = _mm_add_pd(s, _mm_mul_pd(_mm_loadu_pd(col + i), _mm_loadu_pd(x + i)));
        double l0 = low(s), l1 = high(s);
        if (i < m)
            l0 = l0 + col[i] * x[i];
        return l0 + l1;
    };
    for (Int j = 0; j < n; ++j) {
        double &e = y[static_cast<std::ptrdiff_t>(j) * incy];
        e = alpha * dot(a + at(0, j, lda)) + e;
    }
}

// Runs body(r0, len, buffer) over the rows 0 .. m - 1 in chunks of the
// size of a stack buffer, the strided vector's elements r0 .. r0 + len - 1
// copied into the buffer first.
template <class Body> void by_chunks(Int m, const double *v, Int inc, Body body)
{
    alignas(16) double buffer[chunk];
    for (Int r0 = 0; r0 < m; r0 += chunk) {
        Int len = m - r0 < chunk ? m - r0 : chunk;
        for (Int i = 0; i < len; ++i)
            buffer[i] = v[static_cast<std::ptrdiff_t>(r0 + i) * inc];
        body(r0, len, buffer);
    }
}

void gemv_plain(Int m, Int n, const double *a, Int lda, double alpha, const double *x, Int incx, double *y,
                Int incy)
{
    if (incy == 1) {
        gemv_columns(m, n, a, lda, alpha, x, incx, y);
        return;
    }
    by_chunks(m, y, incy, [&](Int r0, Int len, double *buffer) {
        gemv_columns(len, n, a + r0, lda, alpha, x, incx, buffer);
        for (Int i = 0; i < len; ++i)
            y[static_cast<std::ptrdiff_t>(r0 + i) * incy] = buffer[i];
    });
}

void gemv_transposed(Int m, Int n, const double *a, Int lda, double alpha, const double *x, Int incx, double *y,
                     Int incy)
{
    if (incx == 1) {
        gemv_dots(m, n, a, lda, alpha, x, y, incy);
        return;
    }
    by_chunks(m, x, incx, [&](Int r0, Int len, const double *buffer) {
        gemv_dots(len, n, a + r0, lda, alpha, buffer, y, incy);
    });
}

bool dgemv(char trans, Int m, Int n, double alpha, const double *a, Int lda, const double *x, Int incx,
           double beta, double *y, Int incy)
{
    if (!letter_ok(trans) || m < 0 || n < 0 || lda < at_least_one(m) || incx == 0 || incy == 0)
        return false;
    if (m == 0 || n == 0 || (alpha == 0 && beta == 1))
        return true;
    bool plain = no_transpose(trans);
    Int lenx = plain ? n : m, leny = plain ? m : n;
    const double *x0 = x + first_element(lenx, incx);
    double *y0 = y + first_element(leny, incy);
    if (!(beta == 1))
        apply_beta(beta, y0, leny, incy);
    if (alpha == 0)
        return true;
    if (plain)
        gemv_plain(m, n, a, lda, alpha, x0, incx, y0, incy);
    else
        gemv_transposed(m, n, a, lda, alpha, x0, incx, y0, incy);
    return true;
}

void dgemva(char trans, Int m, Int n, double alpha, const double *a, Int lda, const double *x, Int incx,
            const double *z, Int incz, double beta, double *y, Int incy)
{
    if (!letter_ok(trans) || m < 0 || n < 0 || lda < at_least_one(m) || incx == 0 || incz == 0 || incy == 0)
        return;
    dgemv(trans, m, n, alpha, a, lda, x, incx, beta, y, incy);
    Int len = no_transpose(trans) ? m : n;
    if (len < 1)
        return;
    double *y0 = y + first_element(len, incy);
    const double *z0 = z + first_element(len, incz);
    for (Int i = 0; i < len; ++i) {
        double &e = y0[static_cast<std::ptrdiff_t>(i) * incy];
        e = z0[static_cast<std::ptrdiff_t>(i) * incz] + e;
    }
}

// ---- DGEMM ----------------------------------------------------------------

namespace {

// The work area: the panel (128 by 128) at the first 64-byte boundary
// strictly above its start, the strip (at most 512 used) after it.
double work_area[17416];

double *panel_buffer()
{
    auto start = reinterpret_cast<std::uintptr_t>(work_area);
    return reinterpret_cast<double *>((start + 64) & ~std::uintptr_t{63});
}

double *strip_buffer() { return panel_buffer() + 16384; }

// op(B) of a kernel: depth l of column j.
struct OpB {
    const double *b;
    Int ldb;
    bool plain;
    double operator()(Int l, Int j) const { return plain ? b[at(l, j, ldb)] : b[at(j, l, ldb)]; }
};

// Panel row stride: kb rounded up to even.
Int panel_stride(Int kb) { return kb + (kb & 1); }

void pack(bool plain, Int mb, Int kb, double alpha, const double *a, Int lda, double *panel)
{
    Int ldp = panel_stride(kb);
    for (Int i = 0; i < mb; ++i)
        for (Int l = 0; l < kb; ++l)
            panel[i * ldp + l] = alpha * (plain ? a[at(i, l, lda)] : a[at(l, i, lda)]);
}

// One element's sum over the block: lane 0 the start and the even depths
// (then the odd last one), lane 1 the odd depths; lane 1 + lane 0.
double block_sum(const double *row, const double *strip, Int slot_step, Int kb, double start)
{
    __m128d acc = _mm_set_sd(start);
    Int pairs = kb / 2;
    for (Int p = 0; p < pairs; ++p)
        acc = _mm_add_pd(acc, _mm_mul_pd(_mm_load_pd(row + 2 * p), _mm_load_pd(strip + 2 * p * slot_step)));
    double l0 = low(acc), l1 = high(acc);
    if (kb & 1)
        l0 = l0 + row[kb - 1] * strip[2 * pairs * slot_step];
    return l1 + l0;
}

// Copies columns j .. j + width - 1 of op(B) over the block into the strip:
// depth pairs, slot width * p + c for column c.
void fill_strip(const OpB &op, Int j, Int width, Int kb, double *strip)
{
    for (Int l = 0; l < kb; ++l)
        for (Int c = 0; c < width; ++c)
            strip[2 * (width * (l / 2) + c) + (l & 1)] = op(l, j + c);
}

// C(i, j) := beta C(i, j) + panel row i times op(B) column j, for mb rows
// and ncols columns; beta_used false: the start is C itself (the 128 kernel).
void kernel(Int mb, Int ncols, Int kb, const double *panel, const OpB &op, double *c, Int ldc, double beta,
            bool beta_used, double *strip)
{
    Int ldp = panel_stride(kb);
    bool zero = beta_used && beta == 0;
    auto start = [&](double cij) { return !beta_used ? cij : zero ? 0.0 : beta * cij; };
    Int j = 0;
    for (; j + 3 < ncols; j += 4) {
        fill_strip(op, j, 4, kb, strip);
        for (Int i = 0; i < mb; ++i)
            for (Int col = 0; col < 4; ++col) {
                double &cij = c[at(i, j + col, ldc)];
                cij = block_sum(panel + i * ldp, strip + 2 * col, 4, kb, start(cij));
            }
    }
    for (; j < ncols; ++j) {
        fill_strip(op, j, 1, kb, strip);
        for (Int i = 0; i < mb; ++i) {
            double &cij = c[at(i, j, ldc)];
            cij = block_sum(panel + i * ldp, strip, 1, kb, start(cij));
        }
    }
}

void blocked(bool nota, bool notb, Int m, Int n, Int k, double alpha, const double *a, Int lda, const double *b,
             Int ldb, double beta, double *c, Int ldc)
{
    double *panel = panel_buffer(), *strip = strip_buffer();
    Int blocks = (k - 1) / depth_block + 1;
    Int l0 = 0;
    for (Int d = 0; d < blocks; ++d) {
        Int kb = d == 0 && k % depth_block != 0 ? k % depth_block : depth_block;
        double beta_eff = d == 0 ? beta : 1.0;
        const double *bstart = notb ? b + at(l0, 0, ldb) : b + at(0, l0, ldb);
        for (Int i0 = 0; i0 < m; i0 += row_block) {
            Int mb = m - i0 < row_block ? m - i0 : row_block;
            pack(nota, mb, kb, alpha, nota ? a + at(i0, l0, lda) : a + at(l0, i0, lda), lda, panel);
            double *cblock = c + i0;
            if (kb == depth_block && beta_eff == 1.0) {
                Int nfull = n - n % 4;
                kernel128(nfull, mb, panel, bstart, ldb, notb, cblock, ldc, strip);
                if (n % 4 != 0) {
                    const double *rest = notb ? bstart + at(0, nfull, ldb) : bstart + nfull;
                    kernel(mb, n % 4, kb, panel, OpB{rest, ldb, notb}, cblock + at(0, nfull, ldc), ldc, beta_eff,
                           true, strip);
                }
            } else {
                kernel(mb, n, kb, panel, OpB{bstart, ldb, notb}, cblock, ldc, beta_eff, true, strip);
            }
        }
        l0 += kb;
    }
}

void small_product(bool nota, bool notb, Int m, Int n, Int k, double alpha, const double *a, Int lda,
                   const double *b, Int ldb, double beta, double *c, Int ldc)
{
    OpB op{b, ldb, notb};
    for (Int j = 0; j < n; ++j) {
        if (nota) {
            if (!(beta == 1))
                for (Int i = 0; i < m; ++i)
                    c[at(i, j, ldc)] = beta == 0 ? 0.0 : beta * c[at(i, j, ldc)];
            for (Int l = 0; l < k; ++l) {
                double temp = alpha * op(l, j);
                for (Int i = 0; i < m; ++i)
                    c[at(i, j, ldc)] = temp * a[at(i, l, lda)] + c[at(i, j, ldc)];
            }
        } else {
            for (Int i = 0; i < m; ++i) {
                double temp = 0;
                for (Int l = 0; l < k; ++l)
                    temp = temp + op(l, j) * a[at(l, i, lda)];
                double &cij = c[at(i, j, ldc)];
                cij = beta == 0 ? alpha * temp : alpha * temp + beta * cij;
            }
        }
    }
}

} // namespace

void kernel128(Int ncols, Int mb, const double *panel, const double *b, Int ldb, bool plain_b, double *c, Int ldc,
               double *strip)
{
    kernel(mb, ncols - ncols % 4, depth_block, panel, OpB{b, ldb, plain_b}, c, ldc, 1.0, false, strip);
}

void kernel_general(Int mb, Int ncols, Int kb, const double *panel, const double *b, Int ldb, bool plain_b, double *c,
                    Int ldc, double beta, double *strip)
{
    kernel(mb, ncols, kb, panel, OpB{b, ldb, plain_b}, c, ldc, beta, true, strip);
}

bool dgemm(char transa, char transb, Int m, Int n, Int k, double alpha, const double *a, Int lda, const double *b,
           Int ldb, double beta, double *c, Int ldc)
{
    bool nota = no_transpose(transa), notb = no_transpose(transb);
    if (!letter_ok(transa) || !letter_ok(transb) || m < 0 || n < 0 || k < 0 || lda < at_least_one(nota ? m : k) ||
        ldb < at_least_one(notb ? k : n) || ldc < at_least_one(m))
        return false;
    if (m == 0 || n == 0 || ((alpha == 0 || k == 0) && beta == 1))
        return true;
    if (alpha == 0 || k == 0) {
        for (Int j = 0; j < n; ++j)
            for (Int i = 0; i < m; ++i)
                c[at(i, j, ldc)] = beta == 0 ? 0.0 : beta * c[at(i, j, ldc)];
        return true;
    }
    Int largest = m > n ? m : n;
    largest = largest > k ? largest : k;
    if (largest <= 7)
        small_product(nota, notb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
    else
        blocked(nota, notb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
    return true;
}

} // namespace rzv::sse2
