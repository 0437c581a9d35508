// Stand-ins for REAL(16) services of the quadruple-precision library.
#include "quad_services_standin.h"

#include "math_lib.h"
#include "x87.h"

#include <cstring>

using namespace rzv::math;

namespace {

struct Words {
    std::uint32_t w[4]; // low word first
};

Words load(const void *p)
{
    Words v;
    std::memcpy(v.w, p, sizeof v.w);
    return v;
}

// The 113-bit significand of a finite nonzero value as two 64-bit halves.
void significand(const Words &v, std::uint64_t &hi, std::uint64_t &lo)
{
    hi = (std::uint64_t{(v.w[3] & 0xFFFFu) | 0x10000u} << 32) | v.w[2];
    lo = (std::uint64_t{v.w[1]} << 32) | v.w[0];
}

// (hi, lo) shifted by n bits (left for n > 0), bits shifted out dropped.
void shift128(std::uint64_t &hi, std::uint64_t &lo, int n)
{
    if (n >= 128 || n <= -128) {
        hi = lo = 0;
    } else if (n >= 64) {
        hi = lo << (n - 64);
        lo = 0;
    } else if (n > 0) {
        hi = (hi << n) | (lo >> (64 - n));
        lo <<= n;
    } else if (n <= -64) {
        lo = hi >> (-n - 64);
        hi = 0;
    } else if (n < 0) {
        lo = (lo >> -n) | (hi << (64 + n));
        hi >>= -n;
    }
}

} // namespace

extern "C" RZV_CDECL std::int32_t g_iqint(const void *x)
{
    Words v = load(x);
    int e = static_cast<int>((v.w[3] >> 16) & 0x7FFF) - 16383;
    bool negative = (v.w[3] & 0x80000000u) != 0;
    if (e < 0)
        return 0;
    if (e >= 31)
        return negative ? static_cast<std::int32_t>(0x80000000u) : 0x7FFFFFFF;
    std::uint64_t hi, lo;
    significand(v, hi, lo);
    shift128(hi, lo, e - 112);
    std::int64_t m = static_cast<std::int64_t>(lo);
    return static_cast<std::int32_t>(negative ? -m : m);
}

extern "C" RZV_CDECL void *g_qfloat(void *result, const std::int32_t *n)
{
    Words v{{0, 0, 0, 0}};
    if (*n != 0) {
        std::uint32_t m = *n < 0 ? 0u - static_cast<std::uint32_t>(*n) : static_cast<std::uint32_t>(*n);
        int p = 31 - __builtin_clz(m);
        std::uint64_t hi = 0, lo = m;
        shift128(hi, lo, 112 - p);
        v.w[3] = (*n < 0 ? 0x80000000u : 0) | (static_cast<std::uint32_t>(p + 16383) << 16) |
                 (static_cast<std::uint32_t>(hi >> 32) & 0xFFFFu);
        v.w[2] = static_cast<std::uint32_t>(hi);
    }
    std::memcpy(result, v.w, sizeof v.w);
    return result;
}

extern "C" RZV_CDECL void rzv_guqw(std::int32_t s, std::uint32_t w0, std::uint32_t w1, std::uint32_t w2,
                                   std::uint32_t w3, std::uint32_t *f)
{
    f[0] = f[1] = f[2] = f[3] = 0;
    if (w3 == 0 || (w3 & 0x80000000u) != 0)
        return;
    Words v{{w0, w1, w2, w3}};
    int e = static_cast<int>((w3 >> 16) & 0x7FFF);
    if (e == 0x7FFF)
        return;
    std::uint64_t hi, lo;
    significand(v, hi, lo);
    // value = M * 2**(e - 16383 - 112); F = value * 2**(128 - s)
    int shift = e - 16383 - 112 + 128 - s;
    if (shift > 15)
        return;
    shift128(hi, lo, shift);
    f[0] = static_cast<std::uint32_t>(hi >> 32);
    f[1] = static_cast<std::uint32_t>(hi);
    f[2] = static_cast<std::uint32_t>(lo >> 32);
    f[3] = static_cast<std::uint32_t>(lo);
}

extern "C" RZV_CDECL void rzv_guwt(std::int32_t s, const std::uint32_t *a, void *result)
{
    Words v{{0, 0, 0, 0}};
    std::uint64_t hi = (std::uint64_t{a[0]} << 32) | a[1], lo = (std::uint64_t{a[2]} << 32) | a[3];
    if (hi | lo) {
        int p = hi ? 127 - __builtin_clzll(hi) : 63 - __builtin_clzll(lo);
        int e = p + s - 128 + 16383;
        if (p > 112) {
            int drop = p - 112;
            std::uint64_t rhi = hi, rlo = lo;
            shift128(rhi, rlo, 128 - drop); // the dropped bits, at the top
            bool half = (rhi >> 63) != 0;
            bool rest = (rhi << 1) != 0 || rlo != 0;
            shift128(hi, lo, -drop);
            if (half && (rest || (lo & 1))) {
                if (++lo == 0)
                    ++hi;
                if (hi >> 49) { // carried to 2**113
                    shift128(hi, lo, -1);
                    ++e;
                }
            }
        } else {
            shift128(hi, lo, 112 - p);
        }
        v.w[3] = (static_cast<std::uint32_t>(e) << 16) | (static_cast<std::uint32_t>(hi >> 32) & 0xFFFFu);
        v.w[2] = static_cast<std::uint32_t>(hi);
        v.w[1] = static_cast<std::uint32_t>(lo >> 32);
        v.w[0] = static_cast<std::uint32_t>(lo);
    }
    std::memcpy(result, v.w, sizeof v.w);
}

namespace {

long double to_extended(const Words &v)
{
    unsigned char b[10];
    std::uint64_t hi, lo;
    significand(v, hi, lo);
    std::uint64_t m = (hi << 15) | (lo >> 49);
    std::uint16_t se = static_cast<std::uint16_t>(v.w[3] >> 16);
    if ((se & 0x7FFF) == 0)
        m = 0;
    std::memcpy(b, &m, 8);
    std::memcpy(b + 8, &se, 2);
    long double r;
    std::memcpy(&r, b, sizeof b);
    return r;
}

void from_extended(long double x, void *result)
{
    unsigned char b[16] = {};
    std::memcpy(b, &x, 10);
    std::uint64_t m;
    std::uint16_t se;
    std::memcpy(&m, b, 8);
    std::memcpy(&se, b + 8, 2);
    Words v{{0, 0, 0, 0}};
    if (m != 0 || (se & 0x7FFF) != 0) {
        std::uint64_t hi = (m << 1) >> 16, lo = m << 49; // drop the explicit bit
        v.w[3] = (std::uint32_t{se} << 16) | static_cast<std::uint32_t>((hi >> 32) & 0xFFFFu);
        v.w[2] = static_cast<std::uint32_t>(hi);
        v.w[1] = static_cast<std::uint32_t>(lo >> 32);
        v.w[0] = 0;
    }
    std::memcpy(result, v.w, sizeof v.w);
}

} // namespace

extern "C" RZV_CDECL void *g_aqxq(void *result, const void *x, const void *y)
{
    long double b = to_extended(load(x)), e = to_extended(load(y));
    long double r;
    if (e == 0)
        r = 1.0L;
    else if (b > 0) {
        long double t = x87::fyl2x(e, b);
        long double n = x87::frndint(t);
        r = x87::fscale(x87::f2xm1(t - n) + 1.0L, n);
    } else
        r = b == 0 && e > 0 ? 0.0L : NaN_D;
    from_extended(r, result);
    return result;
}
