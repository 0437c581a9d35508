// Reduction of a REAL(8) argument by pi/2 in integer arithmetic: the
// argument's 53-bit significand times 288 bits of 2/pi, so that the
// remainder keeps its leading 63 bits however close the argument lies to a
// multiple of pi/2, and under any precision control.
#include "math_lib.h"
#include "half_pi_reduction.h"
#include "x87.h"

namespace {

// 2/pi = 0.A2F9836E... in hexadecimal, 288 bits, most significant word first.
const std::uint32_t two_over_pi[9] = {0xA2F9836Eu, 0x4E441529u, 0xFC2757D1u, 0xF534DDC0u, 0xDB629599u,
                                      0x3C439041u, 0xFE5163ABu, 0xDEBBC561u, 0xB7246E3Au};
// pi/2 times 2**62, rounded.
const std::uint64_t half_pi_62 = 0x6487ED5110B4611Aull;

constexpr int kWords = 11; // 53 + 288 bits of product, least significant word first

// Bit i of the product.
std::uint32_t bit(const std::uint32_t (&p)[kWords], int i) { return (p[i / 32] >> (i % 32)) & 1u; }

// The 64 bits of the product from bit top down (top - 63 >= 0, top < 341).
std::uint64_t bits64(const std::uint32_t (&p)[kWords], int top)
{
    int low = top - 63, w = low / 32, off = low % 32;
    std::uint64_t lo = p[w] | (std::uint64_t{p[w + 1]} << 32);
    if (off == 0)
        return lo;
    return (lo >> off) | (std::uint64_t{p[w + 2]} << (64 - off));
}

// The high 64 bits of the 128-bit product a b.
std::uint64_t mul_high(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t al = static_cast<std::uint32_t>(a), ah = a >> 32;
    std::uint64_t bl = static_cast<std::uint32_t>(b), bh = b >> 32;
    std::uint64_t ll = al * bl, lh = al * bh, hl = ah * bl, hh = ah * bh;
    std::uint64_t mid = (ll >> 32) + static_cast<std::uint32_t>(lh) + static_cast<std::uint32_t>(hl);
    return hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
}

// The short way for |x| below 2**20 (Cody and Waite), in double
// arithmetic: pi/2 = C1 + C2 + C3 + d with C1 = 0x1921FB544 2**-32 (33 bits),
// C2 = 0x85A308D3 2**-65 (32 bits, below 2**-33), C3 rounded to 53 bits
// (below 2**-68), |d| < 2**-122. With n = round(|x| 2/pi) < 2**19.4:
//   n C1 and n C2 are exact (at most 53 bits);
//   r1 = |x| - n C1 is exact: a multiple of ulp x (at least 2**-53) below 1;
//   r1 - n C2 = w + e exactly: a multiple of 2**-65, so exact when below
//   2**-12, and otherwise |r1| > |n C2| (below 2**-14.6), where e =
//   (r1 - w) - n C2 is the rounding error of w (Dekker);
//   lo = e - n C3 errs by at most 2**-106 |w| + n 2**-118 (with n C3's own
//   rounding n 2**-121), and d adds n 2**-122;
//   r = w + lo rounded to 64 bits adds 2**-63 |r|.
// So r keeps 61 bits when |w| >= n 2**-54; closer to a multiple of pi/2
// the long way decides. The double operations must round to 53 bits to
// nearest: SSE2 arithmetic, or the x87 under 53-bit precision and nearest
// rounding; otherwise the long way.
const double C1 = 0x1.921fb544p+0, C2 = 0x1.0b4611a6p-34, C3 = 0x1.3198a2e037073p-69;
const double two_over_pi_53 = 0x1.45f306dc9c883p-1;
const double round_bias = 0x1.8p52; // adding it rounds to an integer

bool reduce_short(double x, long double &r, int &quadrant)
{
    std::uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
#ifndef __SSE2_MATH__
    if ((cw & 0x0F00u) != 0x0200u)
        return false;
#endif
    double a = __builtin_fabs(x);
    double s = a * two_over_pi_53 + round_bias;
    double n = s - round_bias;
    double r1 = a - n * C1;
    double t2 = n * C2;
    double w = r1 - t2;
    double lo = ((r1 - w) - t2) - n * C3;
    if (__builtin_fabs(w) < n * 0x1p-54)
        return false;
    long double v;
    if ((cw & 0x0300u) == 0x0300u) {
        __asm__("fldl %1\n\tfaddl %2" : "=t"(v) : "m"(w), "m"(lo));
    } else {
        // The sum to 64 bits, the precision restored after it.
        std::uint16_t wide = static_cast<std::uint16_t>(cw | 0x0300u);
        __asm__ volatile("fldcw %3\n\tfldl %1\n\tfaddl %2\n\tfldcw %4"
                         : "=t"(v)
                         : "m"(w), "m"(lo), "m"(wide), "m"(cw));
    }
    quadrant = static_cast<int>(rzv::math::bits<std::uint64_t>(s) & 3);
    if (x < 0) {
        r = -v;
        quadrant = (4 - quadrant) & 3;
    } else {
        r = v;
    }
    return true;
}

} // namespace

namespace rzv::math {

int reduce_half_pi(double x, long double &r)
{
    std::uint64_t u = bits<std::uint64_t>(x);
    bool negative = (u >> 63) != 0;
    int field = static_cast<int>((u >> 52) & 0x7FF);
    // Zeros and subnormals are below pi/4; 2**53 and beyond are left out.
    if (field == 0 || field >= 1075 || __builtin_fabs(x) <= 0.78539816339744828) {
        r = x;
        return 0;
    }
    int quadrant;
    if (field < 1023 + 20 && reduce_short(x, r, quadrant))
        return quadrant;
    std::uint64_t m = (u & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    int e = field - 1075; // |x| = m 2**e, -53 <= e < 0
    // p = m times 2/pi scaled by 2**288; |x| 2/pi = p 2**(e - 288).
    std::uint32_t p[kWords] = {};
    std::uint32_t mw[2] = {static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32)};
    int point = 288 - e; // the bit of weight 1
    // Words of 2/pi whose products lie wholly below bit point - 150 change
    // nothing that is read (a carry out of them at most one unit there).
    for (int i = (point - 235) / 32; i < 9; ++i) {
        std::uint64_t t = two_over_pi[8 - i];
        std::uint64_t carry = 0;
        for (int j = 0; j < 2; ++j) {
            std::uint64_t s = p[i + j] + t * mw[j] + carry;
            p[i + j] = static_cast<std::uint32_t>(s);
            carry = s >> 32;
        }
        for (int k = i + 2; carry && k < kWords; ++k) {
            std::uint64_t s = p[k] + carry;
            p[k] = static_cast<std::uint32_t>(s);
            carry = s >> 32;
        }
    }
    int n = static_cast<int>(bit(p, point) | (bit(p, point + 1) << 1));
    // The fraction f in [0, 1); from one half on, f - 1 and the next n.
    std::uint64_t f = bits64(p, point - 1);
    std::uint64_t g = bits64(p, point - 65);
    bool above_half = (f >> 63) != 0;
    if (above_half) {
        // 2**128 - (f, g): the magnitude of f - 1.
        g = ~g + 1;
        f = ~f + (g == 0 ? 1 : 0);
        n = (n + 1) & 3;
    }
    // Normalise: the leading one of the 128-bit (f, g) into bit 63 of f.
    if (f == 0 && g == 0) {
        r = negative ? -0.0L : 0.0L;
        return negative ? (4 - n) & 3 : n;
    }
    int shift = 0;
    if (f == 0) {
        f = g;
        g = 0;
        shift = 64;
    }
    int lead = __builtin_clzll(f);
    if (lead) {
        f = (f << lead) | (g >> (64 - lead));
        shift += lead;
    }
    // |r| = f 2**(-64 - shift) pi/2 = q 2**(-62 - shift), q at least 2**61.
    std::uint64_t q = mul_high(f, half_pi_62);
    long double v = x87::fscale(static_cast<long double>(static_cast<std::int64_t>(q)), -62 - shift);
    if (above_half)
        v = -v;
    if (negative) {
        r = -v;
        return (4 - n) & 3;
    }
    r = v;
    return n;
}

} // namespace rzv::math
