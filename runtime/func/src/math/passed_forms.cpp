// Entries passed for specific intrinsic names given as actual arguments.
//
// Where the AUTODBL digits widen the dummies a dummy function is called
// with but not the dummy function itself, the entry takes the wider form's
// arguments (by address) and returns the narrower form's result: a REAL(8)
// in ST(0) from REAL(16) or COMPLEX(32) arguments, a COMPLEX(8) from a
// COMPLEX(16) one, a COMPLEX(16) from a COMPLEX(32) one.
// DPROD and QPROD are passed with their arguments by address too.
#include "math_lib.h"

#include <cstring>

namespace {

struct Quad16 {
    alignas(8) unsigned char bytes[16];
};

}  // namespace

#define RZV_R8_OF_QUAD1(name, entry)                   \
    extern "C" RZV_CDECL double name(const void *x)    \
    {                                                  \
        Quad16 r;                                      \
        entry(&r, x);                                  \
        return g_dbleq(&r);                            \
    }
#define RZV_R8_OF_QUAD2(name, entry)                               \
    extern "C" RZV_CDECL double name(const void *x, const void *y) \
    {                                                              \
        Quad16 r;                                                  \
        entry(&r, x, y);                                           \
        return g_dbleq(&r);                                        \
    }
#define RZV_C8_OF_C16(name, entry)                                            \
    extern "C" RZV_CDECL void name(rzv_complex4 *r, const rzv_complex8 *z)    \
    {                                                                         \
        rzv_complex8 w;                                                       \
        entry(&w, z);                                                         \
        r->re = static_cast<float>(w.re);                                     \
        r->im = static_cast<float>(w.im);                                     \
    }

#define RZV_C16_OF_C32(name, entry)                                   \
    extern "C" RZV_CDECL void name(rzv_complex8 *r, const void *z)    \
    {                                                                 \
        Quad16 w[2];                                                  \
        entry(w, z);                                                  \
        r->re = g_dbleq(&w[0]);                                       \
        r->im = g_dbleq(&w[1]);                                       \
    }

RZV_R8_OF_QUAD1(g_qabs_r8, g_qabs)
RZV_R8_OF_QUAD1(g_qint_r8, g_qint)
RZV_R8_OF_QUAD1(g_qnint_r8, g_qnint)
RZV_R8_OF_QUAD2(g_qmod_r8, g_qmod)
RZV_R8_OF_QUAD2(g_qsign_r8, g_qsign)
RZV_R8_OF_QUAD2(g_qdim_r8, g_qdim)
RZV_R8_OF_QUAD1(g_qsin_r8, g_qsin)
RZV_R8_OF_QUAD1(g_qcos_r8, g_qcos)
RZV_R8_OF_QUAD1(g_qtan_r8, g_qtan)
RZV_R8_OF_QUAD1(g_qasin_r8, g_qasin)
RZV_R8_OF_QUAD1(g_qacos_r8, g_qacos)
RZV_R8_OF_QUAD1(g_qatan_r8, g_qatan)
RZV_R8_OF_QUAD2(g_qatan2_r8, g_qatan2)
RZV_R8_OF_QUAD1(g_qsinh_r8, g_qsinh)
RZV_R8_OF_QUAD1(g_qcosh_r8, g_qcosh)
RZV_R8_OF_QUAD1(g_qtanh_r8, g_qtanh)
RZV_R8_OF_QUAD1(g_qexp_r8, g_qexp)
RZV_R8_OF_QUAD1(g_qlog_r8, g_qlog)
RZV_R8_OF_QUAD1(g_qlog10_r8, g_qlog10)
RZV_R8_OF_QUAD1(g_qsqrt_r8, g_qsqrt)

RZV_R8_OF_QUAD1(g_qimag_r8, g_qimag)
RZV_R8_OF_QUAD1(g_cqabs_r8, g_cqabs)
RZV_R8_OF_QUAD1(g_qreal_r8, g_qreal)

RZV_C16_OF_C32(g_cqsin_c16, g_cqsin)
RZV_C16_OF_C32(g_cqcos_c16, g_cqcos)
RZV_C16_OF_C32(g_cqexp_c16, g_cqexp)
RZV_C16_OF_C32(g_cqlog_c16, g_cqlog)
RZV_C16_OF_C32(g_cqsqrt_c16, g_cqsqrt)
RZV_C16_OF_C32(g_qconjg_c16, g_qconjg)

RZV_C8_OF_C16(g_cdsin_c8, g_cdsin)
RZV_C8_OF_C16(g_cdcos_c8, g_cdcos)
RZV_C8_OF_C16(g_cdexp_c8, g_cdexp)
RZV_C8_OF_C16(g_cdlog_c8, g_cdlog)
RZV_C8_OF_C16(g_cdsqrt_c8, g_cdsqrt)

extern "C" RZV_CDECL void g_dconjg_c8(rzv_complex4 *r, const rzv_complex8 *z)
{
    r->re = static_cast<float>(z->re);
    r->im = static_cast<float>(-z->im);
}

// DPROD of operands a promotion option widened to REAL(8): their product in
// REAL(8); and with the REAL(16) result the dummy function was given under
// QUAD alone, the exact product of the REAL(4) operands.
extern "C" RZV_CDECL double g_dprod_r8(const double *x, const double *y)
{
    volatile double p = *x * *y;
    return p;
}

extern "C" RZV_CDECL void *g_dprod_q(void *result, const float *x, const float *y)
{
    return g_qprod(result, static_cast<double>(*x), static_cast<double>(*y));
}

// The conversion specifics whose argument a promotion option widened to
// their result type: the value itself.
extern "C" RZV_CDECL double g_dble_r8(const double *x) { return *x; }

extern "C" RZV_CDECL void *g_qext_q(void *result, const void *x)
{
    std::memcpy(result, x, 16);
    return result;
}

// QPROD with its arguments by address.
extern "C" RZV_CDECL void *g_qprod_ref(void *result, const double *x, const double *y)
{
    return g_qprod(result, *x, *y);
}
