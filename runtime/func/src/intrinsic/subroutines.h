// The intrinsic subroutines of the library: random numbers, date, time and
// clocks, MVBITS; the argument blocks compiled code passes them.
#ifndef RZV_INTRINSIC_SUBROUTINES_H
#define RZV_INTRINSIC_SUBROUTINES_H

#include "intrinsic_lib.h"

#include <cstdint>

namespace rzv::intrinsic {

// A CHARACTER argument of DATE_AND_TIME: its data (null when absent), a
// word not read, its length in bytes.
struct CharacterArgument {
    char *data;
    std::uint32_t unused;
    std::int32_t length;
};
static_assert(sizeof(CharacterArgument) == 12);

// The argument of CPU_TIME: TIME's address and, in the byte after it,
// TIME's type code.
struct CpuTimeArgument {
    void *time;
    std::uint8_t type_code;
};
static_assert(offsetof(CpuTimeArgument, type_code) == 4);

// Exact REAL(16) forms (IEEE binary128, little-endian words) of a REAL(8)
// value and of a non-negative INTEGER(8) value.
void quad_from_double(double x, void *result);
void quad_from_integer(std::uint64_t v, void *result);

// The state of the random-number generator, for tests: the last value
// produced, the buffered count, the integer seeds.
struct RandomState {
    double seed;
    std::int32_t buffer_count;
    std::int32_t seed32;
    std::int64_t seed64;
};
RandomState random_state();
void set_random_state(const RandomState &s);

} // namespace rzv::intrinsic

extern "C" {
RZV_CDECL void f_datim(void **block);
RZV_CDECL void f_cputm(rzv::intrinsic::CpuTimeArgument *argument);
RZV_CDECL void f_syscl(void **block);
RZV_CDECL void f_sysclj(void **block);

RZV_CDECL void f_rndom(rzv::intrinsic::ArrayArgumentRecord **block);
RZV_CDECL void f_ffrn(rzv::intrinsic::ArrayArgumentRecord **block);
RZV_CDECL void f_fdrn(rzv::intrinsic::ArrayArgumentRecord **block);
RZV_CDECL void f_rdmsd(void **block);
RZV_CDECL void f_rdmsdj(void **block);
RZV_CDECL std::int64_t rzv_fmul(const std::int64_t *a, const std::int64_t *b);
RZV_CDECL std::int64_t rzv_fadd(const std::int64_t *a, const std::int64_t *b);

RZV_CDECL void f_mvbit1(const std::int8_t *from, const std::int32_t *frompos, const std::int32_t *len,
                        std::int8_t *to, const std::int32_t *topos);
RZV_CDECL void f_mvbit2(const std::int16_t *from, const std::int32_t *frompos, const std::int32_t *len,
                        std::int16_t *to, const std::int32_t *topos);
RZV_CDECL void f_mvbit(const std::int32_t *from, const std::int32_t *frompos, const std::int32_t *len,
                       std::int32_t *to, const std::int32_t *topos);
RZV_CDECL void f_mvbitj(const std::int64_t *from, const std::int32_t *frompos, const std::int32_t *len,
                        std::int64_t *to, const std::int32_t *topos);
}

#endif
