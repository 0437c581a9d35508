#include "front/const/literals.h"
#include "front/const/services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/option_block.h"

namespace rzq::front {
namespace {

struct LiteralCase {
    const char* text;
    int type;
    int result;
    std::int64_t value;   // sign-extended for the signed types
};

class LiteralTest : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(LiteralTest, ValueAndResult) {
    const LiteralCase& c = GetParam();
    std::uint32_t slot[2] = {0xdeadbeefu, 0xdeadbeefu};
    EXPECT_EQ(numeric_literal_value(slot, c.text, static_cast<int>(std::strlen(c.text)), c.type),
              c.result);
    std::int64_t got;
    switch (c.type) {
        case kInteger1: got = static_cast<std::int8_t>(slot[0]); break;
        case kInteger2: got = static_cast<std::int16_t>(slot[0]); break;
        case kInteger4: got = static_cast<std::int32_t>(slot[0]); break;
        case kUnsigned4: got = slot[0]; break;
        default:
            got = static_cast<std::int64_t>(static_cast<std::uint64_t>(slot[1]) << 32 | slot[0]);
            break;
    }
    EXPECT_EQ(got, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Digits, LiteralTest,
    ::testing::Values(
        LiteralCase{"128", kInteger1, kLiteralFits, -128},
        LiteralCase{"129", kInteger1, kLiteralTooLarge, 127},
        LiteralCase{"-129", kInteger1, kLiteralTooSmall, -127},
        LiteralCase{"-127", kInteger1, kLiteralFits, -127},
        LiteralCase{"32768", kInteger2, kLiteralFits, -32768},
        LiteralCase{"32769", kInteger2, kLiteralTooLarge, 32767},
        LiteralCase{"2147483648", kInteger4, kLiteralFits, INT32_MIN},
        LiteralCase{"-2147483649", kInteger4, kLiteralTooSmall, -2147483647},
        LiteralCase{"2147483647", kInteger4, kLiteralFits, 2147483647},
        LiteralCase{"9223372036854775808", kInteger8, kLiteralFits, INT64_MIN},
        LiteralCase{"9223372036854775809", kInteger8, kLiteralTooLarge, INT64_MAX},
        LiteralCase{"-9223372036854775809", kInteger8, kLiteralTooSmall, -INT64_MAX},
        LiteralCase{"-123456789012", kInteger8, kLiteralFits, -123456789012},
        LiteralCase{"000", kInteger4, kLiteralFits, 0},
        LiteralCase{"-0", kInteger8, kLiteralFits, 0},
        LiteralCase{"00000000000000000001", kInteger4, kLiteralFits, 1},
        LiteralCase{"10000000000000000000", kInteger8, kLiteralTooLarge, INT64_MAX},
        LiteralCase{"4294967295", kUnsigned4, kLiteralTooLarge, 4294967295},
        LiteralCase{"10000000000", kInteger2, kLiteralTooLarge, 32767}));

struct TypeCase {
    int op, left, right;
    int answer;   // 0 allowed, 1 refused
    int type;
};

class ResultTypeTest : public ::testing::TestWithParam<TypeCase> {
protected:
    void SetUp() override {
        driver::create_context(&context_, areas_, 16, "qcx");
        block_ = {};
        context_.current_options = &block_;
    }
    // The context goes with the fixture: later tests must not reach it.
    void TearDown() override {
        if (::rzq::driver::g_context == &context_) ::rzq::driver::g_context = nullptr;
    }
    driver::CompilerContext context_{};
    driver::WorkArea areas_[driver::kWorkAreaCount]{};
    driver::OptionBlock block_{};
};

TEST_P(ResultTypeTest, Lattice) {
    const TypeCase& c = GetParam();
    int type = -1;
    EXPECT_EQ(operation_result_type(&type, c.op, c.left, c.right), c.answer);
    if (c.answer == 0) {
        EXPECT_EQ(type, c.type);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ResultTypeTest,
    ::testing::Values(
        TypeCase{kOpAdd, kReal16, kComplex4, 0, kComplex16},
        TypeCase{kOpAdd, kComplex4, kReal16, 0, kComplex16},
        TypeCase{kOpMultiply, kReal8, kComplex4, 0, kComplex8},
        TypeCase{kOpAdd, kReal4, kComplex8, 0, kComplex8},
        TypeCase{kOpAdd, kInteger2, kUnsigned1, 0, kInteger2},
        TypeCase{kOpAdd, kUnsigned2, kInteger2, 0, kUnsigned2},
        TypeCase{kOpDivide, kInteger8, kReal4, 0, kReal4},
        TypeCase{kOpAdd, kInteger4, kHexadecimal, 0, kInteger4},
        TypeCase{kOpAdd, kBinary, kReal8, 0, kReal8},
        TypeCase{kOpAdd, kNoType, kBinary, 1, 0},
        TypeCase{kOpAdd, kCharacter, kInteger4, 1, 0},
        TypeCase{kOpUnaryMinus, kNoType, kUnsigned4, 0, kInteger4},
        TypeCase{kOpUnaryMinus, kNoType, kReal8, 0, kReal8},
        TypeCase{kOpPower, kInteger4, kHexadecimal, 1, 0},
        TypeCase{kOpPower, kInteger4, kReal8, 0, kReal8},
        TypeCase{kOpEq, kInteger4, kCharacter, 0, kInteger4},
        TypeCase{kOpEq, kCharacter, kInteger4, 1, 0},
        TypeCase{kOpEq, kLogical4, kCharacter, 0, kLogical4},
        TypeCase{kOpLt, kLogical4, kCharacter, 1, 0},
        TypeCase{kOpLt, kComplex4, kReal4, 1, 0},
        TypeCase{kOpNe, kComplex4, kReal4, 0, kComplex4},
        TypeCase{kOpEq, kCharacter, kCharacter, 0, kCharacter},
        TypeCase{kOpNot, kNoType, kLogical2, 0, kLogical2},
        TypeCase{kOpAnd, kLogical1, kLogical8, 0, kLogical8},
        TypeCase{kOpOr, kOctal, kLogical4, 0, kLogical4},
        TypeCase{kOpConcat, kCharacter, kCharacter, 0, kCharacter},
        TypeCase{kOpConcat, kCharacter, kNational, 1, 0},
        TypeCase{kOpAssign, kLogical4, kLogical1, 0, kLogical4},
        TypeCase{kOpAssign, kLogical1, kLogical4, 0, kLogical4},
        TypeCase{kOpAssign, kInteger4, kCharacter, 0, kInteger4},
        TypeCase{kOpAssign, kCharacter, kInteger4, 1, 0},
        TypeCase{kOpAssign, kUnion, kNoType, 0, kUnion},
        TypeCase{kOpAssign, kDerived, kDerived, 0, kDerived},
        TypeCase{kOpSelect, kNoType, kDerived, 0, kDerived},
        TypeCase{kOpSelect, kOctal, kHexadecimal, 0, kHexadecimal},
        TypeCase{kOpSelect, kBinary, kOctal, 1, 0},
        TypeCase{99, kInteger4, kInteger4, 1, 0}));

// Every numeric pair gives the type of the higher class, except REAL with
// COMPLEX, which gives COMPLEX of the larger kind.
TEST_F(ResultTypeTest, EveryNumericPairFollowsTheClasses) {
    const int order[] = {kInteger1, kUnsigned1, kInteger2, kUnsigned2, kInteger4, kUnsigned4,
                         kInteger8, kUnsigned8, kReal4,    kReal8,     kReal16,   kComplex4,
                         kComplex8, kComplex16};
    const int size[] = {0, 0, 0, 0, 0, 0, 0, 0, 4, 8, 16, 4, 8, 16};
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 14; ++j) {
            int expected = order[i > j ? i : j];
            bool mixed = (i >= 8 && i <= 10 && j >= 11) || (j >= 8 && j <= 10 && i >= 11);
            if (mixed) {
                int kind = size[i] > size[j] ? size[i] : size[j];
                expected = kind == 4 ? kComplex4 : kind == 8 ? kComplex8 : kComplex16;
            }
            for (int op : {kOpAdd, kOpSubtract, kOpMultiply, kOpDivide, kOpPower, kOpEq, kOpSelect}) {
                int type = -1;
                ASSERT_EQ(operation_result_type(&type, op, order[i], order[j]), 0);
                EXPECT_EQ(type, expected) << op << " " << order[i] << " " << order[j];
            }
        }
}

TEST_F(ResultTypeTest, ManagedTargetRefusesCharacterRightOperand) {
    block_.managed_target = 1;
    int type = -1;
    EXPECT_EQ(operation_result_type(&type, kOpEq, kInteger4, kCharacter), 1);
    EXPECT_EQ(operation_result_type(&type, kOpAssign, kReal4, kCharacter), 1);
}

struct DigitCase {
    char base;              // 'Z', 'O' or 'B'
    const char* digits;
    int size;
    std::vector<std::uint8_t> bytes;
};

TEST(TypelessDigits, RightAlignedInBuffer) {
    const DigitCase cases[] = {
        {'Z', "ABC", 4, {0x00, 0x00, 0x0A, 0xBC}},
        {'Z', "abc", 2, {0x0A, 0xBC}},
        {'Z', "1FF", 2, {0x01, 0xFF}},
        {'Z', "123456", 2, {0x34, 0x56}},   // leading digits beyond the buffer dropped
        {'O', "777", 2, {0x01, 0xFF}},
        {'O', "77777777", 3, {0xFF, 0xFF, 0xFF}},
        {'O', "1777777777", 4, {0x0F, 0xFF, 0xFF, 0xFF}},
        {'B', "1", 1, {0x01}},
        {'B', "110000000", 2, {0x01, 0x80}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> buf(static_cast<std::size_t>(c.size), 0xEE);
        const int n = static_cast<int>(std::strlen(c.digits));
        if (c.base == 'Z') hex_digits_to_bytes(buf.data(), c.digits, n, c.size);
        else if (c.base == 'O') octal_digits_to_bytes(buf.data(), c.digits, n, c.size);
        else binary_digits_to_bytes(buf.data(), c.digits, n, c.size);
        EXPECT_EQ(buf, c.bytes) << c.base << "'" << c.digits << "'";
    }
}

TEST(RealLiteral, ValuesAndLimits) {
    struct Case { const char* text; int kind; int result; long double value; } cases[] = {
        {"1.5", 4, kLiteralFits, 1.5L},
        {"2.5D0", 8, kLiteralFits, 2.5L},
        {"-0.25Q1", 16, kLiteralFits, -2.5L},
        {"0.0E0", 4, kLiteralFits, 0.0L},
        {"1.0E39", 4, kLiteralTooLarge, 0},
        {"1.0D400", 8, kLiteralTooLarge, 0},
        {"1.0E-50", 4, kLiteralTooSmall, 0},
    };
    for (const auto& c : cases) {
        std::uint8_t bits[16] = {};
        const int kind = c.kind == 4 ? 4 : c.kind == 8 ? 5 : 6;
        EXPECT_EQ(real_literal_bits(bits, c.text, static_cast<int>(std::strlen(c.text)), kind), c.result) << c.text;
        if (c.result != kLiteralFits) continue;
        long double v;
        if (c.kind == 4) {
            float f;
            std::memcpy(&f, bits, 4);
            v = f;
        } else if (c.kind == 8) {
            double d;
            std::memcpy(&d, bits, 8);
            v = d;
        } else {
            _Float128 q;
            std::memcpy(&q, bits, 16);
            v = static_cast<long double>(q);
        }
        EXPECT_EQ(v, c.value) << c.text;
    }
}

}  // namespace
}  // namespace rzq::front
