// The exception filter of the program's guarded block: the exception table,
// its check routines, message feeders and receivers, and the end after an
// abnormal termination.
#include "platform/rt_platform.h"
#include "rzv/exception_info.h"
#include "runtime.h"
#include "unit.h"

#include <cstring>

namespace {

using namespace rzv;

// Feeders take (code, pointers); receivers take (feeder result, code,
// pointers); check routines take (code, pointers, previous Excdup).
using Feeder = std::intptr_t(RZV_CDECL *)(std::uint32_t code, ExceptionPointers *p);
using Receiver = void(RZV_CDECL *)(std::intptr_t value, std::uint32_t code, ExceptionPointers *p);
using Check = std::int32_t(RZV_CDECL *)(std::uint32_t code, ExceptionPointers *p, std::int32_t previous);

constexpr int slot_count = 8;
constexpr int slot_message = 0;
constexpr int slot_traceback = 2;

struct ExceptRow {
    std::uint32_t code;
    Check check;
    Feeder feeders[slot_count];
};

// A message record: one line.
struct MessageRecord {
    std::int32_t lines;
    std::int32_t length;
    const char *text;
};

constexpr char msg_illegal[] =
    "rzv0019i-u The program was terminated abnormally with Exception Code EXCEPTION_ILLIGAL_INSTRUCTION.";
constexpr char msg_access[] =
    "rzv0019i-u The program was terminated abnormally with Exception Code EXCEPTION_ACCESS_VIOLATION.";
constexpr char msg_stack[] =
    "rzv0019i-u The program was terminated abnormally with Exception Code EXCEPTION_STACK_OVERFLOW.";
constexpr char msg_failed[] = "rzv0020i-u An error was detected during an abnormal termination process.";
static_assert(sizeof msg_illegal - 1 == 99 && sizeof msg_access - 1 == 96 && sizeof msg_stack - 1 == 94);
static_assert(sizeof msg_failed - 1 == 72);

const MessageRecord record_illegal{1, sizeof msg_illegal - 1, msg_illegal};
const MessageRecord record_access{1, sizeof msg_access - 1, msg_access};
const MessageRecord record_stack{1, sizeof msg_stack - 1, msg_stack};

std::int32_t Excdup;

RZV_CDECL std::intptr_t rzv_xill(std::uint32_t, ExceptionPointers *)
{
    return reinterpret_cast<std::intptr_t>(&record_illegal);
}
RZV_CDECL std::intptr_t rzv_xacv(std::uint32_t, ExceptionPointers *)
{
    return reinterpret_cast<std::intptr_t>(&record_access);
}
RZV_CDECL std::intptr_t rzv_xsko(std::uint32_t, ExceptionPointers *)
{
    return reinterpret_cast<std::intptr_t>(&record_stack);
}
RZV_CDECL std::intptr_t feed_traceback(std::uint32_t, ExceptionPointers *)
{
    rzv_etbm();
    return 0;
}
RZV_CDECL std::intptr_t feed_summary(std::uint32_t, ExceptionPointers *)
{
    rzv_xesm();
    return 0;
}
RZV_CDECL std::intptr_t rzv_xacd(std::uint32_t, ExceptionPointers *)
{
    return 240;
}

RZV_CDECL void dummy(std::intptr_t, std::uint32_t, ExceptionPointers *) {}

RZV_CDECL void rzv_xamg(std::intptr_t value, std::uint32_t code, ExceptionPointers *p);
RZV_CDECL void rzv_eerm_slot(std::intptr_t value, std::uint32_t, ExceptionPointers *)
{
    if (value)
        rzv_lca.error_monitor(reinterpret_cast<std::int32_t *>(value));
}
RZV_CDECL void rzv_xeed_slot(std::intptr_t value, std::uint32_t code, ExceptionPointers *p);

RZV_CDECL std::int32_t rzv_xrdy(std::uint32_t code, ExceptionPointers *p, std::int32_t previous);
RZV_CDECL std::int32_t rzv_xfpe(std::uint32_t code, ExceptionPointers *p, std::int32_t previous);

constexpr Receiver receiver[slot_count] = {rzv_xamg, dummy, dummy, dummy,
                                           dummy, rzv_eerm_slot, dummy, rzv_xeed_slot};

constexpr ExceptRow abnormal(std::uint32_t code, Feeder message, bool traceback)
{
    return ExceptRow{code, rzv_xrdy,
                     {message, nullptr, traceback ? feed_traceback : nullptr, nullptr, feed_summary, nullptr,
                      nullptr, rzv_xacd}};
}
constexpr ExceptRow arithmetic(std::uint32_t code)
{
    return ExceptRow{code, rzv_xfpe, {}};
}

constexpr ExceptRow Except_table[] = {
    abnormal(exception_illegal_instruction, rzv_xill, true),
    abnormal(exception_access_violation, rzv_xacv, true),
    abnormal(exception_stack_overflow, rzv_xsko, false),
    arithmetic(exception_flt_divide_by_zero),
    arithmetic(exception_flt_overflow),
    arithmetic(exception_flt_underflow),
    arithmetic(exception_flt_stack_check),
    arithmetic(exception_flt_invalid_operation),
    arithmetic(exception_flt_inexact_result),
    arithmetic(exception_int_divide_by_zero),
    arithmetic(exception_int_overflow),
    arithmetic(exception_flt_multiple_faults),
    arithmetic(exception_flt_multiple_traps),
    ExceptRow{0xFFFFFFFFu, nullptr, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, rzv_xacd}},
};
constexpr int table_rows = sizeof Except_table / sizeof Except_table[0];
static_assert(table_rows == 14);

// SSE status flags.
constexpr std::uint32_t sse_invalid = 0x01;
constexpr std::uint32_t sse_divide = 0x04;
constexpr std::uint32_t sse_overflow = 0x08;
constexpr std::uint32_t sse_underflow = 0x10;

std::uint32_t sse_status()
{
#if defined(__i386__) || defined(__x86_64__)
    std::uint32_t csr = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(csr));
    return csr;
#else
    return 0;
#endif
}

// The error number of an arithmetic exception, 0 when none is reported.
std::int32_t arithmetic_error(std::uint32_t code)
{
    switch (code) {
    case exception_int_divide_by_zero:
        return 14;
    case exception_int_overflow:
        return 15;
    case exception_flt_divide_by_zero:
        return 13;
    case exception_flt_overflow:
        return 11;
    case exception_flt_underflow:
        return 12;
    case exception_flt_invalid_operation:
    case exception_flt_stack_check:
        return 292;
    case exception_flt_multiple_faults:
    case exception_flt_multiple_traps: {
        std::uint32_t s = sse_status();
        if (s & sse_overflow)
            return 11;
        if (s & sse_underflow)
            return 12;
        if (s & sse_divide)
            return 13;
        if (s & sse_invalid)
            return 292;
        return 0;
    }
    default:
        return 0;
    }
}

RZV_CDECL std::int32_t rzv_xrdy(std::uint32_t, ExceptionPointers *, std::int32_t previous)
{
    return previous == 0 ? 1 : 0;
}

RZV_CDECL std::int32_t rzv_xfpe(std::uint32_t code, ExceptionPointers *, std::int32_t)
{
    __asm__ volatile("fnclex");
    std::int32_t number = arithmetic_error(code);
    if (number == 0)
        return 0;
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, number, origin_exception);
    b.ep_record_info = nullptr;
    b.ep_insert_count = 0;
    rzv_lca.error_monitor(&b.ep_number);
    return 1;
}

RZV_CDECL void rzv_xamg(std::intptr_t value, std::uint32_t, ExceptionPointers *)
{
    const auto *record = reinterpret_cast<const MessageRecord *>(value);
    if (!record)
        return;
    // The lines are written from a copy: message output may edit them.
    char line[128];
    bool written = true;
    for (std::int32_t i = 0; i < record->lines && written; ++i) {
        std::int32_t n = record[i].length;
        std::memcpy(line, record[i].text, static_cast<std::size_t>(n));
        std::int32_t flags = i == 0 ? eprt_open | eprt_converted : eprt_converted;
        written = rzv_eprt(n, line, flags, nullptr, i + 1 == record->lines ? 12 : 8) != nullptr;
    }
    if (!written)
        for (std::int32_t i = 0; i < record->lines; ++i)
            rzv_etpt(record[i].length, record[i].text);
    rzv_epmp();
}

RZV_CDECL void rzv_xeed_slot(std::intptr_t value, std::uint32_t code, ExceptionPointers *p)
{
    rzv_xeed(static_cast<std::int32_t>(value), code, p);
}

} // namespace

extern "C" {

RZV_CDECL void rzv_xeed(std::int32_t status, std::uint32_t, ExceptionPointers *)
{
    LibraryCommonArea &l = rzv_lca;
    l.ending = 1;
    if (l.units_created) {
        rzv_iged(0);
        rzv_ieed(0);
    }
    l.ending = 0;
    platform::exit_process(status);
}

RZV_CDECL std::int32_t rzv_xets(ExceptionPointers *pointers)
{
    LibraryCommonArea &l = rzv_lca;
    const ExceptionRecord *record = pointers->record;
    l.exc_address = record->address;
    l.exc_frame = reinterpret_cast<void *>(static_cast<std::uintptr_t>(pointers->context->ebp));
    l.exception_active = 1;
    if (l.skip_next_exception) {
        l.skip_next_exception = 0;
        return 0;
    }
    const ExceptRow *row = nullptr;
    for (int i = 0; i < table_rows; ++i)
        if (Except_table[i].code == record->code) {
            row = &Except_table[i];
            break;
        }
    if (!row)
        return 0;
    if (row->feeders[slot_traceback])
        l.count_only = 1;
    std::int32_t previous = Excdup;
    Excdup = 1;
    if (row->check && row->check(record->code, pointers, previous) == 0) {
        rzv_etpt(sizeof msg_failed - 1, msg_failed);
        if (l.ending)
            platform::exit_process(240);
        l.exit_code = 240;
        rzv_xend();
    }
    for (int slot = 0; slot < slot_count; ++slot)
        if (Feeder f = row->feeders[slot])
            receiver[slot](f(record->code, pointers), record->code, pointers);
    Excdup = 0;
    return 0;
}

} // extern "C"
