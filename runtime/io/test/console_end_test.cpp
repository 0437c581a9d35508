// The console build's end paths: the exception filter, the break service
// routines, the end prompt and FTELL, each in a child process.
#include "child.h"
#include "raise.h"
#include "folder.h"
#include "rzv/exception_info.h"
#include "runtime.h"
#include "statement.h"

#include <csignal>
#include <gtest/gtest.h>

extern "C" {
RZV_CDECL void break_(std::int32_t *flag);
RZV_CDECL void nbreak_();
RZV_CDECL std::int32_t rzv_xcop(const std::int32_t *word, const std::int32_t *size);
}

namespace {

using rzv::UnitControlBlock;

// Filters one exception of the code given, as the start-up's guard does.
std::int32_t filter(std::uint32_t code)
{
    rzv::ExceptionRecord record{};
    rzv::ProcessorContext context{};
    record.code = code;
    record.address = reinterpret_cast<void *>(0x401000);
    context.ebp = 0x12340;
    rzv::ExceptionPointers p{&record, &context};
    return rzv_xets(&p);
}

void compile_options(std::int32_t word)
{
    std::int32_t size = 0;
    rzv_xcop(&word, &size);
}

const char summary_19[] = "error summary (Fortran)\n"
                          "error number  error level  error count\n"
                          "  rzv0019i         u           1      \n"
                          "total error count = 1\n";

TEST(ConsoleEnd, AbnormalEndsOfTheExceptionTable)
{
    struct Case {
        std::uint32_t code;
        const char *message;
        const char *summary;
        int status;
    };
    const Case cases[] = {
        {rzv::exception_access_violation,
         "rzv0019i-u The program was terminated abnormally with Exception Code EXCEPTION_ACCESS_VIOLATION.\n",
         summary_19, 240},
        {rzv::exception_illegal_instruction,
         "rzv0019i-u The program was terminated abnormally with Exception Code EXCEPTION_ILLIGAL_INSTRUCTION.\n",
         summary_19, 240},
        {rzv::exception_stack_overflow,
         "rzv0019i-u The program was terminated abnormally with Exception Code EXCEPTION_STACK_OVERFLOW.\n",
         summary_19, 240},
        {rzv::exception_int_divide_by_zero, "rzv0014i-u A fixed division exception was detected.\n", nullptr, 16},
        {rzv::exception_flt_overflow, "rzv0011i-u A floating overflow exception was detected.\n", nullptr, 16},
        {rzv::exception_flt_stack_check,
         "rzv0292i-u An invalid floating point operation exception was detected.\n", nullptr, 16},
    };
    for (const Case &c : cases) {
        ChildResult r = run_child([&] {
            rzv::ensure_started();
            filter(c.code);
        });
        EXPECT_EQ(r.status, c.status) << std::hex << c.code;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        if (c.summary) {
            EXPECT_EQ(r.err, std::string(c.message) + c.summary);
        }
    }
}

TEST(ConsoleEnd, FilterRecordsTheExceptionAndPassesUnknownCodes)
{
    ChildResult r = run_child([] {
        rzv::ensure_started();
        if (filter(0xE06D7363) != 0 || rzv_lca.exc_address != reinterpret_cast<void *>(0x401000) ||
            rzv_lca.exc_frame != reinterpret_cast<void *>(0x12340) || !rzv_lca.exception_active)
            _exit(1);
        rzv_lca.skip_next_exception = 1;
        if (filter(rzv::exception_access_violation) != 0 || rzv_lca.skip_next_exception)
            _exit(2);
    });
    EXPECT_EQ(r.status, returned);
    EXPECT_EQ(r.err, "");
}

// An inexact result is no error of the arithmetic check: the check refuses
// and the abnormal end ends with message 20.
TEST(ConsoleEnd, RefusedCheckEndsWithMessage20)
{
    ChildResult r = run_child([] {
        rzv::ensure_started();
        filter(rzv::exception_flt_inexact_result);
    });
    EXPECT_EQ(r.status, 240);
    EXPECT_EQ(r.err, "rzv0020i-u An error was detected during an abnormal termination process.\n");
}

TEST(ConsoleEnd, AbnormalEndClosesTheUnits)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        write_line(7, "kept");
        filter(rzv::exception_access_violation);
    });
    EXPECT_EQ(r.status, 240);
    EXPECT_EQ(read_file(f.at("fort.7").c_str()), "kept\r\n");
}

TEST(ConsoleEnd, BreakInAWindowsProgramIsRefused)
{
    ChildResult r = run_child([] {
        compile_options(0x8000);
        std::int32_t flag = 5;
        break_(&flag);
        nbreak_();
        if (flag != 5)
            _exit(1);
        std::raise(SIGINT);
    });
    EXPECT_EQ(r.status, -1); // no handler: the signal's default action
    EXPECT_EQ(r.err, "rzv1581i-w The BREAK service routine is not implemented in Windows.\n"
                     "taken to (standard) corrective action, execution continuing.\n"
                     "rzv1581i-w The NBREAK service routine is not implemented in Windows.\n"
                     "taken to (standard) corrective action, execution continuing.\n");
}

TEST(ConsoleEnd, BreakSetsTheFlagAndTheProgramGoesOn)
{
    ChildResult r = run_child([] {
        std::int32_t flag = 7;
        break_(&flag);
        if (flag != 0)
            _exit(1);
        std::raise(SIGINT);
        if (flag != 1)
            _exit(2);
        flag = 0;
        std::raise(SIGQUIT);
        if (flag != 1)
            _exit(3);
        nbreak_();
        std::raise(SIGINT);
    });
    EXPECT_EQ(r.status, returned);
    EXPECT_EQ(r.err, "");
}

TEST(ConsoleEnd, BreakWithoutAFlagEndsTheProgram)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        std::int32_t flag = 0;
        break_(&flag);
        break_(nullptr);
        write_line(7, "closed");
        std::raise(SIGINT);
        _exit(1);
    });
    EXPECT_EQ(r.status, 16);
    EXPECT_EQ(read_file(f.at("fort.7").c_str()), "closed\r\n");
}

std::uint16_t x87_control()
{
    std::uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

TEST(ConsoleEnd, TrappingMasks)
{
    ChildResult r = run_child([] {
        rzv_xexi(1);
        // Inexact, underflow and denormal masked, 53-bit precision.
        if ((x87_control() & 0x33f) != 0x232)
            _exit(1);
        rzv_lca.opt_u = 1;
        rzv_xexi(1);
        if ((x87_control() & 0x33f) != 0x222)
            _exit(2);
        rzv_xexi(0);
        if ((x87_control() & 0x33f) != 0x23f)
            _exit(3);
    });
    EXPECT_EQ(r.status, returned);
}

TEST(ConsoleEnd, EndPromptWithoutATerminal)
{
    ChildResult with = run_child([] {
        compile_options(0x10000);
        rzv_xend();
    });
    EXPECT_EQ(with.status, 0);
    EXPECT_EQ(with.err, "Program Completed\nPress Enter to Continue.\n");
    ChildResult without = run_child([] {
        compile_options(0);
        rzv_xend();
    });
    EXPECT_EQ(without.err, "");
}

TEST(ConsoleEnd, WindowProgramWritesToTheStandardStreams)
{
    ChildResult r = run_child([] {
        compile_options(0x8000);
        write_line(6, "w");
    });
    EXPECT_EQ(r.status, returned);
    EXPECT_EQ(r.out, "w\n");
    EXPECT_EQ(r.err, "");
}

TEST(ConsoleEnd, WindowsProgramMessagesGoToOneBox)
{
    ChildResult r = run_child([] {
        rzv::ensure_started();
        rzv_lca.program_subsystem = 2;
        raise_error(1581, {rzv::text_insert("BREAK"), rzv::text_insert("Windows")});
        if (rzv_lca.pending_box_lines)
            _exit(1);
    });
    EXPECT_EQ(r.status, returned);
    EXPECT_EQ(r.err.rfind("Fortran\nrzv1581i-w The BREAK service routine is not implemented in Windows.\r\n", 0), 0u)
        << r.err;
}

TEST(ConsoleEnd, FtellResults)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        std::int32_t twelve = 12, seven = 7;
        if (ftell_(&twelve) != -1072)
            _exit(1);
        write_line(7, " abc");
        if (ftell_(&seven) != 6)
            _exit(2);
        write_line(7, "de");
        if (ftell_(&seven) != 10)
            _exit(3);
        rzv::find_unit(7)->last_stmt = rzv::stmt_close;
        if (ftell_(&seven) != -1143)
            _exit(4);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

} // namespace
