// Binary128 arithmetic: guard, round and sticky bits, four rounding modes,
// recorded (masked) exception flags. Subnormal operands are taken at their
// exact value; results below the normal range round to a subnormal or zero.
#include "quad/quad_core.h"

namespace rzq::quad {
namespace {

// Unsigned 128-bit integer as two 64-bit halves.
struct U128 {
    std::uint64_t lo = 0, hi = 0;

    constexpr U128() = default;
    constexpr U128(std::uint64_t v) : lo(v) {}  // NOLINT: implicit like a built-in
    constexpr U128(std::uint64_t h, std::uint64_t l) : lo(l), hi(h) {}

    explicit constexpr operator bool() const { return lo || hi; }
    friend constexpr bool operator==(const U128& a, const U128& b) {
        return a.lo == b.lo && a.hi == b.hi;
    }
    friend constexpr bool operator<(const U128& a, const U128& b) {
        return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
    }
    friend constexpr bool operator>(const U128& a, const U128& b) { return b < a; }
    friend constexpr bool operator>=(const U128& a, const U128& b) { return !(a < b); }
    friend constexpr U128 operator&(const U128& a, const U128& b) {
        return {a.hi & b.hi, a.lo & b.lo};
    }
    friend constexpr U128 operator|(const U128& a, const U128& b) {
        return {a.hi | b.hi, a.lo | b.lo};
    }
    friend constexpr U128 operator~(const U128& a) { return {~a.hi, ~a.lo}; }
    friend constexpr U128 operator+(const U128& a, const U128& b) {
        std::uint64_t lo = a.lo + b.lo;
        return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
    }
    friend constexpr U128 operator-(const U128& a, const U128& b) {
        return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
    }
    // Counts 0..127.
    friend constexpr U128 operator<<(const U128& a, int n) {
        if (n == 0) return a;
        if (n >= 64) return {a.lo << (n - 64), 0};
        return {(a.hi << n) | (a.lo >> (64 - n)), a.lo << n};
    }
    friend constexpr U128 operator>>(const U128& a, int n) {
        if (n == 0) return a;
        if (n >= 64) return {0, a.hi >> (n - 64)};
        return {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
    }
    U128& operator<<=(int n) { return *this = *this << n; }
    U128& operator>>=(int n) { return *this = *this >> n; }
    U128& operator|=(const U128& b) { return *this = *this | b; }
    U128& operator+=(const U128& b) { return *this = *this + b; }
    U128& operator-=(const U128& b) { return *this = *this - b; }
};

// Full 64 x 64 -> 128-bit product from 32-bit pieces.
U128 multiply64(std::uint64_t x, std::uint64_t y) {
    std::uint64_t x0 = x & 0xffffffffu, x1 = x >> 32;
    std::uint64_t y0 = y & 0xffffffffu, y1 = y >> 32;
    std::uint64_t p00 = x0 * y0, p01 = x0 * y1, p10 = x1 * y0, p11 = x1 * y1;
    std::uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    std::uint64_t lo = (mid << 32) | (p00 & 0xffffffffu);
    std::uint64_t hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
    return {hi, lo};
}

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7fff;
constexpr U128 kHidden = U128{1} << 112;
constexpr U128 kFractionMask = kHidden - 1;
// Working mantissa: the significand shifted left by 3 (guard, round, sticky).
constexpr int kWorkHiddenBit = 115;

constexpr Quad kDefaultNan = {{0, 0, 0, 0x7FFF8000u}};

U128 to_u128(const Quad& a) {
    return {(std::uint64_t{a.w[3]} << 32) | a.w[2], (std::uint64_t{a.w[1]} << 32) | a.w[0]};
}

U128 sticky_shift_right(U128 x, int count) {
    if (count <= 0) return x;
    if (count >= 128) return x ? 1 : 0;
    U128 lost = x & ((U128{1} << count) - 1);
    return (x >> count) | U128{lost ? 1u : 0u};
}

// Left shift that keeps the sticky bit 0 where it is.
U128 shift_left_keep_sticky(U128 x, int count) {
    return ((x & ~U128{1}) << count) | (x & 1);
}

int bit_length64(std::uint64_t x) {
    int n = 0;
    while (x) {
        x >>= 1;
        ++n;
    }
    return n;
}

int bit_length(const U128& x) { return x.hi ? 64 + bit_length64(x.hi) : bit_length64(x.lo); }

struct Unpacked {
    int sign;
    int exponent;      // biased; subnormals are normalised below 1
    U128 significand;  // 113 bits, hidden bit at 112
};

int sign_of(const Quad& a) { return static_cast<int>(a.w[3] >> 31); }
int exponent_of(const Quad& a) { return static_cast<int>((a.w[3] >> 16) & 0x7fff); }
U128 fraction_of(const Quad& a) { return to_u128(a) & kFractionMask; }

// A finite nonzero value as sign, exponent and a significand with its top bit at 112.
Unpacked unpack(const Quad& a) {
    Unpacked u{sign_of(a), exponent_of(a), fraction_of(a)};
    if (u.exponent == 0) {
        u.exponent = 1;
        int shift = 113 - bit_length(u.significand);
        u.significand <<= shift;
        u.exponent -= shift;
    } else {
        u.significand |= kHidden;
    }
    return u;
}

Quad pack(int sign, int exponent, U128 fraction) {
    U128 f = fraction & kFractionMask;
    Quad r{{static_cast<std::uint32_t>(f.lo), static_cast<std::uint32_t>(f.lo >> 32),
            static_cast<std::uint32_t>(f.hi), static_cast<std::uint32_t>(f.hi >> 32)}};
    r.w[3] |= (static_cast<std::uint32_t>(sign) << 31) |
              (static_cast<std::uint32_t>(exponent) << 16);
    return r;
}

Quad signed_zero(int sign) { return pack(sign, 0, 0); }
Quad signed_infinity(int sign) { return pack(sign, kMaxExponent, 0); }

bool is_nan(const Quad& a) { return exponent_of(a) == kMaxExponent && fraction_of(a); }
bool is_signalling(const Quad& a) { return is_nan(a) && !(a.w[3] & 0x8000); }
bool is_infinity(const Quad& a) { return exponent_of(a) == kMaxExponent && !fraction_of(a); }
bool is_zero(const Quad& a) { return !(to_u128(a) << 1); }

// Finishing step: a masked invalid operation quiets its result.
Quad finish(const QuadEnv& env, Quad result) {
    if (env.flags & flag::kInvalid) result.w[3] |= 0x8000;
    return result;
}

// Rounds a working mantissa (hidden bit at 115) and packs it; below the
// normal range the mantissa is first denormalised (gradual underflow).
Quad round_pack(QuadEnv& env, int sign, int exponent, U128 m) {
    if (exponent <= 0) {
        m = sticky_shift_right(m, 1 - exponent);
        exponent = 1;
    }
    int last = static_cast<int>((m.lo >> 3) & 1);
    bool up = grs_round(env, sign, last, static_cast<int>((m.lo >> 2) & 1),
                        static_cast<int>((m.lo >> 1) & 1), static_cast<int>(m.lo & 1));
    m >>= 3;
    if (up) m += 1;
    if (m >> 113) {
        m >>= 1;
        ++exponent;
    }
    if (exponent >= kMaxExponent) return signed_infinity(sign);
    if (!(m >> 112)) return pack(sign, 0, m);  // subnormal or zero
    return pack(sign, exponent, m);
}

// NaN screening of add and multiply (a first) and of divide (divisor first).
bool screen_nans(QuadEnv& env, const Quad& a, const Quad& b, bool divisor_first, Quad& result) {
    bool na = is_nan(a), nb = is_nan(b);
    if (!na && !nb) return false;
    if (is_signalling(a) || is_signalling(b)) env.flags |= flag::kInvalid;
    if (divisor_first) {
        result = nb ? b : a;
    } else if (is_signalling(a)) {
        result = a;
    } else if (!na) {
        result = b;
    } else {
        result = is_signalling(b) ? b : a;
    }
    return true;
}

Quad invalid_result(QuadEnv& env) {
    env.flags |= flag::kInvalid;
    return kDefaultNan;
}

Quad add_finite(QuadEnv& env, const Quad& a, const Quad& b) {
    Unpacked x = unpack(a), y = unpack(b);
    U128 mx = x.significand << 3, my = y.significand << 3;
    int exponent = x.exponent;
    if (x.exponent > y.exponent) {
        my = sticky_shift_right(my, x.exponent - y.exponent);
    } else if (y.exponent > x.exponent) {
        mx = sticky_shift_right(mx, y.exponent - x.exponent);
        exponent = y.exponent;
    }
    int sign;
    U128 m;
    if (x.sign == y.sign) {
        sign = x.sign;
        m = mx + my;
        if (m >> (kWorkHiddenBit + 1)) {
            m = sticky_shift_right(m, 1);
            ++exponent;
        }
    } else if (mx >= my) {
        sign = x.sign;
        m = mx - my;
    } else {
        sign = y.sign;
        m = my - mx;
    }
    if (!m) return signed_zero(env.rounding_mode == 3 ? 1 : 0);
    int shift = kWorkHiddenBit + 1 - bit_length(m);
    if (shift > 0) {
        m = shift_left_keep_sticky(m, shift);
        exponent -= shift;
    }
    return round_pack(env, sign, exponent, m);
}

Quad multiply_finite(QuadEnv& env, const Quad& a, const Quad& b) {
    Unpacked x = unpack(a), y = unpack(b);
    int sign = x.sign ^ y.sign;
    // 226-bit product as high and low 128-bit halves.
    U128 ll = multiply64(x.significand.lo, y.significand.lo);
    U128 lh = multiply64(x.significand.lo, y.significand.hi);
    U128 hl = multiply64(x.significand.hi, y.significand.lo);
    U128 hh = multiply64(x.significand.hi, y.significand.hi);
    U128 mid = lh + hl;  // both below 2^113: no overflow
    U128 lo = ll + (mid << 64);
    U128 carry = lo < ll ? 1 : 0;
    U128 hi = hh + (mid >> 64) + carry;
    int exponent = x.exponent + y.exponent - kBias;
    int shift = 109;  // brings bit 224 to the working hidden bit
    if (hi >> 97) {   // the product reached 2 (bit 225)
        shift = 110;
        ++exponent;
    }
    U128 m = (hi << (128 - shift)) | (lo >> shift);
    if (lo & ((U128{1} << shift) - 1)) m |= 1;
    return round_pack(env, sign, exponent, m);
}

Quad divide_finite(QuadEnv& env, const Quad& a, const Quad& b) {
    Unpacked x = unpack(a), y = unpack(b);
    int sign = x.sign ^ y.sign;
    U128 r = x.significand;
    U128 d = y.significand;
    U128 q = 0;
    for (int i = 0; i <= 116; ++i) {  // quotient bits 2^0 down to 2^-116
        q <<= 1;
        if (r >= d) {
            r -= d;
            q |= 1;
        }
        r <<= 1;
    }
    int exponent = x.exponent - y.exponent + kBias;
    if (q >> 116) {
        q = sticky_shift_right(q, 1);
    } else {
        --exponent;
    }
    if (r) q |= 1;
    return round_pack(env, sign, exponent, q);
}

Quad add_values(QuadEnv& env, const Quad& a, const Quad& b) {
    Quad nan;
    if (screen_nans(env, a, b, false, nan)) return nan;
    bool ia = is_infinity(a), ib = is_infinity(b);
    if (ia && ib) return sign_of(a) == sign_of(b) ? a : invalid_result(env);
    if (ia) return a;
    if (ib) return b;
    bool za = is_zero(a), zb = is_zero(b);
    if (za && zb) {
        if (sign_of(a) == sign_of(b)) return a;
        return signed_zero(env.rounding_mode == 3 ? 1 : 0);
    }
    if (za) return b;
    if (zb) return a;
    return add_finite(env, a, b);
}

// Narrowing to a format of `fraction_bits` fraction bits and an exponent field
// of `exponent_max` (all ones); the bias is exponent_max / 2.
std::uint64_t narrow(QuadEnv& env, const Quad& a, int fraction_bits, int exponent_max) {
    int f_sign = sign_of(a), f_exponent = exponent_of(a);
    U128 fraction = fraction_of(a);
    int bias = exponent_max / 2;
    std::uint64_t sign = std::uint64_t(f_sign) << (fraction_bits + (exponent_max == 255 ? 8 : 11));
    std::uint64_t exponent_all_ones = std::uint64_t(exponent_max) << fraction_bits;
    std::uint64_t fraction_mask = (std::uint64_t{1} << fraction_bits) - 1;
    if (f_exponent == kMaxExponent) {
        if (!fraction) return sign | exponent_all_ones;
        std::uint64_t top = (fraction >> (112 - fraction_bits)).lo;
        return sign | exponent_all_ones | top | (std::uint64_t{1} << (fraction_bits - 1));
    }
    if (f_exponent == 0 && !fraction) return sign;
    U128 significand = fraction;
    int exponent;
    if (f_exponent == 0) {
        exponent = 1 - kBias + bias;
    } else {
        significand |= kHidden;
        exponent = f_exponent - kBias + bias;
    }
    if (exponent <= 0) {  // below the normal range: denormalise, keeping a sticky bit
        significand = sticky_shift_right(significand, 1 - exponent);
        exponent = 1;
    }
    int drop = 112 - fraction_bits;  // bits below the kept significand
    std::uint64_t kept = (significand >> drop).lo;
    int guard = static_cast<int>((significand >> (drop - 1)).lo & 1);
    int round = static_cast<int>((significand >> (drop - 2)).lo & 1);
    int sticky = (significand & ((U128{1} << (drop - 2)) - 1)) ? 1 : 0;
    if (grs_round(env, f_sign, static_cast<int>(kept & 1), guard, round, sticky)) ++kept;
    if (kept >> (fraction_bits + 1)) {
        kept >>= 1;
        ++exponent;
    }
    if (exponent >= exponent_max) {
        std::uint64_t largest = (std::uint64_t(exponent_max - 1) << fraction_bits) | fraction_mask;
        bool to_infinity;
        switch (env.rounding_mode) {
            case 1: to_infinity = false; break;
            case 2: to_infinity = f_sign == 0; break;
            case 3: to_infinity = f_sign != 0; break;
            default: to_infinity = true; break;
        }
        return sign | (to_infinity ? exponent_all_ones : largest);
    }
    if (!(kept >> fraction_bits)) return sign | kept;  // subnormal or zero
    return sign | (std::uint64_t(exponent) << fraction_bits) | (kept & fraction_mask);
}

// Widening of a binary32 or binary64 whose fields are given: `shift` places
// the fraction's top bit at bit 111, `rebias` turns its exponent into ours.
Quad widen(int sign, int exponent, int exponent_max, std::uint64_t fraction, int shift, int rebias,
           int subnormal_power) {
    if (exponent == exponent_max) {
        if (fraction == 0) return pack(sign, kMaxExponent, 0);
        return pack(sign, kMaxExponent, (U128{fraction} << shift) | (U128{1} << 111));
    }
    if (exponent == 0) {
        if (fraction == 0) return pack(sign, 0, 0);
        int top = bit_length64(fraction) - 1;  // value = fraction * 2^subnormal_power
        return pack(sign, top + subnormal_power + kBias, U128{fraction} << (112 - top));
    }
    return pack(sign, exponent + rebias, U128{fraction} << shift);
}

}  // namespace

bool grs_round(QuadEnv& env, int sign, int last, int guard, int round, int sticky) {
    if (!guard && !round && !sticky) return false;
    env.flags |= flag::kInexact;
    switch (env.rounding_mode) {
        case 0:
            return guard && (round || sticky || last);
        case 1:
            return false;
        case 2:
            return sign == 0;
        case 3:
            return sign != 0;
        default:
            env.fault = true;
            return false;
    }
}

int classify(const Quad& a) {
    int negative = sign_of(a);
    int e = exponent_of(a);
    bool f = static_cast<bool>(fraction_of(a));
    if (e == kMaxExponent) {
        if (f) return (a.w[3] & 0x8000) ? 1 : 0;
        return negative ? 2 : 3;
    }
    if (e == 0) return f ? (negative ? 4 : 5) : (negative ? 6 : 7);
    return negative ? 8 : 9;
}

Quad add(QuadEnv& env, const Quad& a, const Quad& b) {
    env.flags = 0;
    return finish(env, add_values(env, a, b));
}

Quad subtract(QuadEnv& env, const Quad& a, const Quad& b) { return add(env, a, negate(b)); }

Quad multiply(QuadEnv& env, const Quad& a, const Quad& b) {
    env.flags = 0;
    Quad result;
    if (!screen_nans(env, a, b, false, result)) {
        int sign = sign_of(a) ^ sign_of(b);
        bool ia = is_infinity(a), ib = is_infinity(b);
        bool za = is_zero(a), zb = is_zero(b);
        if ((ia && zb) || (ib && za))
            result = invalid_result(env);
        else if (ia || ib)
            result = signed_infinity(sign);
        else if (za || zb)
            result = signed_zero(sign);
        else
            result = multiply_finite(env, a, b);
    }
    return finish(env, result);
}

Quad divide(QuadEnv& env, const Quad& a, const Quad& b) {
    env.flags = 0;
    Quad result;
    if (!screen_nans(env, a, b, true, result)) {
        int sign = sign_of(a) ^ sign_of(b);
        bool ia = is_infinity(a), ib = is_infinity(b);
        bool za = is_zero(a), zb = is_zero(b);
        if ((ia && ib) || (za && zb)) {
            result = invalid_result(env);
        } else if (ia) {
            result = signed_infinity(sign);
        } else if (za || ib) {
            result = signed_zero(sign);
        } else if (zb) {
            env.flags |= flag::kDivisionByZero;
            result = signed_infinity(sign);
        } else {
            result = divide_finite(env, a, b);
        }
    }
    return finish(env, result);
}

// Ordered by value: zeros of both signs are equal, different values never are.
// NaN operands and infinities of the same sign (whose difference is invalid)
// are unordered.
int compare(QuadEnv& env, const Quad& a, const Quad& b) {
    env.flags = 0;
    if (is_nan(a) || is_nan(b)) {
        if (is_signalling(a) || is_signalling(b)) env.flags |= flag::kInvalid;
        return 2;
    }
    if (is_infinity(a) && is_infinity(b) && sign_of(a) == sign_of(b)) {
        env.flags |= flag::kInvalid;
        return 2;
    }
    U128 ma = to_u128(a) & ~(U128{1} << 127);
    U128 mb = to_u128(b) & ~(U128{1} << 127);
    int sa = ma ? sign_of(a) : 0;
    int sb = mb ? sign_of(b) : 0;
    if (sa != sb) return sa ? -1 : 1;
    if (ma == mb) return 0;
    bool greater = ma > mb;
    if (sa) greater = !greater;
    return greater ? 1 : -1;
}

Quad from_r4(std::uint32_t bits) {
    return widen(static_cast<int>(bits >> 31), static_cast<int>((bits >> 23) & 0xff), 255,
                 bits & 0x7fffff, 89, 16256, -149);
}

Quad from_r8(std::uint64_t bits) {
    return widen(static_cast<int>(bits >> 63), static_cast<int>((bits >> 52) & 0x7ff), 2047,
                 bits & ((std::uint64_t{1} << 52) - 1), 60, 15360, -1074);
}

std::uint32_t to_r4(QuadEnv& env, const Quad& a) {
    return static_cast<std::uint32_t>(narrow(env, a, 23, 255));
}

std::uint64_t to_r8(QuadEnv& env, const Quad& a) { return narrow(env, a, 52, 2047); }

Quad negate(const Quad& a) {
    Quad r = a;
    r.w[3] ^= 0x80000000u;
    return r;
}

}  // namespace rzq::quad
