// Start, compile options, STOP, PAUSE and the end entries, each in a child
// process.
#include "child.h"
#include "raise.h"
#include "runtime.h"

#include <cstring>
#include <gtest/gtest.h>

extern "C" {
RZV_CDECL void rzv_xstp(const void *block);
RZV_CDECL void rzv_xpau(const void *block);
RZV_CDECL std::int32_t rzv_xcop(const std::int32_t *word, const std::int32_t *size);
RZV_CDECL std::int32_t rzv_xrcp();
RZV_CDECL void fstart_(const char *text, std::int32_t length);
RZV_CDECL std::int32_t rzv_xarg(rzv::StartRecord *record);
RZV_CDECL void rzv_xpro(rzv::LibraryCommonArea **out);
RZV_CDECL std::int32_t *rzv_xprx(std::int32_t *pair);
RZV_CDECL void qvfend();
RZV_CDECL void qvfstart();
}

namespace {

struct StopBlock {
    std::uint8_t no_code;
    std::uint8_t length;
    std::uint8_t reserved[6];
    const char *text;
};

StopBlock stop_code(const char *code)
{
    return StopBlock{0, static_cast<std::uint8_t>(std::strlen(code)), {}, code};
}

TEST(IoCoreStart, StopLines)
{
    ChildResult with_code = run_child([] {
        StopBlock b = stop_code("abc");
        rzv_xstp(&b);
    });
    EXPECT_EQ(with_code.err, "rzv0002i stop abc\n");
    EXPECT_EQ(with_code.out, "");
    EXPECT_EQ(with_code.status, 0);

    ChildResult plain = run_child([] {
        StopBlock b{1, 0, {}, nullptr};
        rzv_xstp(&b);
    });
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(plain.status, 0);

    ChildResult bare = run_child([] {
        std::int32_t word = 0x1000;
        std::int32_t size = 0;
        rzv_xcop(&word, &size);
        StopBlock b = stop_code("12");
        rzv_xstp(&b);
    });
    EXPECT_EQ(bare.err, "12\n");

    // STOP keeps the exit code of the errors met before it.
    ChildResult after_error = run_child([] {
        raise_error(31, {unit_insert}, {.unit = unit_block(6)});
        StopBlock b = stop_code("x");
        rzv_xstp(&b);
    });
    EXPECT_EQ(after_error.status, 8);
}

TEST(IoCoreStart, StopCodeOf255Characters)
{
    ChildResult r = run_child([] {
        static char code[256];
        std::memset(code, 'z', 255);
        StopBlock b{0, 255, {}, code};
        rzv_xstp(&b);
    });
    EXPECT_EQ(r.err, "rzv0002i stop " + std::string(255, 'z') + "\n");
}

TEST(IoCoreStart, PauseWithoutTerminalDoesNotWait)
{
    ChildResult r = run_child([] {
        StopBlock b = stop_code("go");
        rzv_xpau(&b);
        _exit(rzv_lca.io_statement_active == 0 ? 5 : 1);
    });
    EXPECT_EQ(r.err, "rzv0001a pause go\n");
    EXPECT_EQ(r.status, 5);
    ChildResult bare = run_child([] {
        rzv_lca.no_message_id = 1;
        StopBlock b{1, 0, {}, nullptr};
        rzv_xpau(&b);
        _exit(5);
    });
    EXPECT_EQ(bare.err, "\nPress Enter to Continue.\n");
}

TEST(IoCoreStart, LazyAndStaticStart)
{
    ChildResult lazy = run_child([] {
        rzv::LibraryCommonArea *area = nullptr;
        rzv_xpro(&area);
        bool ok = area == &rzv_lca && rzv_x_init == 2 && _fdivflag == 0 && rzv_lca.work_area != nullptr &&
                  rzv_lca.os_platform == 2 && rzv_lca.perf_frequency > 0 && rzv_lca.std_file_info[2].available;
        _exit(ok ? 0 : 1);
    });
    EXPECT_EQ(lazy.status, 0);
    ChildResult fixed = run_child([] {
        rzv_x_init = 1;
        rzv::StartRecord record{};
        bool args = rzv_xarg(&record) == 1 && record.argc >= 1 && record.argv[0][0] != '\0' &&
                    rzv_lca.start_record.argc == record.argc;
        rzv_xint(&record);
        std::int32_t pair[2] = {0, 77};
        bool prx = rzv_xprx(pair) == pair && rzv_lca.xpr_word == 77 &&
                   pair[0] == static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(&rzv_lca));
        // A second rzv_xarg keeps the vector.
        char **argv = rzv_lca.start_record.argv;
        bool again = rzv_xarg(nullptr) == 1 && rzv_lca.start_record.argv == argv;
        _exit(args && prx && again && _fdivflag == 1 ? 0 : 1);
    });
    EXPECT_EQ(fixed.status, 0);
}

TEST(IoCoreStart, CompileOptions)
{
    ChildResult r = run_child([] {
        std::int32_t word = 0x3 | 0x4 | 0x10 | 0x20 | 0x80 | 0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x10000 |
                            0x200000;
        std::int32_t size = 4096;
        rzv_xcop(&word, &size);
        rzv::LibraryCommonArea &l = rzv_lca;
        bool first = l.opt_X == 0 && l.opt_F == 1 && l.no_backslash_escapes == 1 && l.copt_v9 == 1 &&
                     l.file_buffer_size == 4096 && l.no_message_id == 1 && l.std_cc_fortran == 1 &&
                     l.opt_Bo == 1 && l.opt_Bi == 1 && l.win_program == 1 && l.copt_bit16 == 1 &&
                     l.opt_Rn == 1 && l.copt_recorded == 1 && rzv_xrcp() == word;
        // Applied once per process.
        std::int32_t other = 0;
        rzv_xcop(&other, &size);
        bool once = rzv_xrcp() == word && l.opt_X == 0;
        _exit(first && once ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
    ChildResult defaults = run_child([] {
        std::int32_t word = 0x1000;
        std::int32_t size = 0;
        rzv_xcop(&word, &size);
        _exit(rzv_lca.file_buffer_size == 8192 && rzv_lca.opt_X == 1 && rzv_lca.opt_Rn == 0 ? 0 : 1);
    });
    EXPECT_EQ(defaults.status, 0);
}

TEST(IoCoreStart, FstartReadsCompileOptionText)
{
    struct Case {
        const char *text;
        std::int32_t word;
    };
    for (Case c : {Case{"", 0x10}, Case{"-X9 /v9", 0x33}, Case{"-AeU -Xf", 0x0c}, Case{"/AE -q", 0x10},
                   Case{"-Ae", 0x0}}) {
        ChildResult r = run_child([c] {
            fstart_(c.text, static_cast<std::int32_t>(std::strlen(c.text)));
            _exit(rzv_xrcp() == c.word && rzv_x_init == 2 ? 0 : 1);
        });
        EXPECT_EQ(r.status, 0) << c.text;
    }
}

TEST(IoCoreStart, QvfendRunsTheEndOnce)
{
    ChildResult r = run_child([] {
        qvfstart();
        raise_error(31, {unit_insert}, {.unit = unit_block(6)});
        qvfend();
        bool ended = rzv_x_init == 0 && rzv_lca.no_process_exit == 0;
        qvfend();
        _exit(ended ? 3 : 1);
    });
    EXPECT_EQ(r.err, "rzv0031i-e The end of file was detected in a WRITE statement (unit= 6).\n"
                     "taken to (standard) corrective action, execution continuing.\n"
                     "error summary (Fortran)\nerror number  error level  error count\n" +
                         summary_row(31, 'e', "1") + "\ntotal error count = 1\n");
    EXPECT_EQ(r.status, 3);
}

TEST(IoCoreStart, EndHooksRunOnce)
{
    static std::int32_t hook_calls;
    ChildResult r = run_child([] {
        rzv_lca.end_hook = [](std::int32_t *code, std::int32_t *) RZV_CDECL {
            ++hook_calls;
            *code = 3;
        };
        rzv_lca.end_hook2 = []() RZV_CDECL { ++hook_calls; };
        rzv_lca.no_process_exit = 1;
        rzv_xend();
        rzv_xend();
        _exit(hook_calls == 2 && rzv_lca.exit_code == 3 ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
}

} // namespace
