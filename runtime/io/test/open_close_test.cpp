// OPEN and CLOSE statements of the console build, each case in a child
// process in a folder of its own.
#include "child.h"
#include "folder.h"
#include "open_close.h"
#include "open_statement.h"
#include "statement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

extern "C" RZV_CDECL std::int32_t rzv_xcop(const std::int32_t *word, const std::int32_t *size);

namespace {

using rzv::UnitControlBlock;

TEST(ConsoleOpen, ReadOfAFileWithoutReadPermission)
{
    Folder f;
    put_file(f.at("r.txt"), "data\r\n");
    chmod(f.at("r.txt").c_str(), 0200);
    ChildResult with = in_folder(f, [] {
        std::int32_t ios = -5;
        OpenBlock b(10);
        b.file("r.txt").action("READ").with_iostat(&ios);
        if (rzv_iocf(b.bytes) != 0 || ios != 22)
            _exit(1);
        UnitControlBlock *u = rzv::find_unit(10);
        if (!u || u->last_stmt != rzv::stmt_none || u->file_name || u->opened == rzv::state_yes)
            _exit(2);
    });
    EXPECT_EQ(with.status, 0);
    EXPECT_EQ(with.err, "");

    ChildResult without = in_folder(f, [] {
        OpenBlock b(10);
        b.file("r.txt").action("READ");
        rzv_iocf(b.bytes);
        _exit(1);
    });
    EXPECT_EQ(without.status, 16);
    EXPECT_EQ(without.err.rfind("rzv0022i-s Permission denied (unit=10).\n"
                                "rzv0903i-u Error number 0022 was detected. maximum error count exceeded.\n",
                                0),
              0u)
        << without.err;
}

TEST(ConsoleOpen, WriteOfAReadOnlyFileOpenedWithoutAction)
{
    Folder f;
    put_file(f.at("ro.txt"), "line\r\n");
    chmod(f.at("ro.txt").c_str(), 0444);
    ChildResult r = in_folder(f, [] {
        OpenBlock b(11);
        b.file("ro.txt");
        if (rzv_iocf(b.bytes) != 0)
            _exit(1);
        std::string text;
        if (read_line(11, &text) != 0 || text != "line")
            _exit(2);
        std::int32_t ios = 0;
        StatementOptions o;
        o.iostat = &ios;
        write_line(11, "x", o);
        if (ios != 22)
            _exit(3);
        // A device is never refused.
        std::int32_t ios2 = -1;
        OpenBlock d(12);
        d.file("/dev/null").action("WRITE").with_iostat(&ios2);
        if (rzv_iocf(d.bytes) != 0 || ios2 != 0 || write_line(12, "y") != 0)
            _exit(4);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(f.at("ro.txt").c_str()), "line\r\n");
}

TEST(ConsoleOpen, ActionReadOnStandardOutput)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        OpenBlock b(6);
        b.file("out.txt").action("READ");
        if (rzv_iocf(b.bytes) != 0)
            _exit(1);
        UnitControlBlock *u = rzv::find_unit(6);
        if (u->action != rzv::action_write || u->std_file != 0 || std::strcmp(u->file_name, "out.txt") != 0)
            _exit(2);
        write_line(6, "to the file");
    });
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, "rzv0086i-w The value of the ACTION specifier in a(an) OPEN statement is invalid (unit= 6).\n"
                     "taken to (standard) corrective action, execution continuing.\n"
                     "error summary (Fortran)\n"
                     "error number  error level  error count\n"
                     "  rzv0086i         w           1      \n"
                     "total error count = 1\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(f.at("out.txt").c_str()), "to the file\r\n");
}

TEST(ConsoleOpen, CloseOfStandardOutputDisconnectsIt)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        OpenBlock c = close_block(6);
        if (rzv_iocf(c.bytes) != 0)
            _exit(1);
        write_line(6, " x");
        StatementOptions print;
        print.flags_b = 2 | rzv::ioctl::b_default_unit;
        write_line(0, " y", print);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, " y\n");
    EXPECT_EQ(read_file(f.at("fort.6").c_str()), " x\r\n");
}

TEST(ConsoleOpen, ScratchIsDeletedAndNamedKeptAtTheEnd)
{
    Folder f;
    std::string scratch;
    ChildResult r = in_folder(f, [] {
        OpenBlock s(8);
        s.status("SCRATCH");
        OpenBlock n(9);
        n.file("kept.txt").status("new");
        if (rzv_iocf(s.bytes) != 0 || rzv_iocf(n.bytes) != 0)
            _exit(1);
        write_line(8, "gone");
        write_line(9, "here");
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(f.names(), std::vector<std::string>{"kept.txt"});
    EXPECT_EQ(read_file(f.at("kept.txt").c_str()), "here\r\n");
}

TEST(ConsoleOpen, InvalidSpecifierValues)
{
    struct Case {
        const char *keyword;
        const char *value;
        std::int32_t iostat;
    };
    const Case cases[] = {
        {"STATUS", "ODL", 86}, {"ACCESS", "RANDOM", 86}, {"FORM", "PRINTED", 86}, {"BLANK", "ONE", 86},
    };
    for (const Case &c : cases) {
        Folder f;
        ChildResult r = in_folder(f, [&] {
            std::int32_t ios = 0;
            OpenBlock b(10);
            b.file("v.txt").with_iostat(&ios);
            std::string k = c.keyword;
            if (k == "STATUS")
                b.status(c.value);
            else if (k == "ACCESS")
                b.access(c.value);
            else if (k == "FORM")
                b.form(c.value);
            else
                b.blank(c.value);
            rzv_iocf(b.bytes);
            if (ios != c.iostat || rzv::find_unit(10)->last_stmt != rzv::stmt_none)
                _exit(1);
        });
        EXPECT_EQ(r.status, 0) << c.keyword;
        EXPECT_EQ(r.err, "") << c.keyword;
    }
}

TEST(ConsoleOpen, ReopenAndReconnection)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        OpenBlock a(10);
        a.file("a.dat");
        if (rzv_iocf(a.bytes) != 0 || write_line(10, "in a") != 0)
            _exit(1);
        // The same file: only BLANK= changes.
        OpenBlock same(10);
        same.file("a.dat").blank("ZERO");
        if (rzv_iocf(same.bytes) != 0 || rzv::find_unit(10)->blank != rzv::blank_zero)
            _exit(2);
        // A different ACCESS= for the same file (option X clear).
        rzv_lca.opt_X = 0;
        std::int32_t ios = 0, recl = 10;
        OpenBlock direct(10);
        direct.file("a.dat").access("DIRECT").recl(&recl).with_iostat(&ios);
        if (rzv_iocf(direct.bytes) != 0 || ios != 1115 || rzv::find_unit(10)->access != rzv::access_sequential)
            _exit(3);
        rzv_lca.opt_X = 1;
        // Another file: a.dat is closed and kept.
        OpenBlock b(10);
        b.file("b.dat");
        if (rzv_iocf(b.bytes) != 0 || write_line(10, "in b") != 0)
            _exit(4);
        // A scratch file replaced by a named one is deleted.
        OpenBlock s(11);
        s.status("SCRATCH");
        if (rzv_iocf(s.bytes) != 0 || write_line(11, "tmp") != 0)
            _exit(5);
        OpenBlock c(11);
        c.file("c.dat");
        if (rzv_iocf(c.bytes) != 0)
            _exit(6);
        // A named scratch file.
        std::int32_t ios2 = 0;
        OpenBlock named(12);
        named.file("x").status("SCRATCH").with_iostat(&ios2);
        if (rzv_iocf(named.bytes) != 0 || ios2 != 1117)
            _exit(7);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::vector<std::string> names = f.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.dat", "b.dat", "c.dat"}));
    EXPECT_EQ(read_file(f.at("a.dat").c_str()), "in a\r\n");
    EXPECT_EQ(read_file(f.at("b.dat").c_str()), "in b\r\n");
}

// A direct-access unit's buffers hold whole records of any length; the
// buffer headers after them keep their own alignment.
TEST(ConsoleOpen, BufferHeadersAfterRecordsOfAnyLength)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        for (std::int32_t count : {1, 2, 3}) {
            UnitControlBlock u{};
            if (!rzv::build_ring(&u, count, 4090))
                _exit(1);
            for (std::int32_t i = 0; i < count; ++i)
                if (reinterpret_cast<std::uintptr_t>(&u.cur_buf[i]) % alignof(rzv::BufferHeader) != 0 ||
                    u.cur_buf[i].data_ptr != u.buf_base + i * 4090)
                    _exit(2);
        }
    });
    EXPECT_EQ(r.status, 0);
}

TEST(ConsoleOpen, CloseStatus)
{
    Folder f;
    put_file(f.at("fort.10"), "old\r\n");
    ChildResult r = in_folder(f, [] {
        // A unit never opened whose default file exists: deleted.
        OpenBlock c(10, 2);
        c.status("DELETE");
        if (rzv_iocf(c.bytes) != 0)
            _exit(1);
        // KEEP of an unnamed scratch file: 86 and deleted.
        OpenBlock s(11);
        s.status("SCRATCH");
        if (rzv_iocf(s.bytes) != 0 || write_line(11, "tmp") != 0)
            _exit(2);
        std::int32_t ios = 0;
        OpenBlock k(11, 2);
        k.status("KEEP").with_iostat(&ios);
        if (rzv_iocf(k.bytes) != 0 || ios != 0)
            _exit(3);
        // After DEFINE FILE an OPEN is refused.
        rzv::find_unit(11)->last_stmt = rzv::stmt_define_file;
        std::int32_t ios2 = 0;
        OpenBlock o(11);
        o.with_iostat(&ios2);
        if (rzv_iocf(o.bytes) != 0 || ios2 != 111)
            _exit(4);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(f.names().empty());
}

TEST(ConsoleOpen, BlankFileNameInAWindowProgram)
{
    ChildResult r = run_child([] {
        std::int32_t word = 0x8000, size = 0, ios = 0;
        rzv_xcop(&word, &size);
        OpenBlock b(10);
        b.file("   ").with_iostat(&ios);
        if (rzv_iocf(b.bytes) != 0 || ios != 1145 || rzv::find_unit(10)->last_stmt != rzv::stmt_none)
            _exit(1);
    });
    EXPECT_EQ(r.status, returned);
    EXPECT_EQ(r.err, "");
}

TEST(ConsoleOpen, OpenOfTheStandardUnits)
{
    ChildResult r = run_child([] {
        rzv::ensure_started();
        OpenBlock b(0, rzv::ioctl::form_std_open);
        b.blank("ZERO").status("OLD");
        if (rzv_iocf(b.bytes) != 0)
            _exit(1);
        UnitControlBlock *in = rzv::find_unit(5), *out = rzv::find_unit(6);
        if (!in || !out || in->blank != rzv::blank_zero || out->blank != rzv::blank_zero ||
            in->std_file != rzv::std_file_input || out->std_file != rzv::std_file_output)
            _exit(2);
        // FILE= is refused; with IOSTAT= the number is recorded.
        std::int32_t ios = 0;
        OpenBlock f(0, rzv::ioctl::form_std_open);
        f.file("x.txt").with_iostat(&ios);
        if (rzv_iocf(f.bytes) != 0 || ios != 1115)
            _exit(3);
        // Form 26 names the unit "*" in its messages.
        OpenBlock bad(0, rzv::ioctl::form_std_open);
        bad.blank("SOME");
        if (rzv_iocf(bad.bytes) != 0)
            _exit(5);
        // CARRIAGECONTROL= of form 32 sets the standard units' switch.
        OpenBlock c(0, rzv::ioctl::form_std_open_carriage);
        c.at(rzv::ioctl::at_open_carriage, rzv::ioctl::len_open_carriage, "FORTRAN");
        if (rzv_iocf(c.bytes) != 0 || rzv_lca.std_cc_fortran != 1)
            _exit(4);
    });
    EXPECT_EQ(r.status, returned);
    EXPECT_EQ(r.err, "rzv0086i-w The value of the BLANK specifier in a(an) OPEN statement is invalid (unit=*).\n"
                     "taken to (standard) corrective action, execution continuing.\n"
                     "rzv0086i-w The value of the BLANK specifier in a(an) OPEN statement is invalid (unit=*).\n"
                     "taken to (standard) corrective action, execution continuing.\n");
    EXPECT_EQ(r.out, "");
}

// The failures of an OPEN that cannot connect its file, with IOSTAT=: each
// is the OPEN's own error, and no file is made that the program did not
// ask for.
TEST(ConsoleOpen, FailuresAtTheOpenItself)
{
    Folder f;
    mkdir(f.at("dir").c_str(), 0755);
    ChildResult r = in_folder(f, [] {
        int null_input = open("/dev/null", O_RDONLY);
        if (null_input < 0 || dup2(null_input, 0) < 0)
            _exit(10);
        struct Case {
            std::int32_t unit;
            const char *file;
            const char *status;
            std::int32_t iostat;
        };
        static const Case cases[] = {
            {10, "missing.txt", "OLD", 105},
            {11, "dir", "OLD", 72},
            {12, "dir", nullptr, 72},
            {13, "", nullptr, 102},
            {14, "   ", "NEW", 102},
        };
        int failed = 0;
        for (const Case &c : cases) {
            std::int32_t ios = -5;
            OpenBlock b(c.unit);
            b.file(c.file).with_iostat(&ios);
            if (c.status)
                b.status(c.status);
            if (rzv_iocf(b.bytes) != 0 || ios != c.iostat) {
                std::printf("unit %d [%s]: %d\n", c.unit, c.file, ios);
                failed = 1;
            }
        }
        // The READ of the unit whose OPEN failed, and of one never opened.
        for (std::int32_t unit : {10, 15}) {
            std::int32_t ios = -5;
            std::string text;
            StatementOptions o;
            o.iostat = &ios;
            if (read_line(unit, &text, o) != 0 || ios != 28) {
                std::printf("READ of unit %d: %d\n", unit, ios);
                failed = 1;
            }
        }
        std::fflush(stdout);
        if (failed)
            _exit(1);
    });
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(f.names(), std::vector<std::string>{"dir"});
}

// Without IOSTAT= or ERR= a failed OPEN ends the program after its message;
// a warning of the OPEN lets it go on.
TEST(ConsoleOpen, FailedOpenWithoutIostatEndsTheProgram)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        OpenBlock b(10);
        b.file("missing.txt").status("OLD");
        rzv_iocf(b.bytes);
        std::printf("went on\n");
    });
    EXPECT_EQ(r.status, 8);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("rzv0105i-e The value of the STATUS specifier in an OPEN statement does not match the "
                          "file status (unit=10).\nerror summary",
                          0),
              0u)
        << r.err;
    EXPECT_TRUE(f.names().empty());

    ChildResult warned = in_folder(f, [] {
        OpenBlock b(11);
        b.file("w.txt").at(rzv::ioctl::at_open_pad, rzv::ioctl::len_open_pad, "MAYBE");
        if (rzv_iocf(b.bytes) != 0)
            _exit(1);
        std::printf("went on\n");
    });
    EXPECT_EQ(warned.out, "went on\n");
    EXPECT_NE(warned.err.find("rzv0086i-w"), std::string::npos) << warned.err;
}

} // namespace
