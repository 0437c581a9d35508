#include "tools/tokscan/statement/lexer/routines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace rzq::tokscan {
namespace {

TEST(LexerTables, IoKeywordAndOperatorWordCodes)
{
    struct Io {
        const char *word;
        int code;
    };
    for (Io c : {Io{"IOSTAT", 16}, Io{"iostat", 16}, Io{"IoStAt", 16}, Io{"IOSTAT=", 41}, Io{"ACCESS", 1},
                 Io{"write", 37}, Io{"FLEN", 38}, Io{"CarriageControl", 39}, Io{"BLOCKSIZE", 40}, Io{"UNITS", 41},
                 Io{"", 41}})
        EXPECT_EQ(io_keyword_code(c.word), c.code) << c.word;
    struct Op {
        const char *word;
        int exact, upper;
    };
    for (Op c : {Op{".AND.", 1, 1}, Op{".and.", 16, 1}, Op{".NEQV.", 10, 10}, Op{".true.", 16, 13},
                 Op{"OPERATOR", 14, 14}, Op{"assignment", 16, 15}, Op{".MYOP.", 16, 16}}) {
        EXPECT_EQ(operator_word_code(c.word), c.exact) << c.word;
        EXPECT_EQ(operator_word_code_upper(c.word), c.upper) << c.word;
    }
}

TEST(LexerChecks, DigitsOfBinaryOctalAndHexConstantsAndOperatorLength)
{
    struct Case {
        char base;
        const char *text;
        bool fixed_ok, free_ok;
    };
    const Case cases[] = {{'B', "1 0 1", true, false}, {'B', "0102", false, false}, {'B', "", true, true},
                          {'O', "17", true, true},     {'O', "18", false, false},   {'Z', "1f", true, true},
                          {'Z', "1 F", true, false},   {'Z', "1G", false, false}};
    for (const Case &c : cases)
        for (bool free_form : {false, true}) {
            std::string text = c.text;
            bool ok = c.base == 'B'   ? binary_digits_ok(text, free_form)
                      : c.base == 'O' ? octal_digits_ok(text, free_form)
                                      : hex_digits_ok(text.data(), free_form);
            EXPECT_EQ(ok, free_form ? c.free_ok : c.fixed_ok) << c.base << "'" << c.text << "' free " << free_form;
        }
    std::string hex = "1f";
    hex_digits_ok(hex.data(), true);
    EXPECT_EQ(hex, "1F");
    EXPECT_TRUE(operator_text_length_ok("." + std::string(31, 'A') + "."));
    EXPECT_FALSE(operator_text_length_ok("." + std::string(32, 'A') + "."));
}

class TextPoolTest : public ::testing::Test {
protected:
    void SetUp() override { pool.reset(); }
    TextPool pool;
};

TEST_F(TextPoolTest, TextsFollowEachOtherAndJoin)
{
    const char *a = pool.store("AB");
    pool.extend(a, "CD");
    const char *b = pool.store("E");
    EXPECT_STREQ(a, "ABCD");
    EXPECT_STREQ(b, "E");
    EXPECT_EQ(b, a + 5);
    const char *c = pool.next();
    for (char ch : std::string("XYZ"))
        pool.append_char(ch);
    pool.finish_text();
    EXPECT_STREQ(c, "XYZ");
    EXPECT_FALSE(pool.overflow());
}

TEST_F(TextPoolTest, PassingTheLimitRestartsThePoolAndIsReportedOnceAtTheStatementEnd)
{
    const char *first = pool.next();
    // 115 texts of 101 bytes end at byte 11615, past the limit.
    for (int t = 0; t < 115 && !pool.overflow(); ++t) {
        for (int i = 0; i < 100; ++i)
            pool.append_char('N');
        pool.finish_text();
    }
    ASSERT_TRUE(pool.overflow());
    EXPECT_EQ(pool.used(), 0u);
    EXPECT_EQ(pool.next(), first);
    EXPECT_TRUE(pool.end_statement());
    EXPECT_FALSE(pool.end_statement());
}

TEST_F(TextPoolTest, ATextLongerThanThePoolIsCutAtItsEnd)
{
    const char *text = pool.next();
    for (int i = 0; i < 12500; ++i)
        pool.append_char('L');
    pool.finish_text();
    EXPECT_TRUE(pool.overflow());
    EXPECT_EQ(std::strlen(text), TextPool::kSize - 1);
    const char *joined = pool.store("AB");
    pool.extend(joined, std::string(13000, 'J'));
    EXPECT_LT(std::strlen(joined), TextPool::kSize);
    EXPECT_LT(pool.used(), TextPool::kSize);
}

TEST_F(TextPoolTest, StatementEndsRecycleAPoolMoreThanHalfUsed)
{
    pool.store(std::string(5000, 'A'));
    EXPECT_FALSE(pool.end_statement());
    EXPECT_EQ(pool.used(), 5001u);
    pool.store(std::string(1000, 'B'));
    EXPECT_FALSE(pool.end_statement());
    EXPECT_EQ(pool.used(), 0u);
}

TEST(DoLabels, SharedNestedAndOutOfOrderTerminals)
{
    struct Step {
        char op;   // 'p' push, 'c' close
        const char *label;
        int closed;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        int depth;
    };
    const Case cases[] = {
        {"shared", {{'p', "10", 0}, {'p', "10", 0}, {'c', "10", 2}}, 0},
        {"inner first", {{'p', "10", 0}, {'p', "20", 0}, {'c', "20", 1}, {'c', "10", 1}}, 0},
        {"outer first", {{'p', "10", 0}, {'p', "20", 0}, {'c', "10", 0}, {'c', "20", 1}}, 1},
        {"leading zeros", {{'p', "010", 0}, {'c', "10", 1}}, 0},
        {"no loop", {{'c', "10", 0}}, 0},
    };
    for (const Case &c : cases) {
        DoLabelStack stack;
        for (const Step &s : c.steps) {
            if (s.op == 'p')
                EXPECT_TRUE(stack.push(s.label)) << c.name;
            else
                EXPECT_EQ(stack.pop(s.label), s.closed) << c.name << " " << s.label;
        }
        EXPECT_EQ(stack.depth(), c.depth) << c.name;
    }
}

TEST(DoLabels, TheFortiethLoopIsFullAndLaterOnesAreNotPushed)
{
    DoLabelStack stack;
    for (int i = 1; i < DoLabelStack::kCapacity; ++i)
        EXPECT_TRUE(stack.push(std::to_string(i))) << i;
    EXPECT_FALSE(stack.push("40"));
    EXPECT_EQ(stack.depth(), 40);
    EXPECT_FALSE(stack.push("41"));
    EXPECT_EQ(stack.depth(), 40);
    EXPECT_EQ(stack.pop("41"), 0);
    EXPECT_EQ(stack.pop("40"), 1);
    EXPECT_EQ(stack.depth(), 39);
}

}  // namespace
}  // namespace rzq::tokscan
