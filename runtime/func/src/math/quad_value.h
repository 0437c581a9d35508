// REAL(16) values as the entries receive them: loading and storing by
// address, pattern tests and the constants the quad entries share.
#ifndef RZV_MATH_QUAD_VALUE_H
#define RZV_MATH_QUAD_VALUE_H

#include "math_lib.h"

#include <quad/quad_core.h>

#include <cstdint>
#include <cstring>

namespace rzv::math {
template <> constexpr std::uint16_t insert_type_of<rzq::quad::Quad>() { return insert_real16; }
template <> constexpr std::uint16_t insert_type_or_none<rzq::quad::Quad>() { return insert_real16; }
} // namespace rzv::math

namespace rzv::math::q16 {

using rzq::quad::Quad;

inline Quad load(const void *p)
{
    Quad v;
    std::memcpy(v.w, p, sizeof v.w);
    return v;
}

inline void *store(void *p, const Quad &v)
{
    std::memcpy(p, v.w, sizeof v.w);
    return p;
}

inline std::uint32_t magnitude_word(const Quad &a) { return a.w[3] & 0x7FFFFFFFu; }
inline bool negative(const Quad &a) { return (a.w[3] >> 31) != 0; }
inline int exponent_field(const Quad &a) { return static_cast<int>((a.w[3] >> 16) & 0x7FFF); }
inline bool is_zero(const Quad &a) { return (magnitude_word(a) | a.w[2] | a.w[1] | a.w[0]) == 0; }
inline bool is_special(const Quad &a) { return exponent_field(a) == 0x7FFF; }
inline bool is_nan(const Quad &a)
{
    return is_special(a) && ((a.w[3] & 0xFFFFu) | a.w[2] | a.w[1] | a.w[0]) != 0;
}
inline bool is_infinite(const Quad &a) { return is_special(a) && !is_nan(a); }
inline Quad with_sign(Quad a, bool neg)
{
    a.w[3] = (a.w[3] & 0x7FFFFFFFu) | (neg ? 0x80000000u : 0u);
    return a;
}
inline Quad abs(const Quad &a) { return with_sign(a, false); }

inline constexpr Quad kZero{{0, 0, 0, 0}};
inline constexpr Quad kOne{{0, 0, 0, 0x3FFF0000u}};
inline constexpr Quad kNaN{{0, 0, 0, 0x7FFF8000u}};
inline constexpr Quad kMNaN{{0, 0, 0, 0xFFFF8000u}};
inline constexpr Quad kInf{{0, 0, 0, 0x7FFF0000u}};
inline constexpr Quad kMInf{{0, 0, 0, 0xFFFF0000u}};
inline constexpr Quad kMax{{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x7FFEFFFFu}};

// The exact REAL(16) values of REAL(4) and REAL(8) values.
inline Quad widen(float x) { return rzq::quad::from_r4(bits<std::uint32_t>(x)); }
inline Quad widen(double x) { return rzq::quad::from_r8(bits<std::uint64_t>(x)); }

// x >= limit and |x| >= limit, infinities above every finite limit.
inline bool at_or_above(const Quad &x, const Quad &limit)
{
    rzq::quad::QuadEnv env;
    int c = rzq::quad::compare(env, x, limit);
    return c == 0 || c == 1;
}
inline bool magnitude_at_or_above(const Quad &x, const Quad &limit) { return at_or_above(abs(x), limit); }

// The exact REAL(16) value of a 64-bit magnitude with a sign.
Quad from_magnitude(std::uint64_t m, bool neg);
// x truncated toward zero: the magnitude (saturated at 2**64 - 1) and
// whether any bits were dropped; |x| < 1 gives 0.
std::uint64_t truncated_magnitude(const Quad &x, bool &saturated);

} // namespace rzv::math::q16

#endif
