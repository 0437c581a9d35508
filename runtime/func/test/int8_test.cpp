// INTEGER(8) arithmetic, the integer powers and the word helpers.
#include "intrinsic_lib.h"
#include "monitor_stub.h"

namespace {

using FuncInt8 = MonitorFixture;

constexpr std::int64_t max8 = INT64_MAX, min8 = INT64_MIN;

TEST_F(FuncInt8, Multiply)
{
    struct { std::int64_t a, b, r; bool overflow; } cases[] = {
        {std::int64_t{1} << 32, std::int64_t{1} << 30, std::int64_t{1} << 62, false},
        {min8, 1, min8, false},
        {min8, -1, max8, true},
        {std::int64_t{1} << 32, std::int64_t{1} << 31, max8, true},
        {std::int64_t{1} << 32, -(std::int64_t{1} << 31), min8, false},
    };
    for (auto c : cases) {
        reports.clear();
        EXPECT_EQ(f_ajmj(&c.a, &c.b), c.r) << c.a << " " << c.b;
        EXPECT_EQ(reports.size(), c.overflow ? 1u : 0u);
        if (c.overflow) {
            EXPECT_EQ(reports[0].number, 281);
        }
    }
}

TEST_F(FuncInt8, DivideAndMod)
{
    std::int64_t m7 = -7, two = 2, m1 = -1, one = 1, five = 5, zero = 0, mn = min8;
    EXPECT_EQ(f_ajdj(&m7, &two), -3);
    EXPECT_EQ(f_ajdj(&mn, &one), min8);
    EXPECT_EQ(f_modj(&m7, &two), -1);
    EXPECT_EQ(f_modj(&mn, &m1), 0);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(f_ajdj(&mn, &m1), max8);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 281);
    EXPECT_EQ(reports[0].insert_count, 0);
    EXPECT_EQ(*static_cast<std::int64_t *>(reports[0].arg1), min8);
    EXPECT_EQ(*static_cast<std::int64_t *>(reports[0].arg2), -1);

    arithmetic_reports(false);
    reports.clear();
    EXPECT_EQ(f_ajdj(&five, &zero), max8);
    EXPECT_EQ(f_ajdj(&zero, &zero), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncInt8, UserExitCorrectsTheDivisor)
{
    on_report = [](const Report &r) {
        EXPECT_EQ(r.number, 282);
        *static_cast<std::int64_t *>(r.arg1) = 4;
        return true;
    };
    std::int64_t a = 12, b = 0;
    EXPECT_EQ(f_ajdj(&a, &b), 3);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(b, 0);
}

TEST_F(FuncInt8, AddSubtractDefaults)
{
    std::int64_t mx = max8, mn = min8, one = 1, m1 = -1, zero = 0;
    arithmetic_reports(false);
    EXPECT_EQ(f_a8ad(&mx, &one), max8);
    EXPECT_EQ(f_a8ad(&mn, &m1), max8);
    rzv_lca.opt_Rn = 1;
    EXPECT_EQ(f_a8ad(&mx, &one), min8);
    rzv_lca.opt_Rn = 0;
    arithmetic_reports(true);
    EXPECT_EQ(f_a8sb(&m1, &mn), max8);
    EXPECT_TRUE(reports.empty());
    f_a8sb(&mn, &one);
    f_a8sb(&zero, &mn);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(FuncInt8, Powers)
{
    std::int64_t two = 2, e62 = 62, e63 = 63, m1 = -1, big = (std::int64_t{1} << 32) + 1, three = 3,
                 zero = 0;
    EXPECT_EQ(f_ajxj(&two, &e62), std::int64_t{1} << 62);
    EXPECT_EQ(f_ajxj(&m1, &big), -1);
    EXPECT_EQ(f_ajxj(&three, &m1), 0);
    EXPECT_TRUE(reports.empty());
    f_ajxj(&two, &e63);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 281);
    reports.clear();
    EXPECT_EQ(f_ajxj(&zero, &m1), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 260);
    EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_int8);
    EXPECT_EQ(reports[0].value1, -1.0);
    reports.clear();
    // 2**(2**32 + 1) overflows instead of giving 2**1.
    f_ajxj(&two, &big);
    EXPECT_EQ(reports.size(), 1u);

    std::int32_t z4 = 0, m14 = -1, t4 = 3, e4 = 5;
    arithmetic_reports(false);
    reports.clear();
    EXPECT_EQ(f_aixi(&z4, &m14), 0);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(f_aixi(&t4, &e4), 243);
}

TEST_F(FuncInt8, WordHelpers)
{
    EXPECT_EQ(rzv_fnzb(1), 31);
    EXPECT_EQ(rzv_fnzb(0), 32);
    EXPECT_EQ(rzv_fnzb(0x80000000u), 0);
    EXPECT_EQ(rzv_fjdu(static_cast<std::uint32_t>(-7), 0xFFFFFFFFu, 2), -3);
    EXPECT_EQ(rzv_fjdu(7, 0, 0), 0);
    std::int32_t carry = 5;
    EXPECT_EQ(rzv_fvav(0xFFFFFFFFu, 0xFFFFFFFFu, 1, 0, &carry), 0u);
    EXPECT_EQ(carry, 1);
    EXPECT_EQ(rzv_fjcv(1, 0), -1);
    EXPECT_EQ(rzv_fumu(0xFFFFFFFFu, 0xFFFFFFFFu), 0xFFFFFFFE00000001ull);
    std::int64_t r;
    EXPECT_EQ(rzv_fjci(&r, -5), -5);
    EXPECT_EQ(r, -5);
}

} // namespace
