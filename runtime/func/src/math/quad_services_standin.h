// Stand-ins for REAL(16) services of the quadruple-precision library that
// the powers of two and ten call and that are not built yet.
#ifndef RZV_MATH_QUAD_SERVICES_STANDIN_H
#define RZV_MATH_QUAD_SERVICES_STANDIN_H

#include <rzv/common_area.h>

#include <cstdint>

extern "C" {
// x truncated toward zero; 0x7FFFFFFF or 0x80000000 beyond the range.
RZV_CDECL std::int32_t g_iqint(const void *x);
// The exact REAL(16) value of n; returns the result address.
RZV_CDECL void *g_qfloat(void *result, const std::int32_t *n);
// F = value * 2**(128 - s), most significant word first; 0 for a zero high
// word, a negative value or a shift outside the range.
RZV_CDECL void rzv_guqw(std::int32_t s, std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3,
                        std::uint32_t *f);
// A * 2**(s - 128) rounded to nearest (ties to even); A most significant
// word first.
RZV_CDECL void rzv_guwt(std::int32_t s, const std::uint32_t *a, void *result);
// X1**X2 for REAL(16): computed in the x87 unit's extended precision.
RZV_CDECL void *g_aqxq(void *result, const void *x, const void *y);
}

#endif
