// POSIX side of the guarded block: the hardware signals, taken on an
// alternate stack, become exception records for rzv_xets; the signal then
// gets its default action again and is raised once more.
#ifndef _WIN32

#include "guard.h"
#include "rzv/exception_info.h"

#include <csignal>
#include <iterator>
#include <signal.h>
#include <ucontext.h>

namespace rzv::xrt0 {

namespace {

constexpr int guarded_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr std::size_t alternate_stack_size = 64 * 1024;
// A fault this far below the stack pointer lies in the stack's guard.
constexpr std::uintptr_t stack_guard_reach = 64 * 1024;

alignas(16) char alternate_stack[alternate_stack_size];
std::uintptr_t stack_base;

std::uint32_t floating_code(int si_code)
{
    switch (si_code) {
    case FPE_INTDIV:
        return exception_int_divide_by_zero;
    case FPE_INTOVF:
        return exception_int_overflow;
    case FPE_FLTDIV:
        return exception_flt_divide_by_zero;
    case FPE_FLTOVF:
        return exception_flt_overflow;
    case FPE_FLTUND:
        return exception_flt_underflow;
    case FPE_FLTRES:
        return exception_flt_inexact_result;
    default:
        return exception_flt_invalid_operation;
    }
}

bool in_stack_guard(std::uintptr_t address, std::uintptr_t sp)
{
    if (address >= stack_base)
        return false;
    return address <= sp ? sp - address < stack_guard_reach : address - sp < 4096;
}

void on_signal(int number, siginfo_t *info, void *uc_arg)
{
    const auto *uc = static_cast<const ucontext_t *>(uc_arg);
    const greg_t *r = uc->uc_mcontext.gregs;
    ProcessorContext context{};
    context.edi = static_cast<std::uint32_t>(r[REG_EDI]);
    context.esi = static_cast<std::uint32_t>(r[REG_ESI]);
    context.ebx = static_cast<std::uint32_t>(r[REG_EBX]);
    context.edx = static_cast<std::uint32_t>(r[REG_EDX]);
    context.ecx = static_cast<std::uint32_t>(r[REG_ECX]);
    context.eax = static_cast<std::uint32_t>(r[REG_EAX]);
    context.ebp = static_cast<std::uint32_t>(r[REG_EBP]);
    context.eip = static_cast<std::uint32_t>(r[REG_EIP]);
    context.cs = static_cast<std::uint32_t>(r[REG_CS]);
    context.eflags = static_cast<std::uint32_t>(r[REG_EFL]);
    context.esp = static_cast<std::uint32_t>(r[REG_UESP]);
    context.ss = static_cast<std::uint32_t>(r[REG_SS]);

    ExceptionRecord record{};
    record.address = reinterpret_cast<void *>(static_cast<std::uintptr_t>(context.eip));
    auto fault = reinterpret_cast<std::uintptr_t>(info->si_addr);
    switch (number) {
    case SIGFPE:
        record.code = floating_code(info->si_code);
        break;
    case SIGILL:
        record.code = exception_illegal_instruction;
        break;
    default:
        if (number == SIGSEGV && in_stack_guard(fault, context.esp)) {
            record.code = exception_stack_overflow;
        } else {
            record.code = exception_access_violation;
            record.parameter_count = 2;
            // Bit 1 of the page-fault error code: a write.
            record.information[0] = (r[REG_ERR] & 2) ? 1 : 0;
            record.information[1] = fault;
        }
        break;
    }
    ExceptionPointers pointers{&record, &context};
    rzv_xets(&pointers);

    // Blocked while this runs: raised again with the default action on
    // return.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(number, &plain, nullptr);
    raise(number);
}

} // namespace

void run_guarded(void (*body)(void *), void *data)
{
    stack_base = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    stack_t alternate{};
    alternate.ss_sp = alternate_stack;
    alternate.ss_size = sizeof alternate_stack;
    bool on_alternate = sigaltstack(&alternate, nullptr) == 0;

    struct sigaction previous[std::size(guarded_signals)];
    struct sigaction guard {};
    guard.sa_sigaction = on_signal;
    guard.sa_flags = SA_SIGINFO | (on_alternate ? SA_ONSTACK : 0);
    sigemptyset(&guard.sa_mask);
    for (std::size_t i = 0; i < std::size(guarded_signals); ++i)
        sigaction(guarded_signals[i], &guard, &previous[i]);

    body(data);

    for (std::size_t i = 0; i < std::size(guarded_signals); ++i)
        sigaction(guarded_signals[i], &previous[i], nullptr);
}

} // namespace rzv::xrt0

#endif
