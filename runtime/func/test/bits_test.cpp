// Bit intrinsics: single bits, fields, shifts, rotations, zero extension.
#include "intrinsic_lib.h"
#include "monitor_stub.h"

#include <string>

namespace {

using FuncBits = MonitorFixture;

constexpr std::int64_t min64 = INT64_MIN;

// One call of a two- or three-argument entry with the result widened, the
// report it gives (0 none) and that report's name insert.
struct BitCase {
    const char *what;
    std::int64_t got;
    std::int64_t want;
    std::int32_t report;
    const char *insert;
};

template <class R, class A, class B> std::int64_t call(R (*f)(const A *, const B *), A a, B b)
{
    return f(&a, &b);
}
template <class R, class A, class B, class C> std::int64_t call(R (*f)(const A *, const B *, const C *), A a, B b, C c)
{
    return f(&a, &b, &c);
}

void check(const BitCase &c, const std::vector<Report> &before, const std::vector<Report> &after)
{
    EXPECT_EQ(c.got, c.want) << c.what;
    if (c.report == 0) {
        EXPECT_EQ(after.size(), before.size()) << c.what;
        return;
    }
    ASSERT_EQ(after.size(), before.size() + 1) << c.what;
    EXPECT_EQ(after.back().number, c.report) << c.what;
    if (c.insert) {
        ASSERT_EQ(after.back().texts.size(), 1u) << c.what;
        EXPECT_EQ(after.back().texts[0], c.insert) << c.what;
    } else {
        EXPECT_EQ(after.back().insert_count, 0) << c.what;
    }
}

#define BIT_CASE(expr, want, report, insert)       \
    [&] {                                          \
        auto before = reports;                     \
        BitCase c{#expr, (expr), want, report, insert}; \
        check(c, before, reports);                 \
    }()

TEST_F(FuncBits, EveryFormAgainstItsEdges)
{
    using i8 = std::int8_t;
    using i16 = std::int16_t;
    using i32 = std::int32_t;
    using i64 = std::int64_t;
    // Single bits.
    BIT_CASE(call(f_ibset, i32{0}, i32{31}), INT32_MIN, 0, nullptr);
    BIT_CASE(call(f_ibset, i32{0}, i32{32}), 0, 257, "IBSET");
    BIT_CASE(call(f_ibstj, i64{0}, i32{63}), min64, 0, nullptr);
    BIT_CASE(call(f_ibst8, i64{0}, i64{40}), i64{1} << 40, 0, nullptr);
    BIT_CASE(call(f_ibcr8, i64{-1}, i64{1} << 32), -1, 257, "IBCLR");
    BIT_CASE(call(f_ibcr1, i8{-1}, i32{7}), 127, 0, nullptr);
    BIT_CASE(call(f_ibcr2, i16{-1}, i32{-1}), -1, 257, "IBCLR");
    BIT_CASE(call(f_ibchn, i32{5}, i32{0}), 4, 0, nullptr);
    BIT_CASE(call(f_ibchn8, i64{0}, i32{64}), 0, 257, "IBCHNG");
    BIT_CASE(call(f_btest, i32{-1}, i32{31}), 1, 0, nullptr);
    BIT_CASE(call(f_btst18, i8{1}, i32{0}), 1, 0, nullptr);
    BIT_CASE(call(f_btstj, i64{1} << 40, i32{40}), 1, 0, nullptr);
    BIT_CASE(call(f_btst2, i16{1}, i32{16}), 0, 257, "BTEST");
    // Fields.
    BIT_CASE(call(f_ibits, i32{-1}, i32{0}, i32{32}), -1, 0, nullptr);
    BIT_CASE(call(f_ibits, i32{255}, i32{4}, i32{4}), 15, 0, nullptr);
    BIT_CASE(call(f_ibits, i32{5}, i32{0}, i32{2}), 1, 0, nullptr);
    BIT_CASE(call(f_ibits, i32{-1}, i32{4}, i32{4}), 15, 0, nullptr);
    BIT_CASE(call(f_ibits, i32{7}, i32{32}, i32{0}), 0, 0, nullptr);
    BIT_CASE(call(f_ibits, i32{7}, i32{33}, i32{0}), 0, 1372, "POS");
    BIT_CASE(call(f_ibits, i32{7}, i32{30}, i32{3}), 0, 1372, "LEN");
    BIT_CASE(call(f_ibitsj, i64{0xF} << 30, i32{30}, i32{4}), 15, 0, nullptr);
    BIT_CASE(call(f_ibits1, i8{-1}, i32{6}, i32{2}), 3, 0, nullptr);
    // ISHFT.
    BIT_CASE(call(f_ishft, i32{5}, i32{3}), 40, 0, nullptr);
    BIT_CASE(call(f_ishft, i32{-1}, i32{-3}), 536870911, 0, nullptr);
    BIT_CASE(call(f_ishft, i32{1}, i32{31}), INT32_MIN, 0, nullptr);
    BIT_CASE(call(f_ishft, i32{-1}, i32{-1}), 2147483647, 0, nullptr);
    BIT_CASE(call(f_ishft, i32{7}, i32{32}), 0, 0, nullptr);
    BIT_CASE(call(f_ishft, i32{7}, i32{33}), 0, 1373, nullptr);
    BIT_CASE(call(f_ishft1, i8{-1}, i32{-8}), 0, 0, nullptr);
    BIT_CASE(call(f_ishft1, i8{-1}, i32{-7}), 1, 0, nullptr);
    BIT_CASE(call(f_ishft2, i16{1}, i32{15}), -32768, 0, nullptr);
    BIT_CASE(call(f_ishftj, i64{1}, i32{40}), i64{1} << 40, 0, nullptr);
    BIT_CASE(call(f_ishftj, min64, i32{-63}), 1, 0, nullptr);
    BIT_CASE(call(f_ishft8, i64{3}, i64{-1}), 1, 0, nullptr);
    BIT_CASE(call(f_ishft8, i64{3}, i64{1} << 32), 0, 1373, nullptr);
    // ISHFTC.
    BIT_CASE(call(f_isftc, i32{5}, i32{2}, i32{4}), 5, 0, nullptr);
    BIT_CASE(call(f_isftc, i32{1}, i32{-1}, i32{3}), 4, 0, nullptr);
    BIT_CASE(call(f_isftc, i32{12}, i32{1}, i32{3}), 9, 0, nullptr);
    BIT_CASE(call(f_isftc, i32{9}, i32{5}, i32{4}), 9, 1371, "SHIFT");
    BIT_CASE(call(f_isftc, i32{INT32_MIN}, i32{1}, i32{32}), 1, 0, nullptr);
    BIT_CASE(call(f_isftc1, i8{1}, i32{1}, i32{9}), 2, 1371, "SIZE");
    BIT_CASE(call(f_isftcj, min64, i32{1}, i32{64}), 1, 0, nullptr);
    BIT_CASE(call(f_isftcj, i64{1}, i32{-1}, i32{40}), i64{1} << 39, 0, nullptr);
    // ISHA.
    BIT_CASE(call(f_isha, i32{-8}, i32{-1}), -4, 0, nullptr);
    BIT_CASE(call(f_isha, i32{-8}, i32{-40}), -1, 0, nullptr);
    BIT_CASE(call(f_isha, i32{3}, i32{32}), 0, 0, nullptr);
    BIT_CASE(call(f_isha8, i64{5}, i32{-64}), 0, 0, nullptr);
    BIT_CASE(call(f_isha8, i64{-5}, i32{-64}), -1, 0, nullptr);
    BIT_CASE(call(f_isha1, i8{-128}, i32{-7}), -1, 0, nullptr);
    // LSHIFT, RSHIFT, the logical right shift.
    BIT_CASE(call(f_lshft, i32{1}, i32{33}), 2, 0, nullptr);
    BIT_CASE(call(f_lshftj, i64{1}, i32{64}), 0, 0, nullptr);
    BIT_CASE(call(f_lshftj, i64{1}, i32{257}), 2, 0, nullptr);
    BIT_CASE(call(f_rshftj, i64{-2}, i32{70}), -1, 0, nullptr);
    BIT_CASE(call(f_rshft, i32{-8}, i32{1}), -4, 0, nullptr);
    BIT_CASE(call(f_lrsft, i32{-8}, i32{1}), 0x7FFFFFFC, 0, nullptr);
    BIT_CASE(call(f_lrsftj, i64{-1}, i32{63}), 1, 0, nullptr);
}

TEST_F(FuncBits, OptionalSizeOfIshftcByItsTypeCode)
{
    std::int32_t i = 12, shift = 1, present = 1, absent = 0;
    std::int8_t s1 = 3;
    std::int64_t s8 = 3, negative8 = -3, high8 = (std::int64_t{1} << 32) + 3;
    std::uint8_t t1 = 1, t8 = 4;
    EXPECT_EQ(f_isfco(&i, &shift, &s1, &present, &t1), 9);
    EXPECT_EQ(f_isfco(&i, &shift, &s8, &present, &t8), 9);
    EXPECT_EQ(f_isfco(&i, &shift, &high8, &present, &t8), 9);
    EXPECT_EQ(f_isfco(&i, &shift, &s8, &absent, &t8), 24);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(f_isfco(&i, &shift, &negative8, &present, &t8), 24);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1371);
    EXPECT_EQ(reports[0].texts, std::vector<std::string>{"SIZE"});
}

TEST_F(FuncBits, LogicalOperationsAndZeroExtension)
{
    std::int16_t a = -2, b = 3;
    std::int64_t x = std::int64_t{0xF0} << 32, y = std::int64_t{0x3C} << 32;
    std::int32_t p = 6, q = 3;
    EXPECT_EQ(f_iiand(&a, &b), 2);
    EXPECT_EQ(f_iior(&a, &b), -1);
    EXPECT_EQ(f_iieor(&a, &b), -3);
    EXPECT_EQ(f_inot(&b), -4);
    EXPECT_EQ(f_jand(&x, &y), std::int64_t{0x30} << 32);
    EXPECT_EQ(f_jeor(&x, &y), std::int64_t{0xCC} << 32);
    EXPECT_EQ(f_ior(&p, &q), 7);
    EXPECT_EQ(f_not(&p), -7);
    std::uint8_t byte = 0xFF;
    std::uint16_t half = 0xFFFF;
    std::int16_t shalf = -1;
    EXPECT_EQ(f_izext(&byte), 255);
    EXPECT_EQ(f_jzext2(&half), 65535);
    EXPECT_EQ(static_cast<std::int16_t>(f_izext2(&shalf)), -1);
    EXPECT_TRUE(reports.empty());
}

} // namespace
