// Conversions between binary128 and binary32, binary64 and the integers.
#include <cstdlib>
#include <cstring>

#include "il/binary128.h"
#include "il/fold_status.h"
#include "quad/quad_core.h"

namespace rzq::il {
namespace {

using u128 = unsigned __int128;

constexpr int kBias = 16383;
constexpr u128 kFractionMask = (u128{1} << 112) - 1;

u128 to_u128(const Binary128& a) {
    return (u128{a.w[3]} << 96) | (u128{a.w[2]} << 64) | (u128{a.w[1]} << 32) | a.w[0];
}

Binary128 pack(int sign, int exponent, u128 fraction) {
    Binary128 r;
    u128 x = fraction & kFractionMask;
    for (int i = 0; i < 4; ++i) r.w[i] = static_cast<std::uint32_t>(x >> (32 * i));
    r.w[3] |= (static_cast<std::uint32_t>(sign) << 31) | (static_cast<std::uint32_t>(exponent) << 16);
    return r;
}

int bit_length64(std::uint64_t x) { return x ? 64 - __builtin_clzll(x) : 0; }

// A positive integer magnitude (nonzero) as binary128.
Binary128 from_magnitude(int sign, std::uint64_t magnitude) {
    int length = bit_length64(magnitude);
    return pack(sign, kBias + length - 1, u128{magnitude} << (113 - length));
}

struct Fields {
    int sign;
    int exponent;
    u128 fraction;
};

Fields fields_of(const Binary128& a) {
    return Fields{static_cast<int>(a.w[3] >> 31), static_cast<int>((a.w[3] >> 16) & 0x7fff),
                  to_u128(a) & kFractionMask};
}

// Magnitude of a truncated finite value, with `inexact` set when bits were
// dropped; `huge` when it reaches 2^64.
std::uint64_t truncated_magnitude(const Fields& f, bool& inexact, bool& huge) {
    inexact = false;
    huge = false;
    if (f.exponent == 0) {
        inexact = f.fraction != 0;
        return 0;
    }
    int power = f.exponent - kBias;
    if (power < 0) {
        inexact = true;
        return 0;
    }
    if (power >= 64) {
        huge = true;
        return 0;
    }
    u128 significand = f.fraction | (u128{1} << 112);
    int drop = 112 - power;
    inexact = (significand & ((u128{1} << drop) - 1)) != 0;
    return static_cast<std::uint64_t>(significand >> drop);
}

// Nearest binary32 or binary64 of an integer magnitude, ties to even.
std::uint64_t round_integer(int sign, std::uint64_t magnitude, int fraction_bits, int bias,
                            int sign_shift) {
    std::uint64_t s = std::uint64_t(sign) << sign_shift;
    if (magnitude == 0) return s;
    int length = bit_length64(magnitude);
    int precision = fraction_bits + 1;
    std::uint64_t kept = magnitude;
    int exponent = length - 1;
    if (length > precision) {
        int drop = length - precision;
        kept = magnitude >> drop;
        std::uint64_t rest = magnitude & ((std::uint64_t{1} << drop) - 1);
        std::uint64_t half = std::uint64_t{1} << (drop - 1);
        if (rest > half || (rest == half && (kept & 1))) ++kept;
        if (kept >> precision) {
            kept >>= 1;
            ++exponent;
        }
    } else {
        kept <<= precision - length;
    }
    std::uint64_t fraction = kept & ((std::uint64_t{1} << fraction_bits) - 1);
    return s | (std::uint64_t(exponent + bias) << fraction_bits) | fraction;
}

void write_real(int size, int sign, std::uint64_t magnitude, const Binary128& wide, void* out) {
    if (size == 16) {
        std::memcpy(out, wide.w, 16);
    } else if (size == 8) {
        std::uint64_t bits = round_integer(sign, magnitude, 52, 1023, 63);
        std::memcpy(out, &bits, 8);
    } else if (size == 4) {
        auto bits = static_cast<std::uint32_t>(round_integer(sign, magnitude, 23, 127, 31));
        std::memcpy(out, &bits, 4);
    } else {
        std::abort();
    }
}

quad::Quad to_core(const Binary128& a) { return quad::Quad{{a.w[0], a.w[1], a.w[2], a.w[3]}}; }
Binary128 from_core(const quad::Quad& a) { return Binary128{{a.w[0], a.w[1], a.w[2], a.w[3]}}; }

quad::QuadEnv fold_env() {
    quad::QuadEnv env;
    env.rounding_mode = quad_rounding_mode();
    return env;
}

// The core meets an unknown rounding mode only while rounding an inexact
// value; GRSRound reports it as the internal error it is.
void check_fault(const quad::QuadEnv& env) {
    if (env.fault) GRSRound(0, 0, 1, 0, 0);
}

}  // namespace

Binary128 quad_from_r4(std::uint32_t bits) { return from_core(quad::from_r4(bits)); }

Binary128 quad_from_r8(std::uint64_t bits) { return from_core(quad::from_r8(bits)); }

Binary128 quad_from_u32(std::uint32_t value) {
    if (value == 0) return pack(0, 0, 0);
    int n = __builtin_clz(value);
    return pack(0, 16414 - n, u128{value} << (112 - (31 - n)));
}

Binary128 quad_from_i32(std::uint32_t value, bool is_unsigned) {
    if (is_unsigned) return quad_from_u32(value);
    double d = static_cast<double>(static_cast<std::int32_t>(value));
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return quad_from_r8(bits);
}

Binary128 quad_from_i64(std::uint32_t low, std::uint32_t high) {
    std::uint64_t v = (std::uint64_t{high} << 32) | low;
    if (v == 0) return pack(0, 0, 0);
    if (v == 0x8000000000000000ull) return pack(1, 16446, 0);
    int sign = static_cast<int>(v >> 63);
    return from_magnitude(sign, sign ? 0 - v : v);
}

Binary128 quad_from_u64(std::uint32_t low, std::uint32_t high) {
    std::uint64_t v = (std::uint64_t{high} << 32) | low;
    if (v == 0) return pack(0, 0, 0);
    return from_magnitude(0, v);
}

std::uint32_t quad_to_r4(const Binary128& a) {
    quad::QuadEnv env = fold_env();
    std::uint32_t bits = quad::to_r4(env, to_core(a));
    check_fault(env);
    return bits;
}

std::uint64_t quad_to_r8(const Binary128& a) {
    quad::QuadEnv env = fold_env();
    std::uint64_t bits = quad::to_r8(env, to_core(a));
    check_fault(env);
    return bits;
}

std::int32_t quad_to_i32(const Binary128& a) {
    int saved = RoundingModeSwap(1);
    Fields f = fields_of(a);
    std::int32_t result;
    if (f.exponent == 0x7fff) {
        result = f.sign ? INT32_MIN : INT32_MAX;
    } else {
        bool inexact, huge;
        std::uint64_t magnitude = truncated_magnitude(f, inexact, huge);
        if (inexact) GRSRound(f.sign, 0, 0, 0, 1);
        if (huge || magnitude >= 0x80000000ull)
            result = f.sign ? INT32_MIN : INT32_MAX;
        else
            result = static_cast<std::int32_t>(f.sign ? -static_cast<std::int64_t>(magnitude)
                                                      : static_cast<std::int64_t>(magnitude));
    }
    RoundingModeSwap(saved);
    return result;
}

std::uint32_t quad_to_u32(const Binary128& a) {
    int saved = RoundingModeSwap(1);
    Fields f = fields_of(a);
    std::uint32_t result;
    if (f.exponent == 0x7fff) {
        result = f.sign ? 1 : 0xFFFFFFFFu;
    } else {
        bool inexact, huge;
        std::uint64_t magnitude = truncated_magnitude(f, inexact, huge);
        if (inexact) GRSRound(f.sign, 0, 0, 0, 1);
        if (huge || magnitude > 0xFFFFFFFFull)
            result = f.sign ? 1 : 0xFFFFFFFFu;
        else
            result = f.sign ? 0u - static_cast<std::uint32_t>(magnitude)
                            : static_cast<std::uint32_t>(magnitude);
    }
    RoundingModeSwap(saved);
    return result;
}

std::int64_t quad_to_i64(const Binary128& a) {
    Fields f = fields_of(a);
    if (a.w[3] == 0 || (f.exponent != 0x7fff && f.exponent < kBias)) return 0;
    if (f.exponent == 0x7fff || f.exponent > kBias + 63) {
        fold_status = fold::kOverflow;
        return f.sign && f.exponent != 0x7fff ? INT64_MIN : INT64_MAX;
    }
    bool inexact, huge;
    std::uint64_t magnitude = truncated_magnitude(f, inexact, huge);
    if (f.sign) {
        if (magnitude > 0x8000000000000000ull) {
            fold_status = fold::kOverflow;
            return INT64_MIN;
        }
        return static_cast<std::int64_t>(0 - magnitude);
    }
    if (magnitude >= 0x8000000000000000ull) {
        fold_status = fold::kOverflow;
        return INT64_MAX;
    }
    return static_cast<std::int64_t>(magnitude);
}

std::int64_t real_to_i64(int size, const void* value) {
    Binary128 wide;
    if (size == 4) {
        std::uint32_t bits;
        std::memcpy(&bits, value, 4);
        wide = quad_from_r4(bits);
    } else if (size == 8) {
        std::uint64_t bits;
        std::memcpy(&bits, value, 8);
        wide = quad_from_r8(bits);
    } else if (size == 16) {
        std::memcpy(wide.w, value, 16);
    } else {
        std::abort();
    }
    return quad_to_i64(wide);
}

void i64_to_real(int size, std::uint32_t low, std::uint32_t high, void* out) {
    std::uint64_t v = (std::uint64_t{high} << 32) | low;
    int sign = static_cast<int>(v >> 63);
    write_real(size, sign, sign ? 0 - v : v, quad_from_i64(low, high), out);
}

void u64_to_real(int size, std::uint32_t low, std::uint32_t high, void* out) {
    std::uint64_t v = (std::uint64_t{high} << 32) | low;
    write_real(size, 0, v, quad_from_u64(low, high), out);
}

}  // namespace rzq::il
