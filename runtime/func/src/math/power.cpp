// Powers with a real base: X**Y for REAL(4) and REAL(8) X and a real,
// INTEGER(4) or INTEGER(8) Y.
#include "math_lib.h"

using namespace rzv::math;

namespace {

struct RealPowerKind4 {
    using T = float;
    static constexpr std::int32_t zero_error = 262, negative_error = 263, overflow = 1416;
    static std::uint32_t small_whole(float y)
    {
        std::uint32_t u = bits<std::uint32_t>(y);
        if (u < 0x41000000u && y == static_cast<float>(static_cast<std::int32_t>(y)))
            return static_cast<std::uint32_t>(y);
        return 0;
    }
    static long double small_power(float x, std::uint32_t n)
    {
        float r = x;
        for (std::uint32_t i = 1; i < n; ++i)
            r = r * x;
        return r;
    }
    static bool whole(float y) { return f_aint(&y) == y; }
    static bool even(float y)
    {
        float h = y / 2.0f;
        return f_aint(&h) == h;
    }
    static long double kernel(float x, float y, std::int32_t &status)
    {
        return rzv_gpow(x, y, &status);
    }
    static float nan() { return NaN_F; }
    static float inf() { return Inf_F; }
    static float big() { return big_F; }
};

struct RealPowerKind8 {
    using T = double;
    static constexpr std::int32_t zero_error = 266, negative_error = 267, overflow = 1417;
    static std::uint32_t small_whole(double y)
    {
        std::uint32_t hi = static_cast<std::uint32_t>(bits<std::uint64_t>(y) >> 32);
        if (hi < 0x40200000u && y == static_cast<double>(static_cast<std::int32_t>(y)))
            return static_cast<std::uint32_t>(y);
        return 0;
    }
    static long double small_power(double x, std::uint32_t n)
    {
        long double r = x;
        for (std::uint32_t i = 1; i < n; ++i)
            r = r * x;
        return r;
    }
    static bool whole(double y) { return f_dint(&y) == y; }
    static bool even(double y)
    {
        double h = y * 0.5;
        return f_dint(&h) == h;
    }
    static long double kernel(double x, double y, std::int32_t &status)
    {
        status = 0;
        return rzv_gpwd(x, y, &status);
    }
    static double nan() { return NaN_D; }
    static double inf() { return Inf_D; }
    static double big() { return big_D; }
};

template <class K> long double real_power(typename K::T x, typename K::T y)
{
    using T = typename K::T;
    int round = 0;
    for (;;) {
        if (y == 0)
            return 1.0L;
        if (std::uint32_t n = K::small_whole(y); n != 0)
            return K::small_power(x, n);
        T base = x;
        bool negate = false;
        if (x < 0) {
            if (!K::whole(y)) {
                if (power_error(K::negative_error, x, y, true, round))
                    continue;
                if (nan_switch())
                    return K::nan();
            } else {
                negate = !K::even(y);
            }
            base = -x;
        } else if (!(x > 0)) {
            if (y > 0)
                return 0.0L;
            if (power_error(K::zero_error, x, y, false, round))
                continue;
            return nan_switch() ? K::inf() : K::big();
        }
        std::int32_t status = 0;
        long double r = K::kernel(base, y, status);
        if (status != 0) {
            if (power_error(K::overflow, x, y, true, round))
                continue;
            return nan_switch() ? K::inf() : K::big();
        }
        return negate ? -r : r;
    }
}

// True when v rounded to T is a normal number (not 0, subnormal, Inf or NaN).
template <class T> bool normal_as(long double v)
{
    T t = static_cast<T>(v);
    if constexpr (sizeof(T) == 4) {
        std::uint32_t e = bits<std::uint32_t>(t) >> 23 & 0xFFu;
        return e != 0 && e != 0xFFu;
    } else {
        std::uint32_t e = static_cast<std::uint32_t>(bits<std::uint64_t>(t) >> 52) & 0x7FFu;
        return e != 0 && e != 0x7FFu;
    }
}

// x ** n in extended precision throughout, for results the rounded squares
// would carry past the range of T (subnormal results, bases whose powers
// overflow while their reciprocals do not).
long double wide_integer_power(long double x, std::uint32_t m, bool reciprocal)
{
    long double acc = 1.0L;
    while (m != 0) {
        if (m & 1)
            acc = acc * x;
        m >>= 1;
        if (m != 0)
            x = x * x;
    }
    return reciprocal ? 1.0L / acc : acc;
}

// REAL ** INTEGER(4); Narrow rounds the squares (REAL(4) form).
template <class T, bool Narrow>
long double integer_power(T x, std::int32_t n, std::int32_t number)
{
    int round = 0;
    for (;;) {
        if (x == 0) {
            if (n > 0)
                return 0.0L;
            if (n == 0)
                return 1.0L;
            if (power_error(number, x, n, false, round))
                continue;
            return nan_switch() ? (T)Inf_D : (sizeof(T) == 4 ? (T)big_F : (T)big_D);
        }
        if (n == 0)
            return 1.0L;
        if (n == 1)
            return x;
        if (n == 2)
            return static_cast<long double>(x) * x;
        if (x == 1)
            return 1.0L;
        if (x == -1)
            return (n & 1) ? -1.0L : 1.0L;
        const std::uint32_t magnitude = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
        std::uint32_t m = magnitude;
        long double b = x;
        auto square = [&] {
            b = b * b;
            if (Narrow)
                b = static_cast<float>(b);
        };
        while ((m & 1) == 0) {
            m >>= 1;
            square();
        }
        long double acc, num;
        if (n < 0 && b >= -1 && b <= 1) {
            acc = b + b;
            num = 2.0L;
        } else {
            acc = b;
            num = 1.0L;
        }
        if (Narrow)
            acc = static_cast<double>(acc);
        for (m >>= 1; m > 0; m >>= 1) {
            square();
            if (m & 1) {
                acc = acc * b;
                if (Narrow)
                    acc = static_cast<double>(acc);
            }
        }
        double a = static_cast<double>(acc);
        long double r = n > 0 ? static_cast<long double>(a) : num / a;
        if (!normal_as<T>(r) || !normal_as<double>(a) || (Narrow && !normal_as<float>(b)))
            return static_cast<T>(wide_integer_power(x, magnitude, n < 0));
        return r;
    }
}

template <class T> long double long_integer_power(T x, std::int64_t n, std::int32_t number)
{
    int round = 0;
    for (;;) {
        if (x == 0) {
            if (n == 0)
                return 1.0L;
            if (n > 0)
                return 0.0L;
            if (power_error(number, x, n, false, round))
                continue;
            return nan_switch() ? (T)Inf_D : (sizeof(T) == 4 ? (T)big_F : (T)big_D);
        }
        if (x == 1)
            return 1.0L;
        if (x == -1)
            return (n & 1) ? -1.0L : 1.0L;
        long double acc = 1.0L, b = x;
        std::uint64_t count = static_cast<std::uint64_t>(n);
        if (n < 0) {
            count = 0 - count;
            b = 1.0L / b;
        }
        while (count != 0) {
            if (count & 1)
                acc = acc * b;
            count >>= 1;
            if (count != 0)
                b = b * b;
        }
        return acc;
    }
}

} // namespace

extern "C" RZV_CDECL long double g_arxr(const float *x, const float *y)
{
    return real_power<RealPowerKind4>(*x, *y);
}

extern "C" RZV_CDECL long double g_adxd(const double *x, const double *y)
{
    return real_power<RealPowerKind8>(*x, *y);
}

extern "C" RZV_CDECL long double g_arxi(const float *x, const std::int32_t *n)
{
    return integer_power<float, true>(*x, *n, 261);
}

extern "C" RZV_CDECL long double g_adxi(const double *x, const std::int32_t *n)
{
    return integer_power<double, false>(*x, *n, 264);
}

extern "C" RZV_CDECL long double g_arxj(const float *x, const std::int64_t *n)
{
    return long_integer_power<float>(*x, *n, 1413);
}

extern "C" RZV_CDECL long double g_adxj(const double *x, const std::int64_t *n)
{
    return long_integer_power<double>(*x, *n, 265);
}

namespace rzv::math {
extern const std::uint64_t exp_16[16];
} // namespace rzv::math

namespace {

// v with the low 27 bits of its pattern cleared.
inline double split27(double v)
{
    return f64(bits<std::uint64_t>(v) & ~((std::uint64_t{1} << 27) - 1));
}

inline int exponent_field(double v)
{
    return static_cast<int>((high_word(v) >> 20) & 0x7FF);
}

// 2**n as a REAL(8) pattern, -1022 <= n <= 1023.
inline double power_of_two(std::int32_t n)
{
    return f64(static_cast<std::uint64_t>(n + 1023) << 52);
}

} // namespace

// REAL(4) kernel: y·log2 x and 2**w in REAL(8) arithmetic, x > 0.
extern "C" RZV_CDECL long double rzv_gpow(float x, float y, std::int32_t *status)
{
    static const double p1 = 0.6666681595, p2 = 0.3997479494, p3 = 0.2992565069;
    static const double lg2e = 1.442695040888963, bg = 422212465065984.0;
    static const double a1 = 0.6931471801626, a2 = 0.2402265072804, a3 = 0.05550573627825,
                        a4 = 0.009617941096744;
    *status = 0;
    double xd = x;
    std::uint32_t hi = high_word(xd);
    std::uint32_t h = hi & 0xFFF00000u;
    std::int32_t e = static_cast<std::int32_t>(h - 0x3FE00000u - ((hi - 0x6A09Eu - h) & 0x00100000u));
    std::int32_t k = e >> 20;
    double m = with_high_word(xd, hi - static_cast<std::uint32_t>(e));
    long double f = static_cast<long double>(m) - 1.0L;
    volatile double vs = static_cast<double>(f / (m + 1.0L));
    double s = vs;
    volatile double vs2 = s * s;
    double s2 = vs2;
    long double ylg = static_cast<long double>(y) * lg2e;
    volatile double vw = static_cast<double>(((p3 * static_cast<long double>(s2) + p2) * s2 + p1) *
                                                 (static_cast<long double>(s2) * s) * ylg -
                                             ((f * s - f) * ylg - static_cast<long double>(y) * k));
    double w = vw;
    if (w <= -127.0)
        return 0.0L;
    if (w >= 128.0) {
        *status = 1416;
        return big_F;
    }
    volatile double vt = w + bg;
    double t = vt;
    std::int32_t n = static_cast<std::int32_t>(low_word(t));
    std::int32_t j = n & 15;
    long double r = (bg - t) + static_cast<long double>(w);
    long double ej = f64(rzv::math::exp_16[j]);
    long double mm = ej + ej * r * ((a4 * r + a3) * r * r + (a2 * r + a1));
    return mm * power_of_two((n - j) >> 4);
}

// REAL(8) kernel: log2 x in head and tail from a 512-point table, the
// product with y in two parts, 2**(N/64 + r) from a 64-point table; x > 0.
extern "C" RZV_CDECL long double rzv_gpwd(double x, double y, std::int32_t *status)
{
    static const double c1 = 2.8853900817779268, c2 = 0.9617966939257624, c3 = 0.5770786084392676;
    static const double bg = 105553116266496.0, two52 = 4503599627370496.0;
    static const double p1 = 0.6931471805599453, p2 = 0.24022650695877795, p3 = 0.0555041086649867,
                        p4 = 0.009618143209793031, p5 = 0.0013333546285662563;
    std::uint32_t hi = high_word(x);
    std::int32_t k;
    double m;
    if (hi >= 0x00100000u) {
        k = static_cast<std::int32_t>(hi - 0x3FE80000u) >> 20;
        m = with_high_word(x, hi - (static_cast<std::uint32_t>(k) << 20));
    } else {
        double xs = x * two52;
        std::uint32_t hs = high_word(xs);
        k = static_cast<std::int32_t>(hs - 0x3FE80000u) >> 20;
        m = with_high_word(xs, hs - (static_cast<std::uint32_t>(k) << 20));
        k -= 52;
    }
    std::uint32_t mh = high_word(m);
    int i = static_cast<int>((mh >> 11) & 0x1FF);
    double m0 = f64(std::uint64_t{mh & 0x7FFFF800u} << 32);
    double head = f64(rzv::math::atbl[i][0]), tail = f64(rzv::math::atbl[i][1]);
    volatile double vs = (m - m0) / (m + m0);
    double s = vs;
    volatile double vs2 = s * s;
    double s2 = vs2;
    long double llow = tail + c1 * static_cast<long double>(s) +
                       static_cast<long double>(s) * s2 * (c2 + c3 * static_cast<long double>(s2));
    volatile double vl = static_cast<double>((static_cast<long double>(head) + k) + llow);
    double l = vl;
    long double lerr = (static_cast<long double>(k) - l + head) + llow;
    if (exponent_field(l) + exponent_field(y) > 0x809) {
        if ((l < 0) != (y < 0))
            return 0.0L;
        *status = 1417;
        return big_D;
    }
    double l1 = split27(l), y1 = split27(y);
    double p = l1 * y1;
    volatile double vt = p + bg;
    double t = vt;
    std::int32_t n = static_cast<std::int32_t>(low_word(t));
    std::int32_t j = n & 63;
    long double r = (p - (t - bg)) + ((static_cast<long double>(l) - l1 + lerr) * y +
                                      (static_cast<long double>(y) - y1) * l1);
    long double q = p1 + r * (p2 + p3 * r + r * r * (p4 + p5 * r));
    double eh = f64(rzv::math::exp_64[j][0]), et = f64(rzv::math::exp_64[j][1]);
    volatile double vm = static_cast<double>(eh + (et + eh * r * q));
    double mm = vm;
    std::int32_t scale = (n - j) >> 6;
    std::int32_t e = scale + (exponent_field(mm) - 1023);
    if (e >= 1024) {
        *status = 1417;
        return big_D;
    }
    if (e <= -1023)
        return 0.0L;
    // The scale itself may lie one step outside the REAL(8) exponent range.
    if (scale > 1023)
        return static_cast<long double>(mm) * 2.0L * power_of_two(scale - 1);
    if (scale < -1022)
        return static_cast<long double>(mm) * 0.5L * power_of_two(scale + 1);
    return static_cast<long double>(mm) * power_of_two(scale);
}
