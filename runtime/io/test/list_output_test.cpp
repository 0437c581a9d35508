// List-directed output through rzv_ilst, the I/O-list traversal, and the
// output edit conversions on hand-built descriptors.
#include "child.h"
#include "rzv/common_area.h"
#include "rzv/io_control.h"
#include "runtime.h"
#include "unit.h"
#include "work_area.h"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace rzv;

// A PRINT statement's control block with its inline items.
struct Print {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(32, 0);
    std::int32_t unit = 0;
    Print()
    {
        bytes[ioctl::at_flags_a] = ioctl::a_first_call;
        bytes[ioctl::at_flags_b] = 2 | ioctl::b_default_unit;
        put(ioctl::at_unit, &unit);
    }
    template <class T> void put(std::uint32_t at, T v) { std::memcpy(bytes.data() + at, &v, sizeof v); }
    void word(std::int32_t v)
    {
        bytes.resize(bytes.size() + 4);
        std::memcpy(bytes.data() + bytes.size() - 4, &v, 4);
    }
    void pointer(const void *p) { word(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(p))); }
    void scalar(std::uint8_t type, std::int32_t length, const void *p, std::uint8_t flags = 0)
    {
        bytes.push_back(flags);
        bytes.push_back(type);
        bytes.push_back(0);
        bytes.push_back(0);
        word(length);
        pointer(p);
    }
    void last() { bytes[last_item] |= item_list_end; }
    std::size_t last_item = 32;
    void mark() { last_item = bytes.size(); }
    std::int32_t run() { return rzv_ilst(bytes.data()); }
};

std::string print_output(void (*build)(Print &))
{
    static void (*builder)(Print &);
    builder = build;
    ChildResult r = run_child([] {
        ensure_started();
        Print p;
        builder(p);
        std::int32_t code = p.run();
        rzv_xend();
        _exit(code == 0 ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0);
    return r.out;
}

TEST(ListOutput, HelloAndNumbers)
{
    EXPECT_EQ(print_output([](Print &p) {
                  static const char hello[] = "hello";
                  p.mark();
                  p.scalar(type_character, 5, hello, item_list_end);
              }),
              " hello\n");
    EXPECT_EQ(print_output([](Print &p) {
                  static const std::int32_t one = 1;
                  static const float x = 2.5f;
                  p.scalar(type_int4, 4, &one);
                  p.mark();
                  p.scalar(type_real4, 4, &x, item_list_end);
              }),
              " 1 2.50000000\n");
    EXPECT_EQ(print_output([](Print &p) {
                  static const float x = 1.0e10f;
                  p.scalar(type_real4, 4, &x, item_list_end);
              }),
              " 1.00000000e+10\n");
    EXPECT_EQ(print_output([](Print &p) {
                  rzv_lca.opt_X = 0;
                  static const float x = 1.0e10f;
                  p.scalar(type_real4, 4, &x, item_list_end);
              }),
              " 1.00000000E+10\n");
    EXPECT_EQ(print_output([](Print &p) {
                  static const std::uint32_t t = 1;
                  static const double d = -0.01;
                  p.scalar(type_logical4, 4, &t);
                  p.scalar(type_real8, 8, &d, item_list_end);
              }),
              " t -1.000000000000000e-02\n");
}

// A REAL(8) whose 16 digits would round past HUGE (and read back as an
// overflow) gets its digits cut; values further down keep theirs.
TEST(ListOutput, Real8DigitsNeverRoundPastHuge)
{
    struct Case {
        std::uint64_t bits;
        bool bl;
        const char *text;
    };
    static const Case cases[] = {
        {0x7fefffffffffffffull, false, " 1.797693134862315E+308\n"},
        {0xffefffffffffffffull, false, " -1.797693134862315E+308\n"},
        {0x7feffffffffffffeull, false, " 1.797693134862315E+308\n"},
        {0x7feffffffffffffdull, false, " 1.797693134862315E+308\n"},
        {0x7fe1ccf385ebc8a0ull, false, " 1.000000000000000E+308\n"},
        {0x7fefffffffffffffull, true, "    0.179769313486231+309\n"},
        {0x7fefffffffffffffull, false, " (1.797693134862315E+308,-1.797693134862315E+308)\n"},
    };
    static const Case *current;
    for (const Case &c : cases) {
        current = &c;
        std::string text = print_output([](Print &p) {
            rzv_lca.opt_X = 0;
            rzv_lca.opt_BL = current->bl ? 1 : 0;
            static std::uint64_t v[2];
            v[0] = current->bits;
            v[1] = current->bits | 0x8000000000000000ull;
            if (std::strchr(current->text, '('))
                p.scalar(type_complex8, 16, v, item_list_end);
            else
                p.scalar(type_real8, 8, v, item_list_end);
        });
        EXPECT_EQ(text, c.text) << std::hex << c.bits;
    }
}

// A PRINT that starts while another PRINT is between its items (a
// function in that statement's list runs it) is refused with message 902,
// which ends the program, also when errors are ignored (option Re); the
// outer statement's text is never taken over.
TEST(ListOutput, AStatementStartedWhileOneIsInProgressIsRefused)
{
    for (bool ignored : {false, true}) {
        static bool re;
        re = ignored;
        ChildResult r = run_child([] {
            ensure_started();
            rzv_lca.opt_Re = re ? 1 : 0;
            static const char outer_text[] = "outer";
            static const char inner_text[] = "inner";
            Print outer;
            outer.bytes[ioctl::at_flags_a] |= ioctl::a_no_items;
            outer.run();
            Print inner;
            inner.scalar(type_character, 5, inner_text, item_list_end);
            inner.run();
            Print rest;
            rest.bytes[ioctl::at_flags_a] = 0;
            rest.scalar(type_character, 5, outer_text, item_list_end);
            rzv_ilst(rest.bytes.data() + 32);
            rzv_xend();
            _exit(0);
        });
        EXPECT_EQ(r.status, 16) << ignored;
        EXPECT_EQ(r.out.find("inner"), std::string::npos) << r.out;
        EXPECT_EQ(r.err.find("rzv0902i-u") != std::string::npos, !ignored) << r.err;
    }
}

TEST(ListOutput, ComplexQuadAndLongRecords)
{
    EXPECT_EQ(print_output([](Print &p) {
                  static const float z[2] = {1.5f, -2.0f};
                  p.scalar(type_complex4, 8, z, item_list_end);
              }),
              " (1.50000000,-2.00000000)\n");
    EXPECT_EQ(print_output([](Print &p) {
                  static const std::uint32_t half[4] = {0, 0, 0, 0x3ffe0000}; // REAL(16) 0.5
                  p.scalar(type_real16, 16, half, item_list_end);
              }),
              " 0.50000000000000000000000000000000000\n");
    // A line longer than the buffer of the stream is written in pieces.
    std::string expect;
    for (int i = 0; i < 700; ++i)
        expect += " 123456";
    EXPECT_EQ(print_output([](Print &p) {
                  static std::int32_t v[700];
                  for (std::int32_t &x : v)
                      x = 123456;
                  p.bytes.insert(p.bytes.end(), {item_list_end, type_int4, item_counted, 0});
                  p.word(4);
                  p.pointer(v);
                  p.word(700);
              }),
              expect + "\n");
}

TEST(ListOutput, ArrayGroupsAndVectorSubscripts)
{
    // One item with groups A = (1, 2) and B = (3, 4).
    EXPECT_EQ(print_output([](Print &p) {
                  static const std::int32_t a[2] = {1, 2}, b[2] = {3, 4};
                  p.bytes.insert(p.bytes.end(), {item_array | item_list_end, 0, 1, 2});
                  p.word(2);
                  for (const std::int32_t *g : {a, b}) {
                      p.word(type_int4 << 8);
                      p.word(4);
                      p.pointer(g);
                      p.word(4);
                  }
              }),
              " 1 3 2 4\n");
    // A vector subscript (3, 1, 2) over (10, 20, 30).
    EXPECT_EQ(print_output([](Print &p) {
                  // Element 0 stands before the array: indices count from 1.
                  static const std::int32_t v[4] = {0, 10, 20, 30};
                  static const std::int32_t index[3] = {3, 1, 2};
                  static std::int32_t desc[6] = {};
                  desc[0] = 2 | (type_int4 << 8);
                  desc[1] = 4;
                  desc[2] = 3;
                  desc[4] = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(index));
                  desc[5] = 4;
                  p.bytes.insert(p.bytes.end(), {item_array | item_list_end, 0, 1, 1});
                  p.word(3);
                  p.word(1 | (type_int4 << 8));
                  p.word(4);
                  p.pointer(v);
                  p.pointer(desc);
              }),
              " 30 10 20\n");
    // A zero-trip implied-DO last in the list ends the statement.
    EXPECT_EQ(print_output([](Print &p) {
                  static const std::int32_t one = 7, a[2] = {1, 2};
                  p.scalar(type_int4, 4, &one);
                  p.bytes.insert(p.bytes.end(), {item_array | item_list_end, 0, 1, 1});
                  p.word(0);
                  p.word(type_int4 << 8);
                  p.word(4);
                  p.pointer(a);
                  p.word(4);
              }),
              " 7\n");
}

TEST(ListOutput, DerivedValues)
{
    // Two values {1, 2.5} and {2, 3.5} of a type of INTEGER and REAL.
    EXPECT_EQ(print_output([](Print &p) {
                  struct T {
                      std::int32_t i;
                      float x;
                  };
                  static const T v[2] = {{1, 2.5f}, {2, 3.5f}};
                  p.bytes.insert(p.bytes.end(), {item_list_end, type_derived, item_counted, 0});
                  p.word(8);
                  p.pointer(v);
                  p.word(2);
                  p.word(2);
                  p.scalar(type_int4, 4, nullptr);
                  p.bytes.insert(p.bytes.end(), {0, type_real4, 0, 0});
                  p.word(4);
                  p.word(4);
              }),
              " 1 2.50000000 2 3.50000000\n");
}

// Output edits of one value by a hand-built descriptor.
struct EditCase {
    std::uint8_t type;
    std::int32_t length;
    long double value;
    std::uint8_t code, w, d, e;
    bool option_x;
    const char *expect;
    std::int16_t scale = 0; // kP
    bool plus = false;      // SP
};

std::string edit(const EditCase &c)
{
    FormatWorkArea &a = *rzv_ifca;
    unsigned char bytes[16] = {};
    if (c.type == type_real4) {
        float f = static_cast<float>(c.value);
        std::memcpy(bytes, &f, 4);
    } else if (c.type == type_real8) {
        double d = static_cast<double>(c.value);
        std::memcpy(bytes, &d, 8);
    } else if (c.type == type_real16) {
        __float128 q = static_cast<__float128>(c.value);
        std::memcpy(bytes, &q, 16);
    } else {
        std::int64_t v = static_cast<std::int64_t>(c.value);
        std::memcpy(bytes, &v, 8);
    }
    char out[300];
    std::memset(out, '?', sizeof out);
    rzv_lca.opt_X = c.option_x ? 1 : 0;
    a.desc_slot[0] = c.code;
    a.desc_slot[1] = c.w;
    a.desc_slot[2] = c.d;
    a.desc_slot[3] = c.e;
    a.cur_desc = a.desc_slot;
    a.item_type = c.type;
    a.item_len = c.length;
    a.item_addr = bytes;
    a.rec_pos = out;
    a.scale_factor = c.scale;
    a.edit_modes = c.plus ? 0x02 : 0;
    rzv_iedo();
    a.scale_factor = 0;
    a.edit_modes = 0;
    return std::string(out, c.w);
}

TEST(OutputEdits, Table)
{
    const EditCase cases[] = {
        {type_real4, 4, 0.5L, edit_F, 3, 0, 0, true, " 0."},
        {type_real4, 4, 2.5L, edit_F, 3, 0, 0, true, " 2."},
        {type_real4, 4, 3.5L, edit_F, 3, 0, 0, true, " 4."},
        {type_real4, 4, -0.004L, edit_F, 6, 2, 0, true, " -0.00"},
        {type_real4, 4, 0.5L, edit_F, 2, 1, 0, true, ".5"},
        {type_real4, 4, 0.5L, edit_F, 3, 1, 0, true, "0.5"},
        {type_real8, 8, 1.0e100L, edit_E, 12, 4, 0, true, "  0.1000+101"},
        {type_real4, 4, 123.456L, edit_G, 12, 4, 0, true, "   123.5    "},
        {type_real4, 4, 0.0L, edit_E, 10, 3, 0, true, " 0.000e+00"},
        {type_real4, 4, 0.0L, edit_G, 10, 3, 0, false, "  0.00    "},
        {type_real4, 4, 1234.0L, edit_EN, 12, 3, 0, false, "   1.234E+03"},
        {type_real4, 4, 0.001234L, edit_EN, 12, 3, 0, false, "   1.234E-03"},
        {type_real4, 4, 1234.0L, edit_ES, 12, 3, 0, false, "   1.234E+03"},
        {type_int4, 4, 255, edit_Z_w, 4, 0, 0, true, "  ff"},
        {type_int4, 4, 255, edit_Z_w, 4, 0, 0, false, "  FF"},
        {type_int4, 4, 255, edit_Z_m, 4, 3, 0, true, " 0ff"},
        {type_int4, 4, 255, edit_Z_w, 1, 0, 0, true, "*"},
        {type_int4, 4, -5, edit_I_m, 4, 3, 0, true, "-005"},
        {type_int4, 4, 0, edit_I_m, 3, 0, 0, true, "   "},
        {type_int8, 8, -9223372036854775807LL - 1, edit_I, 20, 0, 0, true, "-9223372036854775808"},
    };
    ChildResult r = run_child([&] {
        ensure_started();
        std::string failures;
        for (const EditCase &c : cases) {
            std::string got = edit(c);
            if (got != c.expect)
                failures += "[" + got + "] for [" + c.expect + "]\n";
        }
        // NaN with F10.3.
        FormatWorkArea &a = *rzv_ifca;
        float nan = __builtin_nanf("");
        char out[10];
        a.desc_slot[0] = edit_F;
        a.desc_slot[1] = 10;
        a.desc_slot[2] = 3;
        a.item_type = type_real4;
        a.item_len = 4;
        a.item_addr = &nan;
        a.rec_pos = out;
        rzv_iedo();
        if (std::string(out, 10) != "NaN       ")
            failures += "[" + std::string(out, 10) + "] for NaN\n";
        std::fputs(failures.c_str(), stdout);
        std::fflush(stdout);
        _exit(0);
    });
    EXPECT_EQ(r.out, "");
}

// A negative zero, and a negative value that rounds to zero, keep their
// minus sign; E and D editing of a zero under kP (k > 0) write k zeros
// before the point.
TEST(OutputEdits, SignedAndScaledZeros)
{
    const long double nz = -0.0L;
    const EditCase cases[] = {
        {type_real4, 4, nz, edit_F, 9, 3, 0, false, "   -0.000"},
        {type_real8, 8, nz, edit_F, 9, 3, 0, false, "   -0.000", 0, true},
        {type_real4, 4, nz, edit_E, 12, 4, 0, false, " -0.0000E+00"},
        {type_real8, 8, nz, edit_ES, 12, 4, 0, false, " -0.0000E+00"},
        {type_real16, 16, nz, edit_EN, 12, 4, 0, false, " -0.0000E+00"},
        {type_real8, 8, nz, edit_D, 12, 4, 0, false, " -0.0000D+00"},
        {type_real8, 8, nz, edit_G, 12, 4, 0, false, "  -0.000    "},
        {type_real16, 16, nz, edit_E, 12, 4, 0, false, " -0.0000E+00"},
        {type_real4, 4, nz, edit_F, 3, 0, 0, false, "-0."},
        {type_real4, 4, nz, edit_F, 2, 0, 0, false, "**"},
        {type_real4, 4, -0.4L, edit_F, 2, 0, 0, false, "**"},
        {type_real4, 4, 0.4L, edit_F, 2, 0, 0, false, "0."},
        {type_real4, 4, -0.0004L, edit_F, 8, 3, 0, false, "  -0.000"},
        {type_real8, 8, -0.0004L, edit_F, 8, 3, 0, false, "  -0.000", 0, true},
        {type_real16, 16, -0.0004L, edit_F, 8, 3, 0, false, "  -0.000"},
        {type_real4, 4, 0.0004L, edit_F, 8, 3, 0, false, "  +0.000", 0, true},
        {type_real4, 4, -0.4L, edit_F, 3, 0, 0, false, "-0."},
        {type_real4, 4, -0.01L, edit_F, 3, 1, 0, false, "-.0"},
        {type_real4, 4, -0.01L, edit_F, 2, 1, 0, false, "**"},
        {type_real4, 4, 0.0L, edit_E, 13, 4, 0, false, "   00.000E+00", 2},
        {type_real4, 4, nz, edit_E, 13, 4, 0, false, "  -00.000E+00", 2},
        {type_real8, 8, 0.0L, edit_E, 13, 4, 0, false, "   000.00E+00", 3},
        {type_real8, 8, 0.0L, edit_E, 13, 4, 0, false, "   0.0000E+00", 1},
        {type_real8, 8, 0.0L, edit_E, 13, 4, 0, false, "   0.0000E+00", -2},
        {type_real8, 8, 0.0L, edit_D, 13, 4, 0, false, "   00.000D+00", 2},
        {type_real16, 16, 0.0L, edit_E, 13, 4, 0, false, "   00.000E+00", 2},
        {type_real4, 4, 0.0L, edit_E, 10, 4, 0, false, "00000.E+00", 5},
        {type_real4, 4, 0.0L, edit_E, 9, 4, 0, false, "*********", 2},
        {type_real4, 4, 0.0L, edit_F, 10, 4, 0, false, "    0.0000", 2},
        {type_real4, 4, 0.0L, edit_ES, 12, 4, 0, false, "  0.0000E+00", 2},
        {type_real4, 4, 0.0L, edit_EN, 12, 4, 0, false, "  0.0000E+00", 2},
        {type_real4, 4, 0.0L, edit_G, 12, 4, 0, false, "   0.000    ", 2},
        // G's fixed form of a zero with one digit keeps the digit.
        {type_real4, 4, 0.0L, edit_G, 5, 1, 0, false, "*****"},
        {type_real4, 4, 0.0L, edit_G, 6, 1, 0, false, "0.    "},
        {type_real8, 8, nz, edit_G, 6, 1, 0, false, "******"},
        {type_real8, 8, nz, edit_G, 7, 1, 0, false, "-0.    "},
        {type_real4, 4, 0.0L, edit_G, 7, 1, 0, false, "+0.    ", 0, true},
        {type_real4, 4, 0.0L, edit_G, 6, 2, 0, false, ".0    "},
        {type_real8, 8, nz, edit_G, 7, 2, 0, false, "-.0    "},
        {type_real4, 4, 0.0L, edit_G_w, 6, 0, 0, false, "0.    "},
        {type_real4, 4, 0.0L, edit_G_w, 5, 0, 0, false, "*****"},
    };
    ChildResult r = run_child([&] {
        ensure_started();
        std::string failures;
        for (const EditCase &c : cases) {
            std::string got = edit(c);
            if (got != c.expect)
                failures += "[" + got + "] for [" + c.expect + "]\n";
        }
        std::fputs(failures.c_str(), stdout);
        std::fflush(stdout);
        _exit(0);
    });
    EXPECT_EQ(r.out, "");
}

TEST(Conversions, IntegersAndDigits)
{
    std::int32_t v = 0;
    EXPECT_EQ(rzv_icdb(4, 1, &v, "2147483648", 10, 0), 1);
    EXPECT_EQ(v, -2147483647 - 1);
    EXPECT_EQ(rzv_icdb(4, 0, &v, "2147483648", 10, 0), 0);
    EXPECT_EQ(rzv_icdb(4, 0, &v, "100000000", 9, 16), 0);
    EXPECT_EQ(rzv_icdb(1, 0, &v, "128", 3, 0), 0);
    char digits[40];
    ConversionRecord r{};
    std::int64_t big = -9223372036854775807LL - 1;
    r.value = &big;
    r.digits = digits;
    rzv_ibtd(&r, type_int8);
    EXPECT_EQ(std::string(digits, r.count), "9223372036854775808");
    std::uint64_t top = ~0ull;
    r.value = &top;
    rzv_ibtd(&r, type_uint8);
    EXPECT_EQ(std::string(digits, r.count), "18446744073709551615");
    EXPECT_EQ(rzv_icbd(-2147483647 - 1, digits, 16, 0), 8);
    EXPECT_EQ(std::string(digits, 8), "80000000");
}

// Binary to decimal: digits and exponent of a REAL(8) value.
std::string digits_of(double x, std::uint8_t mode, int wanted, std::int32_t *n)
{
    char digits[64];
    ConversionRecord r{};
    r.length = 8;
    r.value = &x;
    r.digits = digits;
    r.mode = mode;
    r.wanted = static_cast<std::uint8_t>(wanted);
    rzv_iroc(&r);
    *n = r.exponent;
    return std::string(digits, r.count);
}

TEST(Conversions, BinaryToDecimal)
{
    std::int32_t n;
    EXPECT_EQ(digits_of(0.125, mode_E, 2, &n), "12");
    EXPECT_EQ(digits_of(0.375, mode_E, 2, &n), "38");
    EXPECT_EQ(digits_of(9.9996, mode_E, 3, &n), "100");
    EXPECT_EQ(n, 2);
    EXPECT_EQ(digits_of(0.5, mode_F, 0, &n), "");
    EXPECT_EQ(n, 0);
    double inf = __builtin_inf();
    char d[8];
    ConversionRecord r{};
    r.length = 8;
    r.value = &inf;
    r.digits = d;
    EXPECT_EQ(rzv_iroc(&r), 4);
    EXPECT_EQ(std::string(d, 3), "Inf");
}

// Decimal to binary: the words stored.
int to_binary(int length, const char *digits, std::int32_t e, std::uint32_t out[4])
{
    ConversionRecord r{};
    r.length = static_cast<std::int16_t>(length);
    r.value = out;
    r.digits = const_cast<char *>(digits);
    r.count = static_cast<std::int32_t>(std::strlen(digits));
    r.exponent = e;
    return rzv_iric(&r);
}

TEST(Conversions, DecimalToBinary)
{
    std::uint32_t w[4] = {};
    EXPECT_EQ(to_binary(4, "14013", -44, w), 0);
    EXPECT_EQ(w[0], 1u);
    // From half the smallest subnormal up, the smallest subnormal.
    EXPECT_EQ(to_binary(4, "1", -44, w), 0);
    EXPECT_EQ(w[0], 1u);
    EXPECT_EQ(to_binary(4, "7006492321624085354618647916449580656401309709382578858785341419448955413429303007433190941810607910156251", -45, w), 0);
    EXPECT_EQ(w[0], 1u);
    // Exactly half: ties to even, zero.
    w[0] = 7;
    EXPECT_EQ(to_binary(4, "700649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625", -45, w), 0);
    EXPECT_EQ(w[0], 0u);
    EXPECT_EQ(to_binary(4, "7", -45, w), 8);
    EXPECT_EQ(to_binary(8, "24703282292062328", -323, w), 0);
    EXPECT_EQ(w[0], 1u);
    EXPECT_EQ(w[1], 0u);
    EXPECT_EQ(to_binary(8, "24703282292062327", -323, w), 8);
    EXPECT_EQ(to_binary(4, "34028235", 39, w), 0);
    EXPECT_EQ(w[0], 0x7f7fffffu);
    EXPECT_EQ(to_binary(4, "34028236", 39, w), 4);
    EXPECT_EQ(to_binary(8, "17976931348623157", 309, w), 0);
    EXPECT_EQ(w[0], 0xffffffffu);
    EXPECT_EQ(w[1], 0x7fefffffu);
    EXPECT_EQ(to_binary(8, "18", 309, w), 4);
    EXPECT_EQ(to_binary(16, "2", 4933, w), 4);
    EXPECT_EQ(to_binary(16, "1", 4933, w), 0);
    EXPECT_EQ(to_binary(16, "7", -4965, w), 0);
    EXPECT_EQ(w[0], 1u);
    EXPECT_EQ(w[3], 0u);
    EXPECT_EQ(to_binary(16, "6", -4965, w), 0);
    EXPECT_EQ(w[0], 1u);
    EXPECT_EQ(to_binary(16, "3", -4965, w), 8);
    EXPECT_EQ(to_binary(8, "1000", 1, w), 0);
    EXPECT_EQ(w[1], 0x3ff00000u);
}

// Values a hair below the smallest subnormal, as the digits printed for it
// (17, 9 and 36 significant digits), still give it; values further below
// are underflow.
TEST(Conversions, JustBelowTheSmallestSubnormal)
{
    // From half the smallest subnormal up a value rounds to it; below half
    // it underflows.
    static const struct {
        int length;
        const char *digits;
        std::int32_t e;
        int code;
    } cases[] = {
        {8, "49406564584124654", -323, 0}, // ES25.16 of 2**-1074
        {8, "4940656458412465", -323, 0},  // its list-directed form
        {8, "49406564584124", -323, 0},
        {8, "24703282292062328", -323, 0}, // just above half of it
        {8, "24703282292062327", -323, 8}, // just below half
        {4, "140129846", -44, 0},          // list-directed 2**-149
        {4, "1401298", -44, 0},
        {4, "70064924", -45, 0},
        {4, "7006492", -45, 8},
        {16, "647517511943802511092443895822764655", -4965, 0}, // 2**-16494
        {16, "6475", -4965, 0},
        {16, "32375875597190125554622194791138233", -4965, 0},
        {16, "32375875597190125554622194791138232", -4965, 8},
    };
    for (const auto &c : cases) {
        std::uint32_t w[4] = {7, 7, 7, 7};
        int code = to_binary(c.length, c.digits, c.e, w);
        EXPECT_EQ(code, c.code) << c.digits;
        if (code == 0) {
            EXPECT_EQ(w[0], 1u) << c.digits;
            for (int i = 1; i < c.length / 4; ++i)
                EXPECT_EQ(w[i], 0u) << c.digits;
        }
    }
    std::uint32_t w[4] = {};
    ConversionRecord r{};
    r.length = 8;
    r.sign = 1;
    r.value = w;
    r.digits = const_cast<char *>("49406564584124654");
    r.count = 17;
    r.exponent = -323;
    EXPECT_EQ(rzv_iric(&r), 0);
    EXPECT_EQ(w[0], 1u);
    EXPECT_EQ(w[1], 0x80000000u);
}

// Decimal to binary against the correctly rounded conversions of the C
// library (REAL(4), REAL(8)) and libquadmath (REAL(16)), on the exact
// decimal forms of midpoints between neighbouring values (ties go to even),
// those forms cut short (just below a midpoint) and random digit strings.
struct Decimal {
    std::string digits;
    std::int32_t exponent; // value = 0.digits x 10^exponent
    std::string text() const { return "0." + digits + "e" + std::to_string(exponent); }
};

// The digits of a "%Qe" text.
Decimal decimal_of(const char *e_text)
{
    Decimal d;
    const char *p = e_text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits += *p;
    d.exponent = std::atoi(p + 1) + 1;
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// The exact decimal form of a REAL(4) or REAL(8) midpoint held in binary128
// (at most 1,100 digits).
Decimal exact(__float128 v)
{
    static char text[1200];
    quadmath_snprintf(text, sizeof text, "%.1100Qe", v);
    return decimal_of(text);
}

std::uint64_t random_state = 88172645463325252ull;
std::uint64_t random64()
{
    random_state ^= random_state << 13;
    random_state ^= random_state >> 7;
    random_state ^= random_state << 17;
    return random_state;
}

// The value of the bits and its successor, unless the bits are zero.
template <class F, class Bits> bool neighbours(Bits bits, __float128 *low, __float128 *high)
{
    static_assert(sizeof(F) == sizeof(Bits));
    if (bits == 0)
        return false;
    F a, b;
    std::memcpy(&a, &bits, sizeof a);
    ++bits;
    std::memcpy(&b, &bits, sizeof b);
    *low = a;
    *high = b;
    return true;
}

// rzv_iric's words for d, or a result code in w[0] with the words cleared.
int convert(int length, const Decimal &d, std::uint32_t w[4])
{
    std::memset(w, 0, 16);
    return to_binary(length, d.digits.c_str(), d.exponent, w);
}

TEST(Conversions, DecimalToBinaryIsCorrectlyRounded)
{
    int failures = 0;
    for (int i = 0; i < 1500 && failures < 10; ++i) {
        std::uint64_t r = random64();
        bool real8 = i % 2 == 1;
        __float128 low = 0, high = 0;
        if (real8 ? !neighbours<double>(r & 0x7fefffffffffffffull, &low, &high)
                  : !neighbours<float>(static_cast<std::uint32_t>(r) & 0x7f7fffffu, &low, &high))
            continue;
        Decimal mid = exact((low + high) / 2);
        Decimal below = mid;
        if (below.digits.size() > 20)
            below.digits.resize(20);
        for (const Decimal &d : {mid, below}) {
            std::uint32_t w[4];
            int code = convert(real8 ? 8 : 4, d, w);
            std::uint32_t want[2] = {};
            if (real8) {
                double v = std::strtod(d.text().c_str(), nullptr);
                std::memcpy(want, &v, 8);
            } else {
                float v = std::strtof(d.text().c_str(), nullptr);
                std::memcpy(want, &v, 4);
            }
            if (code != 0 || w[0] != want[0] || w[1] != want[1]) {
                ++failures;
                ADD_FAILURE() << d.text() << " REAL(" << (real8 ? 8 : 4) << ") gives " << code << " " << std::hex
                              << w[1] << " " << w[0] << ", not " << want[1] << " " << want[0];
            }
        }
    }
    for (int i = 0; i < 600 && failures < 10; ++i) {
        Decimal d;
        int count = 1 + static_cast<int>(random64() % 40);
        d.digits += static_cast<char>('1' + random64() % 9);
        for (int k = 1; k < count; ++k)
            d.digits += static_cast<char>('0' + random64() % 10);
        d.exponent = static_cast<std::int32_t>(random64() % 9800) - 4900;
        if (i % 3 == 0)
            d.exponent = static_cast<std::int32_t>(random64() % 80) - 40;
        std::uint32_t w[4];
        int code = convert(16, d, w);
        __float128 v = strtoflt128(d.text().c_str(), nullptr);
        std::uint32_t want[4];
        std::memcpy(want, &v, 16);
        if (code != 0 || std::memcmp(w, want, 16) != 0) {
            ++failures;
            ADD_FAILURE() << d.text() << " REAL(16) gives " << code << " " << std::hex << w[3] << " " << w[2] << " "
                          << w[1] << " " << w[0] << ", not " << want[3] << " " << want[2] << " " << want[1] << " "
                          << want[0];
        }
    }
}

// Binary to decimal against the correctly rounded printing of the C
// library (REAL(4), REAL(8)) and libquadmath (REAL(16)): digit counts up
// to 80, past the kinds' precisions, on random values, subnormals among
// them.
TEST(Conversions, BinaryToDecimalIsCorrectlyRounded)
{
    int failures = 0;
    for (int i = 0; i < 1800 && failures < 10; ++i) {
        int length = i % 3 == 0 ? 4 : i % 3 == 1 ? 8 : 16;
        int wanted = 1 + static_cast<int>(random64() % 80);
        unsigned char value[16] = {};
        char text[160];
        std::uint64_t r = random64();
        if (length == 4) {
            std::uint32_t bits = static_cast<std::uint32_t>(r) & 0x7f7fffffu;
            float v;
            std::memcpy(&v, &bits, 4);
            std::memcpy(value, &bits, 4);
            std::snprintf(text, sizeof text, "%.*e", wanted - 1, static_cast<double>(v));
        } else if (length == 8) {
            std::uint64_t bits = r & 0x7fefffffffffffffull;
            double v;
            std::memcpy(&v, &bits, 8);
            std::memcpy(value, &bits, 8);
            std::snprintf(text, sizeof text, "%.*e", wanted - 1, v);
        } else {
            std::uint64_t high = random64() & 0x7ffeffffffffffffull;
            std::memcpy(value, &r, 8);
            std::memcpy(value + 8, &high, 8);
            __float128 v;
            std::memcpy(&v, value, 16);
            quadmath_snprintf(text, sizeof text, "%.*Qe", wanted - 1, v);
        }
        Decimal want = decimal_of(text);
        char digits[96];
        ConversionRecord c{};
        c.length = static_cast<std::int16_t>(length);
        c.value = value;
        c.digits = digits;
        c.mode = mode_E;
        c.wanted = static_cast<std::uint8_t>(wanted);
        rzv_iroc(&c);
        std::string got(digits, static_cast<std::size_t>(c.count));
        if (got.empty())
            got = "0";
        while (got.size() > 1 && got.back() == '0')
            got.pop_back();
        if (got != want.digits || (c.exponent != want.exponent && want.digits != "0")) {
            ++failures;
            ADD_FAILURE() << text << " REAL(" << length << ") to " << wanted << " digits gives 0." << got << "e"
                          << c.exponent;
        }
    }
}

} // namespace
