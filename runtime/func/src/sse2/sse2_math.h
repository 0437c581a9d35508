// The SSE2 forms of the elementary functions: the computations behind the
// entries of the SSE2 math library (entries.cpp), callable on their own so
// that the tests can set them beside the x87 forms of the same names.
// Compiled with SSE2 arithmetic (-msse2 -mfpmath=sse).
#ifndef RZV_SSE2_MATH_H
#define RZV_SSE2_MATH_H

#include <emmintrin.h>

#include <cstdint>

namespace rzv::sse2 {

// EXP and DEXP, with the argument-error protocol (errors 229 and 230).
float exp4(float x);
double dexp(double x);
// DEXP of both lanes (lane 0 the low half).
__m128d dexp2(__m128d x);
// SINH and COSH of x into result[0] and result[1] (error 224).
void dsinhcosh(double *result, double x);

// DLOG, DLOG10, ALOG and ALOG10 with the argument-error protocol (errors
// 245 and 244); the two-lane forms of the first two.
double dlog(double x);
double dlog10(double x);
float alog(float x);
float alog10(float x);
__m128d dlog2(__m128d x);
__m128d dlog10_2(__m128d x);

// The table-driven DSIN, DCOS, SIN and COS with the argument-error
// protocol (errors 203 and 202).
double dsin(double x);
double dcos(double x);
float sin4(float x);
float cos4(float x);
// SIN and COS of one REAL(4) argument, with one report of error 202.
void sincos4(float *result, float x);

// SIN and COS of one REAL(8) argument by the two-lane kernel; arguments
// beyond pi/4 (and NaN) go to the scalar sine and cosine entries.
void dsincos(double *result, double x);
// DSIN and DCOS of both lanes.
__m128d dsin2(__m128d x);
__m128d dcos2(__m128d x);

// DGEMV, DGEMV plus an addend vector and DGEMM with the BLAS conventions
// (column-major, signed increments, letters N, T or C); a bad argument
// changes nothing (false from dgemv and dgemm).
bool dgemv(char trans, std::int32_t m, std::int32_t n, double alpha, const double *a, std::int32_t lda,
           const double *x, std::int32_t incx, double beta, double *y, std::int32_t incy);
void dgemva(char trans, std::int32_t m, std::int32_t n, double alpha, const double *a, std::int32_t lda,
            const double *x, std::int32_t incx, const double *z, std::int32_t incz, double beta, double *y,
            std::int32_t incy);
bool dgemm(char transa, char transb, std::int32_t m, std::int32_t n, std::int32_t k, double alpha, const double *a,
           std::int32_t lda, const double *b, std::int32_t ldb, double beta, double *c, std::int32_t ldc);
// The DGEMM micro-kernels on a packed panel (rows of alpha op(A), stride kb
// rounded up to even, 16-byte aligned) and a 16-byte aligned strip buffer
// of 512 elements: the general kernel for depth kb and any beta, and the
// kernel for depth 128 and beta 1 (full strips of four columns only).
void kernel_general(std::int32_t mb, std::int32_t ncols, std::int32_t kb, const double *panel, const double *b,
                    std::int32_t ldb, bool plain_b, double *c, std::int32_t ldc, double beta, double *strip);
void kernel128(std::int32_t ncols, std::int32_t mb, const double *panel, const double *b, std::int32_t ldb,
               bool plain_b, double *c, std::int32_t ldc, double *strip);

// The scalar entry f (argument by address, result in ST(0)) on lane 0 and
// then on lane 1.
template <class Entry> __m128d by_lanes(__m128d x, Entry f)
{
    double lanes[2];
    _mm_storeu_pd(lanes, x);
    double lo = static_cast<double>(f(&lanes[0]));
    double hi = static_cast<double>(f(&lanes[1]));
    return _mm_set_pd(hi, lo);
}

// Tables (sse2_tables.cpp).
extern const std::uint64_t exp_256[256][2];
extern const std::uint64_t exp_256_4[256];
extern const std::uint64_t dlog_centres[33][2];
extern const std::uint64_t dlog_coefficients[33][8];
extern const std::uint64_t dlog10_centres[33][2];
extern const std::uint64_t dlog10_leading[33];
extern const std::uint64_t dlog10_coefficients[33][8];
extern const std::uint64_t alog_centres[128];
extern const std::uint64_t alog_coefficients[128][3];
extern const std::uint64_t dcos_grid[203][5];
extern const std::uint64_t dsin_grid[203][5];
extern const std::uint64_t cos_grid[52][3];
extern const std::uint64_t sin_grid[102][3];

} // namespace rzv::sse2

#endif
