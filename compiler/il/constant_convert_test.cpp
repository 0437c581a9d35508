#include "il/constant_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>

#include "il/constants.h"
#include "il/fold_status.h"
#include "il/il_test_support.h"

namespace rzq::il {
namespace {

class IlConvert : public testing::BackendRunTest {
protected:
    Cnt* r8(double d) { return make_r8_constant(&d); }
    Cnt* r4(float f) { return make_r4_constant(&f); }
    Cnt* i4(std::int32_t v) { return make_il_constant(type::kI4, 0, static_cast<std::uint32_t>(v)); }
    Cnt* i8(std::int64_t v) {
        auto u = static_cast<std::uint64_t>(v);
        return make_il_constant(type::kI8, static_cast<std::uint32_t>(u >> 32), static_cast<std::uint32_t>(u));
    }
    static double as_r8(const Cnt* c) {
        double d;
        std::memcpy(&d, c->value(), 8);
        return d;
    }
    static float as_r4(const Cnt* c) {
        float f;
        std::memcpy(&f, c->value(), 4);
        return f;
    }
};

TEST_F(IlConvert, RealsToInteger4) {
    const struct {
        double value;
        std::int32_t result;
        int status;
    } cases[] = {
        {3.99, 3, 0},     {-3.99, -3, 0},   {2147483647.9, 2147483647, 0},
        {-2147483648.0, -2147483647 - 1, 0}, {1099511627781.0, 5, 2},  // 2^40 + 5 does not fit
        {2147483648.0, 0, 2}, {NAN, 0, 2},  {1e30, 0, 2},
    };
    for (const auto& c : cases) {
        Cnt* r = convert_il_constant(type::kI4, r8(c.value));
        EXPECT_EQ(fold_status, c.status) << c.value;
        EXPECT_EQ(r->type, type::kI4);
        if (c.status == 0) {
            EXPECT_EQ(static_cast<std::int32_t>(r->word()), c.result) << c.value;
        }
    }
    EXPECT_EQ(convert_il_constant(type::kI4, r4(-7.5f))->word(), static_cast<std::uint32_t>(-7));
    EXPECT_EQ(fold_status, 0);
    Cnt* wide = convert_il_constant(type::kR16, r8(3e9));
    convert_il_constant(type::kI4, wide);
    EXPECT_EQ(fold_status, 2);
    EXPECT_EQ(convert_il_constant(type::kI1, r8(300.7))->word(), 44u);  // via i4, low 8 bits
    EXPECT_EQ(fold_status, 0);
    convert_il_constant(type::kI2, r8(1e12));
    EXPECT_EQ(fold_status, 2);
    EXPECT_EQ(convert_il_constant(type::kU4, r8(4294967295.0))->word(), 0xFFFFFFFFu);
    EXPECT_EQ(fold_status, 0);
    EXPECT_EQ(convert_il_constant(type::kU4, r8(-1.0))->word(), 0xFFFFFFFFu);
    EXPECT_EQ(fold_status, 0);
    convert_il_constant(type::kU4, r8(4294967296.0));
    EXPECT_EQ(fold_status, 2);
}

TEST_F(IlConvert, RealsToInteger8) {
    Cnt* r = convert_il_constant(type::kI8, r8(-9223372036854775808.0));
    EXPECT_EQ(fold_status, 0);
    EXPECT_EQ(r->word(0), 0u);
    EXPECT_EQ(r->word(1), 0x80000000u);
    convert_il_constant(type::kI8, r8(9223372036854775808.0));
    EXPECT_EQ(fold_status, 2);
    convert_il_constant(type::kU8, r8(9223372036854775808.0));
    EXPECT_EQ(fold_status, 2);
    EXPECT_EQ(convert_il_constant(type::kI8, r4(-2.5f))->word_pair(), static_cast<std::uint64_t>(-2));
    EXPECT_EQ(fold_status, 0);
    convert_il_constant(type::kI8, r4(INFINITY));
    EXPECT_EQ(fold_status, 2);
    EXPECT_DEATH(convert_il_constant(type::kP8, r8(1.0)), "0xf1\\(10\\)");
}

TEST_F(IlConvert, IntegerWidths) {
    const struct {
        ValueTypeCode target;
        std::int32_t value;  // an i4 source
        std::uint64_t result;
    } cases[] = {
        {type::kL8, -1, 0x00000000FFFFFFFFull},
        {type::kI8, -1, 0xFFFFFFFFFFFFFFFFull},
        {type::kU8, -1, 0xFFFFFFFFFFFFFFFFull},
        {type::kI2, 40000, 0xFFFF9C40ull},
        {type::kU1, -1, 255},
        {type::kL1, 0x1234, 0x34},
        {type::kP4, -2, 0xFFFFFFFEull},
    };
    for (const auto& c : cases) {
        Cnt* r = convert_il_constant(c.target, i4(c.value));
        std::uint64_t got = type_property_table[c.target].size == 8 ? r->word_pair() : r->word();
        EXPECT_EQ(got, c.result) << int(c.target);
        EXPECT_EQ(fold_status, 0);
    }
    Cnt* u4 = make_il_constant(type::kU4, 0, 0xFFFFFFFF);
    EXPECT_EQ(convert_il_constant(type::kI8, u4)->word_pair(), 0xFFFFFFFFull);  // zero-extended
    EXPECT_EQ(convert_il_constant(type::kI4, i8(0x123456789ll))->word(), 0x23456789u);
    Cnt* i1 = make_il_constant(type::kI1, 0, 0x80);
    EXPECT_EQ(convert_il_constant(type::kI4, i1)->word(), 0xFFFFFF80u);
    EXPECT_DEATH(convert_il_constant(type::kI4, make_il_constant(type::kP4, 0, 1)), "0xf1\\(10\\)");
    EXPECT_EXIT(convert_il_constant(type::kI1, make_il_constant(type::kP4, 0, 1)), ::testing::KilledBySignal(SIGABRT), "");
}

TEST_F(IlConvert, IntegersToReals) {
    EXPECT_EQ(as_r4(convert_il_constant(type::kR4, i4(16777217))), 16777216.0f);
    EXPECT_EQ(as_r8(convert_il_constant(type::kR8, i8((1ll << 53) + 1))), 9007199254740992.0);
    EXPECT_EQ(as_r4(convert_il_constant(type::kR4, i8((1ll << 24) + 3))), 16777220.0f);
    Cnt* u8_top = make_il_constant(type::kU8, 0x80000000, 0);
    EXPECT_EQ(as_r8(convert_il_constant(type::kR8, u8_top)), 9223372036854775808.0);  // unsigned
    Cnt* l8_top = make_il_constant(type::kL8, 0x80000000, 0);
    EXPECT_EQ(as_r8(convert_il_constant(type::kR8, l8_top)), -9223372036854775808.0);
    Cnt* u4_max = make_il_constant(type::kU4, 0, 0xFFFFFFFF);
    EXPECT_EQ(as_r8(convert_il_constant(type::kR8, u4_max)), 4294967295.0);
    Cnt* u2 = make_il_constant(type::kU2, 0, 0xFFFF);
    EXPECT_EQ(as_r8(convert_il_constant(type::kR8, u2)), 65535.0);
    Cnt* one = convert_il_constant(type::kR16, i4(1));
    EXPECT_EQ(one->word(3), 0x3FFF0000u);
    EXPECT_EQ(one->word(2) | one->word(1) | one->word(0), 0u);
    Cnt* u8_max = make_il_constant(type::kU8, 0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_EQ(convert_il_constant(type::kR16, u8_max)->word(3), 0x403EFFFFu);
    EXPECT_EQ(convert_il_constant(type::kR16, i4(-3))->word(3), 0xC0008000u);
    EXPECT_EQ(convert_il_constant(type::kR16, make_il_constant(type::kU4, 0, 0x80000000))->word(3),
              0x401E0000u);
}

TEST_F(IlConvert, BetweenReals) {
    Cnt* f = r4(0.1f);
    Cnt* wide = convert_il_constant(type::kR16, f);
    EXPECT_EQ(convert_il_constant(type::kR4, wide), f);  // same record back
    EXPECT_EQ(convert_il_constant(type::kR4, f), f);
    EXPECT_EQ(as_r8(convert_il_constant(type::kR8, f)), static_cast<double>(0.1f));
    EXPECT_EQ(as_r4(convert_il_constant(type::kR4, r8(0.1))), 0.1f);
    Cnt* third = convert_il_constant(type::kR16, r8(1.0 / 3.0));
    EXPECT_EQ(as_r8(convert_il_constant(type::kR8, third)), 1.0 / 3.0);
    EXPECT_EQ(std::isinf(as_r4(convert_il_constant(type::kR4, r8(1e300)))), true);
    EXPECT_EQ(fold_status, 0);
}

TEST_F(IlConvert, TargetsWithoutARule) {
    EXPECT_DEATH(convert_il_constant(type::kC8, i4(1)), "FFE\n: failed for compiler internal error: 0xf1\\(10\\)");
    EXPECT_DEATH(convert_il_constant(type::kChar, i4(1)), "0xf1\\(10\\)");
    EXPECT_DEATH(convert_il_constant(type::kR10, i4(1)), "0xf1\\(0\\)");
    EXPECT_DEATH(convert_il_constant(type::kR10, make_character_constant("a", 1)), "0xf1\\(10\\)");
    EXPECT_DEATH(convert_il_constant(type::kL4, r8(1.0)), "0xf1\\(0\\)");
    EXPECT_DEATH(convert_il_constant(type::kP4, r8(1.0)), "0xf1\\(10\\)");
}

}  // namespace
}  // namespace rzq::il
