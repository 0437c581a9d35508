// Floating-point exception service routines: the exception flags of the
// x87 unit and of SSE, masking, and the fill digit of real output.
#include "services.h"

namespace {

using namespace rzv;

std::uint16_t x87_status()
{
    std::uint16_t sw;
    __asm__ volatile("fnstsw %0" : "=m"(sw));
    return sw;
}

void x87_clear()
{
    __asm__ volatile("fnclex");
}

std::uint16_t x87_control()
{
    std::uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

void x87_load_control(std::uint16_t cw)
{
    __asm__ volatile("fldcw %0" : : "m"(cw));
}

// One exception's check: its bit, the SSE mask bits kept and the one set
// on the first call.
struct ExceptionCheck {
    std::uint32_t bit;
    std::uint32_t kept;
    std::uint32_t set;
    bool masked;
};

void check(ExceptionCheck &c, std::int32_t *flag)
{
    std::uint32_t old = rzv_xgsr(~c.bit);
    if (!c.masked) {
        x87_load_control(static_cast<std::uint16_t>(x87_control() | c.bit));
        if (old != 0)
            rzv_xscr(static_cast<std::int32_t>((old & c.kept) | c.set));
        *flag = 0;
        c.masked = true;
    }
    *flag = (x87_status() & c.bit) ? 1 : 0;
    x87_clear();
    if (*flag == 0 && old != 0)
        *flag = (old & c.bit) ? 1 : 0;
}

ExceptionCheck divide_check{0x04, 0x1D80, 0x0200, false};
ExceptionCheck invalid_check{0x01, 0x1F00, 0x0080, false};
ExceptionCheck overflow_check{0x08, 0x1B80, 0x0400, false};
ExceptionCheck underflow_check{0x10, 0x1780, 0x0800, false};

} // namespace

extern "C" {

RZV_CDECL void zc_dvchk(std::int32_t *flag)
{
    ensure_started();
    check(divide_check, flag);
}

RZV_CDECL void zc_invaop(std::int32_t *flag)
{
    ensure_started();
    check(invalid_check, flag);
}

RZV_CDECL void zc_ovefl(std::int32_t *flag)
{
    ensure_started();
    check(overflow_check, flag);
}

RZV_CDECL void zc_undfl(std::int32_t *flag)
{
    ensure_started();
    check(underflow_check, flag);
}

RZV_CDECL std::int32_t zc_ndperr(const std::int32_t *iclear)
{
    ensure_started();
    std::uint32_t r = x87_status() & 0x1f;
    std::uint32_t csr;
    if (*iclear == 1) {
        x87_clear();
        csr = rzv_xgsr(0xffffffc0u);
    } else {
        csr = rzv_xgsr(0xffffffffu);
    }
    return static_cast<std::int32_t>(r | (csr & 0x1f));
}

RZV_CDECL void zc_ndpexc()
{
    ensure_started();
    x87_load_control(static_cast<std::uint16_t>((x87_control() & 0xFEFF) | 0x023F));
    rzv_xscr(0x1F80);
}

RZV_CDECL void zc_precfl(const char *digit, std::int32_t)
{
    ensure_started();
    rzv_lca.fill_digit = static_cast<unsigned char>(digit[0]) - 48;
}

} // extern "C"
