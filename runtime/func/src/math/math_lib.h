// Entries of the math library and its argument-error sequence.
#ifndef RZV_MATH_LIB_H
#define RZV_MATH_LIB_H

#include <rzv/common_area.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

extern "C" {
// Floor, MODULO and MERGE.
RZV_CDECL float rzv_gflo(const float *x);
RZV_CDECL double rzv_gfld(const double *x);
RZV_CDECL long double g_modlr(const float *a, const float *p);
RZV_CDECL long double g_modld(const double *a, const double *p);
RZV_CDECL float g_mrgr(const float *t, const float *f, const std::int32_t *mask);
RZV_CDECL double g_mrgd(const double *t, const double *f, const std::int32_t *mask);
RZV_CDECL void g_cmrg(float *result, const float *t, const float *f, const std::int32_t *mask);
RZV_CDECL void g_dmrg(double *result, const double *t, const double *f, const std::int32_t *mask);
RZV_CDECL void *g_mrgq(void *result, const void *t, const void *f, const std::int32_t *mask);
// Sine, cosine, tangent, cotangent.
RZV_CDECL float g_sin(const float *x);
RZV_CDECL float g_cos(const float *x);
RZV_CDECL double g_dsin(const double *x);
RZV_CDECL double g_dcos(const double *x);
RZV_CDECL long double g_tan(const float *x);
RZV_CDECL long double g_cotan(const float *x);
RZV_CDECL long double g_dtan(const double *x);
RZV_CDECL long double g_dcotan(const double *x);
// Sine-cosine pairs: element 1 the sine, element 2 the cosine. The REAL(8)
// pairs g_dscn and g_dsch also return the result address (in EAX).
RZV_CDECL void g_scns(float *result, const float *x);
RZV_CDECL double *g_dscn(double *result, const double *x);
RZV_CDECL void rzv_gpds(double *result, const double *x);
// Exponentials.
RZV_CDECL long double g_exp(const float *x);
RZV_CDECL long double g_dexp(const double *x);
RZV_CDECL long double rzv_gdex(const double *x);
RZV_CDECL float g_exp2(const float *x);
RZV_CDECL long double g_dexp2(const double *x);
RZV_CDECL float g_exp10(const float *x);
RZV_CDECL long double g_dexp10(const double *x);
RZV_CDECL double rzv_guhy(const double *a);
// Logarithms.
RZV_CDECL long double g_alog(const float *x);
RZV_CDECL long double g_log(const float *x);
RZV_CDECL long double g_alog10(const float *x);
RZV_CDECL long double g_log10(const float *x);
RZV_CDECL long double g_alog2(const float *x);
RZV_CDECL long double g_log2(const float *x);
RZV_CDECL long double g_dlog(const double *x);
RZV_CDECL long double g_dlog10(const double *x);
RZV_CDECL long double g_dlog2(const double *x);
// Square and cube roots.
RZV_CDECL float g_sqrt(const float *x);
RZV_CDECL long double g_dsqrt(const double *x);
RZV_CDECL long double g_cbrt(const float *x);
RZV_CDECL long double g_dcbrt(const double *x);
// Arc sine, arc cosine, arc tangent.
RZV_CDECL long double g_asin(const float *x);
RZV_CDECL long double g_acos(const float *x);
RZV_CDECL float g_atan(const float *x);
RZV_CDECL long double g_atan2(const float *y, const float *x);
RZV_CDECL long double g_dasin(const double *x);
RZV_CDECL long double g_dacos(const double *x);
RZV_CDECL long double g_datan(const double *x);
RZV_CDECL long double g_datan2(const double *y, const double *x);
// Hyperbolic functions and the sinh-cosh pairs.
RZV_CDECL float g_sinh(const float *x);
RZV_CDECL float g_cosh(const float *x);
RZV_CDECL long double g_tanh(const float *x);
RZV_CDECL long double g_dsinh(const double *x);
RZV_CDECL long double g_dcosh(const double *x);
RZV_CDECL long double g_dtanh(const double *x);
RZV_CDECL void g_scnh(float *result, const float *x);
RZV_CDECL double *g_dsch(double *result, const double *x);
RZV_CDECL void g_scnhq(float *result, const float *y);
RZV_CDECL void g_dschq(double *result, const double *y);
// MATMUL drivers and the REAL(8) kernels.
RZV_CDECL void g_matmlr(void **block);
RZV_CDECL void g_matmld(void **block);
RZV_CDECL void rzv_gmd2(void **block);
RZV_CDECL void g_matmlq(void **block);
RZV_CDECL void g_matmlc(void **block);
RZV_CDECL void g_matmlx(void **block);
RZV_CDECL void rzv_gmx2(void **block);
RZV_CDECL void g_matmlz(void **block);
RZV_CDECL void g_mt21blasd(void **block);
RZV_CDECL void g_mt22blasd(void **block);
RZV_CDECL void rzv_gdgemv(const char *trans, const std::int32_t *m, const std::int32_t *n, const double *alpha,
                          const double *a, const std::int32_t *lda, const double *x, const std::int32_t *incx,
                          const double *beta, double *y, const std::int32_t *incy);
RZV_CDECL void rzv_gdgemva(const char *trans, const std::int32_t *m, const std::int32_t *n, const double *alpha,
                           const double *a, const std::int32_t *lda, const double *x, const std::int32_t *incx,
                           const double *c, const std::int32_t *incc, const double *beta, double *y,
                           const std::int32_t *incy);
RZV_CDECL void rzv_gdgemm(const char *transa, const char *transb, const std::int32_t *m, const std::int32_t *n,
                          const std::int32_t *k, const double *alpha, const double *a, const std::int32_t *lda,
                          const double *b, const std::int32_t *ldb, const double *beta, double *c,
                          const std::int32_t *ldc);
RZV_CDECL void rzv_gdl_gema(const std::int32_t *m, const std::int32_t *n, const double *d, const std::int32_t *ldd,
                            double *c, const std::int32_t *ldc);
RZV_CDECL std::int32_t rzv_glsame(const char *ca, const char *cb, std::int32_t la, std::int32_t lb);
// Powers with a real base.
RZV_CDECL long double g_arxr(const float *x, const float *y);
RZV_CDECL long double g_adxd(const double *x, const double *y);
RZV_CDECL long double g_arxi(const float *x, const std::int32_t *n);
RZV_CDECL long double g_adxi(const double *x, const std::int32_t *n);
RZV_CDECL long double g_arxj(const float *x, const std::int64_t *n);
RZV_CDECL long double g_adxj(const double *x, const std::int64_t *n);
RZV_CDECL long double rzv_gpow(float x, float y, std::int32_t *status);
RZV_CDECL long double rzv_gpwd(double x, double y, std::int32_t *status);
// Powers of the constants two and ten.
RZV_CDECL float g_a2xr(const float *y);
RZV_CDECL float g_atxr(const float *y);
RZV_CDECL long double g_a2xd(const double *y);
RZV_CDECL long double g_atxd(const double *y);
RZV_CDECL void *g_a2xq(void *result, const void *y);
RZV_CDECL void *g_atxq(void *result, const void *y);
// REAL(16) arithmetic, conversions, floor and MODULO: 16-byte values by
// address, the result stored through the first argument and returned.
RZV_CDECL void *g_aqaq(void *result, const void *x, const void *y);
RZV_CDECL void *g_aqsq(void *result, const void *x, const void *y);
RZV_CDECL void *g_aqmq(void *result, const void *x, const void *y);
RZV_CDECL void *g_aqdq(void *result, const void *x, const void *y);
RZV_CDECL float g_snglq(const void *x);
RZV_CDECL double g_dbleq(const void *x);
RZV_CDECL void *rzv_gflq(void *result, const void *x);
RZV_CDECL void *g_modlq(void *result, const void *a, const void *p);
// REAL(16) elementary functions, in radians, quarter turns and degrees.
RZV_CDECL void *g_qsin(void *result, const void *x);
RZV_CDECL void *g_qcos(void *result, const void *x);
RZV_CDECL void *g_qtan(void *result, const void *x);
RZV_CDECL void *g_qcotan(void *result, const void *x);
RZV_CDECL void *g_qasin(void *result, const void *x);
RZV_CDECL void *g_qacos(void *result, const void *x);
RZV_CDECL void *g_qatan(void *result, const void *x);
RZV_CDECL void *g_qatan2(void *result, const void *y, const void *x);
RZV_CDECL void *g_qsinh(void *result, const void *x);
RZV_CDECL void *g_qcosh(void *result, const void *x);
RZV_CDECL void *g_qtanh(void *result, const void *x);
RZV_CDECL void *g_qsqrt(void *result, const void *x);
RZV_CDECL void *g_qcbrt(void *result, const void *x);
RZV_CDECL void *g_qexp(void *result, const void *x);
RZV_CDECL void *g_qexp2(void *result, const void *x);
RZV_CDECL void *g_qexp10(void *result, const void *x);
RZV_CDECL void *g_qlog(void *result, const void *x);
RZV_CDECL void *g_qlog10(void *result, const void *x);
RZV_CDECL void *g_qlog2(void *result, const void *x);
RZV_CDECL void *g_qerf(void *result, const void *x);
RZV_CDECL void *g_qerfc(void *result, const void *x);
RZV_CDECL void *g_qgamma(void *result, const void *x);
RZV_CDECL void *g_qlgama(void *result, const void *x);
RZV_CDECL void *g_qsinq(void *result, const void *x);
RZV_CDECL void *g_qcosq(void *result, const void *x);
RZV_CDECL void *g_qtanq(void *result, const void *x);
RZV_CDECL void *g_qcotq(void *result, const void *x);
RZV_CDECL void *g_qasinq(void *result, const void *x);
RZV_CDECL void *g_qacosq(void *result, const void *x);
RZV_CDECL void *g_qatanq(void *result, const void *x);
RZV_CDECL void *g_qatan2q(void *result, const void *y, const void *x);
RZV_CDECL void *g_qsind(void *result, const void *x);
RZV_CDECL void *g_qcosd(void *result, const void *x);
RZV_CDECL void *g_qtand(void *result, const void *x);
RZV_CDECL void *g_qcotd(void *result, const void *x);
RZV_CDECL void *g_qasind(void *result, const void *x);
RZV_CDECL void *g_qacosd(void *result, const void *x);
RZV_CDECL void *g_qatand(void *result, const void *x);
RZV_CDECL void *g_qatan2d(void *result, const void *y, const void *x);
// REAL(16) services: widenings, whole numbers, comparisons (1 when the
// relation holds), ABS, SIGN, DIM, MOD, the COMPLEX(16) parts and the
// 128-bit fixed-point conversions of the powers of two and ten.
RZV_CDECL void *g_qext(void *result, const float *x);
RZV_CDECL void *g_qextd(void *result, const double *x);
RZV_CDECL void *g_qfloat(void *result, const std::int32_t *n);
RZV_CDECL void *g_aqcj(void *result, const std::int64_t *n);
RZV_CDECL void *g_qint(void *result, const void *x);
RZV_CDECL void *g_qnint(void *result, const void *x);
RZV_CDECL std::int32_t g_iqint(const void *x);
RZV_CDECL std::int64_t g_ajcq(const void *x);
RZV_CDECL std::int32_t g_iqnint(const void *x);
RZV_CDECL std::int64_t g_jqnint(const void *x);
RZV_CDECL void *rzv_gqqc(void *result, std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3);
RZV_CDECL std::int32_t g_aflt(const void *x, const void *y);
RZV_CDECL std::int32_t g_afle(const void *x, const void *y);
RZV_CDECL std::int32_t g_afeq(const void *x, const void *y);
RZV_CDECL std::int32_t g_afge(const void *x, const void *y);
RZV_CDECL std::int32_t g_afgt(const void *x, const void *y);
RZV_CDECL std::int32_t g_afne(const void *x, const void *y);
RZV_CDECL void *g_qabs(void *result, const void *x);
RZV_CDECL void *g_qsign(void *result, const void *a, const void *b);
RZV_CDECL void *g_qdim(void *result, const void *a, const void *b);
RZV_CDECL void *g_qmod(void *result, const void *a, const void *b);
RZV_CDECL void *g_qprod(void *result, double x, double y);
RZV_CDECL void g_qconjg(void *result, const void *z);
RZV_CDECL void *g_qreal(void *result, const void *z);
RZV_CDECL void *g_qimag(void *result, const void *z);
RZV_CDECL void g_qcmplx(void *result, const void *x, const void *y);
RZV_CDECL void g_qcmpxo(void *result, const void *x, const void *y, const std::int32_t *present,
                        const std::uint8_t *type);
RZV_CDECL void g_qmrg(void *result, const void *t, const void *f, const std::int32_t *mask);
// F = value * 2**(128 - s), most significant word first; 0 for a zero high
// word, a negative value or a shift outside the range.
RZV_CDECL void rzv_guqw(std::int32_t s, std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3,
                        std::uint32_t *f);
// A * 2**(s - 128) rounded to nearest (ties to even); A most significant
// word first.
RZV_CDECL void rzv_guwt(std::int32_t s, const std::uint32_t *a, void *result);
// X1**X2, X**I and X**J for REAL(16).
RZV_CDECL void *g_aqxq(void *result, const void *x, const void *y);
RZV_CDECL void *g_aqxi(void *result, const void *x, const std::int32_t *n);
RZV_CDECL void *g_aqxj(void *result, const void *x, const std::int64_t *n);

// Complex values, real part first.
struct rzv_complex4 {
    float re, im;
};
struct rzv_complex8 {
    double re, im;
};
// Complex multiplication, division and powers.
RZV_CDECL void g_acmc(rzv_complex4 *r, const rzv_complex4 *a, const rzv_complex4 *b);
RZV_CDECL void g_axmx(rzv_complex8 *r, const rzv_complex8 *a, const rzv_complex8 *b);
RZV_CDECL void g_acdc(rzv_complex4 *r, const rzv_complex4 *a, const rzv_complex4 *b);
RZV_CDECL void g_axdx(rzv_complex8 *r, const rzv_complex8 *a, const rzv_complex8 *b);
RZV_CDECL void g_acxi(rzv_complex4 *r, const rzv_complex4 *z, const std::int32_t *n);
RZV_CDECL void g_axxi(rzv_complex8 *r, const rzv_complex8 *z, const std::int32_t *n);
RZV_CDECL void g_acxj(rzv_complex4 *r, const rzv_complex4 *z, const std::int64_t *n);
RZV_CDECL void g_axxj(rzv_complex8 *r, const rzv_complex8 *z, const std::int64_t *n);
RZV_CDECL void g_acxc(rzv_complex4 *r, const rzv_complex4 *z, const rzv_complex4 *w);
RZV_CDECL void g_axxx(rzv_complex8 *r, const rzv_complex8 *z, const rzv_complex8 *w);
// COMPLEX(16) values by address (two REAL(16) values each) and the REAL(16)
// three-way comparison: 0 equal, 1 a < b, 2 a > b, 3 unordered.
RZV_CDECL void g_azmz(void *r, const void *a, const void *b);
RZV_CDECL void g_azdz(void *r, const void *a, const void *b);
RZV_CDECL void g_azxj(void *r, const void *z, const std::int64_t *n);
RZV_CDECL void g_azxi(void *r, const void *z, const std::int32_t *n);
RZV_CDECL void g_azxz(void *r, const void *z, const void *w);
RZV_CDECL std::int32_t g_acmp(const void *a, const void *b);
RZV_CDECL std::int32_t g_acmpe(const void *a, const void *b);
// Complex elementary functions.
RZV_CDECL float g_cabs(const rzv_complex4 *z);
RZV_CDECL long double g_cdabs(const rzv_complex8 *z);
RZV_CDECL void g_csqrt(rzv_complex4 *r, const rzv_complex4 *z);
RZV_CDECL void g_cdsqrt(rzv_complex8 *r, const rzv_complex8 *z);
RZV_CDECL void g_cexp(rzv_complex4 *r, const rzv_complex4 *z);
RZV_CDECL void g_cdexp(rzv_complex8 *r, const rzv_complex8 *z);
RZV_CDECL void g_clog(rzv_complex4 *r, const rzv_complex4 *z);
RZV_CDECL void g_cdlog(rzv_complex8 *r, const rzv_complex8 *z);
RZV_CDECL void g_csin(rzv_complex4 *r, const rzv_complex4 *z);
RZV_CDECL void g_ccos(rzv_complex4 *r, const rzv_complex4 *z);
RZV_CDECL void g_cdsin(rzv_complex8 *r, const rzv_complex8 *z);
RZV_CDECL void g_cdcos(rzv_complex8 *r, const rzv_complex8 *z);
// COMPLEX(16) elementary functions, by address.
RZV_CDECL void *g_cqabs(void *result, const void *z);
RZV_CDECL void g_cqsqrt(void *result, const void *z);
RZV_CDECL void g_cqexp(void *result, const void *z);
RZV_CDECL void g_cqlog(void *result, const void *z);
RZV_CDECL void g_cqsin(void *result, const void *z);
RZV_CDECL void g_cqcos(void *result, const void *z);
RZV_CDECL void g_cqsinq(void *result, const void *z);
RZV_CDECL void g_cqcosq(void *result, const void *z);
RZV_CDECL void g_cqsind(void *result, const void *z);
RZV_CDECL void g_cqcosd(void *result, const void *z);

// Passed forms of specific intrinsics: the wider form's arguments with the
// narrower form's result (REAL(16) to REAL(8), COMPLEX(16) to COMPLEX(8),
// COMPLEX(32) to COMPLEX(16)),
// and the products by address.
RZV_CDECL double g_qabs_r8(const void *x);
RZV_CDECL double g_qint_r8(const void *x);
RZV_CDECL double g_qnint_r8(const void *x);
RZV_CDECL double g_qmod_r8(const void *x, const void *y);
RZV_CDECL double g_qsign_r8(const void *x, const void *y);
RZV_CDECL double g_qdim_r8(const void *x, const void *y);
RZV_CDECL double g_qsin_r8(const void *x);
RZV_CDECL double g_qcos_r8(const void *x);
RZV_CDECL double g_qtan_r8(const void *x);
RZV_CDECL double g_qasin_r8(const void *x);
RZV_CDECL double g_qacos_r8(const void *x);
RZV_CDECL double g_qatan_r8(const void *x);
RZV_CDECL double g_qatan2_r8(const void *x, const void *y);
RZV_CDECL double g_qsinh_r8(const void *x);
RZV_CDECL double g_qcosh_r8(const void *x);
RZV_CDECL double g_qtanh_r8(const void *x);
RZV_CDECL double g_qexp_r8(const void *x);
RZV_CDECL double g_qlog_r8(const void *x);
RZV_CDECL double g_qlog10_r8(const void *x);
RZV_CDECL double g_qsqrt_r8(const void *x);
RZV_CDECL double g_qimag_r8(const void *z);
RZV_CDECL double g_cqabs_r8(const void *z);
RZV_CDECL double g_qreal_r8(const void *z);
RZV_CDECL double g_dble_r8(const double *x);
RZV_CDECL void *g_qext_q(void *result, const void *x);
RZV_CDECL void g_cqsin_c16(rzv_complex8 *r, const void *z);
RZV_CDECL void g_cqcos_c16(rzv_complex8 *r, const void *z);
RZV_CDECL void g_cqexp_c16(rzv_complex8 *r, const void *z);
RZV_CDECL void g_cqlog_c16(rzv_complex8 *r, const void *z);
RZV_CDECL void g_cqsqrt_c16(rzv_complex8 *r, const void *z);
RZV_CDECL void g_qconjg_c16(rzv_complex8 *r, const void *z);
RZV_CDECL void g_cdsin_c8(rzv_complex4 *r, const rzv_complex8 *z);
RZV_CDECL void g_cdcos_c8(rzv_complex4 *r, const rzv_complex8 *z);
RZV_CDECL void g_cdexp_c8(rzv_complex4 *r, const rzv_complex8 *z);
RZV_CDECL void g_cdlog_c8(rzv_complex4 *r, const rzv_complex8 *z);
RZV_CDECL void g_cdsqrt_c8(rzv_complex4 *r, const rzv_complex8 *z);
RZV_CDECL void g_dconjg_c8(rzv_complex4 *r, const rzv_complex8 *z);
RZV_CDECL double g_dprod_r8(const double *x, const double *y);
RZV_CDECL void *g_dprod_q(void *result, const float *x, const float *y);
RZV_CDECL void *g_qprod_ref(void *result, const double *x, const double *y);

// Circular functions in quarter turns and degrees, their pairs and arc
// functions; ERF, ERFC, GAMMA and log-gamma; the numeric model; SIN and
// COS of COMPLEX(4)/(8) in quarter turns and degrees.
long double g_sinq(const float *x);
long double g_cosq(const float *x);
long double g_dsinq(const double *x);
long double g_dcosq(const double *x);
long double g_tanq(const float *x);
long double g_cotq(const float *x);
long double g_dtanq(const double *x);
long double g_dcotq(const double *x);
void g_scnsq(float *result, const float *x);
void g_dscnq(double *result, const double *px);
long double g_sind(const float *x);
long double g_cosd(const float *x);
long double g_dsind(const double *x);
long double g_dcosd(const double *x);
long double g_tand(const float *x);
long double g_cotd(const float *x);
long double g_dtand(const double *x);
long double g_dcotd(const double *x);
long double g_asind(const float *x);
long double g_acosd(const float *x);
long double g_dasind(const double *x);
long double g_dacosd(const double *x);
long double g_asinq(const float *x);
long double g_acosq(const float *x);
long double g_dasinq(const double *x);
long double g_dacosq(const double *x);
long double g_atand(const float *x);
long double g_datand(const double *x);
long double g_atanq(const float *x);
long double g_datanq(const double *x);
long double g_atan2d(const float *y, const float *x);
long double g_dtan2d(const double *y, const double *x);
long double g_atan2q(const float *y, const float *x);
long double g_dtan2q(const double *y, const double *x);
long double g_erf(const float *x);
long double g_derf(const double *x);
long double g_erfc(const float *x);
long double g_derfc(const double *x);
long double g_gamma(const float *x);
long double g_dgamma(const double *x);
long double g_algama(const float *x);
long double g_lgamma(const float *x);
long double g_dlgama(const double *x);
std::int32_t g_expon(const float *x);
std::int32_t g_expond(const double *x);
std::int32_t g_exponq(const void *x);
std::int64_t g_jexpon(const float *x);
std::int64_t g_jexpnd(const double *x);
std::int64_t g_jexpnq(const void *x);
long double g_fract(const float *x);
long double g_fractd(const double *x);
void *g_fractq(void *result, const void *x);
long double g_rrspa(const float *x);
long double g_rrspad(const double *x);
void *g_rrspaq(void *result, const void *x);
long double g_spaci(const float *x);
long double g_spacid(const double *x);
void *g_spaciq(void *result, const void *x);
long double g_scale(const float *x, const std::int32_t *n);
long double g_scaled(const double *x, const std::int32_t *n);
void *g_scaleq(void *result, const void *x, const std::int32_t *n);
long double g_stexp(const float *x, const std::int32_t *n);
long double g_stexpd(const double *x, const std::int32_t *n);
void *g_stexpq(void *result, const void *x, const std::int32_t *n);
long double g_neare(const float *x, const float *s);
long double g_neared(const double *x, const double *s);
void *g_neareq(void *result, const void *x, const void *s);
long double g_neare2(const float *x, const void *s, const std::int32_t *type);
long double g_neared2(const double *x, const void *s, const std::int32_t *type);
void *g_neareq2(void *result, const void *x, const void *s, const std::int32_t *type);
void g_csinq(rzv_complex4 *r, const rzv_complex4 *z);
void g_ccosq(rzv_complex4 *r, const rzv_complex4 *z);
void g_cdsinq(rzv_complex8 *r, const rzv_complex8 *z);
void g_cdcosq(rzv_complex8 *r, const rzv_complex8 *z);
void g_csind(rzv_complex4 *r, const rzv_complex4 *z);
void g_ccosd(rzv_complex4 *r, const rzv_complex4 *z);
void g_cdsind(rzv_complex8 *r, const rzv_complex8 *z);
void g_cdcosd(rzv_complex8 *r, const rzv_complex8 *z);

// Truncation of the intrinsic library.
RZV_CDECL float f_aint(const float *x);
RZV_CDECL double f_dint(const double *x);
}

namespace rzv::math {

template <class To, class From> inline To bits(const From &v)
{
    static_assert(sizeof(To) == sizeof(From));
    To t;
    std::memcpy(&t, &v, sizeof t);
    return t;
}

inline float f32(std::uint32_t b) { return bits<float>(b); }
inline double f64(std::uint64_t b) { return bits<double>(b); }

// Constants every function module carries.
inline const float NaN_F = f32(0x7FC00000u);
inline const float MNaN_F = f32(0xFFC00000u);
inline const float Inf_F = f32(0x7F800000u);
inline const float MInf_F = f32(0xFF800000u);
inline const double NaN_D = f64(0x7FF8000000000000ull);
inline const double MNaN_D = f64(0xFFF8000000000000ull);
inline const double Inf_D = f64(0x7FF0000000000000ull);
inline const double MInf_D = f64(0xFFF0000000000000ull);

// Large finite defaults, just below the largest finite value.
inline const float big_F = f32(0x7F7FFFEEu);
inline const double big_D = f64(0x7FEFFFFFFFFFFFB6ull);

inline bool nan_switch() { return rzv_lca.opt_Rn == 1; }

// Operator helpers report only with trapping on and exceptions unmasked.
inline bool arithmetic_reports_on()
{
    return rzv_lca.fp_trap == 1 && rzv_lca.opt_Ri == 0;
}

// Numeric insert types.
template <class T> constexpr std::uint16_t insert_type_of();
template <> constexpr std::uint16_t insert_type_of<float>() { return insert_real4; }
template <> constexpr std::uint16_t insert_type_of<double>() { return insert_real8; }
template <> constexpr std::uint16_t insert_type_of<std::int32_t>() { return insert_int4; }
template <> constexpr std::uint16_t insert_type_of<std::int64_t>() { return insert_int8; }

// One report of an argument error: fills the error block and calls the
// monitor once. arg1/arg2 are the correctable copies (null: not set);
// ins1/ins2 the insert copies (null: no insert). Returns true when the
// monitor asks for a retry.
bool report(std::int32_t number, void *arg1, void *arg2, const void *ins1, std::uint16_t type1,
            const void *ins2, std::uint16_t type2);

template <class T> bool report1(std::int32_t number, T &fix, const T &shown)
{
    return report(number, &fix, nullptr, &shown, insert_type_of<T>(), nullptr, 0);
}

// Read-only tables (tables.cpp).
extern const std::uint64_t atbl[512][2];
extern const std::uint64_t exp_64[64][2];
extern const std::uint64_t exp_64_10[64];
extern const std::uint64_t alog2_a[32];
extern const std::uint64_t alog2_p[32][4];
extern const std::uint64_t dcbrt_a[48];
extern const std::uint32_t dcbrt_b[48];

inline std::uint32_t high_word(double x) { return static_cast<std::uint32_t>(bits<std::uint64_t>(x) >> 32); }
inline std::uint32_t low_word(double x) { return static_cast<std::uint32_t>(bits<std::uint64_t>(x)); }
inline double with_high_word(double x, std::uint32_t h)
{
    return f64((std::uint64_t{h} << 32) | low_word(x));
}

// A user exit that keeps asking for a retry without a usable correction
// would loop for ever; the entries give up after this many rounds.
inline constexpr int max_retries = 1000;

// Reports the error of argument x; true, with x corrected by the user
// exit, when the entry should run again.
template <class T> bool retry_corrected(std::int32_t number, T &x, int round)
{
    T fix = x, shown = x;
    if (round >= max_retries || !report1(number, fix, shown))
        return false;
    x = fix;
    return true;
}

// The insert type of a numeric value; 0 for a complex value, which is
// never an insert.
template <class T> constexpr std::uint16_t insert_type_or_none()
{
    if constexpr (std::is_arithmetic_v<T>)
        return insert_type_of<T>();
    else
        return 0;
}

// Error path of the power entries: start the run time, wait for pending
// x87 exceptions, then report when arithmetic reports are on. Returns true
// for a retry with the corrected copies.
template <class X, class Y>
inline bool power_error(std::int32_t number, X &x, Y &y, bool insert_x, int &round)
{
    rzv::ensure_started();
    __asm__ volatile("fwait");
    if (!arithmetic_reports_on() || round++ >= max_retries)
        return false;
    X fix_x = x, shown_x = x;
    Y fix_y = y, shown_y = y;
    bool retry = insert_x ? report(number, &fix_x, &fix_y, &shown_x, insert_type_or_none<X>(), &shown_y,
                                   insert_type_of<Y>())
                          : report(number, &fix_x, &fix_y, &shown_y, insert_type_of<Y>(), nullptr, 0);
    if (retry) {
        x = fix_x;
        y = fix_y;
    }
    return retry;
}

} // namespace rzv::math

#endif
