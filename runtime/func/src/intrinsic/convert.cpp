// Numeric conversion, truncation and rounding intrinsics.
#include "intrinsic_lib.h"

namespace {

template <class To, class From> To bits(const From &v)
{
    static_assert(sizeof(To) == sizeof(From));
    To t;
    std::memcpy(&t, &v, sizeof t);
    return t;
}

// The C run time's floating-to-integer conversion: truncation toward zero
// to 64 bits, 0x8000000000000000 for magnitudes of 2**63 and more,
// infinities and NaNs.
std::int64_t trunc64(long double x)
{
    if (!(x < 9223372036854775808.0L && x > -9223372036854775808.0L))
        return static_cast<std::int64_t>(0x8000000000000000ull);
    return static_cast<std::int64_t>(x);
}

std::int32_t low32(std::int64_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

// Bit truncation to INTEGER(8) of a pattern with P fraction bits.
template <int P, int Bias, class U> std::int64_t bit_trunc(U u)
{
    constexpr int width = sizeof(U) * 8;
    int field = static_cast<int>((u >> P) & ((U{1} << (width - 1 - P)) - 1));
    if (field < Bias || field > Bias + 63)
        return 0;
    int e = field - Bias;
    std::uint64_t m = (static_cast<std::uint64_t>(u) & ((std::uint64_t{1} << P) - 1)) | (std::uint64_t{1} << P);
    m = e >= P ? m << (e - P) : m >> (P - e);
    if (m >> 63)
        return static_cast<std::int64_t>(m);
    bool neg = (u >> (width - 1)) != 0;
    return static_cast<std::int64_t>(neg ? 0 - m : m);
}

template <int P, int Bias, class T, class U> T bit_aint(T x)
{
    constexpr int width = sizeof(U) * 8;
    U u = bits<U>(x);
    int e = static_cast<int>((u >> P) & ((U{1} << (width - 1 - P)) - 1)) - Bias;
    if (e < 0)
        return bits<T>(static_cast<U>(u & (U{1} << (width - 1)))); // a zero of x's sign
    if (e >= P)
        return x;
    u &= ~((U{1} << (P - e)) - 1);
    return bits<T>(u);
}

std::int64_t nearest(long double x)
{
    return x < 0 || x != x ? trunc64(x - 0.5L) : trunc64(x + 0.5L);
}

// n - 1 wraps: below -2**63 (and for -inf) n is the smallest value, whose
// low word less one is -1.
template <class T> std::int64_t floor_of(T x)
{
    std::int64_t n = trunc64(x);
    if (static_cast<long double>(n) == x)
        return n;
    return x < 0 ? static_cast<std::int64_t>(static_cast<std::uint64_t>(n) - 1) : n;
}

template <class T> std::int64_t ceiling_of(T x)
{
    std::int64_t n = trunc64(x);
    if (static_cast<long double>(n) == x)
        return n;
    return x < 0 ? n : n + 1;
}

// CEILING to INTEGER(8): the whole number, then an exact conversion.
template <int P, int Bias, class T, class U> std::int64_t long_ceiling(T x)
{
    U u = bits<U>(x);
    constexpr int width = sizeof(U) * 8;
    U mag = u & ~(U{1} << (width - 1));
    bool neg = (u >> (width - 1)) != 0;
    int e = static_cast<int>(mag >> P) - Bias;
    if (e < 0)
        return (!neg && mag != 0) ? 1 : 0;
    T t = bit_aint<P, Bias, T, U>(x);
    if (!neg && t != x)
        t = static_cast<T>(t + 1);
    return bit_trunc<P, Bias, U>(bits<U>(t));
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t f_int(const float *x) { return low32(trunc64(*x)); }
RZV_CDECL std::int32_t f_ifix(const float *x) { return low32(trunc64(*x)); }
RZV_CDECL std::int32_t f_hfix(const float *x) { return low32(trunc64(*x)); }
RZV_CDECL std::int32_t f_idint(const double *x) { return low32(trunc64(*x)); }
RZV_CDECL std::int32_t f_iidint(const double *x) { return low32(trunc64(*x)); }

RZV_CDECL std::int64_t f_jint(const float *x) { return bit_trunc<23, 127>(bits<std::uint32_t>(*x)); }
RZV_CDECL std::int64_t f_jdint(const double *x) { return bit_trunc<52, 1023>(bits<std::uint64_t>(*x)); }

RZV_CDECL std::int32_t f_nint(const float *x) { return low32(nearest(*x)); }
RZV_CDECL std::int32_t f_i2nint(const float *x) { return low32(nearest(*x)); }
RZV_CDECL std::int32_t f_idnint(const double *x) { return low32(nearest(*x)); }
RZV_CDECL std::int32_t f_iidnnt(const double *x) { return low32(nearest(*x)); }

RZV_CDECL std::int64_t f_jnint(const float *x)
{
    float y = *x < 0 ? *x - 0.5f : *x + 0.5f;
    return f_jint(&y);
}

RZV_CDECL std::int64_t f_jdnint(const double *x)
{
    double y = *x < 0 ? *x - 0.5 : *x + 0.5;
    return f_jdint(&y);
}

RZV_CDECL float f_aint(const float *x) { return bit_aint<23, 127, float, std::uint32_t>(*x); }
RZV_CDECL double f_dint(const double *x) { return bit_aint<52, 1023, double, std::uint64_t>(*x); }

RZV_CDECL long double f_anint(const float *x)
{
    float t = f_aint(x);
    long double d = static_cast<long double>(*x) - t;
    std::int64_t n = (bits<std::uint32_t>(*x) >> 31) ? trunc64(d - 0.5L) : trunc64(d + 0.5L);
    if (n == 0)
        return t; // below 0.5 in magnitude: a zero of x's sign
    return static_cast<long double>(n) + t;
}

RZV_CDECL double f_dnint(const double *x)
{
    std::uint64_t u = bits<std::uint64_t>(*x);
    std::uint64_t sign = u & 0x8000000000000000ull;
    int field = static_cast<int>((u >> 52) & 0x7FF);
    int e = field - 1023;
    if (e < -1)
        return bits<double>(sign);
    if (e == -1)
        return bits<double>(sign | 0x3FF0000000000000ull);
    if (field == 0x7FF || e >= 52)
        return *x;
    std::uint64_t m = u & ~sign;
    m += std::uint64_t{1} << (51 - e);
    m &= ~((std::uint64_t{1} << (52 - e)) - 1);
    return bits<double>(m | sign);
}

RZV_CDECL std::int32_t f_floor(const float *x) { return low32(floor_of(*x)); }
RZV_CDECL std::int32_t f_flord(const double *x) { return low32(floor_of(*x)); }
RZV_CDECL std::int32_t f_ceil(const float *x) { return low32(ceiling_of(*x)); }
RZV_CDECL std::int32_t f_ceild(const double *x) { return low32(ceiling_of(*x)); }

RZV_CDECL std::int64_t f_jfloor(const float *x)
{
    float f = rzv_gflo(x);
    return f_jint(&f);
}

RZV_CDECL std::int64_t f_jflord(const double *x)
{
    double f = rzv_gfld(x);
    return f_jdint(&f);
}

RZV_CDECL std::int64_t f_jceil(const float *x) { return long_ceiling<23, 127, float, std::uint32_t>(*x); }
RZV_CDECL std::int64_t f_jceild(const double *x) { return long_ceiling<52, 1023, double, std::uint64_t>(*x); }

RZV_CDECL float f_real(const std::int32_t *x) { return static_cast<float>(*x); }
RZV_CDECL float f_float(const std::int32_t *x) { return static_cast<float>(*x); }
RZV_CDECL float f_floati(const std::int16_t *x) { return *x; }
RZV_CDECL double f_dfloat(const std::int32_t *x) { return *x; }
RZV_CDECL double f_dfloti(const std::int16_t *x) { return *x; }
RZV_CDECL double f_dble(const float *x) { return *x; }
RZV_CDECL float f_sngl(const double *x) { return static_cast<float>(*x); }
RZV_CDECL double f_dreal(const double *z) { return z[0]; }
RZV_CDECL float f_aimag(const float *z) { return z[1]; }
RZV_CDECL float f_imag(const float *z) { return z[1]; }
RZV_CDECL double f_dimag(const double *z) { return z[1]; }

RZV_CDECL void f_conjg(float *result, const float *z)
{
    std::uint32_t w[2];
    std::memcpy(w, z, 8);
    w[1] ^= 0x80000000u;
    std::memcpy(result, w, 8);
}

RZV_CDECL void f_dconjg(double *result, const double *z)
{
    std::uint64_t w[2];
    std::memcpy(w, z, 16);
    w[1] ^= 0x8000000000000000ull;
    std::memcpy(result, w, 16);
}

RZV_CDECL void f_cmplx(float *result, const float *x, const float *y)
{
    std::memcpy(result, x, 4);
    std::memcpy(result + 1, y, 4);
}

RZV_CDECL void f_dcmplx(double *result, const double *x, const double *y)
{
    std::memcpy(result, x, 8);
    std::memcpy(result + 1, y, 8);
}
}

namespace {

// Y of CMPLX/DCMPLX by its type code, in extended precision (exact for
// every integer kind), rounded once by the caller. REAL(16) Y (type 11) is
// narrowed by the callers themselves.
long double optional_part(const void *y, std::uint8_t type)
{
    switch (type) {
    case 1:
        return *static_cast<const std::int8_t *>(y);
    case 2: {
        std::int16_t v;
        std::memcpy(&v, y, 2);
        return v;
    }
    case 3: {
        std::int32_t v;
        std::memcpy(&v, y, 4);
        return v;
    }
    case 4: {
        std::int64_t v;
        std::memcpy(&v, y, 8);
        return static_cast<long double>(v);
    }
    case 9: {
        float v;
        std::memcpy(&v, y, 4);
        return v;
    }
    case 10: {
        double v;
        std::memcpy(&v, y, 8);
        return v;
    }
    default:
        return __builtin_nanl("");
    }
}

} // namespace

extern "C" RZV_CDECL void f_cmplxo(float *result, const float *x, const void *y,
                                   const std::int32_t *present, const std::uint8_t *type)
{
    std::memcpy(result, x, 4);
    float im = !*present ? 0.0f : *type == 11 ? g_snglq(y) : static_cast<float>(optional_part(y, *type));
    std::memcpy(result + 1, &im, 4);
}

extern "C" RZV_CDECL void f_dcmpxo(double *result, const double *x, const void *y,
                                   const std::int32_t *present, const std::uint8_t *type)
{
    std::memcpy(result, x, 8);
    double im = !*present ? 0.0 : *type == 11 ? g_dbleq(y) : static_cast<double>(optional_part(y, *type));
    std::memcpy(result + 1, &im, 8);
}
