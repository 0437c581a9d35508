// ABS, MOD, MODULO, SIGN, DIM and DPROD of scalar arguments. INTEGER(1)
// and INTEGER(2) entries deliver their value in the low 8 or 16 bits;
// REAL results are formed in working precision.
#include "intrinsic_lib.h"
#include "../math/x87.h"

#include <limits>
#include <type_traits>

using namespace rzv::intrinsic;

namespace {

template <class To, class From> To bits(const From &v)
{
    static_assert(sizeof(To) == sizeof(From));
    To t;
    std::memcpy(&t, &v, sizeof t);
    return t;
}

// Wrap-around arithmetic in the width of T.
template <class T> T neg(T v)
{
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(0u - static_cast<U>(v)));
}
template <class T> T sub(T a, T b)
{
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(static_cast<U>(a) - static_cast<U>(b)));
}
template <class T> T mul(T a, T b)
{
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(static_cast<U>(a) * static_cast<U>(b)));
}
template <class T> T magnitude(T v) { return v < 0 ? neg(v) : v; }

// The quotient rounded to the argument kind, its fraction cleared below
// the binary point; |q| < 1 gives a itself.
// A - INT(A/P)*P computed exactly; a zero P, an infinite A or a NaN give
// the value of that formula (a NaN).
template <class T> long double real_mod(T a, T p)
{
    if (p == 0 || a - a != 0 || p != p)
        return static_cast<long double>(a) - static_cast<long double>(a / p) * p;
    return rzv::math::x87::fprem(a, p);
}

template <class T> T real_sign(T a, T b)
{
    T m = a < 0 ? -a : a;
    return b < 0 ? -m : m;
}

void report_zero_p()
{
    report(1396, nullptr, nullptr);
}

// MODULO of the narrow kinds: the floor of the REAL(4) quotient.
template <class T> std::int32_t narrow_modulo(T a, T p, T fallback)
{
    if (p == 0) {
        report_zero_p();
        return fallback;
    }
    float q = static_cast<float>(static_cast<std::int32_t>(a)) / static_cast<float>(static_cast<std::int32_t>(p));
    float f = rzv_gflo(&q);
    T n = static_cast<T>(static_cast<std::int32_t>(f));
    return sub(a, mul(n, p));
}

// MODULO of INTEGER(4) and INTEGER(8) by the truncated remainder; a zero
// P reports and gives the largest value.
template <class T> T wide_modulo(T a, T p)
{
    if (p == 0) {
        report_zero_p();
        return std::numeric_limits<T>::max();
    }
    if (p == -1)
        return 0;
    T r = a % p;
    if ((a > 0 && p > 0) || (a < 0 && p < 0) || r == 0)
        return r;
    return r + p;
}

} // namespace

extern "C" {

RZV_CDECL float f_abs(const float *a) { return bits<float>(bits<std::uint32_t>(*a) & 0x7FFFFFFFu); }
RZV_CDECL double f_dabs(const double *a)
{
    return bits<double>(bits<std::uint64_t>(*a) & 0x7FFFFFFFFFFFFFFFull);
}
RZV_CDECL std::int32_t f_iabs(const std::int32_t *a) { return magnitude(*a); }
RZV_CDECL std::int32_t f_i2abs(const std::int16_t *a) { return magnitude(*a); }
RZV_CDECL std::int64_t f_jabs(const std::int64_t *a) { return magnitude(*a); }

// The divide is made for p = 0 too: the processor's divide exception
// reaches the run time's exception handling.
RZV_CDECL std::int32_t f_mod(const std::int32_t *a, const std::int32_t *p)
{
    if (*a == INT32_MIN && *p == -1)
        return 0;
    volatile std::int32_t d = *p;
    return *a % d;
}
RZV_CDECL std::int32_t f_i2mod(const std::int16_t *a, const std::int16_t *p)
{
    volatile std::int32_t d = *p;
    return static_cast<std::int16_t>(static_cast<std::int32_t>(*a) % d);
}
RZV_CDECL long double f_amod(const float *a, const float *p) { return real_mod(*a, *p); }
RZV_CDECL long double f_dmod(const double *a, const double *p)
{
    return real_mod(*a, *p);
}

RZV_CDECL std::int32_t f_modl1(const std::int8_t *a, const std::int8_t *p)
{
    return narrow_modulo<std::int8_t>(*a, *p, 127);
}
RZV_CDECL std::int32_t f_modl2(const std::int16_t *a, const std::int16_t *p)
{
    return narrow_modulo<std::int16_t>(*a, *p, 32767);
}
RZV_CDECL std::int32_t f_modl4(const std::int32_t *a, const std::int32_t *p) { return wide_modulo(*a, *p); }
// Exact in 64-bit arithmetic: the floor of the exact quotient, so no
// intermediate product can overflow.
RZV_CDECL std::int64_t f_modlj(const std::int64_t *a, const std::int64_t *p) { return wide_modulo(*a, *p); }

RZV_CDECL float f_sign(const float *a, const float *b) { return real_sign(*a, *b); }
RZV_CDECL double f_dsign(const double *a, const double *b) { return real_sign(*a, *b); }
RZV_CDECL std::int32_t f_isign(const std::int32_t *a, const std::int32_t *b)
{
    std::int32_t m = magnitude(*a);
    return *b < 0 ? neg(m) : m;
}
RZV_CDECL std::int32_t f_i2sign(const std::int16_t *a, const std::int16_t *b)
{
    std::int16_t m = magnitude(*a);
    return *b < 0 ? neg(m) : m;
}
RZV_CDECL std::int64_t f_jsign(const std::int64_t *a, const std::int64_t *b)
{
    return ((*a < 0) != (*b < 0)) ? neg(*a) : *a;
}

RZV_CDECL long double f_dim(const float *a, const float *b)
{
    return *a > *b ? static_cast<long double>(*a) - *b : 0.0L;
}
RZV_CDECL long double f_ddim(const double *a, const double *b)
{
    return *a > *b ? static_cast<long double>(*a) - *b : 0.0L;
}
RZV_CDECL std::int32_t f_idim(const std::int32_t *a, const std::int32_t *b) { return *a > *b ? sub(*a, *b) : 0; }
RZV_CDECL std::int32_t f_i2dim(const std::int16_t *a, const std::int16_t *b)
{
    return *a > *b ? sub(*a, *b) : std::int16_t{0};
}
RZV_CDECL std::int64_t f_jdim(const std::int64_t *a, const std::int64_t *b) { return *a > *b ? f_a8sb(a, b) : 0; }

RZV_CDECL double f_dprod(const float *a, const float *b)
{
    return static_cast<double>(*a) * static_cast<double>(*b);
}

} // extern "C"
