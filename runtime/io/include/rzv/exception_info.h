// The exception information the run time's exception filter reads: the
// Win32 exception record and the i386 processor context, laid out as the
// system hands them over (the POSIX start-up builds the same records from
// a signal), and the exception codes the filter knows.
#ifndef RZV_EXCEPTION_INFO_H
#define RZV_EXCEPTION_INFO_H

#include "rzv/common_area.h"

namespace rzv {

// EXCEPTION_RECORD.
struct ExceptionRecord {
    std::uint32_t code;
    std::uint32_t flags;
    ExceptionRecord *next;
    void *address;                 // the faulting instruction
    std::uint32_t parameter_count;
    std::uintptr_t information[15];   // access violations: [0] 1 on write, [1] the data address
};

// CONTEXT of the i386.
struct ProcessorContext {
    std::uint32_t context_flags;
    std::uint32_t debug_registers[6];
    std::uint8_t float_save[112];
    std::uint32_t gs, fs, es, ds;
    std::uint32_t edi, esi, ebx, edx, ecx, eax;
    std::uint32_t ebp, eip, cs, eflags, esp, ss;
    std::uint8_t extended_registers[512];
};

// EXCEPTION_POINTERS.
struct ExceptionPointers {
    ExceptionRecord *record;
    ProcessorContext *context;
};

// Flags of an exception record during an unwind.
inline constexpr std::uint32_t exception_unwinding = 0x2;
inline constexpr std::uint32_t exception_exit_unwind = 0x4;

// Exception codes.
enum : std::uint32_t {
    exception_access_violation = 0xC0000005,
    exception_illegal_instruction = 0xC000001D,
    exception_stack_overflow = 0xC00000FD,
    exception_flt_divide_by_zero = 0xC000008E,
    exception_flt_inexact_result = 0xC000008F,
    exception_flt_invalid_operation = 0xC0000090,
    exception_flt_overflow = 0xC0000091,
    exception_flt_stack_check = 0xC0000092,
    exception_flt_underflow = 0xC0000093,
    exception_int_divide_by_zero = 0xC0000094,
    exception_int_overflow = 0xC0000095,
    exception_flt_multiple_faults = 0xC00002B4,
    exception_flt_multiple_traps = 0xC00002B5,
};

static_assert(sizeof(ExceptionRecord) == 80);
static_assert(offsetof(ProcessorContext, edi) == 0x9C);
static_assert(offsetof(ProcessorContext, ebp) == 0xB4);
static_assert(offsetof(ProcessorContext, esp) == 0xC4);
static_assert(sizeof(ProcessorContext) == 0x2CC);

} // namespace rzv

extern "C" {
// The exception filter of the program's guarded block; 0 lets the search
// for a handler go on.
RZV_CDECL std::int32_t rzv_xets(rzv::ExceptionPointers *pointers);
// Ends the program after an exception with the status given.
[[noreturn]] RZV_CDECL void rzv_xeed(std::int32_t status, std::uint32_t code, rzv::ExceptionPointers *pointers);
}

#endif
