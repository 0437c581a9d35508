// SSE2 logarithms: x = 2**E (c(k) + f) with c(k) a centre from a table, the
// logarithm E ln 2 + ln c(k) + ln(1 + f/c(k)) with the last term a short
// polynomial in f; the REAL(8) forms keep the sums of the heads exact and
// carry their errors in a low part, the REAL(4) forms work in double and
// round once.
#include "sse2_math.h"

#include "math/math_lib.h"

#include <cmath>
#include <limits>

using namespace rzv::math;

namespace rzv::sse2 {

namespace {

const double ln2_high = f64(0x3FE62E42FEFA3000ull);   // 12 low significand bits zero
const double ln2_low = f64(0x3D53DE6AF278ECE6ull);
const double lg2_high = f64(0x3FD34413509F7000ull);
const double lg2_low = f64(0x3D43FDE623E2566Bull);
const double ln2 = f64(0x3FE62E42FEFA39EFull);
const double log10_e = 0.4342944819032518;

// The exponent, index and reduced argument of the REAL(8) forms.
struct Split8 {
    double E;
    std::int32_t k, h;
    std::uint64_t b;
};
Split8 split8(double x, std::int32_t extra)
{
    std::uint64_t b = bits<std::uint64_t>(x);
    std::int32_t e = (static_cast<std::int32_t>(b >> 32) - 0x3FE80000) >> 20;
    std::int32_t j = static_cast<std::int32_t>((b >> 47) & 31);
    std::int32_t h = static_cast<std::int32_t>((b >> 51) & 1);
    // b with E taken out of the exponent field, for DLOG.
    std::uint64_t w = (b & ~(0x8000000000000000ull | (0x1Full << 47))) -
                      (static_cast<std::uint64_t>(static_cast<std::int64_t>(e)) << 52);
    return {static_cast<double>(e + extra), j + h, h, w};
}

double dlog_main(double x, std::int32_t extra)
{
    Split8 s = split8(x, extra);
    double f = f64(s.b) - (s.h ? 0.515625 : 1.0);
    double lhi = f64(dlog_centres[s.k][0]), llo = f64(dlog_centres[s.k][1]);
    const std::uint64_t *a = dlog_coefficients[s.k];
    double A = s.E * ln2_high;
    double B = A + lhi;
    double e1 = lhi + (A - B);
    double C = B + f;
    double e2 = f + (B - C);
    double lows = (e1 + e2) + (s.E * ln2_low + llo);
    double f2 = f * f, f4 = f2 * f2;
    double P = ((f64(a[0]) + f64(a[1]) * f) + (f64(a[2]) + f64(a[3]) * f) * f2) +
               ((f64(a[4]) + f64(a[5]) * f) + (f64(a[6]) + f64(a[7]) * f) * f2) * f4;
    return (f * P + lows) + C;
}

double dlog10_main(double x, std::int32_t extra)
{
    Split8 s = split8(x, extra);
    std::uint64_t b = bits<std::uint64_t>(x);
    double w = f64((b & ((std::uint64_t{1} << 47) - 1)) | 0x3FF0000000000000ull);
    double f = w - (s.h ? 1.03125 : 1.0);
    double lhi = f64(dlog10_centres[s.k][0]), llo = f64(dlog10_centres[s.k][1]);
    const std::uint64_t *q = dlog10_coefficients[s.k];
    double A = s.E * lg2_high;
    double B = A + lhi;
    double lows = ((lhi - B) + A) + (llo + s.E * lg2_low);
    double f2 = f * f, f4 = f2 * f2;
    double Q = ((f64(q[0]) + f64(q[1]) * f) + (f64(q[2]) + f64(q[3]) * f) * f2) +
               ((f64(q[4]) + f64(q[5]) * f) + (f64(q[6]) + f64(q[7]) * f) * f2) * f4;
    return (f * Q + (f * f64(dlog10_leading[s.k]) + lows)) + B;
}

// The REAL(4) split: b rounded to the centres' grid by adding round, the
// exponent E, the centre c, x / 2**E and the index.
struct Split4 {
    double E, c, xr;
    std::uint32_t k;
};
Split4 split4(float x, std::uint32_t round, std::uint32_t keep, int shift, std::uint32_t index_mask)
{
    std::uint32_t b = bits<std::uint32_t>(x);
    std::uint32_t br = b + round;
    std::int32_t e = static_cast<std::int32_t>((br - 0x3F400000u) & 0xFF800000u) >> 23;
    std::uint32_t scale = static_cast<std::uint32_t>(e) << 23;
    float c = f32((br & keep) - scale);
    float xr = f32(b - scale);
    return {static_cast<double>(e), c, xr, (br >> shift) & index_mask};
}

// The REAL(4) split rounding to 7 significand bits (ALOG) or 5 (ALOG10).
float alog_main(float x, std::int32_t extra)
{
    Split4 s = split4(x, 0x8000u, 0xFFFF0000u, 16, 0x7F);
    double E = s.E + extra;
    double f = s.xr - s.c;
    const std::uint64_t *p = alog_coefficients[s.k];
    double r = ((f + f64(alog_centres[s.k])) + E * ln2) + f * (f64(p[0]) + f64(p[1]) * f + f64(p[2]) * f * f);
    return static_cast<float>(r);
}

float alog10_main(float x, std::int32_t extra)
{
    Split4 s = split4(x, 0x20000u, 0xFFFC0000u, 18, 0x1F);
    double E = s.E + extra;
    float fs = static_cast<float>(s.xr) - static_cast<float>(s.c);
    double f = fs;
    // The cells of ALOG10 are those of LOG2 in the math library: ln c(k),
    // and q0 = 1 - 1/c(k) with q1 to q3 a cubic of the rest.
    const std::uint64_t *q = alog2_p[s.k];
    double g = f * log10_e;
    double r = ((f64(alog2_a[s.k]) + E * ln2) * log10_e + g) +
               g * ((f64(q[1]) * f - f64(q[0])) + (f64(q[2]) + f64(q[3]) * f) * f * f);
    return static_cast<float>(r);
}

// The classification of every form: the main path for normal numbers, a
// scaled subnormal, and the argument error for the rest (Main(x, extra)).
template <class T, class Main> T logarithm(T x, std::int32_t number, Main main)
{
    constexpr bool single = sizeof(T) == 4;
    const T smallest = std::numeric_limits<T>::min();
    const T scale = single ? static_cast<T>(0x1p32) : static_cast<T>(0x1p52);
    const std::int32_t shift = single ? -32 : -52;
    for (int round = 0;; ++round) {
        if (x >= smallest)
            return x == std::numeric_limits<T>::infinity() ? x : main(x, 0);
        if (x > 0)
            return main(x * scale, shift);
        T shown = x;
        if (retry_corrected(number, x, round))
            continue;
        if (shown == 0)
            return nan_switch() ? -std::numeric_limits<T>::infinity() : static_cast<T>(single ? -big_F : -big_D);
        if (nan_switch())
            return std::numeric_limits<T>::quiet_NaN();
        // A NaN has no -x to retry with: it is the result, after one report.
        if (shown != shown)
            return shown;
        // A negative argument: the logarithm of -x, without a second report.
        x = -shown;
    }
}

// Both lanes by the main path when both are normal (or +infinity), else
// lane by lane through the scalar entry.
template <class Main, class Entry> __m128d two_lanes(__m128d x, Main main, Entry entry)
{
    __m128d normal = _mm_cmpge_pd(x, _mm_set1_pd(std::numeric_limits<double>::min()));
    if (_mm_movemask_pd(normal) != 3)
        return by_lanes(x, entry);
    double lanes[2];
    _mm_storeu_pd(lanes, x);
    for (double &v : lanes)
        v = v == INFINITY ? v : main(v, 0);
    return _mm_loadu_pd(lanes);
}

} // namespace

double dlog(double x) { return logarithm(x, 245, dlog_main); }
double dlog10(double x) { return logarithm(x, 245, dlog10_main); }
float alog(float x) { return logarithm(x, 244, alog_main); }
float alog10(float x) { return logarithm(x, 244, alog10_main); }

__m128d dlog2(__m128d x) { return two_lanes(x, dlog_main, g_dlog); }
__m128d dlog10_2(__m128d x) { return two_lanes(x, dlog10_main, g_dlog10); }

} // namespace rzv::sse2
