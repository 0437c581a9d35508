// Binary128 arithmetic on integer words only: guard, round and sticky bits,
// four rounding modes, recorded (masked) exception flags. Subnormal operands
// are taken at their exact value; results below the normal range become zero.
#include "il/binary128.h"

#include <cstdio>
#include <cstdlib>

#include "il/backend_env.h"

namespace rzq::il {
namespace {

using u128 = unsigned __int128;

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7fff;
constexpr u128 kFractionMask = (u128{1} << 112) - 1;
constexpr u128 kHidden = u128{1} << 112;
// Working mantissa: the significand shifted left by 3 (guard, round, sticky).
constexpr int kWorkHiddenBit = 115;

int g_rounding_mode = 0;
unsigned g_last_flags = 0;
unsigned g_sticky_flags = 0;
unsigned g_flags = 0;  // flags of the running operation

[[noreturn]] void emulator_error(const char* routine) {
    std::fprintf(error_stream(), "IEEE754 Emulator Internal Error: %s\n", routine);
    std::fflush(error_stream());
    std::exit(1);
}

u128 to_u128(const std::uint32_t* v) {
    return (u128{v[3]} << 96) | (u128{v[2]} << 64) | (u128{v[1]} << 32) | v[0];
}

void from_u128(u128 x, std::uint32_t* v) {
    for (int i = 0; i < 4; ++i) v[i] = static_cast<std::uint32_t>(x >> (32 * i));
}

std::uint64_t to_u64(const std::uint32_t* v) { return (std::uint64_t{v[1]} << 32) | v[0]; }

void from_u64(std::uint64_t x, std::uint32_t* v) {
    v[0] = static_cast<std::uint32_t>(x);
    v[1] = static_cast<std::uint32_t>(x >> 32);
}

u128 sticky_shift_right(u128 x, int count) {
    if (count <= 0) return x;
    if (count >= 128) return x != 0;
    u128 lost = x & ((u128{1} << count) - 1);
    return (x >> count) | (lost != 0);
}

// Left shift that keeps the sticky bit 0 where it is.
u128 shift_left_keep_sticky(u128 x, int count) {
    return ((x & ~u128{1}) << count) | (x & 1);
}

int bit_length(u128 x) {
    int n = 0;
    while (x) {
        x >>= 1;
        ++n;
    }
    return n;
}

struct Unpacked {
    int sign;
    int exponent;  // biased; subnormals are normalised below 1
    u128 significand;  // 113 bits, hidden bit at 112
};

int sign_of(const Binary128& a) { return static_cast<int>(a.w[3] >> 31); }
int exponent_of(const Binary128& a) { return static_cast<int>((a.w[3] >> 16) & 0x7fff); }
u128 fraction_of(const Binary128& a) { return to_u128(a.w) & kFractionMask; }

// A finite nonzero value as sign, exponent and a significand with its top bit at 112.
Unpacked unpack(const Binary128& a) {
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

Binary128 pack(int sign, int exponent, u128 fraction) {
    Binary128 r;
    from_u128(fraction & kFractionMask, r.w);
    r.w[3] |= (static_cast<std::uint32_t>(sign) << 31) |
              (static_cast<std::uint32_t>(exponent) << 16);
    return r;
}

Binary128 signed_zero(int sign) { return pack(sign, 0, 0); }
Binary128 signed_infinity(int sign) { return pack(sign, kMaxExponent, 0); }

bool is_nan(const Binary128& a) {
    return exponent_of(a) == kMaxExponent && fraction_of(a) != 0;
}
bool is_signalling(const Binary128& a) { return is_nan(a) && !(a.w[3] & 0x8000); }
bool is_infinity(const Binary128& a) {
    return exponent_of(a) == kMaxExponent && fraction_of(a) == 0;
}
bool is_zero(const Binary128& a) { return (to_u128(a.w) << 1) == 0; }

void raise(unsigned flag) { g_flags |= flag; }

void begin_operation() { g_flags = 0; }

// Finishing step: record the flags; a masked invalid operation quiets its result.
void finish(Binary128& out, const Binary128& result) {
    out = result;
    if (g_flags & quad_flag::kInvalid) out.w[3] |= 0x8000;
    g_last_flags = g_flags;
    g_sticky_flags |= g_flags;
}

// Rounds a working mantissa (hidden bit at 115) and packs it.
Binary128 round_pack(int sign, int exponent, u128 m) {
    int last = static_cast<int>((m >> 3) & 1);
    bool up = GRSRound(sign, last, static_cast<int>((m >> 2) & 1), static_cast<int>((m >> 1) & 1),
                       static_cast<int>(m & 1));
    m >>= 3;
    if (up) m += 1;
    if (m >> 113) {
        m >>= 1;
        ++exponent;
    }
    if (exponent >= kMaxExponent) return signed_infinity(sign);
    if (exponent <= 0) return signed_zero(sign);
    return pack(sign, exponent, m);
}

// NaN screening of add and multiply (a first) and of divide (divisor first).
bool screen_nans(const Binary128& a, const Binary128& b, bool divisor_first, Binary128& result) {
    bool na = is_nan(a), nb = is_nan(b);
    if (!na && !nb) return false;
    if (is_signalling(a) || is_signalling(b)) raise(quad_flag::kInvalid);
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

Binary128 invalid_result() {
    raise(quad_flag::kInvalid);
    return kQuadDefaultNan;
}

Binary128 add_finite(const Binary128& a, const Binary128& b) {
    Unpacked x = unpack(a), y = unpack(b);
    u128 mx = x.significand << 3, my = y.significand << 3;
    int exponent = x.exponent;
    if (x.exponent > y.exponent) {
        my = sticky_shift_right(my, x.exponent - y.exponent);
    } else if (y.exponent > x.exponent) {
        mx = sticky_shift_right(mx, y.exponent - x.exponent);
        exponent = y.exponent;
    }
    int sign;
    u128 m;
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
    if (m == 0) return signed_zero(g_rounding_mode == 3 ? 1 : 0);
    int shift = kWorkHiddenBit + 1 - bit_length(m);
    if (shift > 0) {
        m = shift_left_keep_sticky(m, shift);
        exponent -= shift;
    }
    return round_pack(sign, exponent, m);
}

Binary128 multiply_finite(const Binary128& a, const Binary128& b) {
    Unpacked x = unpack(a), y = unpack(b);
    int sign = x.sign ^ y.sign;
    // 226-bit product as high and low 128-bit halves.
    std::uint64_t xl = static_cast<std::uint64_t>(x.significand);
    std::uint64_t xh = static_cast<std::uint64_t>(x.significand >> 64);
    std::uint64_t yl = static_cast<std::uint64_t>(y.significand);
    std::uint64_t yh = static_cast<std::uint64_t>(y.significand >> 64);
    u128 ll = u128{xl} * yl;
    u128 lh = u128{xl} * yh;
    u128 hl = u128{xh} * yl;
    u128 hh = u128{xh} * yh;
    u128 mid = lh + hl;  // both below 2^113: no overflow
    u128 lo = ll + (mid << 64);
    u128 carry = lo < ll ? 1 : 0;
    u128 hi = hh + (mid >> 64) + carry;
    int exponent = x.exponent + y.exponent - kBias;
    int shift = 109;  // brings bit 224 to the working hidden bit
    if (hi >> 97) {   // the product reached 2 (bit 225)
        shift = 110;
        ++exponent;
    }
    u128 m = (hi << (128 - shift)) | (lo >> shift);
    if (lo & ((u128{1} << shift) - 1)) m |= 1;
    return round_pack(sign, exponent, m);
}

Binary128 divide_finite(const Binary128& a, const Binary128& b) {
    Unpacked x = unpack(a), y = unpack(b);
    int sign = x.sign ^ y.sign;
    u128 r = x.significand;
    u128 d = y.significand;
    u128 q = 0;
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
    if (r != 0) q |= 1;
    return round_pack(sign, exponent, q);
}

Binary128 add_values(const Binary128& a, const Binary128& b) {
    Binary128 nan;
    if (screen_nans(a, b, false, nan)) return nan;
    bool ia = is_infinity(a), ib = is_infinity(b);
    if (ia && ib) return sign_of(a) == sign_of(b) ? a : invalid_result();
    if (ia) return a;
    if (ib) return b;
    bool za = is_zero(a), zb = is_zero(b);
    if (za && zb) {
        if (sign_of(a) == sign_of(b)) return a;
        return signed_zero(g_rounding_mode == 3 ? 1 : 0);
    }
    if (za) return b;
    if (zb) return a;
    return add_finite(a, b);
}

void check_count(int count, const char* routine) {
    if (count < 0) emulator_error(routine);
}

}  // namespace

QuadClass quad_class(const Binary128& a) {
    int negative = sign_of(a);
    int e = exponent_of(a);
    u128 f = fraction_of(a);
    if (e == kMaxExponent) {
        if (f != 0) return (a.w[3] & 0x8000) ? QuadClass::kQuietNan : QuadClass::kSignallingNan;
        return negative ? QuadClass::kNegativeInfinity : QuadClass::kPositiveInfinity;
    }
    if (e == 0) {
        if (f == 0) return negative ? QuadClass::kNegativeZero : QuadClass::kPositiveZero;
        return negative ? QuadClass::kNegativeSubnormal : QuadClass::kPositiveSubnormal;
    }
    return negative ? QuadClass::kNegativeNormal : QuadClass::kPositiveNormal;
}

int quad_rounding_mode() { return g_rounding_mode; }
unsigned quad_last_flags() { return g_last_flags; }
unsigned quad_sticky_flags() { return g_sticky_flags; }

int RoundingModeSwap(int mode) {
    int old = g_rounding_mode;
    g_rounding_mode = mode;
    return old;
}

bool GRSRound(int sign, int last, int guard, int round, int sticky) {
    if (!guard && !round && !sticky) return false;
    raise(quad_flag::kInexact);
    switch (g_rounding_mode) {
        case 0:
            return guard && (round || sticky || last);
        case 1:
            return false;
        case 2:
            return sign == 0;
        case 3:
            return sign != 0;
        default:
            emulator_error("GRSRound");
    }
}

void quad_add(const Binary128& a, const Binary128& b, Binary128& out) {
    begin_operation();
    finish(out, add_values(a, b));
}

void quad_subtract(const Binary128& a, const Binary128& b, Binary128& out) {
    quad_add(a, quad_negate(b), out);
}

void quad_multiply(const Binary128& a, const Binary128& b, Binary128& out) {
    begin_operation();
    Binary128 result;
    if (!screen_nans(a, b, false, result)) {
        int sign = sign_of(a) ^ sign_of(b);
        bool ia = is_infinity(a), ib = is_infinity(b);
        bool za = is_zero(a), zb = is_zero(b);
        if ((ia && zb) || (ib && za))
            result = invalid_result();
        else if (ia || ib)
            result = signed_infinity(sign);
        else if (za || zb)
            result = signed_zero(sign);
        else
            result = multiply_finite(a, b);
    }
    finish(out, result);
}

void quad_divide(const Binary128& a, const Binary128& b, Binary128& out) {
    begin_operation();
    Binary128 result;
    if (!screen_nans(a, b, true, result)) {
        int sign = sign_of(a) ^ sign_of(b);
        bool ia = is_infinity(a), ib = is_infinity(b);
        bool za = is_zero(a), zb = is_zero(b);
        if ((ia && ib) || (za && zb)) {
            result = invalid_result();
        } else if (ia) {
            result = signed_infinity(sign);
        } else if (za || ib) {
            result = signed_zero(sign);
        } else if (zb) {
            raise(quad_flag::kDivisionByZero);
            result = signed_infinity(sign);
        } else {
            result = divide_finite(a, b);
        }
    }
    finish(out, result);
}

// Ordered by value: zeros of both signs are equal, different values never are.
// NaN operands and infinities of the same sign (whose difference is invalid)
// are unordered.
int quad_compare(const Binary128& a, const Binary128& b) {
    begin_operation();
    int answer;
    if (is_nan(a) || is_nan(b)) {
        if (is_signalling(a) || is_signalling(b)) raise(quad_flag::kInvalid);
        answer = 2;
    } else if (is_infinity(a) && is_infinity(b) && sign_of(a) == sign_of(b)) {
        raise(quad_flag::kInvalid);
        answer = 2;
    } else {
        u128 ma = to_u128(a.w) & ~(u128{1} << 127);
        u128 mb = to_u128(b.w) & ~(u128{1} << 127);
        int sa = ma ? sign_of(a) : 0;
        int sb = mb ? sign_of(b) : 0;
        if (sa != sb) {
            answer = sa ? -1 : 1;
        } else if (ma == mb) {
            answer = 0;
        } else {
            bool greater = ma > mb;
            if (sa) greater = !greater;
            answer = greater ? 1 : -1;
        }
    }
    g_last_flags = g_flags;
    g_sticky_flags |= g_flags;
    return answer;
}

Binary128 quad_negate(const Binary128& a) {
    Binary128 r = a;
    r.w[3] ^= 0x80000000u;
    return r;
}

// ---- word-array shifts ----------------------------------------------------------

void Uint128ShiftL(std::uint32_t v[4], int count) {
    check_count(count, "Uint128ShiftL");
    from_u128(count >= 128 ? 0 : to_u128(v) << count, v);
}

void Uint128ShiftR(std::uint32_t v[4], int count) {
    check_count(count, "Uint128ShiftR");
    from_u128(count >= 128 ? 0 : to_u128(v) >> count, v);
}

void Uint128ShiftStickyR(std::uint32_t v[4], int count) {
    check_count(count, "Uint128ShiftStickyR");
    from_u128(sticky_shift_right(to_u128(v), count), v);
}

int Uint128ShiftLWhileLeading0(std::uint32_t v[4]) {
    u128 x = to_u128(v);
    if (x == 0) emulator_error("Uint128ShiftLWhileLeading0");
    int n = 128 - bit_length(x);
    from_u128(x << n, v);
    return n;
}

void Uint256ShiftL(std::uint32_t v[8], int count) {
    check_count(count, "Uint256ShiftL");
    u128 lo = to_u128(v), hi = to_u128(v + 4);
    if (count >= 256) {
        lo = hi = 0;
    } else if (count >= 128) {
        hi = lo << (count - 128);
        lo = 0;
    } else if (count > 0) {
        hi = (hi << count) | (lo >> (128 - count));
        lo <<= count;
    }
    from_u128(lo, v);
    from_u128(hi, v + 4);
}

void Uint256ShiftR(std::uint32_t v[8], int count) {
    check_count(count, "Uint256ShiftR");
    u128 lo = to_u128(v), hi = to_u128(v + 4);
    if (count >= 256) {
        lo = hi = 0;
    } else if (count >= 128) {
        lo = hi >> (count - 128);
        hi = 0;
    } else if (count > 0) {
        lo = (lo >> count) | (hi << (128 - count));
        hi >>= count;
    }
    from_u128(lo, v);
    from_u128(hi, v + 4);
}

void Uint64ShiftL(std::uint32_t v[2], int count) {
    check_count(count, "Uint64ShiftL");
    from_u64(count >= 64 ? 0 : to_u64(v) << count, v);
}

void Uint64ShiftR(std::uint32_t v[2], int count) {
    check_count(count, "Uint64ShiftR");
    from_u64(count >= 64 ? 0 : to_u64(v) >> count, v);
}

void Uint64ShiftStickyR(std::uint32_t v[2], int count) {
    check_count(count, "Uint64ShiftStickyR");
    std::uint64_t x = to_u64(v);
    if (count >= 64)
        x = x != 0;
    else if (count > 0)
        x = (x >> count) | ((x & ((std::uint64_t{1} << count) - 1)) != 0);
    from_u64(x, v);
}

int Uint64ShiftLWhileLeading0(std::uint32_t v[2]) {
    std::uint64_t x = to_u64(v);
    if (x == 0) emulator_error("Uint64ShiftLWhileLeading0");
    int n = __builtin_clzll(x);
    from_u64(x << n, v);
    return n;
}

void Uint32ShiftL(std::uint32_t& v, int count) {
    check_count(count, "Uint32ShiftL");
    v = count >= 32 ? 0 : v << count;
}

void Uint32ShiftR(std::uint32_t& v, int count) {
    check_count(count, "Uint32ShiftR");
    v = count >= 32 ? 0 : v >> count;
}

void Uint32ShiftStickyR(std::uint32_t& v, int count) {
    check_count(count, "Uint32ShiftStickyR");
    if (count >= 32)
        v = v != 0;
    else if (count > 0)
        v = (v >> count) | ((v & ((1u << count) - 1)) != 0);
}

int Uint32ShiftLWhileLeading0(std::uint32_t& v) {
    if (v == 0) emulator_error("Uint32ShiftLWhileLeading0");
    int n = __builtin_clz(v);
    v <<= n;
    return n;
}

}  // namespace rzq::il
