// The entries of the SSE2 math library that replace the x87 forms (EXP,
// DEXP, ALOG, ALOG10, LOG, LOG10, DLOG, DLOG10, SIN, COS, DSIN, DCOS, the
// sine-cosine and sinh-cosh pairs, DGEMV and DGEMM) or that only this
// library has (the two-lane forms). REAL
// results reach the caller in ST(0) as the x87 entries'; the two-lane
// entries take and return XMM0.
#include "sse2_math.h"

#include "math/math_lib.h"

extern "C" {

RZV_CDECL long double g_dexp(const double *x) { return rzv::sse2::dexp(*x); }

RZV_CDECL long double rzv_gdex(const double *x) { return g_dexp(x); }

RZV_CDECL long double g_exp(const float *x) { return rzv::sse2::exp4(*x); }

// The pairs leave the result address in EAX.
RZV_CDECL double *g_dsch(double *result, const double *x)
{
    rzv::sse2::dsinhcosh(result, *x);
    return result;
}

RZV_CDECL float g_sin(const float *x) { return rzv::sse2::sin4(*x); }

RZV_CDECL float g_cos(const float *x) { return rzv::sse2::cos4(*x); }

RZV_CDECL void g_scns(float *result, const float *x) { rzv::sse2::sincos4(result, *x); }

RZV_CDECL double g_dsin(const double *x) { return rzv::sse2::dsin(*x); }

RZV_CDECL double g_dcos(const double *x) { return rzv::sse2::dcos(*x); }

RZV_CDECL double *g_dscn(double *result, const double *x)
{
    rzv::sse2::dsincos(result, *x);
    return result;
}

RZV_CDECL __m128d pk_dexp(__m128d x) { return rzv::sse2::dexp2(x); }

RZV_CDECL __m128d pk_dsin(__m128d x) { return rzv::sse2::dsin2(x); }

RZV_CDECL __m128d pk_dcos(__m128d x) { return rzv::sse2::dcos2(x); }

RZV_CDECL void rzv_gdgemv(const char *trans, const std::int32_t *m, const std::int32_t *n, const double *alpha,
                          const double *a, const std::int32_t *lda, const double *x, const std::int32_t *incx,
                          const double *beta, double *y, const std::int32_t *incy)
{
    rzv::sse2::dgemv(*trans, *m, *n, *alpha, a, *lda, x, *incx, *beta, y, *incy);
}

RZV_CDECL void rzv_gdgemva(const char *trans, const std::int32_t *m, const std::int32_t *n, const double *alpha,
                           const double *a, const std::int32_t *lda, const double *x, const std::int32_t *incx,
                           const double *z, const std::int32_t *incz, const double *beta, double *y,
                           const std::int32_t *incy)
{
    rzv::sse2::dgemva(*trans, *m, *n, *alpha, a, *lda, x, *incx, z, *incz, *beta, y, *incy);
}

RZV_CDECL void rzv_gdgemm(const char *transa, const char *transb, const std::int32_t *m, const std::int32_t *n,
                          const std::int32_t *k, const double *alpha, const double *a, const std::int32_t *lda,
                          const double *b, const std::int32_t *ldb, const double *beta, double *c,
                          const std::int32_t *ldc)
{
    rzv::sse2::dgemm(*transa, *transb, *m, *n, *k, *alpha, a, *lda, b, *ldb, *beta, c, *ldc);
}

RZV_CDECL long double g_dlog(const double *x) { return rzv::sse2::dlog(*x); }

RZV_CDECL long double g_dlog10(const double *x) { return rzv::sse2::dlog10(*x); }

RZV_CDECL long double g_alog(const float *x) { return rzv::sse2::alog(*x); }

RZV_CDECL long double g_alog10(const float *x) { return rzv::sse2::alog10(*x); }

// The generic LOG and LOG10 of REAL(4), the same as ALOG and ALOG10.
RZV_CDECL long double g_log(const float *x) { return rzv::sse2::alog(*x); }

RZV_CDECL long double g_log10(const float *x) { return rzv::sse2::alog10(*x); }

RZV_CDECL __m128d pk_dlog(__m128d x) { return rzv::sse2::dlog2(x); }

RZV_CDECL __m128d pk_dlog10(__m128d x) { return rzv::sse2::dlog10_2(x); }

} // extern "C"
