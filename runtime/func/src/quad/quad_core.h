// IEEE 754 binary128 arithmetic on 32- and 64-bit integer words, shared by the
// compiler's constant folding and the run-time libraries. Values are four
// little-endian 32-bit words, word 3 holding the sign, the 15-bit exponent and
// the top 16 fraction bits. No process-wide state: each operation reads the
// rounding mode from a QuadEnv and leaves its exception flags there.
#pragma once

#include <cstdint>

namespace rzq::quad {

struct Quad {
    std::uint32_t w[4];  // w[0] least significant
};

namespace flag {
inline constexpr unsigned kInexact = 0x01;
inline constexpr unsigned kDivisionByZero = 0x08;
inline constexpr unsigned kInvalid = 0x10;
}  // namespace flag

// rounding_mode: 0 nearest-even, 1 toward zero, 2 up, 3 down.
// flags: set by the last operation only (each operation clears them first).
// fault: set (and never cleared here) when an operation met an internal
// error, e.g. an unknown rounding mode; its result is then unspecified.
struct QuadEnv {
    int rounding_mode = 0;
    unsigned flags = 0;
    bool fault = false;
};

// Masked exceptions: an invalid operation gives a quiet NaN.
Quad add(QuadEnv& env, const Quad& a, const Quad& b);
Quad subtract(QuadEnv& env, const Quad& a, const Quad& b);
Quad multiply(QuadEnv& env, const Quad& a, const Quad& b);
Quad divide(QuadEnv& env, const Quad& a, const Quad& b);
// -1, 0, 1, or 2 for unordered.
int compare(QuadEnv& env, const Quad& a, const Quad& b);
Quad negate(const Quad& a);

// Round-up decision for a kept last bit and guard, round and sticky bits;
// an inexact decision raises kInexact in env.flags (without clearing them).
bool grs_round(QuadEnv& env, int sign, int last, int guard, int round, int sticky);

// Conversions from and to binary32 and binary64 (bit patterns). Widening is
// exact and quiets a NaN. Narrowing rounds in env.rounding_mode, keeps a
// NaN's top fraction bits and quiets it, rounds below the normal range to a
// subnormal or zero and, on overflow, infinity or the largest finite value as the rounding
// direction says; it adds to env.flags without clearing them.
Quad from_r4(std::uint32_t bits);
Quad from_r8(std::uint64_t bits);
std::uint32_t to_r4(QuadEnv& env, const Quad& a);
std::uint64_t to_r8(QuadEnv& env, const Quad& a);

// 0 signalling NaN, 1 quiet NaN, 2/3 -/+ infinity, 4/5 -/+ subnormal,
// 6/7 -/+ zero, 8/9 -/+ normal.
int classify(const Quad& a);

}  // namespace rzq::quad
