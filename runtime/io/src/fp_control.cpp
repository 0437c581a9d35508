// Floating-point control and _fdivflag: the x87 control word and the SSE
// exception masks chosen by the trapping options.
#include "platform/rt_platform.h"
#include "runtime.h"

#include <cpuid.h>
#include <cstring>

namespace {

// _control87 forms of the x87 masks and precision.
constexpr std::uint32_t em_invalid = 0x10;
constexpr std::uint32_t em_denormal = 0x80000;
constexpr std::uint32_t em_zerodivide = 0x08;
constexpr std::uint32_t em_overflow = 0x04;
constexpr std::uint32_t em_underflow = 0x02;
constexpr std::uint32_t em_inexact = 0x01;
constexpr std::uint32_t pc_53 = 0x10000;
constexpr std::uint32_t pc_mask = 0x30000;

// SSE exception-mask bits of the control and status register.
constexpr std::uint32_t sse_mask_bits = 0x1f80;

// Loads the x87 control word from the _control87 form of masks and
// precision; rounding and the other bits stay. Pending exception flags are
// cleared first: an unmasked one would trap at the next instruction.
void load_x87(std::uint32_t control)
{
    std::uint16_t hw = 0;
    if (control & em_invalid)
        hw |= 0x01;
    if (control & em_denormal)
        hw |= 0x02;
    if (control & em_zerodivide)
        hw |= 0x04;
    if (control & em_overflow)
        hw |= 0x08;
    if (control & em_underflow)
        hw |= 0x10;
    if (control & em_inexact)
        hw |= 0x20;
    switch (control & pc_mask) {
    case 0x20000:
        break;              // 24 bits
    case pc_53:
        hw |= 0x200;
        break;
    default:
        hw |= 0x300;        // 64 bits
        break;
    }
    std::uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    cw = static_cast<std::uint16_t>((cw & ~0x033f) | hw);
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(cw));
}

// The processor identification instruction: 0 not known yet, 1 present,
// -1 absent.
int chk_cpuid;

bool chk_eflags_id()
{
#if defined(__i386__)
    std::uint32_t before, after;
    __asm__ volatile("pushfl\n\t"
                     "popl %0\n\t"
                     "movl %0, %1\n\t"
                     "xorl $0x200000, %1\n\t"
                     "pushl %1\n\t"
                     "popfl\n\t"
                     "pushfl\n\t"
                     "popl %1\n\t"
                     "pushl %0\n\t"
                     "popfl"
                     : "=&r"(before), "=&r"(after)
                     :
                     : "cc");
    return ((before ^ after) & 0x200000) != 0;
#else
    return true;
#endif
}

bool has_sse()
{
    std::int32_t a, b, c, d;
    return rzv_xget_cpuid(1, &a, &b, &c, &d) && (d & (1 << 25));
}

} // namespace

namespace rzv {

void set_fp_control(std::uint32_t x87, std::uint32_t sse)
{
    load_x87(x87);
    rzv_xscr(static_cast<std::int32_t>(sse));
}

#ifndef RZQ_WINDOW_BUILD
void end_window_console() {}
#endif

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_xget_cpuid(std::int32_t leaf, std::int32_t *eax, std::int32_t *ebx, std::int32_t *ecx,
                                      std::int32_t *edx)
{
    if (chk_cpuid == 0)
        chk_cpuid = chk_eflags_id() ? 1 : -1;
    if (chk_cpuid < 0)
        return 0;
    unsigned a, b, c, d;
    __cpuid(0, a, b, c, d);
    char vendor[12];
    std::memcpy(vendor, &b, 4);
    std::memcpy(vendor + 4, &d, 4);
    std::memcpy(vendor + 8, &c, 4);
    if (a < static_cast<unsigned>(leaf) || std::memcmp(vendor, "GenuineIntel", 12) != 0)
        return 0;
    __cpuid(leaf, a, b, c, d);
    *eax = static_cast<std::int32_t>(a);
    *ebx = static_cast<std::int32_t>(b);
    *ecx = static_cast<std::int32_t>(c);
    *edx = static_cast<std::int32_t>(d);
    return 1;
}

RZV_CDECL void rzv_xexi(std::int32_t trap)
{
    std::uint32_t x87 = 0x8001f;
    std::uint32_t sse = 0x1f80;
    if (trap == 1) {
        x87 = rzv_lca.opt_u ? 0x80001 : 0x80003;
        sse = rzv_lca.opt_u ? 0x1100 : 0x1900;
    }
    rzv::set_fp_control(x87 | pc_53, sse);
}

RZV_CDECL void rzv_xscr(std::int32_t masks)
{
    if (!has_sse())
        return;
    std::uint32_t csr;
    __asm__ volatile("stmxcsr %0" : "=m"(csr));
    csr = (csr & ~sse_mask_bits) | (static_cast<std::uint32_t>(masks) & sse_mask_bits);
    __asm__ volatile("ldmxcsr %0" : : "m"(csr));
}

RZV_CDECL std::uint32_t rzv_xgsr(std::uint32_t mask)
{
    if (!has_sse())
        return 0;
    std::uint32_t csr;
    __asm__ volatile("stmxcsr %0" : "=m"(csr));
    if (mask != 0xffffffffu) {
        std::uint32_t kept = csr & mask;
        __asm__ volatile("ldmxcsr %0" : : "m"(kept));
    }
    return csr;
}

RZV_CDECL void rzv_xexs()
{
    _fdivflag = rzv::platform::adjusts_fdiv() ? -1 : 1;
}

} // extern "C"
