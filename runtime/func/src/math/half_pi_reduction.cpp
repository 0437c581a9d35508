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
