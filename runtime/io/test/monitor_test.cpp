// The error monitor and its message lines, each case in a child process.
#include "child.h"
#include "error_table.h"
#include "raise.h"
#include "runtime.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const std::string e31_unit6 = "rzv0031i-e The end of file was detected in a WRITE statement (unit= 6).\n";
const std::string standard_action = "taken to (standard) corrective action, execution continuing.\n";

std::string summary(const std::string &rows, int total)
{
    return "error summary (Fortran)\nerror number  error level  error count\n" + rows +
           "total error count = " + std::to_string(total) + "\n";
}

void end_program()
{
    rzv_lca.end_routine();
}

TEST(IoCoreMonitor, Error21OnUnit5EndsAtItsStopLimit)
{
    ChildResult r = run_child([] { raise_error(21, {unit_insert}, {.unit = unit_block(5)}); });
    EXPECT_EQ(r.err, "rzv0021i-s An endfile record was detected in a READ statement (unit= 5).\n"
                     "rzv0903i-u Error number 0021 was detected. maximum error count exceeded.\n" +
                         summary(summary_row(21, 's', "1") + "\n", 1));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 16);
}

TEST(IoCoreMonitor, PrintLimitThenStopLimit)
{
    ChildResult r = run_child([] {
        rzv::UnitControlBlock *u = unit_block(6);
        for (int i = 0; i < 12; ++i)
            raise_error(31, {unit_insert}, {.unit = u});
    });
    std::string five;
    for (int i = 0; i < 5; ++i)
        five += e31_unit6 + standard_action;
    EXPECT_EQ(r.err, five + "rzv0903i-u Error number 0031 was detected. maximum error count exceeded.\n" +
                         summary(summary_row(31, 'e', "10") + "\n", 10));
    EXPECT_EQ(r.status, 16);
}

TEST(IoCoreMonitor, LineNumberAndPosition)
{
    ChildResult r = run_child([] {
        raise_error(31, {unit_insert}, {.unit = unit_block(6), .line = 120, .position = 2});
        raise_error(31, {unit_insert}, {.unit = unit_block(6), .line = 7});
        _exit(0);
    });
    EXPECT_EQ(r.err, "rzv0031i-e line 120-2 The end of file was detected in a WRITE statement (unit= 6).\n" +
                         standard_action +
                         "rzv0031i-e line 7 The end of file was detected in a WRITE statement (unit= 6).\n" +
                         standard_action);
}

TEST(IoCoreMonitor, WithoutMessageIdTheFirstCountedErrorEnds)
{
    ChildResult r = run_child([] {
        rzv_lca.no_message_id = 1;
        raise_error(31, {unit_insert}, {.unit = unit_block(6), .line = 9});
    });
    EXPECT_EQ(r.err, "The end of file was detected in a WRITE statement (unit= 6).\n");
    EXPECT_EQ(r.status, 8);
}

TEST(IoCoreMonitor, TotalErrorLimit)
{
    ChildResult r = run_child([] {
        rzv_lca.error_limit = 3;
        rzv::UnitControlBlock *u = unit_block(6);
        for (int i = 0; i < 4; ++i)
            raise_error(31, {unit_insert}, {.unit = u});
    });
    EXPECT_EQ(r.err, e31_unit6 + standard_action + e31_unit6 + standard_action + e31_unit6 +
                         "rzv0904i-u The total error count exceeds run-time option -e     3.\n" +
                         summary(summary_row(31, 'e', "3") + "\n", 3));
    EXPECT_EQ(r.status, 16);
}

TEST(IoCoreMonitor, InformationLevelPrintsOnlyWithLevelI)
{
    static const char name[] = "A";
    auto body = [](std::uint8_t level) {
        return [level] {
            rzv_lca.message_level = level;
            raise_error(1002, {{name, rzv::insert_text, 1}});
            end_program();
        };
    };
    ChildResult quiet = run_child(body(rzv::level_w));
    EXPECT_EQ(quiet.err, summary(summary_row(1002, 'i', "1") + "\n", 1));
    EXPECT_EQ(quiet.status, 0);
    ChildResult loud = run_child(body(rzv::level_i));
    EXPECT_EQ(loud.err, "rzv1002i-i Upper or lower bound of explicit format specification in a is invalid.\n" +
                            standard_action + summary(summary_row(1002, 'i', "1") + "\n", 1));
}

std::int32_t exit_calls;
void *exit_args[7];

RZV_CDECL void record_exit(void *a, void *b, void *c, void *d, void *e, void *f, void *g)
{
    ++exit_calls;
    void *args[] = {a, b, c, d, e, f, g};
    for (int i = 0; i < 7; ++i)
        exit_args[i] = args[i];
}

RZV_CDECL void raising_exit(void *, void *, void *, void *, void *, void *, void *)
{
    raise_error(24);
}

TEST(IoCoreMonitor, UserExit)
{
    ChildResult r = run_child([] {
        static std::int32_t datum = 42;
        rzv::entry_of(31)->user_exit = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(record_exit));
        rzv_lca.epb.ep_data[0] = &datum;
        raise_error(31, {unit_insert}, {.unit = unit_block(6)});
        bool ok = exit_calls == 1 && rzv_lca.epb.ep_result == 1 && exit_args[0] == &rzv_lca.epb.ep_result &&
                  *static_cast<std::int32_t *>(exit_args[1]) == 31 && exit_args[2] == &datum;
        _exit(ok ? 7 : 1);
    });
    EXPECT_EQ(r.err, e31_unit6 + "taken to (user) corrective action, execution continuing.\n");
    EXPECT_EQ(r.status, 7);
}

TEST(IoCoreMonitor, ErrorInsideAUserExit)
{
    ChildResult r = run_child([] {
        rzv::entry_of(31)->user_exit = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(raising_exit));
        raise_error(31, {unit_insert}, {.unit = unit_block(6)});
    });
    EXPECT_EQ(r.err, e31_unit6 +
                         "rzv0900i-u A recursive call was detected in an error monitor. the first error is "
                         "0031. the second error is 0024.\n" +
                         summary(summary_row(31, 'e', "1") + "\n", 1));
    EXPECT_EQ(r.status, 16);
}

TEST(IoCoreMonitor, SummaryCounts)
{
    auto body = [](int times) {
        return [times] {
            // Error 150: no stop limit, ten lines printed (it has no text).
            for (int i = 0; i < times; ++i)
                raise_error(150);
            end_program();
        };
    };
    const std::string ten_lines = [] {
        std::string s;
        for (int i = 0; i < 10; ++i)
            s += "rzv0150i-w \n" + standard_action;
        return s;
    }();
    struct Case {
        int times;
        const char *shown;
    };
    for (Case c : {Case{9, "9"}, Case{255, "255"}, Case{256, "256"}, Case{300, "300"}, Case{510, "510"},
                   Case{511, "511 or over"}, Case{700, "511 or over"}}) {
        ChildResult r = run_child(body(c.times));
        std::size_t line_pair = 12 + standard_action.size();
        std::string lines = ten_lines.substr(0, line_pair * static_cast<std::size_t>(c.times < 10 ? c.times : 10));
        EXPECT_EQ(r.err, lines + summary(summary_row(150, 'w', c.shown) + "\n", c.times)) << c.times;
        EXPECT_EQ(r.status, 4);
    }
}

TEST(IoCoreMonitor, ErrorsWithoutEntries)
{
    ChildResult r = run_child([] {
        raise_error(909);
        raise_error(999);
        end_program();
    });
    EXPECT_EQ(r.err, "rzv0909i-w An invalid run-time option was detected.\nrzv0999i-u \n");
    EXPECT_EQ(r.status, 16);
}

TEST(IoCoreMonitor, StorageShortage)
{
    ChildResult r = run_child([] {
        std::uint8_t report = 1;
        rzv_lca.storage_get(&report, -1);
        _exit(1);
    });
    EXPECT_EQ(r.err, "rzv0911i-u A work area cannot be reserved because of insufficient area. \n");
    EXPECT_EQ(r.status, 16);
    ChildResult d = run_child([] {
        static const char used[] = "00000001", wanted[] = "00000064";
        raise_error(912, {{used, rzv::insert_text, 8}, {wanted, rzv::insert_text, 8}},
                    {.line = 12, .origin = rzv::origin_dynamic_area});
    });
    EXPECT_EQ(d.err, "rzv0912i-u line 12 The dynamic area cannot be reserved because of insufficient area. "
                     "The used size is 00000001KB. The required size is 00000064KB.\n");
    EXPECT_EQ(d.status, 16);
}

TEST(IoCoreMonitor, UnitInsertNamesTheFileWithOptionE)
{
    ChildResult r = run_child([] {
        static char name[] = "DATA.TXT";
        rzv_lca.opt_E = 1;
        rzv::UnitControlBlock *u = unit_block(12);
        u->file_name = name;
        u->file_name_len = 8;
        raise_error(31, {unit_insert}, {.unit = u});
        rzv::UnitControlBlock *v = unit_block(105);
        raise_error(31, {unit_insert}, {.unit = v});
        v->file_kind = 8;
        raise_error(31, {unit_insert}, {.unit = v});
        _exit(0);
    });
    EXPECT_EQ(r.err,
              "rzv0031i-e The end of file was detected in a WRITE statement (unit=12,file=data.txt).\n" +
                  standard_action + "rzv0031i-e The end of file was detected in a WRITE statement (unit=105).\n" +
                  standard_action +
                  "rzv0031i-e The end of file was detected in a WRITE statement (unit=internal).\n" +
                  standard_action);
}

TEST(IoCoreMonitor, NumericInserts)
{
    ChildResult r = run_child([] {
        static const float x = -4.0f;
        static const double dx = 1234.5;
        static const std::int32_t n = -17;
        static const std::int32_t logical = 1;
        raise_error(226, {{&x, rzv::insert_real4, 0}});
        raise_error(227, {{&dx, rzv::insert_real8, 0}});
        raise_error(259, {{&n, rzv::insert_int4, 0}});
        raise_error(259, {{&n, rzv::insert_int4, 3}});
        raise_error(1301, {{&logical, rzv::insert_logical4, 0}});
        static const std::uint32_t qx[4] = {0, 0, 0, 0x3fff8000}; // REAL(16) 1.5
        raise_error(228, {{qx, rzv::insert_real16, 0}});
        _exit(0);
    });
    EXPECT_EQ(r.err, "rzv0226i-e In SQRT(x), x.lt.0.0 (x=-0.400000000e+01).\n" + standard_action +
                         "rzv0227i-e In DSQRT(dx) or SQRT(dx), dx.lt.0.0 (dx= 0.1234500000000000d+04).\n" +
                         standard_action +
                         "rzv0259i-e In ix1**ix2 (ix1, ix2:integer(kind=4)), ix1.eq.0 .and. ix2.lt.0 "
                         "(ix2=        -17).\n" +
                         standard_action +
                         "rzv0259i-e In ix1**ix2 (ix1, ix2:integer(kind=4)), ix1.eq.0 .and. ix2.lt.0 "
                         "(ix2=-17).\n" +
                         standard_action + "rzv1301i-e In MVBITS intrinsic subroutine, t is out of range.\n" +
                         standard_action +
                         "rzv0228i-e In QSQRT(qx) or SQRT(qx), qx.lt.0.0 "
                         "(qx= 0.15000000000000000000000000000000000e+0001).\n" +
                         standard_action);
}

TEST(IoCoreMonitor, LongLinesArriveWhole)
{
    ChildResult r = run_child([] {
        static const std::string name(3000, 'q');
        rzv_lca.message_level = rzv::level_i;
        raise_error(1002, {{name.data(), rzv::insert_text, 3000}});
        _exit(0);
    });
    std::string joined;
    for (char c : r.err)
        if (c != '\n')
            joined += c;
    EXPECT_EQ(joined, "rzv1002i-i Upper or lower bound of explicit format specification in " +
                          std::string(3000, 'q') + " is invalid." + standard_action.substr(0, standard_action.size() - 1));
}

TEST(IoCoreMonitor, PositionLines)
{
    ChildResult r = run_child([] {
        static const char bad[] = "x";
        static const rzv::RecordPosition record{"12x4", 4, 2, 3};
        raise_error(173, {{bad, rzv::insert_text, 1}, unit_insert},
                    {.unit = unit_block(5), .flags = rzv::ep_position_lines | rzv::ep_relative_position,
                     .record = &record});
        _exit(0);
    });
    EXPECT_EQ(r.err, "rzv0173i-w Invalid decimal character x was detected (unit= 5).\n"
                     "(the relative position causing an error in a record = 3)\n"
                     "12x4\n"
                     "  ?\n" +
                         standard_action);
}

TEST(IoCoreMonitor, ErrorOnTheErrorUnitKeepsItsStatementFields)
{
    ChildResult r = run_child([] {
        rzv::UnitControlBlock *u = unit_block(0);
        u->cur_stmt = 3;
        u->direction = 4;
        u->stmt_line = 55;
        raise_error(31, {unit_insert}, {.unit = u});
        _exit(u->cur_stmt == 3 && u->direction == 4 && u->stmt_line == 55 ? 0 : 1);
    });
    EXPECT_EQ(r.err, "rzv0031i-e The end of file was detected in a WRITE statement (unit= 0).\n" +
                         standard_action);
    EXPECT_EQ(r.status, 0);
}

TEST(IoCoreMonitor, LinesTheErrorUnitCannotTakeGoToTheConsole)
{
    ChildResult r = run_child([] {
        // The error unit is standard output, closed after the start.
        rzv::ensure_started();
        rzv_lca.error_unit = 6;
        close(1);
        raise_error(21, {unit_insert}, {.unit = unit_block(5)});
        _exit(0);
    });
    // The console here is standard error. The failed write of the error
    // unit is reported in turn, and the failure of the error unit ends the
    // program.
    EXPECT_EQ(r.err, "rzv0021i-s An endfile record was detected in a READ statement (unit= 5).\n"
                     "rzv0022i-s An I/O error was detected (C library=fflush, unit= 6).\n"
                     "rzv0901i-u An error was detected in the standard error output file (unit= 6).\n");
    EXPECT_EQ(r.status, 16);
}

TEST(IoCoreMonitor, OptionReIgnoresErrors)
{
    ChildResult r = run_child([] {
        rzv_lca.opt_Re = 1;
        raise_error(31, {unit_insert}, {.unit = unit_block(6)});
        raise_error(21, {unit_insert}, {.unit = unit_block(5)});
        _exit(3);
    });
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST(IoCoreMonitor, UnitOutOfRange)
{
    ChildResult r = run_child([] {
        std::int32_t bad = -1;
        std::int32_t iostat = 0;
        rzv::IoControlHead ctl{};
        ctl.unit = &bad;
        ctl.iostat = &iostat;
        std::int32_t recorded = rzv_lca.unit_lookup(&ctl, rzv::lookup_transfer);
        ctl.iostat = nullptr;
        std::int32_t reported = rzv_lca.unit_lookup(&ctl, rzv::lookup_transfer);
        _exit(recorded == 81 && reported == 0 ? 0 : 1);
    });
    EXPECT_EQ(r.err, "rzv0081i-e Unit number          -1 is out of range.\n" + standard_action);
    EXPECT_EQ(r.status, 0);
}

} // namespace
