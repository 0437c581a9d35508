// The formatted statement entries: failed identification, ADVANCE= checks,
// a statement without items and the count of ENCODE and DECODE.
#include "child.h"
#include "rzv/common_area.h"
#include "rzv/io_control.h"
#include "runtime.h"
#include "unit.h"
#include "work_area.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace rzv;

// WRITE (unit, FMT=code, ADVANCE=advance [, SIZE=size]) with no items.
struct Write {
    alignas(4) std::uint8_t bytes[48] = {};
    std::int32_t unit;
    std::uint8_t code[2] = {1, 4};
    std::uint8_t advance[12] = {};
    std::int32_t size = -1;
    std::int32_t iostat = -1;
    Write(std::int32_t u, const char *text, bool with_size, bool with_iostat = false) : unit(u)
    {
        bytes[ioctl::at_flags_a] = ioctl::a_first_call | ioctl::a_no_items | ioctl::a_ends;
        bytes[ioctl::at_flags_b] = ioctl::kind_write | ioctl::b_extended;
        put(bytes, ioctl::at_unit, &unit);
        put(bytes, ioctl::at_format, code);
        put(bytes, ioctl::at_advance, advance);
        if (with_iostat)
            put(bytes, ioctl::at_iostat, &iostat);
        if (text) {
            put(advance, ioctl::advance_text, text);
            std::int32_t n = static_cast<std::int32_t>(std::strlen(text));
            std::memcpy(advance + ioctl::advance_length, &n, 4);
        }
        if (with_size)
            put(advance, ioctl::advance_size, &size);
    }
    template <class T> static void put(std::uint8_t *at, std::uint32_t off, T v) { std::memcpy(at + off, &v, sizeof v); }
};

ChildResult run_write(const char *text, bool with_size)
{
    static const char *t;
    static bool s;
    t = text;
    s = with_size;
    return run_child([] {
        ensure_started();
        Write w(6, t, s);
        std::int32_t r = rzv_isfm(w.bytes);
        std::printf("[%d]", r);
        std::fflush(stdout);
        _exit(0);
    });
}

TEST(FormattedEntries, AdvanceChecks)
{
    ChildResult no = run_write(" no ", false);
    EXPECT_EQ(no.err, "");
    EXPECT_EQ(no.out, "[0]");
    ChildResult yes = run_write("YES", false);
    EXPECT_EQ(yes.out, "\n[0]");
    ChildResult bad = run_write("NOT", false);
    EXPECT_NE(bad.err.find("rzv1112i-e The value of the ADVANCE specifier in an I/O statement is invalid (unit= 6)."),
              std::string::npos)
        << bad.err;
    ChildResult size = run_write("YES", true);
    EXPECT_NE(size.err.find("rzv1113i-e The SIZE specifier in an I/O statement must not be specified when the "
                            "value of the ADVANCE specifier is yes (unit= 6)."),
              std::string::npos)
        << size.err;
}

TEST(FormattedEntries, LaterCallAfterFailedIdentification)
{
    ChildResult r = run_child([] {
        ensure_started();
        Write w(-1, nullptr, false, true);
        w.bytes[ioctl::at_flags_a] = ioctl::a_first_call;
        std::int32_t first = rzv_isfm(w.bytes);
        std::uint8_t item[12] = {item_list_end, type_int4, 0, 0};
        std::int32_t later = rzv_isfm(item);
        std::uint8_t end_only = ioctl::a_end_only;
        std::int32_t last = rzv_isfm(&end_only);
        std::printf("%d %d %d %d", first, later, last, w.iostat);
        std::fflush(stdout);
        _exit(0);
    });
    EXPECT_EQ(r.out, "0 0 0 81");
    EXPECT_EQ(r.err, "");
}

} // namespace

namespace {

// ENCODE (count, '(text)', buffer) value into a buffer of 4 characters,
// or DECODE of value from "  12": the buffer with the 8 bytes after it,
// the value and what the run time printed.
std::string run_encode(std::int32_t count, const char *text, bool decode)
{
    static std::int32_t c;
    static const char *t;
    static bool d;
    c = count;
    t = text;
    d = decode;
    ChildResult r = run_child([] {
        ensure_started();
        alignas(4) static std::uint8_t block[64];
        alignas(4) static std::uint8_t format[12];
        alignas(4) static std::uint8_t buffer[16];
        static char storage[12];
        static std::int32_t value;
        std::memcpy(storage, d ? "  1234567890" : "############", sizeof storage);
        value = d ? -1 : 42;
        char *data = storage;
        std::int32_t length = 4, n = static_cast<std::int32_t>(std::strlen(t)), four = 4;
        std::memcpy(format + ioctl::at_fd_text, &t, 4);
        std::memcpy(format + ioctl::at_fd_length, &n, 4);
        buffer[ioctl::at_ifd_type] = type_character;
        buffer[ioctl::at_ifd_attributes] = 0x04;
        std::memcpy(buffer + ioctl::at_ifd_length, &length, 4);
        std::memcpy(buffer + ioctl::at_ifd_address, &data, 4);
        std::memcpy(buffer + ioctl::at_ifd_count, &c, 4);
        block[ioctl::at_flags_a] = ioctl::a_first_call;
        block[ioctl::at_flags_b] = (d ? ioctl::kind_read : ioctl::kind_write) | 0x40;
        const void *where = buffer, *f = format, *a = &value;
        std::memcpy(block + ioctl::at_unit, &where, 4);
        std::memcpy(block + ioctl::at_format, &f, 4);
        std::uint8_t *item = block + ioctl::at_items;
        item[0] = item_batch_end | item_list_end;
        item[1] = type_int4;
        std::memcpy(item + 4, &four, 4);
        std::memcpy(item + 8, &a, 4);
        rzv_iedf(block);
        std::printf("[%.12s] %d", storage, value);
        std::fflush(stdout);
        _exit(0);
    });
    return r.out + "|" + r.err;
}

// A count below zero or past the buffer's end is message 131 before any
// character moves: nothing is written or read beyond the buffer.
TEST(FormattedEntries, EncodeCountStaysInTheBuffer)
{
    const std::string end = "rzv0131i-e The end of the character variable in an internal file I/O statement "
                            "was detected.\ntaken to (standard) corrective action, execution continuing.\n";
    const std::string long_item = "rzv0133i-e The length of an output list item must not exceed that of a "
                                  "logical record (unit=internal).\ntaken to (standard) corrective action, "
                                  "execution continuing.\n";
    struct Case {
        std::int32_t count;
        const char *format;
        bool decode;
        std::string expected;
    } cases[] = {
        {4, "(I4)", false, "[  42########] 42|"},
        {3, "(I4)", false, "[    ########] 42|" + long_item},
        {0, "(I2)", false, "[    ########] 42|" + long_item},
        {12, "(I10)", false, "[############] 42|" + end},
        {-3, "(I2)", false, "[############] 42|" + end},
        {4, "(I4)", true, "[  1234567890] 12|"},
        {12, "(I8)", true, "[  1234567890] -1|" + end},
        {-3, "(I4)", true, "[  1234567890] -1|" + end},
        // One record: a second is past the count.
        {4, "(I4/)", false, "[  42########] 42|" + end},
        {4, "(/I4)", true, "[  1234567890] -1|" + end},
    };
    for (const Case &c : cases)
        EXPECT_EQ(run_encode(c.count, c.format, c.decode), c.expected) << c.count << " " << c.format;
}

} // namespace
