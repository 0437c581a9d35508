#include "front/const/convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "front/const/eval_test_util.h"
#include "front/const/init_expression.h"

namespace rzq::front {
namespace {

class ConvertTest : public testing::EvalFixture {
protected:
    Cnt* convert(const Cnt* c, int type, std::uint32_t length = 0) {
        return convert_constant(c, type, length, areas_ + kGeneralArea, at(), 0);
    }
    static Cnt* typeless(int type, std::vector<unsigned char> bytes) {
        std::vector<unsigned char> v(4 + bytes.size() + 4);
        const auto n = static_cast<std::uint32_t>(bytes.size());
        std::memcpy(v.data(), &n, 4);
        std::memcpy(v.data() + 4, bytes.data(), bytes.size());
        return make_constant(type, 0, v.data());
    }
};

TEST_F(ConvertTest, IntegerRanges) {
    EXPECT_EQ(convert(integer(kInteger4, 200), kInteger1), nullptr);
    EXPECT_EQ(messages(), std::vector<int>{540});
    Cnt* c = convert(integer(kInteger4, -128), kInteger1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(integer_value(c), -128);
    EXPECT_EQ(convert(integer(kInteger8, 0x80000000LL), kInteger4), nullptr);
    EXPECT_EQ(convert(integer(kInteger8, -1), kUnsigned4), nullptr);
    c = convert(integer(kUnsigned4, 0xFFFFFFFF), kInteger8);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(integer_value(c), 0xFFFFFFFFLL);
}

TEST_F(ConvertTest, RealNarrowingAndTruncation) {
    EXPECT_EQ(convert(real8(1.0e39), kReal4), nullptr);
    EXPECT_EQ(convert(real8(1.0e-40), kReal4), nullptr);
    Cnt* c = convert(real8(1.0e-30), kReal4);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(as_real4(c), 1.0e-30f);
    // 1 + 2^-53 ties to even: 1.0; 1 + 3 * 2^-54 rounds up.
    c = convert(quad(0x3FFF0000, 0, 0x08000000, 0), kReal8);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(as_real8(c), 1.0);
    c = convert(quad(0x3FFF0000, 0, 0x0C000000, 0), kReal8);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(as_real8(c), 1.0 + 0x1p-52);
    c = convert(real8(-2.7), kInteger4);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(integer_value(c), -2);
    EXPECT_EQ(convert(real4(3.0e9f), kInteger4), nullptr);
    EXPECT_EQ(convert(real4(2147483648.0f), kInteger4), nullptr);
    c = convert(real8(3.0e9), kUnsigned8);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(integer_value(c), 3000000000LL);
    EXPECT_EQ(convert(quad(0x40410000 | 0x5B1E, 0x5AF3, 0, 0), kInteger8), nullptr);  // about 1.0e20
}

TEST_F(ConvertTest, SubnormalValuesKeepTheirOwnKind) {
    // DATA and static constructors convert each value to the object's kind.
    Cnt* c = convert(real8(1.0e-310), kReal8);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(as_real8(c), 1.0e-310);
    c = convert(real4(1.0e-40f), kReal4);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(as_real4(c), 1.0e-40f);
    c = convert(real4(1.0e-40f), kReal8);  // widening normalises
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(as_real8(c), static_cast<double>(1.0e-40f));
    c = convert(real8(-3.0e-320), kComplex8);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(as_real8(c->real_part()), -3.0e-320);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ConvertTest, InfinitiesAndNaNsKeepTheirKindAndWiden) {
    // TRANSFER makes such constants; DATA and static constructors store them.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct {
        Cnt* value;
        int type;
        std::uint64_t bits;
    } rows[] = {
        {real4(inf), kReal4, 0x7F800000u},
        {real4(-inf), kReal4, 0xFF800000u},
        {real4(nan), kReal4, 0x7FC00000u},
        {real8(-static_cast<double>(inf)), kReal8, 0xFFF0000000000000u},
        {real4(inf), kReal8, 0x7FF0000000000000u},
        {real4(-inf), kReal8, 0xFFF0000000000000u},
        {real4(nan), kReal8, 0x7FF8000000000000u},
    };
    for (const auto& r : rows) {
        Cnt* c = convert(r.value, r.type);
        ASSERT_NE(c, nullptr) << std::hex << r.bits;
        std::uint64_t got = 0;
        std::memcpy(&got, c->value(), r.type == kReal4 ? 4 : 8);
        EXPECT_EQ(got, r.bits);
    }
    Cnt* c = convert(real4(-inf), kComplex8);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(as_real8(c->real_part()), -static_cast<double>(inf));
    EXPECT_TRUE(messages().empty());
    // Narrowing an infinity still fails.
    EXPECT_EQ(convert(real8(static_cast<double>(inf)), kReal4), nullptr);
}

TEST_F(ConvertTest, Real16NarrowsToSubnormalResults) {
    // 1.5 x 2^-1074 ties to even (2 x 2^-1074); 2^-1075 rounds to zero and fails.
    Cnt* c = convert(quad(0x3BCD8000, 0, 0, 0), kReal8);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(as_real8(c), 0x1p-1073);
    c = convert(quad(0x3F720000, 0, 0, 0), kReal4);  // 2^-141
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(as_real4(c), 0x1p-141f);
    c = convert(quad(0xBF6A0000, 0, 0, 0), kReal4);  // -2^-149
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(as_real4(c), -0x1p-149f);
    EXPECT_EQ(convert(quad(0x3BCC0000, 0, 0, 0), kReal8), nullptr);
    EXPECT_EQ(convert(quad(0x3F690000, 0, 0, 0), kReal4), nullptr);  // 2^-150
}

TEST_F(ConvertTest, UnsignedSourcesConvertByTheirValue) {
    Cnt* c = convert(integer(kUnsigned4, 0x80000000u), kReal8);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(as_real8(c), 2147483648.0);
    c = convert(integer(kUnsigned8, -1), kReal8);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(as_real8(c), 18446744073709551616.0);
}

TEST_F(ConvertTest, TypelessConstants) {
    Cnt* c = convert(typeless(kHexadecimal, {0xFF}), kInteger1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(integer_value(c), -1);
    c = convert(typeless(kHexadecimal, {0xFF}), kInteger2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(integer_value(c), 255);
    c = convert(typeless(kOctal, {0xFF}), kUnsigned1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(integer_value(c), 255);
    c = convert(typeless(kHexadecimal, {0x12, 0x34, 0x56, 0x78, 0x9A}), kInteger4);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->word(0), 0x3456789Au);  // high-order bytes dropped
    c = convert(typeless(kHexadecimal, {0x3F, 0x80, 0, 0}), kReal4);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(as_real4(c), 1.0f);
    c = convert(typeless(kHexadecimal, {0x41, 0x42}), kCharacter, 3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(chars(c), std::string("\0AB", 3));
}

TEST_F(ConvertTest, CharacterLengths) {
    Cnt* c = convert(text(kCharacter, "ab"), kCharacter, 4);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(chars(c), "ab  ");
    c = convert(text(kCharacter, "ab"), kCharacter, 1);
    EXPECT_EQ(chars(c), "a");
    c = convert(integer(kInteger4, 1), kCharacter, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->char_length(), 0u);
    EXPECT_EQ(convert(text(kCharacter, "ab"), kInteger4), nullptr);
    EXPECT_TRUE(messages().empty());  // no conversion: no message
}

TEST_F(ConvertTest, ArrayObjectToReal8) {
    RunBuilder runs;
    runs.add(integer(kInteger4, 1));
    runs.add(integer(kInteger4, 2));
    runs.add(integer(kInteger4, 3));
    il::Var* a = make_array_constant(kInteger4, 0, nullptr, 3, runs.finish(), false, at());
    ASSERT_NE(a, nullptr);
    auto* b = static_cast<il::Var*>(convert_to_type(a, kReal8, 0, at(), 0));
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b, a);
    const Ard* d = array_of(b);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(integer_value(static_cast<const Cnt*>(d->sfd->multipliers[0])), 8);
    EXPECT_EQ(integer_value(static_cast<const Cnt*>(d->szd->count)), 3);
    EXPECT_EQ(integer_value(static_cast<const Cnt*>(d->total_size)), 24);
    EXPECT_EQ(integer_value(static_cast<const Cnt*>(d->uld->bounds[0][1])), 3);
    const auto* run = reinterpret_cast<const ValueItem*>(b->value_list);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(as_real8(static_cast<const Cnt*>(run->value)), 1.0);
    EXPECT_EQ(convert_to_type(a, kInteger4, 0, at(), 0), a);
}

}  // namespace
}  // namespace rzq::front
