// Floating-point control and _fdivflag.
//
// Placeholder of the exception handling: until the exception filter exists
// no floating-point exception is unmasked (a trap would end the program
// without a message); the x87 precision is set to 53 bits as the run time
// promises the math library. rzv_xscr leaves the SSE register as it is.
#include "platform/rt_platform.h"
#include "runtime.h"

namespace {

// 53-bit precision, round to nearest, every exception masked.
void load_x87_precision()
{
    std::uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    cw = static_cast<std::uint16_t>((cw & ~0x0f3f) | 0x023f);
    __asm__ volatile("fldcw %0" : : "m"(cw));
}

} // namespace

namespace rzv {

void set_fp_control(std::uint32_t, std::uint32_t)
{
    load_x87_precision();
}

void end_window_console() {}

} // namespace rzv

extern "C" {

RZV_CDECL void rzv_xexi(std::int32_t)
{
    load_x87_precision();
}

RZV_CDECL void rzv_xscr(std::int32_t) {}

RZV_CDECL void rzv_xexs()
{
    _fdivflag = rzv::platform::adjusts_fdiv() ? -1 : 1;
}

} // extern "C"
