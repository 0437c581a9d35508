// Unformatted, binary and direct-access records, positioning statements
// and the data conversions, through the statement entries with control
// blocks built by hand from the shared layout; each case in a child
// process in a folder of its own.
#include "child.h"
#include "folder.h"
#include "open_close.h"
#include "open_statement.h"
#include "runtime.h"
#include "statement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace rzv;

// A data-transfer control block with its items, as compiled code lays it
// out: the block's words, then the item descriptors.
struct Transfer {
    std::vector<std::uint8_t> bytes;
    std::int32_t unit;
    std::int32_t rec = 0;

    Transfer(std::int32_t unit_number, std::uint8_t kind, std::int32_t *iostat = nullptr)
        : bytes(ioctl::at_items_unformatted), unit(unit_number)
    {
        bytes[ioctl::at_flags_a] = ioctl::a_first_call;
        bytes[ioctl::at_flags_b] = kind;
        word(ioctl::at_unit, &unit);
        word(ioctl::at_iostat, iostat);
    }
    void word(std::uint32_t at, const void *p)
    {
        auto v = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(p));
        std::memcpy(bytes.data() + at, &v, 4);
    }
    Transfer &at_record(std::int32_t r)
    {
        rec = r;
        word(ioctl::at_rec, &rec);
        return *this;
    }
    // A scalar item of count elements.
    Transfer &item(std::uint8_t type, std::int32_t length, void *address, std::int32_t count = 1)
    {
        std::size_t at = bytes.size();
        bytes.resize(at + 16);
        bytes[at + ioctl::at_item_type] = type;
        bytes[at + ioctl::at_item_attributes] = ioctl::item_counted;
        std::memcpy(bytes.data() + at + ioctl::at_item_length, &length, 4);
        auto a = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(address));
        std::memcpy(bytes.data() + at + ioctl::at_item_address, &a, 4);
        std::memcpy(bytes.data() + at + ioctl::at_item_count, &count, 4);
        last_item = at;
        return *this;
    }
    // The statement's entry (the last item ends it); its branch code.
    std::int32_t run(std::int32_t (*entry)(std::uint8_t *))
    {
        if (last_item)
            bytes[last_item] |= ioctl::item_batch_end | ioctl::item_list_end;
        else
            bytes[ioctl::at_flags_a] |= ioctl::a_no_items | ioctl::a_ends;
        return entry(bytes.data());
    }
    std::size_t last_item = 0;
};

std::int32_t write_items(Transfer &t)
{
    return t.run(rzv_isuf);
}

// BACKSPACE, ENDFILE or REWIND of a unit.
std::int32_t position(std::int32_t unit_number, std::uint8_t statement, std::int32_t *iostat = nullptr)
{
    alignas(4) std::uint8_t b[ioctl::block_bytes(ioctl::entries_position)] = {};
    b[ioctl::at_flags_b] = statement;
    auto put = [&](std::uint32_t at, const void *p) {
        auto v = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(p));
        std::memcpy(b + at, &v, 4);
    };
    put(ioctl::at_unit, &unit_number);
    put(ioctl::at_iostat, iostat);
    return rzv_ipsf(b);
}

void open_unit(std::int32_t unit, const std::string &file, const std::string &form,
               const std::string &convert = "", const std::string &access = "", const std::int32_t *recl = nullptr)
{
    OpenBlock b(unit, convert.empty() ? ioctl::form_open : ioctl::form_open_convert);
    b.file(file).form(form);
    if (!convert.empty())
        b.at(ioctl::at_open_convert, ioctl::len_open_convert, convert);
    if (!access.empty())
        b.access(access);
    if (recl)
        b.recl(recl);
    if (rzv_iocf(b.bytes) != 0)
        _exit(90);
}

void close_unit(std::int32_t unit)
{
    OpenBlock c = close_block(unit);
    if (rzv_iocf(c.bytes) != 0)
        _exit(91);
}

std::string hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The file bytes of one unformatted WRITE of a unit opened with CONVERT=.
struct LayoutCase {
    const char *name;
    const char *convert;
    std::uint8_t type;
    std::int32_t length;
    std::uint64_t value;
    const char *file;
    std::uint64_t read_back = 0; // when not the value written
};

const LayoutCase layout_cases[] = {
    {"integer", "", type_int4, 4, 7, "04 00 00 00 07 00 00 00 04 00 00 00"},
    {"big-endian integer", "BIG_ENDIAN", type_int4, 4, 7, "00 00 00 04 00 00 00 07 00 00 00 04"},
    {"big-endian real(8)", "BIG_ENDIAN", type_real8, 8, 0x4004000000000000, // 2.5
     "00 00 00 08 40 04 00 00 00 00 00 00 00 00 00 08"},
    {"ibm 1.0", "IBM", type_real4, 4, 0x3F800000, "04 00 00 00 41 10 00 00 04 00 00 00"},
    {"ibm 0.1", "IBM", type_real4, 4, 0x3DCCCCCD, "04 00 00 00 40 19 99 9a 04 00 00 00", 0x3DCCCCD0},
    {"ibm real(8) 1.0", "IBM", type_real8, 8, 0x3FF0000000000000,
     "08 00 00 00 41 10 00 00 00 00 00 00 08 00 00 00"},
    {"empty record", "", 0, 0, 0, "00 00 00 00 00 00 00 00"},
};

TEST(UnformattedRecords, FileLayoutOfOneWrite)
{
    for (const LayoutCase &c : layout_cases) {
        Folder f;
        ChildResult r = in_folder(f, [&] {
            open_unit(10, "u.dat", "UNFORMATTED", c.convert);
            std::uint64_t value = c.value;
            Transfer w(10, ioctl::kind_write);
            if (c.length)
                w.item(c.type, c.length, &value);
            if (write_items(w) != 0)
                _exit(1);
            // Read back through the same conversion.
            if (position(10, ioctl::form_rewind) != 0)
                _exit(2);
            std::uint64_t back = 0;
            Transfer rd(10, ioctl::kind_read);
            if (c.length)
                rd.item(c.type, c.length, &back);
            if (rd.run(rzv_isuf) != 0 || back != (c.read_back ? c.read_back : c.value))
                _exit(3);
            close_unit(10);
        });
        EXPECT_EQ(r.status, 0) << c.name << r.err;
        EXPECT_EQ(hex(read_file(f.at("u.dat").c_str())), c.file) << c.name;
    }
}

TEST(UnformattedRecords, RecordsLongerThanTheBuffersAndShortReads)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        open_unit(10, "big.dat", "UNFORMATTED");
        std::string big(100000, ' ');
        for (std::size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<char>('a' + i % 26);
        std::int32_t one = 1, two = 2, minus = -1;
        Transfer w1(10, ioctl::kind_write);
        w1.item(type_character, static_cast<std::int32_t>(big.size()), big.data());
        Transfer w2(10, ioctl::kind_write);
        w2.item(type_int4, 4, &one).item(type_int4, 4, &two);
        Transfer w3(10, ioctl::kind_write);
        w3.item(type_int4, 4, &minus);
        if (write_items(w1) || write_items(w2) || write_items(w3) || position(10, ioctl::form_rewind))
            _exit(1);
        std::string back(100000, ' ');
        Transfer r1(10, ioctl::kind_read);
        r1.item(type_character, 100000, back.data());
        if (r1.run(rzv_isuf) != 0 || back != big)
            _exit(2);
        // Three items from a record of two: 134, and the next READ starts
        // at the following record.
        std::int32_t ios = 0, v[3] = {};
        Transfer r2(10, ioctl::kind_read, &ios);
        r2.item(type_int4, 4, v, 3);
        if (r2.run(rzv_isuf) != 0 || ios != 134 || v[0] != 1 || v[1] != 2)
            _exit(3);
        std::int32_t last = 0;
        Transfer r3(10, ioctl::kind_read, &ios);
        r3.item(type_int4, 4, &last);
        if (r3.run(rzv_isuf) != 0 || ios != 0 || last != -1)
            _exit(4);
        Transfer r4(10, ioctl::kind_read, &ios);
        r4.item(type_int4, 4, &last);
        if (r4.run(rzv_isuf) != 0 || ios != -1)
            _exit(5);
        close_unit(10);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    std::string bytes = read_file(f.at("big.dat").c_str());
    ASSERT_EQ(bytes.size(), 100008u + 16u + 12u);
    EXPECT_EQ(hex(bytes.substr(0, 4)), "a0 86 01 00");
    EXPECT_EQ(hex(bytes.substr(100004, 4)), "a0 86 01 00");
}

TEST(BinaryFiles, BytesWithoutRecordMarks)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        open_unit(10, "b.dat", "BINARY");
        std::int32_t pair[2] = {1, 2};
        Transfer w(10, ioctl::kind_write);
        w.item(type_int4, 4, pair, 2);
        if (write_items(w) || position(10, ioctl::form_rewind))
            _exit(1);
        std::int64_t both = 0;
        Transfer rd(10, ioctl::kind_read);
        rd.item(type_int8, 8, &both);
        if (rd.run(rzv_isuf) != 0 || both != (std::int64_t{2} << 32 | 1))
            _exit(2);
        std::int32_t ios = 0, more = 0;
        Transfer end(10, ioctl::kind_read, &ios);
        end.item(type_int4, 4, &more);
        if (end.run(rzv_isuf) != 0 || ios != -1)
            _exit(3);
        close_unit(10);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(hex(read_file(f.at("b.dat").c_str())), "01 00 00 00 02 00 00 00");
}

// Positioning sequences on a file of two records "abc" and "def", written
// formatted or unformatted; each step a statement, then the records read
// until the end.
struct PositionCase {
    const char *name;
    const char *steps; // R read, B BACKSPACE, E ENDFILE, W REWIND
    const char *reads; // the records read by the R steps, '-' the end of file
};

const PositionCase position_cases[] = {
    {"backspace after two reads", "WRRBR", "abc def def"},
    {"backspace at the start", "WBRR", "abc def"},
    {"endfile after one read", "WREWRR", "abc abc -"},
    {"backspace after endfile", "WREBR", "abc -"},
    {"rewind twice", "WWRR", "abc def"},
    {"backspace over the end of file", "WRRRBR", "abc def - -"},
};

std::string run_steps(const char *steps, bool formatted)
{
    std::string out;
    for (const char *s = steps; *s; ++s) {
        switch (*s) {
        case 'R': {
            std::int32_t ios = 0;
            std::string text;
            if (formatted) {
                StatementOptions o;
                o.iostat = &ios;
                read_line(10, &text, o);
            } else {
                char buf[3] = {};
                Transfer t(10, ioctl::kind_read, &ios);
                t.item(type_character, 3, buf);
                t.run(rzv_isuf);
                text.assign(buf, 3);
            }
            out += (out.empty() ? "" : " ") + (ios == -1 ? std::string("-") : text);
            break;
        }
        case 'B':
            position(10, ioctl::form_backspace);
            break;
        case 'E':
            position(10, ioctl::form_endfile);
            break;
        default:
            position(10, ioctl::form_rewind);
            break;
        }
    }
    return out;
}

TEST(Positioning, SequencesOnFormattedAndUnformattedFiles)
{
    for (bool formatted : {true, false}) {
        for (const PositionCase &c : position_cases) {
            Folder f;
            ChildResult r = in_folder(f, [&] {
                open_unit(10, "p.dat", formatted ? "FORMATTED" : "UNFORMATTED");
                for (const char *text : {"abc", "def"}) {
                    if (formatted) {
                        write_line(10, text);
                    } else {
                        Transfer t(10, ioctl::kind_write);
                        t.item(type_character, 3, const_cast<char *>(text));
                        write_items(t);
                    }
                }
                std::printf("%s", run_steps(c.steps, formatted).c_str());
                close_unit(10);
            });
            EXPECT_EQ(r.status, 0) << c.name << r.err;
            EXPECT_EQ(r.out, c.reads) << c.name << (formatted ? " formatted" : " unformatted");
        }
    }
}

TEST(Positioning, RefusedUnitsAndUnitsNeverUsed)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        std::int32_t recl = 4, ios = 0;
        open_unit(11, "d.dat", "UNFORMATTED", "", "DIRECT", &recl);
        if (position(11, ioctl::form_backspace, &ios) != 0 || ios != 65)
            _exit(1);
        OpenBlock w(12);
        w.file("w.txt").action("WRITE");
        if (rzv_iocf(w.bytes) != 0)
            _exit(2);
        if (position(12, ioctl::form_backspace, &ios) != 0 || ios != 112)
            _exit(3);
        // A REWIND of a unit never used changes nothing and makes no file.
        if (position(13, ioctl::form_rewind, &ios) != 0 || ios != 0 || find_unit(13)->last_stmt != stmt_none)
            _exit(4);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string &name : f.names())
        EXPECT_NE(name, "fort.13");
}

// A formatted unit opened by name on a pipe writes and reads its buffers
// without asking the pipe for its position; REWIND and BACKSPACE are
// refused (message 71).
TEST(Positioning, FormattedUnitsOnAPipe)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        int out[2], in[2];
        if (pipe(out) != 0 || pipe(in) != 0 || write(in[1], "x1\nx2\n", 6) != 6 || close(in[1]) != 0)
            _exit(1);
        open_unit(10, "/proc/self/fd/" + std::to_string(out[1]), "FORMATTED");
        write_line(10, "abc");
        write_line(10, "def");
        std::int32_t ios = 0;
        if (position(10, ioctl::form_rewind, &ios) != 0 || ios != 71 ||
            position(10, ioctl::form_backspace, &ios) != 0 || ios != 71)
            _exit(2);
        close_unit(10);
        close(out[1]);
        char written[64] = {};
        if (read(out[0], written, sizeof written - 1) < 0)
            _exit(3);
        open_unit(11, "/proc/self/fd/" + std::to_string(in[0]), "FORMATTED");
        std::string first, second;
        read_line(11, &first);
        read_line(11, &second);
        std::printf("%s|%s|%s", written, first.c_str(), second.c_str());
        close_unit(11);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "abc\r\ndef\r\n|x1|x2");
}

// Unformatted records written to a pipe and read from one: the length
// words go out in order without seeking, a record longer than the buffers
// among them; a record skipped on input is read through. REWIND and
// BACKSPACE are refused (message 71) and the unit stays usable.
TEST(UnformattedRecords, OnAPipe)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        int out[2], in[2];
        if (pipe(out) != 0 || pipe(in) != 0)
            _exit(1);
        open_unit(10, "/proc/self/fd/" + std::to_string(out[1]), "UNFORMATTED");
        std::string big(20000, ' ');
        for (std::size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<char>('a' + i % 26);
        std::int32_t seven = 7, minus = -1, nine = 9, ios = 0;
        Transfer w1(10, ioctl::kind_write);
        w1.item(type_int4, 4, &seven);
        Transfer w2(10, ioctl::kind_write);
        w2.item(type_character, static_cast<std::int32_t>(big.size()), big.data());
        Transfer w3(10, ioctl::kind_write);
        w3.item(type_int4, 4, &minus);
        Transfer w4(10, ioctl::kind_write);
        w4.item(type_int4, 4, &nine);
        if (write_items(w1) || write_items(w2) || write_items(w3))
            _exit(2);
        if (position(10, ioctl::form_rewind, &ios) != 0 || ios != 71 ||
            position(10, ioctl::form_backspace, &ios) != 0 || ios != 71 || write_items(w4))
            _exit(3);
        close_unit(10);
        close(out[1]);
        std::string bytes;
        char chunk[4096];
        for (long n; (n = read(out[0], chunk, sizeof chunk)) > 0;)
            bytes.append(chunk, static_cast<std::size_t>(n));
        if (bytes.size() < 20016 || bytes.substr(16, 20000) != big)
            _exit(4);
        std::printf("%zu %s|%s|", bytes.size(), hex(bytes.substr(0, 16)).c_str(), hex(bytes.substr(20016)).c_str());
        if (write(in[1], bytes.data(), bytes.size()) != static_cast<long>(bytes.size()) || close(in[1]) != 0)
            _exit(5);
        OpenBlock o(11);
        o.file("/proc/self/fd/" + std::to_string(in[0])).form("UNFORMATTED").action("READ");
        if (rzv_iocf(o.bytes) != 0)
            _exit(6);
        std::int32_t v[4] = {};
        Transfer r1(11, ioctl::kind_read);
        r1.item(type_int4, 4, &v[0]);
        Transfer skip(11, ioctl::kind_read);
        Transfer r3(11, ioctl::kind_read);
        r3.item(type_int4, 4, &v[1]);
        Transfer r4(11, ioctl::kind_read);
        r4.item(type_int4, 4, &v[2]);
        Transfer end(11, ioctl::kind_read, &ios);
        end.item(type_int4, 4, &v[3]);
        if (r1.run(rzv_isuf) || skip.run(rzv_isuf) || r3.run(rzv_isuf) || r4.run(rzv_isuf) || end.run(rzv_isuf))
            _exit(7);
        std::printf("%d %d %d %d", v[0], v[1], v[2], ios);
        close_unit(11);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "20044 04 00 00 00 07 00 00 00 04 00 00 00 20 4e 00 00|20 4e 00 00 04 00 00 00 ff ff ff ff "
                     "04 00 00 00 04 00 00 00 09 00 00 00 04 00 00 00|7 -1 9 -1");
}

// Output still buffered when a REWIND or BACKSPACE of its unit is refused
// (on a pipe, or with ACTION='WRITE') reaches the file at the end of the
// program.
TEST(Positioning, RefusedKeepsTheOutput)
{
    struct Case {
        bool pipe;
        std::uint8_t statement;
        std::int32_t refusal;
    };
    for (const Case c : {Case{true, ioctl::form_rewind, 71}, Case{true, ioctl::form_backspace, 71},
                         Case{false, ioctl::form_backspace, 112}}) {
        Folder f;
        ChildResult r = in_folder(f, [&] {
            int out[2];
            if (pipe(out) != 0)
                _exit(1);
            if (c.pipe) {
                open_unit(10, "/proc/self/fd/" + std::to_string(out[1]), "FORMATTED");
            } else {
                OpenBlock o(10);
                o.file("w.txt").form("FORMATTED").action("WRITE");
                if (rzv_iocf(o.bytes) != 0)
                    _exit(1);
            }
            write_line(10, "kept");
            std::int32_t ios = 0;
            if (position(10, c.statement, &ios) != 0 || ios != c.refusal)
                _exit(2);
            // The units' ending at the end of the program.
            rzv_iged(0);
            close(out[1]);
            char written[64] = {};
            if (read(out[0], written, sizeof written - 1) < 0)
                _exit(3);
            std::printf("%s", c.pipe ? written : read_file("w.txt").c_str());
        });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "kept\r\n") << c.pipe << int{c.statement};
    }
}

// Direct access: each READ or WRITE of a record and the IOSTAT= it gets.
struct DirectStep {
    bool write;
    std::int32_t record;
    std::int32_t value; // written, or expected read
    std::int32_t iostat;
};

const DirectStep direct_steps[] = {
    {true, 3, 33, 0}, {true, 1, 11, 0}, {false, 3, 33, 0}, {false, 1, 11, 0},
    {false, 2, 0, 0}, // never written: zeros
    {false, 4, 0, 80}, {true, 0, 0, 82}, {false, -1, 0, 82}, {true, 5, 55, 0},
};

TEST(DirectAccess, RecordsByNumberAndTheirErrors)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        std::int32_t recl = 4;
        open_unit(10, "d.dat", "UNFORMATTED", "", "DIRECT", &recl);
        int k = 0;
        for (const DirectStep &s : direct_steps) {
            ++k;
            std::int32_t ios = -7, value = s.write ? s.value : -5;
            Transfer t(10, s.write ? ioctl::kind_write : ioctl::kind_read, &ios);
            t.at_record(s.record).item(type_int4, 4, &value);
            t.run(rzv_iduf);
            if (ios != s.iostat || (!s.write && s.iostat == 0 && value != s.value))
                _exit(k);
        }
        if (find_unit(10)->next_rec != 6)
            _exit(50);
        close_unit(10);
        std::int32_t ios = 0, value = 0;
        Transfer after(10, ioctl::kind_read, &ios);
        after.at_record(1).item(type_int4, 4, &value);
        after.run(rzv_iduf);
        if (ios != 111)
            _exit(51);
        Transfer never(14, ioctl::kind_read, &ios);
        never.at_record(1).item(type_int4, 4, &value);
        never.run(rzv_iduf);
        if (ios != 114)
            _exit(52);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(hex(read_file(f.at("d.dat").c_str())),
              "0b 00 00 00 00 00 00 00 21 00 00 00 00 00 00 00 37 00 00 00");
}

// DEFINE FILE of one unit: five records of one 4-byte word, with an
// associated variable.
struct DefineFile {
    alignas(4) std::uint8_t bytes[ioctl::define_file_bytes] = {};
    std::int32_t unit;
    DefineFile(std::int32_t unit_number, std::int32_t *variable) : unit(unit_number)
    {
        bytes[ioctl::at_flags_a] = ioctl::a_first_call | ioctl::define_last;
        bytes[ioctl::at_flags_b] = ioctl::define_words;
        put(ioctl::at_unit, &unit);
        std::int32_t count = 5, length = 1;
        std::memcpy(bytes + ioctl::at_define_count, &count, 4);
        std::memcpy(bytes + ioctl::at_define_length, &length, 4);
        put(ioctl::at_define_variable, variable);
    }
    void put(std::uint32_t at, const void *p)
    {
        auto v = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(p));
        std::memcpy(bytes + at, &v, 4);
    }
};

TEST(DirectAccess, DefineFileAndFind)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        std::int32_t iv = 0;
        DefineFile define(10, &iv);
        rzv_iddf(define.bytes);
        UnitControlBlock *u = find_unit(10);
        if (!u || u->access != access_direct || u->recl != 4 || u->max_record != 5)
            _exit(1);
        std::int32_t value = 33;
        Transfer w(10, ioctl::kind_write);
        w.at_record(2).item(type_int4, 4, &value);
        if (w.run(rzv_iduf) != 0 || iv != 3)
            _exit(2);
        value = 0;
        Transfer rd(10, ioctl::kind_read);
        rd.at_record(2).item(type_int4, 4, &value);
        if (rd.run(rzv_iduf) != 0 || value != 33 || iv != 3)
            _exit(3);
        // FIND of record 4: the variable names the record found.
        Transfer find(10, ioctl::form_find);
        find.at_record(4);
        if (rzv_idfd(find.bytes.data()) != 1 || iv != 4)
            _exit(4);
        std::int32_t ios = 0;
        Transfer beyond(10, ioctl::kind_write, &ios);
        beyond.at_record(6).item(type_int4, 4, &value);
        beyond.run(rzv_iduf);
        if (ios != 82)
            _exit(5);
    });
    EXPECT_EQ(r.status, 0) << r.err;

    // A unit already used is left as it was, with message 111.
    ChildResult used = in_folder(f, [] {
        open_unit(11, "used.dat", "FORMATTED");
        std::int32_t iv = 0;
        DefineFile define(11, &iv);
        rzv_iddf(define.bytes);
        _exit(find_unit(11)->access == access_sequential ? 0 : 1);
    });
    EXPECT_NE(used.err.find("rzv0111i"), std::string::npos) << used.err;
    EXPECT_NE(used.err.find("DEFINE FILE"), std::string::npos) << used.err;
}

TEST(DirectAccess, TransparentBytes)
{
    Folder f;
    ChildResult r = in_folder(f, [] {
        rzv_lca.no_message_id = 1; // the run-time option that admits ACCESS='TRANSPARENT'
        open_unit(10, "t.dat", "UNFORMATTED", "", "TRANSPARENT");
        std::int32_t pair[2] = {11, 0x01020304};
        Transfer w(10, ioctl::kind_write);
        w.at_record(1).item(type_int4, 4, pair, 2);
        if (w.run(rzv_iduf) != 0)
            _exit(1);
        // Byte positions: a READ from byte 5, one that runs past the end
        // (zeros), one that starts beyond it (80).
        struct {
            std::int32_t at, value, iostat;
        } reads[] = {{5, 0x01020304, 0}, {8, 1, 0}, {9, 0, 80}};
        for (auto &rd : reads) {
            std::int32_t ios = -1, v = 0;
            Transfer t(10, ioctl::kind_read, &ios);
            t.at_record(rd.at).item(type_int4, 4, &v);
            t.run(rzv_isuf);
            if (ios != rd.iostat || (ios == 0 && v != rd.value))
                _exit(2);
        }
        std::int32_t ios = 0, v = 0;
        Transfer with_end(10, ioctl::kind_read, &ios);
        std::int32_t one = 1;
        std::memcpy(with_end.bytes.data() + ioctl::at_end, &one, 4);
        with_end.at_record(1).item(type_int4, 4, &v);
        with_end.run(rzv_isuf);
        if (ios != 1116)
            _exit(3);
        // REWIND: the next READ without REC= starts at byte 1.
        if (position(10, ioctl::form_rewind, &ios) != 0 || ios != 0)
            _exit(4);
        Transfer next(10, ioctl::kind_read, &ios);
        next.item(type_int4, 4, &v);
        if (next.run(rzv_isuf) != 0 || v != 11)
            _exit(5);
        close_unit(10);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(hex(read_file(f.at("t.dat").c_str())), "0b 00 00 00 04 03 02 01");
}

// Records written with CARRIAGECONTROL='FORTRAN' and the file's bytes
// (each line feed stored after a carriage return).
struct CarriageCase {
    const char *name;
    std::vector<std::string> records;
    std::string file;
};

TEST(CarriageControl, FileBytesOfTheControlCharacters)
{
    const std::string xs(9000, 'x');
    const CarriageCase cases[] = {
        {"the four controls", {" A", "0B", "+C", "1D"}, "A\r\n\r\nB\rC\r\n\fD\r\n"},
        {"a first record's plus is removed", {"+X"}, "X\r\n"},
        {"an empty record ends the open line", {"1P", ""}, "\fP\r\n\r\n"},
        {"longer than a buffer, first", {" " + xs}, xs + "\r\n"},
        {"longer than a buffer, following", {" A", "0" + xs}, "A\r\n\r\n" + xs + "\r\n"},
        {"longer than a buffer, a first record's plus is removed", {"+" + xs}, xs + "\r\n"},
        {"a first record of the control alone", {"+", " B"}, "\r\nB\r\n"},
        {"a first record of a blank alone", {" ", "0B"}, "\r\n\r\nB\r\n"},
    };
    for (const CarriageCase &c : cases) {
        Folder f;
        ChildResult r = in_folder(f, [&] {
            OpenBlock b(10, ioctl::form_open_carriage);
            b.file("cc.txt").at(ioctl::at_open_carriage, ioctl::len_open_carriage, "FORTRAN");
            if (rzv_iocf(b.bytes) != 0)
                _exit(1);
            for (const std::string &record : c.records)
                if (write_line(10, record) != 0)
                    _exit(2);
            close_unit(10);
        });
        EXPECT_EQ(r.status, 0) << c.name << r.err;
        EXPECT_EQ(read_file(f.at("cc.txt").c_str()), c.file) << c.name;
    }
}

// IBM System/370 and IEEE values, both directions.
struct IbmCase {
    std::uint64_t ibm;   // byte 0 first
    std::uint64_t ieee;  // the value's bits
    std::int32_t width;
    std::int32_t to_ieee; // result codes
    std::int32_t to_ibm;
};

const IbmCase ibm_cases[] = {
    {0x41100000, 0x3F800000, 4, 0, 0},
    {0xC1100000, 0xBF800000, 4, 0, 0},
    {0x4019999A, 0x3DCCCCD0, 4, 0, 0},
    {0x00000000, 0x00000000, 4, 0, 0},
    {0x4110000000000000, 0x3FF0000000000000, 8, 0, 0},
    {0xC220000000000000, 0xC040000000000000, 8, 0, 0}, // -32.0
};

std::uint64_t ibm_bytes(const std::uint8_t *p, std::int32_t width)
{
    std::uint64_t v = 0;
    for (std::int32_t i = 0; i < width; ++i)
        v = v << 8 | p[i];
    return v;
}

TEST(DataConversions, IbmFloatingPoint)
{
    for (const IbmCase &c : ibm_cases) {
        std::uint8_t ibm[8];
        for (std::int32_t i = 0; i < c.width; ++i)
            ibm[i] = static_cast<std::uint8_t>(c.ibm >> (8 * (c.width - 1 - i)));
        std::uint64_t ieee = 0;
        ConversionDescriptor in{ibm, &ieee, c.width, 1};
        EXPECT_EQ(rzv_iffi(&in, 1), c.to_ieee) << std::hex << c.ibm;
        EXPECT_EQ(ieee, c.width == 4 ? (c.ieee & 0xffffffff) : c.ieee) << std::hex << c.ibm;
    }
    // 0.1 as binary32 (0x3DCCCCCD) rounds up to IBM 40 19 99 9A.
    std::uint32_t tenth = 0x3DCCCCCD;
    std::uint8_t out[8] = {};
    ConversionDescriptor o{&tenth, out, 4, 1};
    EXPECT_EQ(rzv_iffo(&o, 1), 4);
    EXPECT_EQ(ibm_bytes(out, 4), 0x4019999Au);
    for (const IbmCase &c : ibm_cases) {
        std::uint64_t ieee = c.ieee;
        std::uint8_t bytes[8] = {};
        ConversionDescriptor d{&ieee, bytes, c.width, 1};
        EXPECT_EQ(rzv_iffo(&d, 1), c.to_ibm) << std::hex << c.ieee;
        EXPECT_EQ(ibm_bytes(bytes, c.width), c.ibm) << std::hex << c.ieee;
    }
}

TEST(DataConversions, ConversionErrorsGiveTheirDefaults)
{
    ChildResult r = run_child([] {
        ensure_started();
        std::uint8_t huge[4] = {0x7F, 0xFF, 0xFF, 0xFF};
        std::uint32_t v = 0;
        ConversionDescriptor d{huge, &v, 4, 1};
        if (rzv_iffi(&d, 1) != 8 || v != 0x7F7FFFFF)
            _exit(1);
        std::uint8_t tiny[4] = {0x00, 0x10, 0x00, 0x00};
        v = 5;
        d.source = tiny;
        if (rzv_iffi(&d, 1) != 8 || v != 0)
            _exit(2);
        std::uint64_t small = std::uint64_t{762} << 52, bytes = 1;
        ConversionDescriptor e{&small, &bytes, 8, 1};
        if (rzv_iffo(&e, 1) != 8 || bytes != 0)
            _exit(3);
        _exit(0);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("rzv0141i"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("rzv0143i"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("rzv0144i"), std::string::npos) << r.err;
}

TEST(DataConversions, ByteSwapAndEbcdic)
{
    std::uint8_t in[16], out[16];
    for (int i = 0; i < 16; ++i)
        in[i] = static_cast<std::uint8_t>(i);
    rzv_iflb(in, out, 16, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], 15 - i);
    std::memset(out, 0xEE, sizeof out);
    rzv_iflb(in, out, 3, 5);
    EXPECT_EQ(out[0], 0xEE);
    const char ab[] = "AB 09";
    std::uint8_t e[5], back[5];
    rzv_ia2e(ab, e, 5);
    EXPECT_EQ(hex(std::string(reinterpret_cast<char *>(e), 5)), "c1 c2 40 f0 f9");
    rzv_ie2a(e, back, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(back), 5), "AB 09");
}

} // namespace
