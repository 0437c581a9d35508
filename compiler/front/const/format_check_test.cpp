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
}

TEST_F(FormatCheckTest, OlderDialectPrefixesAndSecondCodes) {
    block_.language_level = '7';
    struct Case {
        const char* text;
        std::vector<int> bytes;
        std::vector<int> numbers;
    } cases[] = {
        {"(IC5)", {1, 53, 6, 5, 4}, {1040}},
        {"(FCW10.3)", {1, 53, 54, 8, 10, 3, 4}, {1040, 1040}},
        {"(FC8.2)", {1, 53, 8, 8, 2, 4}, {1040}},
        {"(FC8)", {1, 4}, {1516}},
        {"(IC)", {1, 4}, {1518}},
        {"(Z4, B8.2, O3)", {1, 68, 4, 56, 8, 2, 67, 3, 4}, {}},
    };
    for (const Case& c : cases) {
        unit_.message_groups = nullptr;
        EXPECT_EQ(stream(c.text), c.bytes) << c.text;
        EXPECT_EQ(sorted_messages(), c.numbers) << c.text;
    }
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
}

}  // namespace
}  // namespace rzq::front
