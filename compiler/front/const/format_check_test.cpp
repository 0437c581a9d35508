#include "front/const/format_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/const/eval_test_util.h"

namespace rzq::front {
namespace {

class FormatCheckTest : public testing::EvalFixture {
protected:
    std::vector<int> stream(const std::string& text, std::uint8_t* flags = nullptr) {
        FormatExpressionItem* expressions = nullptr;
        FormatStream* s = check_format(text.data(), text.data() + text.size(), nullptr, at(), &expressions);
        expressions_ = expressions;
        std::vector<int> bytes;
        if (flags) *flags = 0;
        for (; s; s = s->next) {
            for (std::uint16_t i = 0; i < s->length; ++i) bytes.push_back(s->bytes()[i]);
            if (flags) *flags |= s->flags;
        }
        return bytes;
    }
    FormatExpressionItem* expressions_ = nullptr;
};

TEST_F(FormatCheckTest, Streams) {
    struct Case {
        const char* text;
        std::vector<int> bytes;
    } cases[] = {
        {"()", {1, 4}},
        {"(3(I5))", {1, 60, 0, 3, 6, 5, 3, 4}},
        {"(2P,F10.3)", {1, 47, 0, 2, 8, 10, 3, 4}},
        {"(-2P)", {1, 47, 255, 254, 4}},
        {"(E12.4E3)", {1, 10, 12, 4, 3, 4}},
        {"(E12.4D3)", {1, 10, 12, 4, 3, 4}},
        {"(16R)", {1, 88, 16, 4}},
        {"(3X)", {1, 41, 0, 3, 4}},
        {"(I5.2, A, A10, L2, 'X', /, :, TL3, SP, BN)", {1, 7, 5, 2, 22, 0, 59, 0, 10, 15, 2, 32, 0, 1, 'X', 42, 43, 38, 0, 3, 45, 49, 4}},
        {"(1 0I2)", {1, 61, 0, 10, 6, 2, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(stream(c.text), c.bytes) << c.text;
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(stream("(5HHELLO)"), (std::vector<int>{1, 31, 0, 5, 'H', 'E', 'L', 'L', 'O', 4}));
}

TEST_F(FormatCheckTest, Messages) {
    struct Case {
        const char* text;
        std::vector<int> bytes;
        std::vector<int> numbers;
    } cases[] = {
        {"(I256)", {1, 6, 255, 4}, {1567}},
        {"(B256)", {1, 4}, {1567}},
        {"(A70000)", {1, 4}, {1565}},
        {"(I5", {1, 6, 5}, {1508}},
        {"", {1}, {1507, 1508}},
        {"(1R)", {1, 4}, {1566}},
        {"(0HA)", {1, 22, 0, 4}, {1502}},
        {"(I5) X", {1, 6, 5, 4}, {1509}},
        {"('AB)", {1}, {1500, 1508}},
    };
    for (const Case& c : cases) {
        unit_.message_groups = nullptr;
        EXPECT_EQ(stream(c.text), c.bytes) << c.text;
        EXPECT_EQ(sorted_messages(), c.numbers) << c.text;
    }
}

TEST_F(FormatCheckTest, LanguageLevelAndConformance) {
    block_.language_level = '6';
    EXPECT_EQ(stream("(3X)"), (std::vector<int>{1, 40, 0, 3, 4}));
    block_.language_level = '9';
    block_.f95_standard_level = 4;
    EXPECT_EQ(stream("(I5 I5)"), (std::vector<int>{1, 6, 5, 6, 5, 4}));
    EXPECT_EQ(messages(), std::vector<int>{3133});
    EXPECT_EQ(insert_of(3133), "I");
    unit_.message_groups = nullptr;
    stream("(1PE12.4)");
    EXPECT_TRUE(messages().empty());
    // Zero widths are Fortran 95 features: each letter is named.
    block_.f95_extension_check = 1;
    for (const char* l : {"I", "B", "O", "Z", "F"}) {
        unit_.message_groups = nullptr;
        stream(std::string("(") + l + (l[0] == 'F' ? "0.2)" : "0)"));
        EXPECT_EQ(messages(), std::vector<int>{3612}) << l;
        EXPECT_EQ(insert_of(3612), l);
    }
}

TEST_F(FormatCheckTest, OlderDialectPrefixesAndSecondCodes) {
    block_.language_level = '7';
    struct Case {
        const char* text;
        std::vector<int> bytes;
        std::vector<int> numbers;
    } cases[] = {
        {"(IC5)", {1, 6, 5, 4}, {1511}},
        {"(FCW10.3)", {1, 8, 10, 3, 4}, {1511, 1511}},
        {"(FC8.2)", {1, 8, 8, 2, 4}, {1511}},
        {"(*I5)", {1, 6, 5, 4}, {1511}},
        {"(*F8.2)", {1, 8, 8, 2, 4}, {1511}},
        {"(FC8)", {1, 4}, {1516}},
        {"(IC)", {1, 4}, {1518}},
        {"(Z4, B8.2, O3)", {1, 68, 4, 56, 8, 2, 67, 3, 4}, {}},
    };
    for (const Case& c : cases) {
        unit_.message_groups = nullptr;
        EXPECT_EQ(stream(c.text), c.bytes) << c.text;
        EXPECT_EQ(sorted_messages(), c.numbers) << c.text;
    }
    unit_.message_groups = nullptr;
    stream("(*I5)");
    EXPECT_EQ(insert_of(1511), "*");
    block_.source_dialect = 'F';
    EXPECT_EQ(stream("(Z4, Z4.2, B8, B8.2, O3, O3.1)"),
              (std::vector<int>{1, 20, 4, 69, 4, 2, 21, 8, 70, 8, 2, 71, 3, 72, 3, 1, 4}));
    block_.language_level = '9';
    EXPECT_EQ(stream("(Z4, B8, O3)"), (std::vector<int>{1, 68, 4, 66, 8, 67, 3, 4}));
    unit_.message_groups = nullptr;
    EXPECT_EQ(stream("(IC5)").at(1), 78);  // I alone: C is no prefix at this level
}

TEST_F(FormatCheckTest, NarrowWidthFlags) {
    std::uint8_t flags = 0;
    stream("(F5.3)", &flags);
    EXPECT_EQ(flags, fmd_flag::kNarrowF);
    stream("(E8.4)", &flags);
    EXPECT_EQ(flags, fmd_flag::kNarrowE);
    stream("(F10.3)", &flags);
    EXPECT_EQ(flags, 0);
}

TEST_F(FormatCheckTest, VariableFormatExpressions) {
    EXPECT_EQ(stream("(I<N>)"), (std::vector<int>{1, 127, 4}));
    ASSERT_NE(expressions_, nullptr);
    EXPECT_EQ(expressions_->code, 6);
    EXPECT_EQ(expressions_->is_expression[0], 1);
    EXPECT_EQ(std::string(expressions_->begin[0], expressions_->end[0] + 1), "<N>");
    // Any width, digit count or exponent: the constant operands kept.
    struct Case {
        const char* text;
        int code;
        std::vector<int> constants;
        std::vector<int> variable;
    } cases[] = {
        {"(F<N>.3)", 8, {0, 3, 0}, {1, 0, 0}},
        {"(F10.<M>)", 8, {10, 0, 0}, {0, 1, 0}},
        {"(E12.4E<K>)", 10, {12, 4, 0}, {0, 0, 1}},
        {"(I5.<M>)", 7, {5, 0, 0}, {0, 1, 0}},
        {"(A<N>)", 59, {0, 0, 0}, {1, 0, 0}},
        {"(TR<N>)", 39, {0, 0, 0}, {1, 0, 0}},
        // Digits too many for a Hollerith count; the expression's analysis reports the value.
        {"(I<M-99999999999999999999>)", 6, {0, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stream(c.text), (std::vector<int>{1, 127, 4})) << c.text;
        ASSERT_NE(expressions_, nullptr) << c.text;
        EXPECT_EQ(expressions_->next, nullptr) << c.text;
        EXPECT_EQ(expressions_->code, c.code) << c.text;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(expressions_->constant[k], c.constants[k]) << c.text << k;
            EXPECT_EQ(expressions_->is_expression[k], c.variable[k]) << c.text << k;
        }
    }
    // A narrow F written with a variable width raises no flag.
    std::uint8_t flags = 0;
    stream("(F<N>.3, <K>X)", &flags);
    EXPECT_EQ(flags, 0);
    EXPECT_TRUE(messages().empty());
}

}  // namespace
}  // namespace rzq::front
