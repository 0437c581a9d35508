// Floor routines, MODULO and MERGE of reals.
#include "math_lib.h"
#include "x87.h"

using namespace rzv::math;

extern "C" RZV_CDECL float rzv_gflo(const float *px)
{
    std::uint32_t u = bits<std::uint32_t>(*px);
    int e = static_cast<int>((u >> 23) & 0xFF) - 127;
    bool neg = (u >> 31) != 0;
    if (e < 0)
        return (neg && (u & 0x7FFFFFFFu) != 0) ? -1.0f : 0.0f;
    if (e >= 23)
        return *px;
    float t = f32((u & 0x7FFFFFFFu) & ~((1u << (23 - e)) - 1));
    if (!neg)
        return t;
    if (t + *px == 0.0f)
        return -t;
    return -(t + 1.0f);
}

extern "C" RZV_CDECL double rzv_gfld(const double *px)
{
    double x = *px;
    std::uint64_t u = bits<std::uint64_t>(x);
    int e = static_cast<int>((u >> 52) & 0x7FF) - 1023;
    if (e < 0)
        return (x < 0.0) ? -1.0 : 0.0;
    std::uint64_t m = u & 0x7FFFFFFFFFFFFFFFull;
    if (e <= 52)
        m &= ~((std::uint64_t{1} << (52 - e)) - 1);
    double t = f64(m);
    if (!(u >> 63))
        return t;
    double tn = -t;
    return x == tn ? tn : tn - 1.0;
}

namespace {

void report_zero_p()
{
    report(1396, nullptr, nullptr, nullptr, 0, nullptr, 0);
}

// A - FLOOR(A/P)*P for a non-zero P: the exact truncated remainder, moved
// by P when its sign differs from P's; a zero takes P's sign, as gfortran
// gives it. An infinite A or a NaN give a NaN.
template <class T> long double modulo(T a, T p)
{
    if (a - a != 0 || p != p)
        return static_cast<long double>(a) - static_cast<long double>(a / p) * p;
    long double r = x87::fprem(a, p);
    if (r == 0)
        return p < 0 ? -0.0L : 0.0L;
    if ((r < 0) != (p < 0))
        r += p;
    return r;
}

} // namespace

extern "C" RZV_CDECL long double g_modlr(const float *a, const float *p)
{
    if (*p == 0.0f) {
        report_zero_p();
        return f32(0x7F7FFFFFu);
    }
    return modulo(*a, *p);
}

extern "C" RZV_CDECL long double g_modld(const double *a, const double *p)
{
    if (*p == 0.0) {
        report_zero_p();
        return f64(0x7FEFFFFFFFFFFFFFull);
    }
    return modulo(*a, *p);
}

extern "C" RZV_CDECL float g_mrgr(const float *t, const float *f, const std::int32_t *mask)
{
    return *mask ? *t : *f;
}

extern "C" RZV_CDECL double g_mrgd(const double *t, const double *f, const std::int32_t *mask)
{
    return *mask ? *t : *f;
}

extern "C" RZV_CDECL void g_cmrg(float *result, const float *t, const float *f,
                                 const std::int32_t *mask)
{
    const float *s = *mask ? t : f;
    std::memcpy(result, s, 8);
}

extern "C" RZV_CDECL void g_dmrg(double *result, const double *t, const double *f,
                                 const std::int32_t *mask)
{
    const double *s = *mask ? t : f;
    std::memcpy(result, s, 16);
}

extern "C" RZV_CDECL void *g_mrgq(void *result, const void *t, const void *f, const std::int32_t *mask)
{
    std::memcpy(result, *mask ? t : f, 16);
    return result;
}
