// Units, file connection and formatted records, each case in a child
// process in a folder of its own.
#include "child.h"
#include "folder.h"
#include "raise.h"
#include "statement.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using rzv::UnitControlBlock;

TEST(IoUnits, TableAndListInCreationOrder)
{
    ChildResult r = run_child([] {
        UnitControlBlock *u0 = unit_block(0), *u99 = unit_block(99);
        UnitControlBlock *big = unit_block(2147483647), *u100 = unit_block(100);
        bool ok = rzv_lca.unit_table[0] == u0 && rzv_lca.unit_table[99] == u99 && u0->unit_no == 0 &&
                  u99->unit_no == 99 && u0->file_kind == 4;
        auto *first = static_cast<rzv::UnitListNode *>(rzv_lca.unit_list_head);
        ok = ok && first && &first->ucb == big && first->next && &first->next->ucb == u100 &&
             !first->next->next && unit_block(100) == u100;
        _exit(ok ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
}

TEST(IoUnits, UnitOutOfRangeIsRecordedWithIostat)
{
    ChildResult r = run_child([] {
        std::int32_t ios = 0;
        StatementOptions o;
        o.iostat = &ios;
        ControlBlock cb(-1, o, rzv::ioctl::kind_write);
        rzv::ensure_started();
        std::int32_t code = rzv_lca.unit_lookup(cb.bytes, rzv::lookup_transfer);
        std::string text;
        std::int32_t branch = read_line(-1, &text, o);
        _exit(code == 81 && ios == 81 && branch == 0 ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
}

TEST(IoUnits, ErrorCompletionBranches)
{
    struct Case {
        std::int32_t error_no;
        bool end, eor, err;
        std::int32_t branch;
    };
    const Case cases[] = {
        {-1, true, false, false, 1}, {-1, false, false, false, 0}, {-2, false, true, false, 3},
        {-2, false, false, true, 0}, {22, false, false, true, 2},  {22, true, true, false, 0},
        {0, true, true, true, 0},
    };
    for (const Case &c : cases) {
        ChildResult r = run_child([&] {
            UnitControlBlock *u = unit_block(7);
            u->error_no = c.error_no;
            u->end_branch = c.end;
            u->eor_branch = c.eor;
            u->err_branch = c.err;
            std::int32_t branch = rzv_lca.statement_error_end();
            bool marked = c.error_no != -1 || u->last_stmt == rzv::stmt_read_eof;
            _exit(branch == c.branch && marked ? 0 : 1);
        });
        EXPECT_EQ(r.status, 0) << c.error_no << " " << c.end << c.eor << c.err;
    }
}

TEST(IoUnits, TypedInteger8IostatReceivesMinusOne)
{
    Folder f;
    put_file(f.at("fort.7"), "");
    ChildResult r = in_folder(f, [] {
        std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        alignas(4) std::uint8_t target[8] = {0, 0, 0, 4};
        void *address = bytes;
        std::memcpy(target + 4, &address, 4);
        StatementOptions o;
        o.iostat = target;
        o.typed = true;
        std::string text;
        read_line(7, &text, o);
        for (std::uint8_t b : bytes)
            if (b != 0xff)
                _exit(1);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(IoUnits, FirstWriteCreatesTheDefaultFile)
{
    Folder f;
    ChildResult r = in_folder(f, [] { write_line(7, "abc"); });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(f.at("fort.7").c_str()), "abc\r\n");
}

TEST(IoUnits, EnvironmentVariableNamesTheFile)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        setenv("fu07", "data.txt", 1);
        write_line(7, "abc");
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(f.at("data.txt").c_str()), "abc\r\n");
    EXPECT_EQ(f.names(), std::vector<std::string>{"data.txt"});
}

TEST(IoUnits, UnnamedUnitUsesATemporaryFileDeletedAtTheEnd)
{
    Folder f;
    Folder tmp;
    ChildResult r = in_folder(f, [&] {
        setenv("RUVI_TMPFILE", "UNNAMED", 1);
        setenv("TMP", tmp.path.c_str(), 1);
        write_line(7, "abc");
        UnitControlBlock *u = rzv::find_unit(7);
        std::string name = u->file_name ? u->file_name : "";
        std::string base = name.substr(name.rfind('/') + 1);
        struct stat st;
        if (name.rfind(tmp.path + "/", 0) != 0 || base.rfind("tF007", 0) != 0 || stat(name.c_str(), &st) != 0)
            _exit(1);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(f.names().empty());
    EXPECT_TRUE(tmp.names().empty());
}

TEST(IoUnits, BufferSizeFromTheEnvironment)
{
    struct Case {
        const char *value;
        std::int32_t size;
    };
    for (const Case &c : {Case{"8", 8192}, Case{"-3", 4096}, Case{"", 4096}, Case{"64", 65536}}) {
        Folder f;
        ChildResult r = in_folder(f, [&] {
            setenv("fu07bf", c.value, 1);
            write_line(7, "x");
            _exit(rzv::find_unit(7)->buf_size == c.size ? 0 : 1);
        });
        EXPECT_EQ(r.status, 0) << c.value;
    }
}

TEST(IoUnits, LongRecordIsOneLine)
{
    Folder f;
    std::string record(10000, 'x');
    record[4095] = 'a';
    record[4096] = 'b';
    record[9999] = 'z';
    ChildResult r = in_folder(f, [&] { write_line(7, record); });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(f.at("fort.7").c_str()), record + "\r\n");
}

TEST(IoUnits, FileNamesFromTheEnvironment)
{
    for (const char *bad : {"dir/", "a//b", "a /b", "x\\"}) {
        Folder f;
        ChildResult r = in_folder(f, [&] {
            setenv("fu07", bad, 1);
            write_line(7, "abc");
            _exit(0);
        });
        EXPECT_EQ(r.err, "rzv1111i-e The file name specified with a shell variable is invalid (unit= 7).\n"
                         "taken to (standard) corrective action, execution continuing.\n")
            << bad;
        EXPECT_TRUE(f.names().empty()) << bad;
    }
    Folder f;
    ChildResult r = in_folder(f, [] {
        setenv("fu07", "  x.dat  ", 1);
        write_line(7, "abc");
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(f.names(), std::vector<std::string>{"  x.dat"});
}

TEST(IoUnits, LastLineWithoutLineEndThenEndOfFile)
{
    Folder f;
    put_file(f.at("fort.7"), "abc");
    ChildResult r = in_folder(f, [] {
        std::string a, b;
        std::int32_t ios = 5;
        StatementOptions o;
        o.iostat = &ios;
        read_line(7, &a, o);
        if (a != "abc" || ios != 0)
            _exit(1);
        read_line(7, &b, o);
        _exit(ios == -1 ? 0 : 2);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");

    ChildResult end = in_folder(f, [] {
        std::string a, b;
        read_line(7, &a);
        StatementOptions o;
        o.end = true;
        if (read_line(7, &b, o) != 1)
            _exit(1);
        _exit(0);
    });
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.err, "");

    ChildResult reported = in_folder(f, [] {
        std::string a, b;
        read_line(7, &a);
        read_line(7, &b);
    });
    EXPECT_EQ(reported.err.substr(0, 73), "rzv0021i-s An endfile record was detected in a READ statement (unit= 7).\n");
    EXPECT_EQ(reported.status, 16);
}

TEST(IoUnits, CarriageReturnEndsTheRecord)
{
    Folder f;
    put_file(f.at("fort.7"), "ab\rcd\nef\r\n\ngh");
    ChildResult r = in_folder(f, [] {
        std::string a, b, c, d;
        read_line(7, &a);
        read_line(7, &b);
        read_line(7, &c);
        read_line(7, &d);
        _exit(a == "ab" && b == "ef" && c.empty() && d == "gh" ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(IoUnits, ReclLimitsTheRecordRead)
{
    Folder f;
    put_file(f.at("fort.7"), "abcdef\r\nxy\r\n");
    ChildResult r = in_folder(f, [] {
        UnitControlBlock *u = unit_block(7);
        u->recl_given = 1;
        u->recl = 3;
        std::string a, b;
        read_line(7, &a);
        read_line(7, &b);
        _exit(a == "abc" && b == "xy" ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
}

TEST(IoUnits, ReadAfterWriteOnADiskFile)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        write_line(7, "x");
        std::int32_t ios = 0;
        StatementOptions o;
        o.iostat = &ios;
        std::string text;
        read_line(7, &text, o);
        _exit(ios == 111 ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");

    ChildResult reported = in_folder(f, [] {
        write_line(7, "x");
        std::string text;
        read_line(7, &text);
        _exit(0);
    });
    EXPECT_EQ(reported.err, "rzv0111i-e A(an) READ statement cannot be executed after a(an) WRITE statement "
                            "(unit= 7).\ntaken to (standard) corrective action, execution continuing.\n");
}

TEST(IoUnits, RewrittenFileKeepsOnlyTheWrittenBytes)
{
    Folder f;
    put_file(f.at("fort.7"), "line one\r\nline two\r\nline three\r\n");
    ChildResult r = in_folder(f, [] { write_line(7, "x"); });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(f.at("fort.7").c_str()), "x\r\n");
    EXPECT_EQ(f.names(), std::vector<std::string>{"fort.7"});
}

TEST(IoUnits, ReadThenWriteRewritesFromTheRecordAfter)
{
    Folder f;
    put_file(f.at("fort.7"), "one\r\ntwo\r\nthree\r\n");
    ChildResult r = in_folder(f, [] {
        std::string a;
        read_line(7, &a);
        write_line(7, "new");
        _exit(a == "one" ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
    // The end of the I/O is not run by _exit: the file is written at the end.
    ChildResult e = in_folder(f, [] {
        std::string a;
        read_line(7, &a);
        write_line(7, "new");
    });
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(read_file(f.at("fort.7").c_str()), "one\r\nnew\r\n");
}

TEST(IoUnits, FailedCreationInAMissingFolder)
{
    Folder f;
    ChildResult quiet = in_folder(f, [] {
        setenv("fu07", "nodir/x.txt", 1);
        std::int32_t ios = 0;
        StatementOptions o;
        o.iostat = &ios;
        write_line(7, "abc", o);
        _exit(ios == 1 ? 0 : 1);
    });
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, "");

    ChildResult reported = in_folder(f, [] {
        setenv("fu07", "nodir/x.txt", 1);
        write_line(7, "abc");
    });
    EXPECT_EQ(reported.err.substr(0, 136), "rzv0022i-s No such file or directory (open, errno=2, unit= 7).\n"
                                           "rzv0903i-u Error number 0022 was detected. maximum error count "
                                           "exceeded.\n");
    EXPECT_EQ(reported.status, 16);
}

TEST(IoUnits, StandardOutputGetsLineFeeds)
{
    ChildResult r = run_child([] {
        write_line(6, "abc");
        write_line(6, std::string(5000, 'y'));
        rzv_lca.end_routine();
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "abc\n" + std::string(5000, 'y') + "\n");
    EXPECT_EQ(r.err, "");
}

TEST(IoUnits, NonadvancingThenAdvancingWriteIsOneLine)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        StatementOptions o;
        o.advance_no = true;
        write_line(7, "ab", o);
        write_line(7, "cd");
        write_line(7, "e", o);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(f.at("fort.7").c_str()), "abcd\r\ne\r\n");

    ChildResult out = run_child([] {
        StatementOptions o;
        o.advance_no = true;
        write_line(6, "ab", o);
        write_line(6, "cd");
        write_line(6, "e", o);
        rzv_lca.end_routine();
    });
    EXPECT_EQ(out.out, "abcd\ne\n");
}

TEST(IoUnits, FailedCallTexts)
{
    struct Case {
        std::int32_t kind;
        int c_error;
        const char *err;
    };
    const Case cases[] = {
        {rzv::call_fflush, 5, "rzv0022i-s An I/O error was detected (C library=fflush, unit= 7).\n"},
        {rzv::call_write, 28, "rzv0022i-s No space left on device (write, errno=28, unit= 7).\n"},
    };
    for (const Case &c : cases) {
        ChildResult r = run_child([&] {
            unit_block(7);
            errno = c.c_error;
            rzv_ioec(c.kind, 0);
            _exit(rzv::find_unit(7)->error_no == 1 ? 0 : 1);
        });
        EXPECT_EQ(r.err.substr(0, std::strlen(c.err)), c.err);
    }
    Folder f;
    ChildResult win32 = in_folder(f, [] {
        unit_block(7);
        if (rzv::platform::file_open("nodir/x", rzv::platform::access_read, rzv::platform::disp_open_existing, 0) !=
            rzv::platform::no_handle)
            _exit(1);
        rzv_ioec(rzv::call_create_file, 0);
        _exit(0);
    });
    EXPECT_EQ(win32.err.substr(0, 85),
              "rzv0022i-s The system cannot find the path specified (CreateFile, errno=3, unit= 7).\n");
}

TEST(IoUnits, ReadOnlyFileIsRefusedAndKeepsItsLength)
{
    Folder f;
    put_file(f.at("fort.7"), "one\r\ntwo\r\n");
    chmod(f.at("fort.7").c_str(), 0444);
    ChildResult r = in_folder(f, [] {
        std::int32_t ios = 0;
        StatementOptions o;
        o.iostat = &ios;
        write_line(7, "x", o);
        if (ios != 22)
            _exit(1);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(f.at("fort.7").c_str()), "one\r\ntwo\r\n");
}

TEST(IoUnits, DefaultCarriageControlTranslatesTheFirstCharacter)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        rzv_lca.default_cc_fortran = 1;
        std::int32_t ios = -1;
        StatementOptions o;
        o.iostat = &ios;
        if (write_line(7, " one", o) != 0 || write_line(7, "0two", o) != 0 || ios != 0)
            _exit(1);
    });
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(f.at("fort.7").c_str()), "one\r\n\r\ntwo\r\n");
}

TEST(IoUnits, TextModeDescriptorsTranslateLineEnds)
{
    Folder f;
    ChildResult r = in_folder(f, [&] {
        using namespace rzv::platform;
        std::string name = f.at("t");
        Handle fd = fd_open(name.c_str(), fd_read_write | fd_create, 0664);
        if (fd_write(fd, "a\nb\rc\n", 6) != 6 || !fd_close(fd))
            _exit(1);
        fd = fd_open(name.c_str(), fd_read_only, 0);
        char buf[16];
        long n = fd_read(fd, buf, sizeof buf);
        fd_close(fd);
        _exit(n == 6 && std::memcmp(buf, "a\nb\rc\n", 6) == 0 ? 0 : 2);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(f.at("t").c_str()), "a\r\nb\rc\r\n");
}

} // namespace

namespace {

TEST(IoUnits, StandardInputLines)
{
    Folder f;
    put_file(f.at("in"), "hello\r\n" + std::string(5000, 'w') + "\nlast");
    ChildResult r = in_folder(f, [] {
        int fd = open("in", O_RDONLY);
        dup2(fd, 0);
        std::string a, b, c, d;
        read_line(5, &a);
        read_line(5, &b);
        read_line(5, &c);
        std::int32_t ios = 0;
        StatementOptions o;
        o.iostat = &ios;
        read_line(5, &d, o);
        // CR LF ends a line of standard input, as the Win32 C run time reads it.
        _exit(a == "hello" && b == std::string(5000, 'w') && c == "last" && ios == -1 ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(IoUnits, StandardUnitsRefuseTheOtherDirection)
{
    ChildResult r = run_child([] {
        write_line(5, "x");
        std::string text;
        read_line(6, &text);
        _exit(0);
    });
    EXPECT_EQ(r.err, "rzv0112i-e A(an) WRITE statement cannot be executed for a unit in which the value of the "
                     "ACTION specifier of an OPEN statement is read (unit= 5).\n"
                     "taken to (standard) corrective action, execution continuing.\n"
                     "rzv0112i-e A(an) READ statement cannot be executed for a unit in which the value of the "
                     "ACTION specifier of an OPEN statement is write (unit= 6).\n"
                     "taken to (standard) corrective action, execution continuing.\n");
}

TEST(IoUnits, OptionBWritesLineFeedsOnly)
{
    Folder f;
    put_file(f.at("fort.8"), "a\r\nb\n");
    ChildResult r = in_folder(f, [] {
        rzv_lca.opt_b = 1;
        std::string a, b;
        read_line(8, &a);
        read_line(8, &b);
        write_line(7, "abc");
        if (a != "a\r" || b != "b")
            _exit(1);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(f.at("fort.7").c_str()), "abc\n");
}

TEST(IoUnits, RingOfSeveralBuffers)
{
    Folder f;
    std::string one(1500, 'a'), two(700, 'b'), three(2100, 'c');
    auto settings = [] {
        rzv_lca.file_buffer_count = 3;
        setenv("fu07bf", "1", 1);
    };
    ChildResult w = in_folder(f, [&] {
        settings();
        write_line(7, one);
        write_line(7, two);
        write_line(7, three);
    });
    EXPECT_EQ(w.status, 0);
    EXPECT_EQ(read_file(f.at("fort.7").c_str()), one + "\r\n" + two + "\r\n" + three + "\r\n");
    ChildResult r = in_folder(f, [&] {
        settings();
        std::string a, b, c;
        read_line(7, &a);
        read_line(7, &b);
        read_line(7, &c);
        _exit(a == one && b == two && c == three && rzv::find_unit(7)->buf_count == 3 ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
}

TEST(IoUnits, DefaultUnitFromTheControlBlock)
{
    // PRINT: flags B 0x20 and a unit word other than 1 name the output
    // unit; 1 names the input unit.
    ChildResult r = run_child([] {
        rzv::ensure_started();
        StatementOptions o;
        ControlBlock print(0, o, 2 | rzv::ioctl::b_default_unit);
        ControlBlock input(rzv::ioctl::default_input, o, rzv::ioctl::b_default_unit);
        bool ok = rzv_lca.unit_lookup(print.bytes, rzv::lookup_transfer) == 1 && rzv_iuia->unit_no == 6;
        ok = ok && rzv_lca.unit_lookup(input.bytes, rzv::lookup_transfer) == 1 && rzv_iuia->unit_no == 5;
        // OPEN, INQUIRE and positioning take the unit word itself.
        ok = ok && rzv_lca.unit_lookup(input.bytes, rzv::lookup_open) == 1 && rzv_iuia->unit_no == 1;
        _exit(ok ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
}

} // namespace

namespace {

TEST(IoUnits, AFailingUnitAtTheEndDoesNotStopTheOthers)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        setenv("fu07", "/dev/full", 1);
        write_line(7, "lost");
        write_line(8, "kept");
    });
    EXPECT_EQ(r.err.substr(0, 82), "rzv0022i-s There is not enough space on the disk (WriteFile, errno=112, unit= 7).\n");
    EXPECT_EQ(read_file(f.at("fort.8").c_str()), "kept\r\n");
}

} // namespace

namespace {

TEST(IoUnits, StatusAgainstTheFile)
{
    struct Case {
        std::uint8_t status;
        bool named, exists, read_only;
        std::int32_t error;
    };
    using namespace rzv;
    const Case cases[] = {
        {status_old, true, true, false, 0},      {status_old, true, false, false, 105},
        {status_new, true, true, false, 105},    {status_new, true, false, false, 0},
        {status_new, false, false, false, 88},   {status_scratch, false, false, true, 89},
        {status_unknown, true, false, false, 0}, {status_shr, true, false, false, 105},
    };
    for (const Case &c : cases) {
        Folder f;
        if (c.exists)
            put_file(f.at("x.dat"), "");
        ChildResult r = in_folder(f, [&] {
            UnitControlBlock *u = unit_block(7);
            std::int32_t ios = 0;
            u->iostat_target = &ios;
            u->status = c.status;
            u->action = c.read_only ? action_read : action_readwrite;
            u->name_kind = c.named ? name_given : name_none;
            static char name[] = "x.dat";
            u->file_name = c.named ? name : nullptr;
            u->file_name_len = c.named ? 5 : 0;
            rzv_iflo();
            std::int32_t ok = rzv_iflc();
            _exit(u->error_no == c.error && ok == (c.error == 0) ? 0 : 1);
        });
        EXPECT_EQ(r.status, 0) << int(c.status) << c.named << c.exists;
        EXPECT_EQ(r.err, "");
    }
}

TEST(IoUnits, FullNames)
{
    ChildResult r = run_child([] {
        if (chdir("/tmp") != 0)
            _exit(9);
        unit_block(7);
        struct Case {
            const char *name;
            rzv::NameInfo info;
            const char *full;
        };
        const Case cases[] = {
            {"/abs/x", {0, 0, 0}, "/abs/x"},
            {"a.dat", {1, 4, 0}, "/tmp/a.dat"},
            {"./a.dat", {1, 4, 2}, "/tmp/a.dat"},
            {"../a.dat", {1, 0, 3}, "/a.dat"},
            {"c:\\x", {0, 0, 0}, "c:\\x"},
        };
        for (const Case &c : cases) {
            std::int32_t n = static_cast<std::int32_t>(std::strlen(c.name));
            const rzv::NameInfo *i = rzv_ifan(c.name, n);
            rzv::FileName *full = rzv_icfn(c.name, n);
            if (i->relative != c.info.relative || i->prefix != c.info.prefix || i->skip != c.info.skip || !full ||
                std::string(full->text, full->length) != c.full)
                _exit(1);
        }
        _exit(0);
    });
    EXPECT_EQ(r.status, 0);
}

TEST(IoUnits, RegisteredNameComparesWithEitherSeparator)
{
    ChildResult r = run_child([] {
        if (chdir("/tmp") != 0)
            _exit(9);
        UnitControlBlock *u = unit_block(7);
        static char registered[] = "sub/a.dat", same[] = "./sub\\a.dat", other[] = "sub/A.dat";
        u->file_name = registered;
        u->file_name_len = 9;
        u->name_kind = rzv::name_given;
        rzv_iefn();
        u->file_name = same;
        u->file_name_len = 11;
        std::int32_t a = rzv_ifnc();
        u->file_name = other;
        u->file_name_len = 9;
        std::int32_t b = rzv_ifnc();
        _exit(a == 2 && b == 1 ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
}

TEST(IoUnits, FormAndAccessOfTheConnection)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        UnitControlBlock *u = unit_block(7);
        rzv_lca.opt_X = 0;
        u->last_stmt = rzv::stmt_open;
        u->form = rzv::form_unformatted;
        write_line(7, "x");
        UnitControlBlock *v = unit_block(8);
        v->last_stmt = rzv::stmt_open;
        v->access = rzv::access_direct;
        std::int32_t ios = 0;
        StatementOptions o;
        o.iostat = &ios;
        rzv_lca.opt_Rq = 1;
        write_line(8, "x", o);
        _exit(ios == 120 ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "rzv0113i-e A(an) formatted I/O statement cannot be executed for a unit connected to "
                     "unformatted (unit= 7).\ntaken to (standard) corrective action, execution continuing.\n");
}

} // namespace

namespace {

TEST(IoUnits, DirectReadPastTheEnd)
{
    ChildResult r = run_child([] {
        UnitControlBlock *u = unit_block(10);
        u->stmt_line = 30;
        rzv_ioec(rzv::call_past_end, 12);
        std::int32_t ios = 0;
        u->iostat_target = &ios;
        rzv_ioec(rzv::call_past_end, 13);
        _exit(u->error_no == 80 ? 0 : 1);
    });
    EXPECT_EQ(r.err, "rzv0080i-e line 30 A direct access READ statement was executed past the end of file "
                     "(unit=10, rec=12).\ntaken to (standard) corrective action, execution continuing.\n");
    EXPECT_EQ(r.status, 0);
}

} // namespace

namespace {

TEST(IoUnits, BackspaceOfAStandardStream)
{
    Folder f;
    put_file(f.at("in"), "a\nbb\n" + std::string(3000, 'c') + "\n");
    ChildResult r = in_folder(f, [] {
        int fd = open("in", O_RDONLY);
        dup2(fd, 0);
        std::string a, b, c;
        read_line(5, &a);
        read_line(5, &b);
        read_line(5, &c);
        UnitControlBlock *u = rzv::find_unit(5);
        rzv_iuia = u;
        if (!u->backspace_record() || std::ftell(stdin) != 5)
            _exit(1);
        if (!u->backspace_record() || std::ftell(stdin) != 2)
            _exit(2);
        if (!u->backspace_record() || std::ftell(stdin) != 0 || !u->backspace_record() || std::ftell(stdin) != 0)
            _exit(3);
        read_line(5, &a);
        _exit(a == "a" ? 0 : 4);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(IoUnits, FileNamePrompt)
{
    Folder f;
    put_file(f.at("in"), "   \nname.dat  \n");
    ChildResult r = in_folder(f, [] {
        int fd = open("in", O_RDONLY);
        dup2(fd, 0);
        UnitControlBlock *u = unit_block(12);
        std::int32_t ok = rzv_igfn();
        bool named = ok == 1 && u->file_name && std::string(u->file_name) == "name.dat" &&
                     u->name_kind == rzv::name_given;
        std::int32_t ios = 0;
        u->iostat_target = &ios;
        std::int32_t at_end = rzv_igfn();
        _exit(named && at_end == 0 && u->error_no == 1 ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Please enter file name\n UNIT 12:Please enter file name\n UNIT 12:"
                     "Please enter file name\n UNIT 12:");
    EXPECT_EQ(r.err, "");
}

TEST(IoUnits, OpenOfAStandardUnitSavesItsBlock)
{
    ChildResult r = run_child([] {
        rzv::ensure_started();
        StatementOptions o;
        ControlBlock open6(6, o, 0);
        if (rzv_lca.unit_lookup(open6.bytes, rzv::lookup_open) != 1)
            _exit(1);
        UnitControlBlock *saved = rzv_lca.saved_output_ucb;
        ControlBlock print(0, o, 2 | rzv::ioctl::b_default_unit);
        bool ok = saved && saved != rzv::find_unit(6) && saved->cur_stmt == rzv::stmt_open &&
                  rzv_lca.unit_lookup(print.bytes, rzv::lookup_transfer) == 1 && rzv_iuia == saved;
        // A second OPEN keeps the first copy.
        ok = ok && rzv_lca.unit_lookup(open6.bytes, rzv::lookup_open) == 1 && rzv_lca.saved_output_ucb == saved;
        _exit(ok ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
}

} // namespace

namespace {

TEST(IoUnits, DefaultAppendWritesAtTheEnd)
{
    for (const char *before : {"one\r\n", ""}) {
        Folder f;
        put_file(f.at("fort.7"), before);
        ChildResult r = in_folder(f, [] {
            rzv_lca.default_append = 1;
            write_line(7, "two");
        });
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(read_file(f.at("fort.7").c_str()), std::string(before) + "two\r\n");
    }
}

} // namespace

namespace {

TEST(IoUnits, DollarKeepsTheLineForTheNextWrite)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        StatementOptions o;
        o.dollar = true;
        write_line(7, "ab", o);
        write_line(7, "x");
        write_line(6, "ab", o);
        write_line(6, "x");
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(f.at("fort.7").c_str()), "abx\r\n");
    EXPECT_EQ(r.out, "abx\n");
}

} // namespace
