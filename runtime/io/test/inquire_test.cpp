// INQUIRE by unit, by file and IOLENGTH=, each case in a child process in
// a folder of its own.
#include "child.h"
#include "folder.h"
#include "inquire.h"
#include "open_close.h"
#include "open_statement.h"
#include "statement.h"

#include <gtest/gtest.h>

namespace {

using namespace rzv::ioctl;

// A LOGICAL(4) or INTEGER(4) answer not yet stored.
constexpr std::int32_t untouched = -7;

TEST(ConsoleInquire, NonexistentUnit)
{
    ChildResult r = run_child([] {
        std::int32_t minus = -1, exist = untouched, ios = untouched;
        SpecifierBlock b(form_inq_unit, &minus);
        b.integer(at_inq_exist, &exist).iostat(&ios);
        if (rzv_iinq(b.bytes) != 0 || exist != 0 || ios != 0)
            _exit(1);
    });
    EXPECT_EQ(r.status, returned);
    EXPECT_EQ(r.err, "");
}

TEST(ConsoleInquire, UnitNeverUsed)
{
    ChildResult r = run_child([] {
        unsetenv("fu10");
        std::int32_t ten = 10, exist = untouched, opened = untouched, number = untouched, named = untouched;
        char access[12];
        SpecifierBlock b(form_inq_unit, &ten);
        b.integer(at_inq_exist, &exist).integer(at_inq_opened, &opened).integer(at_inq_number, &number);
        b.integer(at_inq_named, &named).variable(at_inq_access, len_inq_access, access, sizeof access);
        if (rzv_iinq(b.bytes) != 0)
            _exit(1);
        if (exist != 1 || opened != 0 || number != -1 || named != 0)
            _exit(2);
        if (std::string(access, sizeof access) != "undefined   ")
            _exit(3);
    });
    EXPECT_EQ(r.status, returned);
    EXPECT_EQ(r.err, "");
}

TEST(ConsoleInquire, ShortAccessOfADirectUnit)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        std::int32_t recl = 8;
        OpenBlock o(20);
        o.file("d.bin").access("DIRECT").recl(&recl);
        if (rzv_iocf(o.bytes) != 0)
            _exit(1);
        std::int32_t twenty = 20, ios = untouched, number = untouched;
        char access[2], form[11];
        SpecifierBlock b(form_inq_unit, &twenty);
        b.variable(at_inq_access, len_inq_access, access, 2).variable(at_inq_form, len_inq_form, form, 11);
        b.integer(at_inq_number, &number).iostat(&ios);
        rzv_iinq(b.bytes);
        if (std::string(access, 2) != "di" || ios != 83 || number != 20 ||
            std::string(form, 11) != "unformatted")
            _exit(2);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(ConsoleInquire, ActionAfterAnInvalidOpenOfStandardOutput)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        OpenBlock o(6);
        o.file("out.txt").action("READ");
        rzv_iocf(o.bytes);
        std::int32_t six = 6;
        char action[5];
        SpecifierBlock b(form_inq_unit, &six);
        b.variable(at_inq_action, len_inq_action, action, 5);
        if (rzv_iinq(b.bytes) != 0 || std::string(action, 5) != "write")
            _exit(1);
    });
    EXPECT_EQ(r.status, 4);
}

TEST(ConsoleInquire, ConnectedAnswersAndTheirCase)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        OpenBlock o(10);
        o.file("longer_name.txt");
        if (rzv_iocf(o.bytes) != 0)
            _exit(1);
        std::int32_t ten = 10, recl = untouched;
        char action[9], readwrite[3], name[4] = {'x', 'x', 'x', 'x'};
        SpecifierBlock b(form_inq_unit, &ten);
        b.variable(at_inq_action, len_inq_action, action, 9).variable(at_inq_readwrite, len_inq_readwrite, readwrite, 3);
        b.variable(at_inq_name, len_inq_name, name, 4).integer(at_inq_recl, &recl);
        rzv_iinq(b.bytes);
        // Option X: BOTH, RECL 0 of a sequential unit; NAME= too short
        // stays blank (message 84).
        if (std::string(action, 9) != "both     " || std::string(readwrite, 3) != "yes" ||
            std::string(name, 4) != "    " || recl != 0)
            _exit(2);
        rzv_lca.opt_q = 1;
        rzv_iinq(b.bytes);
        if (std::string(action, 9) != "BOTH     ")
            _exit(3);
        rzv_lca.opt_X = 0;
        rzv_iinq(b.bytes);
        if (std::string(action, 9) != "READWRITE" || recl != 2147483647)
            _exit(4);
    });
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err.rfind("rzv0084i-w If the NAME specifier length in an INQUIRE by unit 10 is not longer", 0), 0u)
        << r.err;
}

TEST(ConsoleInquire, WindowAnswersAreBlankAndFalse)
{
    ChildResult r = run_child([] {
        std::int32_t six = 6, focus = untouched;
        char title[4] = {'x', 'x', 'x', 'x'};
        SpecifierBlock b(form_inq_title, &six);
        b.variable(at_inq_title, len_inq_title, title, 4).integer(at_inq_focus, &focus);
        if (rzv_iinq(b.bytes) != 0 || std::string(title, 4) != "    " || focus != 0)
            _exit(1);
    });
    EXPECT_EQ(r.status, returned);
}

// Form 12 (TITLE= or FOCUS= last) also comes for INQUIRE by file: the
// unit word is then null.
TEST(ConsoleInquire, TitleFormByFile)
{
    Folder f;
    put_file(f.at("there.txt"), "12345");
    ChildResult r = in_folder(f, [] {
        std::int32_t exist = untouched;
        char title[4] = {'x', 'x', 'x', 'x'};
        SpecifierBlock a(form_inq_title, nullptr);
        a.text(at_inq_file, len_inq_file, "there.txt");
        a.integer(at_inq_exist, &exist).variable(at_inq_title, len_inq_title, title, 4);
        if (rzv_iinq(a.bytes) != 0 || exist != 1)
            _exit(1);
    });
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ConsoleInquire, ByFile)
{
    Folder f;
    put_file(f.at("there.txt"), "12345");
    ChildResult r = in_folder(f, [] {
        OpenBlock o(15);
        o.file("conn.txt");
        if (rzv_iocf(o.bytes) != 0 || write_line(15, "x") != 0)
            _exit(1);
        std::int32_t exist = untouched, named = untouched, number = untouched;
        char name[12];
        SpecifierBlock a(form_inq_file, nullptr);
        a.text(at_inq_file, len_inq_file, "there.txt  ");
        a.integer(at_inq_exist, &exist).integer(at_inq_named, &named).integer(at_inq_number, &number);
        a.variable(at_inq_name, len_inq_name, name, 12);
        if (rzv_iinq(a.bytes) != 0 || exist != 1 || named != 1 || number != -1 ||
            std::string(name, 12) != "there.txt   ")
            _exit(2);
        SpecifierBlock c(form_inq_file, nullptr);
        c.text(at_inq_file, len_inq_file, "./conn.txt");
        c.integer(at_inq_number, &number);
        if (rzv_iinq(c.bytes) != 0 || number != 15)
            _exit(3);
        SpecifierBlock m(form_inq_file, nullptr);
        std::int32_t opened = untouched;
        m.text(at_inq_file, len_inq_file, "missing.txt");
        m.integer(at_inq_exist, &exist).integer(at_inq_opened, &opened);
        if (rzv_iinq(m.bytes) != 0 || exist != 0 || opened != 0)
            _exit(4);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

// PAD= is "UNDEFINED" without a formatted connection: a unit not connected,
// one connected for unformatted transfer, a file that is not connected or
// does not exist; a formatted connection answers its PAD mode.
TEST(ConsoleInquire, PadWithoutAFormattedConnectionIsUndefined)
{
    Folder f;
    put_file(f.at("there.txt"), "12345");
    ChildResult r = in_folder(f, [] {
        rzv_lca.opt_X = 0;
        unsetenv("fu11");
        OpenBlock u(12);
        u.file("u.bin").form("UNFORMATTED");
        OpenBlock n(13);
        n.file("n.txt").at(at_open_pad, len_open_pad, "NO");
        OpenBlock y(14);
        y.file("y.txt");
        if (rzv_iocf(u.bytes) != 0 || rzv_iocf(n.bytes) != 0 || rzv_iocf(y.bytes) != 0)
            _exit(1);
        struct Case {
            std::int32_t unit; // 0: by file
            const char *file;
            const char *pad;
        };
        static const Case cases[] = {
            {11, nullptr, "UNDEFINED"}, {12, nullptr, "UNDEFINED"}, {13, nullptr, "NO       "},
            {14, nullptr, "YES      "}, {0, "there.txt", "UNDEFINED"}, {0, "missing.txt", "UNDEFINED"},
        };
        int failed = 0;
        for (const Case &c : cases) {
            char pad[9];
            std::int32_t unit = c.unit;
            SpecifierBlock b(c.file ? form_inq_file : form_inq_unit, c.file ? nullptr : &unit);
            if (c.file)
                b.text(at_inq_file, len_inq_file, c.file);
            b.variable(at_inq_pad, len_inq_pad, pad, 9);
            if (rzv_iinq(b.bytes) != 0 || std::string(pad, 9) != c.pad) {
                std::printf("unit %d file %s: [%.9s]\n", c.unit, c.file ? c.file : "-", pad);
                failed = 1;
            }
        }
        std::fflush(stdout);
        _exit(failed);
    });
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

// An item descriptor: a scalar of the element length, or a whole array of
// one dimension.
void put_word(std::uint8_t *p, std::int32_t v)
{
    std::memcpy(p, &v, 4);
}

TEST(ConsoleInquire, IolengthOfAScalarAndAnArray)
{
    ChildResult r = run_child([] {
        alignas(4) std::uint8_t block[36 + 12 + 28] = {};
        std::int32_t result = untouched;
        // The target: a typed INTEGER(4) target block, as items always
        // carry flag bit 0.
        alignas(4) std::uint8_t typed_target[8] = {0, 0, 0, target_int4};
        put_word(typed_target + target_address, static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(&result)));
        block[at_flags_a] = a_first_call | a_typed_targets;
        block[at_flags_b] = form_inq_iolength;
        put_word(block + at_inq_iolength, static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(typed_target)));
        std::uint8_t *scalar = block + 36;
        scalar[0] = 0x01;
        scalar[1] = 3;
        put_word(scalar + 4, 4);
        std::uint8_t *array = scalar + 12;
        array[0] = 0x01 | 0x10 | 0x40;
        array[2] = 1; // one level
        array[3] = 1; // one group
        put_word(array + 4, 10);
        array[9] = 10; // REAL(8)
        put_word(array + 12, 8);
        rzv_iinq(block);
        if (result != 84)
            _exit(1);
    });
    EXPECT_EQ(r.status, returned);
    EXPECT_EQ(r.err, "");
}

} // namespace
