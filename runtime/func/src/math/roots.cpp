// Square roots by FSQRT; cube roots from a table-driven start refined by
// Newton steps.
#include "math_lib.h"
#include "x87.h"

using namespace rzv::math;

namespace {

template <class T> long double square_root(T x, std::int32_t number)
{
    for (int round = 0;; ++round) {
        if (x > 0 || x != x)
            return x87::fsqrt(x);
        if (x == 0)
            return x; // the zero's sign stays, as in IEEE arithmetic
        if (retry_corrected(number, x, round))
            continue;
        if (nan_switch())
            return sizeof(T) == 4 ? NaN_F : NaN_D;
        return x87::fsqrt(-static_cast<long double>(x));
    }
}

const float alpha[24] = {
    1.52579606f,  1.41651404f, 1.32492399f, 1.24684501f, 1.17934501f,  1.12030005f,
    1.06813395f,  1.02164698f, 0.961190999f, 0.892347991f, 0.83464998f, 0.785462976f,
    0.742941022f, 0.705744982f, 0.67288202f, 0.64359802f,  1.211025f,   1.12428796f,
    1.05159295f,  0.989621997f, 0.936047018f, 0.889182985f, 0.847778976f, 0.810881972f,
};
const std::uint32_t beta[24] = {
    0x2A05319C, 0x2A0FE00B, 0x2A1A8DC2, 0x2A253AF1, 0x2A2FE7B8, 0x2A3A9430, 0x2A454067, 0x2A4FEC6D,
    0x2A5A86F0, 0x2A65355F, 0x2A6FE316, 0x2A7A9045, 0x2A853D0C, 0x2A8FE984, 0x2A9A95BB, 0x2AA541C1,
    0x2A2FDC46, 0x2A3A8AB5, 0x2A45386C, 0x2A4FE59B, 0x2A5A9262, 0x2A653EDA, 0x2A6FEB11, 0x2A7A9717,
};
const float third_F = f32(0x3EAAAAAAu);
const double third_D = 0.3333333333333333;

} // namespace

extern "C" RZV_CDECL float g_sqrt(const float *x)
{
    volatile float r = static_cast<float>(square_root<float>(*x, 226));
    return r;
}

extern "C" RZV_CDECL long double g_dsqrt(const double *x)
{
    return square_root<double>(*x, 227);
}

extern "C" RZV_CDECL long double g_cbrt(const float *xp)
{
    float x = *xp;
    if (x == 0)
        return 0.0L;
    if (__builtin_fabsf(x) < 0x1p-126f) {
        // Subnormal: the start table needs a normal exponent.
        float s = x * 0x1p24f;
        return g_cbrt(&s) * 0x1p-8L;
    }
    std::uint32_t w = bits<std::uint32_t>(x) & 0x7FFFFFFFu;
    std::uint32_t k = (w >> 20) % 24;
    long double y = bits<float>(w / 3 + beta[k]) * static_cast<long double>(alpha[k]);
    if (x < 0)
        y = -y;
    return y + (x / (y * y) - y) * third_F;
}

extern "C" RZV_CDECL long double g_dcbrt(const double *xp)
{
    double x = *xp;
    if (x == 0)
        return 0.0L;
    if (__builtin_fabs(x) < 0x1p-1022) {
        double s = x * 0x1p54;
        return g_dcbrt(&s) * 0x1p-18L;
    }
    double a = __builtin_fabs(x);
    std::uint32_t h = high_word(a);
    std::uint32_t k = (h >> 16) % 48;
    long double y = with_high_word(a, h / 3 + dcbrt_b[k]) * static_cast<long double>(f64(dcbrt_a[k]));
    if (x < 0)
        y = -y;
    long double y1 = (2 * y + x / (y * y)) * third_D;
    return y1 + (x / (y1 * y1) - y1) * third_D;
}
