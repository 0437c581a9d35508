// The formatted statement entries: failed identification, ADVANCE= checks
// and a statement without items.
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
