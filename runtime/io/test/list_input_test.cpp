// List-directed READ from standard input through rzv_ilst.
#include "child.h"
#include "format_statement.h"
#include "rzv/common_area.h"
#include "rzv/io_control.h"
#include "runtime.h"
#include "unit.h"
#include "work_area.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace rzv;

// A READ (*, *) statement with the extended words and its inline items.
struct Read {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(48, 0);
    std::int32_t unit = ioctl::default_input;
    std::int32_t unfilled = -1;
    std::int32_t iostat = -99;
    explicit Read(bool with_iostat = false)
    {
        bytes[ioctl::at_flags_a] = ioctl::a_first_call;
        bytes[ioctl::at_flags_b] = ioctl::b_default_unit | ioctl::b_extended;
        put(ioctl::at_unit, &unit);
        put(ioctl::at_unfilled, &unfilled);
        if (with_iostat)
            put(ioctl::at_iostat, &iostat);
    }
    template <class T> void put(std::uint32_t at, T v) { std::memcpy(bytes.data() + at, &v, sizeof v); }
    void word(std::int32_t v)
    {
        bytes.resize(bytes.size() + 4);
        std::memcpy(bytes.data() + bytes.size() - 4, &v, 4);
    }
    void scalar(std::uint8_t type, std::int32_t length, void *p, std::uint8_t flags = 0, std::int32_t count = 0)
    {
        bytes.push_back(flags);
        bytes.push_back(type);
        bytes.push_back(count ? item_counted : 0);
        bytes.push_back(0);
        word(length);
        word(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(p)));
        if (count)
            word(count);
    }
    std::int32_t run() { return rzv_ilst(bytes.data()); }
};

// Runs body in a child whose standard input holds input; body prints its
// findings on standard output.
ChildResult with_input(const std::string &input, void (*body)())
{
    static std::string text;
    static void (*run)();
    text = input;
    run = body;
    return run_child([] {
        char name[] = "/tmp/rzv_ld_in_XXXXXX";
        int fd = mkstemp(name);
        if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            _exit(3);
        lseek(fd, 0, SEEK_SET);
        dup2(fd, 0);
        unlink(name);
        ensure_started();
        run();
        std::fflush(stdout);
        _exit(0);
    });
}

TEST(ListInput, NullValuesRepeatsAndSlash)
{
    ChildResult r = with_input("1,,3\n3*7\n1 2 /\n", [] {
        std::int32_t i = -1, j = -1, k = -1;
        Read a;
        a.scalar(type_int4, 4, &i);
        a.scalar(type_int4, 4, &j);
        a.scalar(type_int4, 4, &k, item_list_end);
        std::int32_t c1 = a.run();
        std::printf("%d %d %d %d %d\n", c1, i, j, k, a.unfilled);
        std::int32_t v[3] = {};
        Read b;
        b.scalar(type_int4, 4, v, item_list_end, 3);
        b.run();
        std::printf("%d %d %d\n", v[0], v[1], v[2]);
        std::int32_t x = 0, y = 0, z = -5;
        Read c;
        c.scalar(type_int4, 4, &x);
        c.scalar(type_int4, 4, &y);
        c.scalar(type_int4, 4, &z, item_list_end);
        c.run();
        std::printf("%d %d %d %d\n", x, y, z, c.unfilled);
    });
    EXPECT_EQ(r.out, "0 1 -1 3 1\n7 7 7\n1 2 -5 1\n");
    EXPECT_EQ(r.err, "");
}

TEST(ListInput, CharactersAndComplex)
{
    ChildResult r = with_input("'IT''S'\n(1.5, -2.0)\n1.5\n", [] {
        char s[6];
        Read a;
        a.scalar(type_character, 6, s, item_list_end);
        a.run();
        std::printf("[%.6s]\n", s);
        float z[2] = {};
        Read b;
        b.scalar(type_complex4, 8, z, item_list_end);
        b.run();
        std::printf("%g %g\n", z[0], z[1]);
        float w[2] = {9, 9};
        Read c;
        c.scalar(type_complex4, 8, w, item_list_end);
        c.run();
        std::printf("%g %g\n", w[0], w[1]);
    });
    EXPECT_EQ(r.out, "[IT'S  ]\n1.5 -2\n1.5 0\n");
    EXPECT_EQ(r.err, "");
}

TEST(ListInput, ComplexMessageWithoutOptionX)
{
    ChildResult r = with_input("1.5\n", [] {
        rzv_lca.opt_X = 0;
        float w[2] = {9, 9};
        Read c;
        c.scalar(type_complex4, 8, w, item_list_end);
        c.run();
        std::printf("%g %g\n", w[0], w[1]);
    });
    EXPECT_EQ(r.out, "1.5 0\n");
    EXPECT_NE(r.err.find("rzv1203i-w Invalid COMPLEX input (unit= 5)."), std::string::npos) << r.err;
}

TEST(ListInput, RepeatCountZero)
{
    ChildResult r = with_input("0*5\n", [] {
        std::int32_t i = 0;
        Read a;
        a.scalar(type_int4, 4, &i, item_list_end);
        a.run();
    });
    EXPECT_NE(r.err.find("rzv0185i-e The invalid REPEAT count was detected in LIST-DIRECTED or NAMELIST input "
                         "data (unit= 5).\n0*5\n"),
              std::string::npos)
        << r.err;
}

TEST(ListInput, RangesAndSpecials)
{
    ChildResult r = with_input("99999999999\n99999999999\n-2147483648\n3.4028235E38 3.4028236E38\nINF -Inf NaN\n",
                               [] {
                                   std::int32_t i = 0;
                                   Read a;
                                   a.scalar(type_int4, 4, &i, item_list_end);
                                   a.run();
                                   std::printf("%d\n", i);
                                   Read b(true);
                                   b.scalar(type_int4, 4, &i, item_list_end);
                                   b.run();
                                   std::printf("%d\n", b.iostat);
                                   Read c;
                                   c.scalar(type_int4, 4, &i, item_list_end);
                                   c.run();
                                   std::printf("%d\n", i);
                                   std::uint32_t f[2] = {};
                                   Read d;
                                   d.scalar(type_real4, 4, f, item_list_end, 2);
                                   d.run();
                                   std::printf("%08x %08x\n", f[0], f[1]);
                                   std::uint32_t s[3] = {};
                                   Read e;
                                   e.scalar(type_real4, 4, s, item_list_end, 3);
                                   e.run();
                                   std::printf("%08x %08x %08x\n", s[0], s[1], s[2]);
                               });
    EXPECT_EQ(r.out, "2147483647\n171\n-2147483648\n7f7fffff 7f7fffff\n7f800000 ff800000 7fffffff\n");
    EXPECT_NE(r.err.find("rzv0171i-e Integer(kind=1), integer(kind=2) or integer(kind=4) number "
                         "(99999999999) is out of range (unit= 5)."),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("rzv0176i-e Real number (3.4028236e38) is out of range (unit= 5)."), std::string::npos)
        << r.err;
}

TEST(ListInput, Integer8OutOfRange)
{
    ChildResult r = with_input("99999999999999999999\n", [] {
        std::int64_t i = 0;
        Read a;
        a.scalar(type_int8, 8, &i, item_list_end);
        a.run();
        std::printf("%llx\n", static_cast<unsigned long long>(i));
    });
    EXPECT_EQ(r.out, "7fffffffffffffff\n");
    EXPECT_NE(r.err.find("rzv0172i-e Integer(kind=8) number (99999999999999999999) is out of range (unit= 5)."),
              std::string::npos)
        << r.err;
}

TEST(ListInput, LongValueAndEndOfFile)
{
    std::string text(299, '0');
    text += "5\n";
    ChildResult r = with_input(text, [] {
        std::int32_t i = 0, j = 4;
        Read a;
        a.scalar(type_int4, 4, &i, item_list_end);
        a.run();
        Read b(true);
        b.put(ioctl::at_end, 1);
        b.scalar(type_int4, 4, &j, item_list_end);
        std::int32_t code = b.run();
        std::printf("%d %d %d %d\n", i, code, b.iostat, j);
    });
    EXPECT_EQ(r.out, "5 1 -1 4\n");
    EXPECT_EQ(r.err, "");
}

// Input edits of one field by a hand-built descriptor.
struct InputCase {
    const char *field;
    std::uint8_t code, d;
    std::int16_t scale;
    bool blank_null;
    std::uint8_t radix;
    std::uint8_t type;
    double expect;
};

TEST(InputEdits, Table)
{
    static const InputCase cases[] = {
        {"  -1.5E+2", edit_F, 2, 0, false, 0, type_real4, -150.0},
        {"150", edit_F, 1, 0, false, 0, type_real4, 15.0},
        {"150", edit_F, 1, 2, false, 0, type_real4, 0.15},
        {"1.5E2", edit_F, 1, 2, false, 0, type_real4, 150.0},
        {" 1 2", edit_I, 0, 0, true, 0, type_int4, 12},
        {" 1 2", edit_I, 0, 0, false, 0, type_int4, 102},
        {"1 2 ", edit_F, 0, 0, true, 0, type_real8, 12},
        {"1 2 ", edit_F, 0, 0, false, 0, type_real8, 1020},
        {"1.5E", edit_F, 0, 0, false, 0, type_real8, 1.5},
        {"1.5+", edit_F, 0, 0, false, 0, type_real8, 1.5},
        {"1.5E", edit_F, 0, 2, false, 0, type_real8, 1.5},
        {"15E ", edit_F, 1, 0, false, 0, type_real8, 1.5},
        {"0E99999", edit_F, 0, 0, false, 0, type_real8, 0},
        {"  ff", edit_I, 0, 0, false, 16, type_int4, 255},
        {"    ", edit_F, 0, 0, false, 0, type_real8, 0},
    };
    ChildResult r = run_child([] {
        ensure_started();
        FormatWorkArea &a = *rzv_ifca;
        for (const InputCase &c : cases) {
            char field[16];
            std::size_t w = std::strlen(c.field);
            std::memcpy(field, c.field, w);
            unsigned char value[8];
            std::memset(value, 0x55, sizeof value);
            a.desc_slot[0] = c.code;
            a.desc_slot[1] = static_cast<std::uint8_t>(w);
            a.desc_slot[2] = c.d;
            a.cur_desc = a.desc_slot;
            a.scale_factor = c.scale;
            a.edit_modes = c.blank_null ? 1 : 0;
            a.radix = c.radix;
            a.item_type = c.type;
            a.item_len = c.type == type_real4 || c.type == type_int4 ? 4 : 8;
            a.item_addr = value;
            a.rec_pos = field;
            a.rec_end = field + w;
            a.format_flags = 0;
            rzv_iedi();
            double got;
            if (c.type == type_real4) {
                float f;
                std::memcpy(&f, value, 4);
                got = f;
            } else if (c.type == type_real8) {
                std::memcpy(&got, value, 8);
            } else {
                std::int32_t i;
                std::memcpy(&i, value, 4);
                got = i;
            }
            if (!(got == c.expect || (got - c.expect < 1e-6 && c.expect - got < 1e-6)))
                std::printf("[%s] gives %g, not %g\n", c.field, got, c.expect);
        }
        std::fflush(stdout);
        _exit(0);
    });
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

// A READ of text from an internal file, list-directed when format is null,
// into one item of type; the IOSTAT= value when iostat is set, the bytes of
// the item after the statement and what the run time printed.
struct TextRead {
    std::int32_t iostat;
    std::uint64_t bits;
    std::string out;
};

TextRead read_text(const char *text, const char *format, std::uint8_t type, bool iostat)
{
    static char record[1000];
    static std::uint64_t value;
    std::memset(record, ' ', sizeof record);
    std::size_t n = std::strlen(text);
    std::memcpy(record, text, n);
    value = 0x5555555555555555ull;
    std::int32_t length = type == type_real8 ? 8 : 4;
    FormatStatement s{format, format != nullptr, {{type, length, &value}}};
    s.internal = record;
    s.internal_length = format || n > 20 ? static_cast<std::int32_t>(n) : 20;
    s.read = true;
    s.with_iostat = iostat;
    s.list_directed = format == nullptr;
    s.dump = {{&value, 8}};
    FormatRun r = run_statement(s);
    TextRead t{r.iostat, 0, r.out};
    if (r.record.size() >= 8)
        std::memcpy(&t.bits, r.record.data() + r.record.size() - 8, 8);
    if (length == 4)
        t.bits &= 0xffffffffu;
    return t;
}

// A sign, a point or an exponent letter or sign without digits reads as
// if the missing digits were zeros; a character out of place is still 173.
struct Malformed {
    const char *text;
    const char *format; // null: list-directed
    std::uint8_t type;
    std::int32_t iostat;
    std::uint64_t bits; // when iostat is 0
};

const Malformed malformed[] = {
    {"--3", nullptr, type_int4, 0, 0xfffffffdu},
    {"+", nullptr, type_int4, 0, 0},
    {"-", nullptr, type_int4, 0, 0},
    {"1e", nullptr, type_real4, 0, 0x3f800000u},
    {"1e+", nullptr, type_real4, 0, 0x3f800000u},
    {".", nullptr, type_real4, 0, 0},
    {"-.", nullptr, type_real8, 0, 0},
    {"--1.5", nullptr, type_real8, 0, 0xbff8000000000000ull},
    {"1e      ", "(F8.2)", type_real4, 0, 0x3c23d70au},
    {"    -1.e", "(F8.2)", type_real4, 0, 0xbf800000u},
    {"1.5E", "(F4.0)", type_real8, 0, 0x3ff8000000000000ull},
    {"1.5+", "(F4.0)", type_real8, 0, 0x3ff8000000000000ull},
    {"  E5", "(F4.0)", type_real4, 0, 0},
    {"-    ", "(I5)", type_int4, 0, 0},
    {"+    ", "(I5)", type_int4, 0, 0},
    {"  -  ", "(I5)", type_int4, 0, 0},
    {" 0-3", "(I4)", type_int4, 0, 0xfffffffdu},
    {"1E0+2", "(F5.0)", type_real4, 0, 0x42c80000u},
    {"1E- 02", "(F6.0)", type_real4, 0, 0x3c23d70au},
    {"1e+-2", nullptr, type_real4, 173, 0},
    {"1-2-3", "(F5.0)", type_real4, 173, 0},
    {"1.5.", nullptr, type_real4, 173, 0},
    {"1e2.5", "(F5.0)", type_real4, 173, 0},
    {"5-", "(I2)", type_int4, 173, 0},
};

TEST(InputEdits, SignsPointsAndExponentsWithoutDigits)
{
    for (const Malformed &m : malformed) {
        TextRead t = read_text(m.text, m.format, m.type, true);
        EXPECT_EQ(t.iostat, m.iostat) << "[" << m.text << "] " << (m.format ? m.format : "*") << "\n" << t.out;
        if (m.iostat == 0) {
            EXPECT_EQ(t.bits, m.bits) << std::hex << "[" << m.text << "] " << t.bits;
        }
        EXPECT_EQ(t.out, "") << m.text;
    }
}

TEST(InputEdits, WellFormedNumbersStillRead)
{
    struct Good {
        const char *text;
        const char *format;
        std::uint8_t type;
        std::uint64_t bits;
    };
    static const Good good[] = {
        {"-3", nullptr, type_int4, 0xfffffffdu},       {"+5", nullptr, type_int4, 5},
        {"1e5", nullptr, type_real4, 0x47c35000u},     {"-.5", nullptr, type_real4, 0xbf000000u},
        {"  1e-2", "(F6.2)", type_real4, 0x38d1b717u}, {" - 1.5", "(F6.0)", type_real4, 0xbfc00000u},
        {"1.5+1", "(F5.0)", type_real4, 0x41700000u},  {"     ", "(F5.0)", type_real4, 0},
        {"  - 3", "(I5)", type_int4, 0xfffffffdu},     {"     ", "(I5)", type_int4, 0},
    };
    for (const Good &g : good) {
        TextRead t = read_text(g.text, g.format, g.type, true);
        EXPECT_EQ(t.iostat, 0) << g.text << "\n" << t.out;
        EXPECT_EQ(t.bits, g.bits) << std::hex << "[" << g.text << "] " << t.bits;
    }
}

TEST(InputEdits, MalformedNumberWithoutIostatIsAWarningAndItsCorrection)
{
    struct Corrected {
        const char *text;
        const char *format;
        std::uint8_t type;
        std::uint64_t bits;
        const char *message;
    };
    static const Corrected corrected[] = {
        // No message: a second leading sign, a lone sign and an empty
        // exponent are not errors.
        {"--3", nullptr, type_int4, 0xfffffffdu, nullptr},
        {"+", nullptr, type_int4, 0, nullptr},
        {"1.5E", "(F4.0)", type_real8, 0x3ff8000000000000ull, nullptr},
        {"1.5+", "(F4.0)", type_real8, 0x3ff8000000000000ull, nullptr},
        // The bad character reads as 0: 1e+02 and 50.
        {"1e+-2", nullptr, type_real4, 0x42c80000u, "rzv0173i-w Invalid decimal character - was detected"},
        {"5-", "(I2)", type_int4, 50, "rzv0173i-w Invalid decimal character - was detected"},
        // I, N and F each read as 0: 0001.
        {"INF1", "(F4.0)", type_real4, 0x3f800000u, "rzv0173i-w Invalid decimal character I was detected"},
    };
    for (const Corrected &c : corrected) {
        TextRead t = read_text(c.text, c.format, c.type, false);
        EXPECT_EQ(t.bits, c.bits) << std::hex << "[" << c.text << "] " << t.bits;
        if (c.message) {
            EXPECT_NE(t.out.find(c.message), std::string::npos) << t.out;
        } else {
            EXPECT_EQ(t.out, "") << c.text;
        }
    }
}

// Digits past 10 (REAL(4)) and 17 (REAL(8)) decide the rounding: values
// just below, at and just above the midpoint of two neighbours, by
// F, E, D and G editing and list-directed.
TEST(InputEdits, EveryDigitDecidesTheRounding)
{
    struct Long {
        const char *text;
        std::uint8_t type;
        std::uint64_t bits;
    };
    std::string pad(800, '0');
    static std::string beyond = "1.00000000000000011102230246251565404236316680908203125" + pad + "1";
    static std::string tie = "1.00000000000000011102230246251565404236316680908203125" + pad;
    const Long cases[] = {
        {"123456789.01229999959", type_real8, 0x419d6f34540c985full},
        {"1.0000000596046447754", type_real4, 0x3f800001u},
        {"1.0000000596046447753", type_real4, 0x3f800000u},
        {"1.000000059604644775390625", type_real4, 0x3f800000u},
        {"1.000000178813934326171875", type_real4, 0x3f800002u},
        {"-1.0000000596046447754e-3", type_real4, 0xba83126fu},
        {"0.0000000000000000000000000000000000000000000007006492321624085354618647916449580656401309709382578858785342",
         type_real4, 0x1u},
        {"-0.7006492321624085354618647916449580656401309709382578858785341e-45", type_real4, 0x0u},
        {beyond.c_str(), type_real8, 0x3ff0000000000001ull},
        {tie.c_str(), type_real8, 0x3ff0000000000000ull},
    };
    // Fields are at most 255 wide: the longer texts are read list-directed.
    static const char *const formats[] = {nullptr, "(F255.0)", "(E255.30)", "(D255.0)", "(G255.0)"};
    for (const Long &c : cases)
        for (const char *format : formats) {
            if (format && std::strlen(c.text) > 255)
                continue;
            TextRead t = read_text(c.text, format, c.type, true);
            EXPECT_EQ(t.iostat, 0) << c.text << "\n" << t.out;
            EXPECT_EQ(t.bits, c.bits) << std::hex << c.text << " " << (format ? format : "*") << " " << t.bits;
        }
}

// A real field without a significant digit is zero in all its bytes,
// whatever its sign and exponent; INF and NAN followed only by blanks are
// the special values with the field's sign, other spellings are error 173.
TEST(InputEdits, ZerosWithoutDigitsAndSpecialValues)
{
    static const Malformed rows[] = {
        {"-0", nullptr, type_real4, 0, 0},
        {"-0.0", nullptr, type_real8, 0, 0},
        {"-0E5", nullptr, type_real8, 0, 0},
        {" -0.00", "(F6.2)", type_real4, 0, 0},
        {"-", nullptr, type_real8, 0, 0},
        {"   -", "(F4.0)", type_real4, 0, 0},
        {"-0E99999", nullptr, type_real8, 0, 0},
        {"-.E-3", "(F5.0)", type_real8, 0, 0},
        {"0", nullptr, type_real4, 0, 0},
        {"-0", nullptr, type_int4, 0, 0},
        {"INF", "(F3.0)", type_real4, 0, 0x7f800000u},
        {"-Inf ", "(F5.0)", type_real8, 0, 0xfff0000000000000ull},
        {" nan", nullptr, type_real4, 0, 0x7fffffffu},
        {"-NaN", nullptr, type_real8, 0, 0xffffffffffffffffull},
        {"INFINITY", nullptr, type_real4, 173, 0},
        {"-Infinity", "(F9.0)", type_real8, 173, 0},
        {"NaN(q1)", nullptr, type_real4, 173, 0},
        {"nan()", "(F5.0)", type_real8, 173, 0},
        {"Infin", nullptr, type_real4, 173, 0},
        {"IN", "(F2.0)", type_real4, 173, 0},
        {"INF1", "(F4.0)", type_real4, 173, 0},
    };
    for (const Malformed &m : rows) {
        TextRead t = read_text(m.text, m.format, m.type, true);
        EXPECT_EQ(t.iostat, m.iostat) << "[" << m.text << "] " << (m.format ? m.format : "*") << "\n" << t.out;
        if (m.iostat == 0) {
            EXPECT_EQ(t.bits, m.bits) << std::hex << "[" << m.text << "] " << t.bits;
        }
    }
}

} // namespace
