// The statement lexer and literal values over statement texts.
#include "front/scan/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/option_block.h"
#include "front/const/literals.h"
#include "front/scan/lexer_literals.h"

namespace rzq::scan {
namespace {

struct Token {
    int cls;
    std::string text;
    int op;
};

class LexerTest : public ::testing::Test, public LexerSink {
protected:
    void lexer_message(int number, int offset, const char* insert) override {
        messages.push_back({number, offset, insert ? insert : ""});
    }
    void start(const std::string& text, LexerOptions o = {}) {
        text_ = text;
        lexer_.start(text_.data(), static_cast<int>(text_.size()), o, this);
    }
    Token next() {
        lexer_.next_token();
        return {lexer_.token_class, std::string(lexer_.token, lexer_.length < 4000 ? lexer_.length : 4000),
                lexer_.op};
    }
    std::vector<Token> all(const std::string& text, LexerOptions o = {}) {
        start(text, o);
        std::vector<Token> v;
        for (int i = 0; i < 50; ++i) {
            v.push_back(next());
            if (v.back().op == opc::kEnd) break;
        }
        return v;
    }
    struct Message {
        int number;
        int offset;
        std::string insert;
    };
    std::vector<Message> messages;
    Lexer& lexer() { return lexer_; }

private:
    std::string text_;
    Lexer lexer_;
};

TEST_F(LexerTest, TokenSequences) {
    struct Case {
        const char* text;
        std::vector<Token> tokens;
    } cases[] = {
        {"1.EQ.2", {{tok::kInteger, "1", opc::kEq}, {tok::kInteger, "2", opc::kEnd}}},
        {"1.E2", {{tok::kReal, "1.E2", opc::kEnd}}},
        {"1.E+X", {{tok::kReal, "1.", opc::kPrimaryFollows}, {tok::kName, "E", opc::kPlus},
                   {tok::kName, "X", opc::kEnd}}},
        {"X = .5", {{tok::kName, "X", opc::kAssign}, {tok::kReal, ".5", opc::kEnd}}},
        {"1 000", {{tok::kInteger, "1000", opc::kEnd}}},
        {"'It''s'", {{tok::kCharacter, "It's", opc::kEnd}}},
        {"3Habc", {{tok::kHollerith, "abc", opc::kEnd}}},
        {"5Habc", {{tok::kHollerith, "abc  ", opc::kEnd}}},
        {"(1.0, 2)", {{tok::kComplexDefault, "1.0,2", opc::kEnd}}},
        {".TRUE._2", {{tok::kTrue2, ".TRUE.", opc::kEnd}}},
        {"1_8", {{30, "1", opc::kEnd}}},
        // Blanks inside the token before a kind's underscore.
        {"1 _8", {{30, "1", opc::kEnd}}},
        {". FALSE . _ 1", {{tok::kFalse1, ".FALSE.", opc::kEnd}}},
        {"1.5 _8", {{tok::kReal8, "1.5", opc::kEnd}}},
        {"A <> B", {{tok::kName, "A", opc::kNe}, {tok::kName, "B", opc::kEnd}}},
        {"a**b//c(/1/)", {{tok::kName, "A", opc::kPower}, {tok::kName, "B", opc::kConcat},
                          {tok::kName, "C", opc::kArrayOpen}, {tok::kInteger, "1", opc::kArrayClose},
                          {tok::kNone, "", opc::kEnd}}},
        {"x%y => z", {{tok::kName, "X", opc::kPercent}, {tok::kName, "Y", opc::kPointsTo},
                      {tok::kName, "Z", opc::kEnd}}},
        {"-2 * b", {{tok::kIntegerSigned, "-2", opc::kStar}, {tok::kName, "B", opc::kEnd}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto got = all(c.text);
        ASSERT_EQ(got.size(), c.tokens.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].cls, c.tokens[i].cls) << i;
            EXPECT_EQ(got[i].text, c.tokens[i].text) << i;
            EXPECT_EQ(got[i].op, c.tokens[i].op) << i;
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(LexerTest, TypelessFormsUnderTheirSwitch) {
    for (const char* text : {"Z'1F'", "'1F'X"}) {
        start(text);
        lexer().sw.typeless_forms = true;
        Token t = next();
        EXPECT_EQ(t.cls, tok::kHex) << text;
        EXPECT_EQ(t.text, std::string(text[0] == 'Z' ? "Z1F" : "X1F")) << text;
    }
    start("Z'1G'");
    lexer().sw.typeless_forms = true;
    EXPECT_EQ(next().text, "Z10");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, 1404);
}

TEST_F(LexerTest, MessagesAndTheirPositions) {
    struct Case {
        std::string text;
        int number;
        int offset;
        const char* insert;
    } cases[] = {
        {"y = _X", 1641, 4, "_X"},
        {"'abc", 1003, 0, ""},
        {"a ; b", 1006, 2, ""},
        {std::string("k = 1\0 + 5", 11), 1006, 5, ""},
        {"(1.0_8, 2.0)", 1008, 0, ""},
        {"1.0_2", 1379, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        all(c.text);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].number, c.number);
        EXPECT_EQ(messages[0].offset, c.offset);
        EXPECT_EQ(messages[0].insert, c.insert);
    }
    // The underscore name is dropped: only its delimiter is left.
    auto t = all("_X + 1");
    EXPECT_EQ(t[0].cls, tok::kNone);
    EXPECT_EQ(t[0].op, opc::kPlus);
}

TEST_F(LexerTest, LogicalLiteralsTakeAnyPrefixOfTheirWord) {
    struct Case {
        const char* text;
        std::vector<Token> tokens;
    } cases[] = {
        {".T.", {{tok::kTrue, ".TRUE.", opc::kEnd}}},
        {".f.", {{tok::kFalse, ".FALSE.", opc::kEnd}}},
        {".Tru.", {{tok::kTrue, ".TRUE.", opc::kEnd}}},
        {".FALSE.", {{tok::kFalse, ".FALSE.", opc::kEnd}}},
        {"x .and. .t.", {{tok::kName, "X", opc::kAnd}, {tok::kTrue, ".TRUE.", opc::kEnd}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto got = all(c.text);
        ASSERT_EQ(got.size(), c.tokens.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].cls, c.tokens[i].cls) << i;
            EXPECT_EQ(got[i].text, c.tokens[i].text) << i;
            EXPECT_EQ(got[i].op, c.tokens[i].op) << i;
        }
    }
    // A letter past the word, or one that differs, is no logical literal.
    for (const char* text : {".TRUEX.", ".TX.", ".FALSEE."}) {
        all(text);
        EXPECT_NE(all(text)[0].cls, tok::kTrue) << text;
        EXPECT_NE(all(text)[0].cls, tok::kFalse) << text;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(LexerTest, MixedComplexKindsAreSilentUnderX9) {
    LexerOptions x9;
    x9.language_level = '9';
    EXPECT_EQ(all("(1.0_8, 2.0)", x9)[0].cls, tok::kComplex8);
    EXPECT_TRUE(messages.empty());
    all("(1.0_8, 2.0)");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, 1008);
}

// The period rules: blanks inside a dotted operator after a token and a
// blank before a period token are 3136 (free form, standard check); 3105 is
// for a period that stays a component selector, not for "...".
TEST_F(LexerTest, PeriodRules) {
    LexerOptions checked;
    checked.free_form = true;
    checked.standard_check = true;
    struct Case {
        const char* text;
        bool period_token;
        int first_op;
        std::vector<int> numbers;
        std::vector<int> offsets;
    } cases[] = {
        {"a . eq . b", false, opc::kEq, {3136}, {2}},
        {"a .eq. b", false, opc::kEq, {}, {}},
        {". eq . b", false, opc::kEq, {3136}, {0}},
        {"a .", true, opc::kPeriod, {3136}, {0}},
        {"a.", true, opc::kPeriod, {}, {}},
        {"a...", false, opc::kEllipsis, {}, {}},
        {"a.b", false, opc::kPercent, {3105}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        start(c.text, checked);
        lexer().sw.period_token = c.period_token;
        EXPECT_EQ(next().op, c.first_op);
        while (lexer().op != opc::kEnd) next();
        ASSERT_EQ(messages.size(), c.numbers.size());
        for (std::size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].number, c.numbers[i]);
            EXPECT_EQ(messages[i].offset, c.offsets[i]);
        }
    }
}

// A period before an operator word (or TRUE, FALSE) that no period closes
// marks the first token's period and the word up to a blank or other
// character; a closed or other word leaves no mark.
TEST_F(LexerTest, UnclosedOperatorWords) {
    LexerOptions free;
    free.free_form = true;
    struct Case {
        const char* text;
        const char* word;   // null: no mark
        int offset;
    } cases[] = {
        {"i .eq 1", "EQ", 2},     {"i .Ne j)", "NE", 2},      {"i .eq1", "EQ", 2},
        {"1 .and j", "AND", 2},   {".not m", "NOT", 0},       {".true", "TRUE", 0},
        {"a .eq b .or. c", "EQ", 2}, {"i .eq. 1", nullptr, 0}, {"v.eqj)", nullptr, 0},
        {"a .myop b", nullptr, 0}, {"a .b. c", nullptr, 0},   {"x .tru", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        start(c.text, free);
        next();
        EXPECT_EQ(lexer().unclosed_operator, c.word != nullptr);
        if (!c.word || !lexer().unclosed_operator) continue;
        EXPECT_EQ(lexer().unclosed_text, c.word);
        EXPECT_EQ(lexer().unclosed_start, c.offset);
    }
}

TEST_F(LexerTest, BlanksInsideTokensOnlyUnderTheFreeFormCheck) {
    LexerOptions checked;
    checked.free_form = true;
    checked.standard_check = true;
    all("1 000 = = 2", checked);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].number, 3136);
    messages.clear();
    all("1 000 = = 2");
    EXPECT_TRUE(messages.empty());
}

// In free form a constant with a blank inside is 3136 without the check too
// (a name waits for its use, and blanks between tokens are no matter).
TEST_F(LexerTest, FreeFormConstantsWithABlankInside) {
    LexerOptions free;
    free.free_form = true;
    struct Case {
        const char* text;
        const char* first;   // the first token's text
        bool reported;
    } cases[] = {
        {"1 0", "10", true},
        {"2.5 e1", "2.5E1", true},
        {"2.5e 1", "2.5E1", true},
        {"2.5e- 1", "2.5E-1", true},
        {"1 .5", "1.5", true},
        {"1. 5", "1.5", true},
        {"1 .e2", "1.E2", true},
        {"3 _4", "3", true},
        {"3_ 4", "3", true},
        {". tr ue.", ".TRUE.", true},
        {"(1 .5, 2)", "1.5,2", true},
        {"( 1.5 , 2 )", "1.5,2", false},
        {"2.5e1 + 1", "2.5E1", false},
        {"3_4 + 1", "3", false},
        {"1 .eq. 2", "1", false},
        {"2 .dot. 3", "2.", false},
        {".true. .and. x", ".TRUE.", false},
        {"b c", "BC", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        auto v = all(c.text, free);
        EXPECT_EQ(v[0].text, c.first);
        bool seen = false;
        for (const auto& m : messages) seen = seen || (m.number == 3136 && m.offset == 0);
        EXPECT_EQ(seen, c.reported);
        EXPECT_EQ(messages.size(), c.reported ? 1u : 0u);
    }
    messages.clear();
    all("1 0 + 2.5 e1");
    EXPECT_TRUE(messages.empty());   // fixed form
}

TEST_F(LexerTest, LongNamesStopAtTheBufferAndHashAlikeQuietOrNot) {
    // Far past the token buffer: no overflow, the stored name is cut at 240.
    std::string huge(20000, 'A');
    for (bool quiet : {false, true}) {
        messages.clear();
        start(huge);
        lexer().suppress = quiet;
        next();
        std::uint32_t h = lexer().hash_token_name();
        EXPECT_EQ(lexer().length, 240u);
        start(std::string(240, 'A'));
        next();
        EXPECT_EQ(lexer().hash_token_name(), h);
        EXPECT_EQ(messages.size(), quiet ? 0u : 1u);
        if (!quiet) {
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages[0].number, 1015);
        }
    }
    // A digit string beyond the buffer is stored up to its limit.
    messages.clear();
    lexer().suppress = false;
    start(std::string(9000, '7'));
    next();
    EXPECT_EQ(lexer().length, static_cast<std::uint32_t>(Lexer::kTokenLimit));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].number, 1100);
}

TEST_F(LexerTest, RealLiteralKindsFollowThePromotionAndWideningOptions) {
    using O = driver::OptionBlock;
    struct Case {
        const char* text;
        std::uint8_t O::*option;
        int type;
        bool promoted;
    } cases[] = {
        {"1.5", &O::double_switch, front::kReal8, true},
        {"1.5_4", &O::double_switch, front::kReal8, true},
        {"1.5d0", &O::double_switch, front::kReal8, false},
        {"(1.0,2.0)", &O::double_switch, front::kComplex8, true},
        {"1.5d0", &O::quad_switch, front::kReal16, true},
        {"1.5", &O::quad_switch, front::kReal4, false},
        {"1.5", &O::default_real_to_r8, front::kReal8, false},
        {"1.5_4", &O::default_real_to_r8, front::kReal4, false},
        {"1.5_4", &O::real4_to_real8, front::kReal8, false},
        {"1.5", &O::real4_to_real8, front::kReal4, false},
        {"1.5d0", &O::double_to_real16, front::kReal16, false},
        {"1.5_8", &O::double_to_real16, front::kReal8, false},
        {"1.5_8", &O::real8_to_real16, front::kReal16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        O o{};
        o.*c.option = 1;
        LiteralValue v;
        start(c.text);
        next();
        EXPECT_EQ(evaluate_literal_constant(lexer(), o, {}, v), c.type);
        EXPECT_EQ(v.promoted, c.promoted);
    }
}

TEST_F(LexerTest, LiteralValues) {
    driver::OptionBlock o{};
    LiteralValue v;
    struct Case {
        const char* text;
        int type;
        std::int64_t value;
        int message;
    } cases[] = {
        {"2147483647", front::kInteger4, 2147483647, 0},
        {"2147483648", front::kInteger8, 2147483648LL, 1092},
        {"-2147483648", front::kInteger8, -2147483648LL, 1092},
        {"7_2", front::kInteger2, 7, 0},
        {"127_1", front::kInteger1, 127, 0},
        {"128_1", front::kInteger1, 0, 1100},
        {"-128_1", front::kInteger1, -128, 0},
        {"32768_2", front::kInteger2, 0, 1100},
        {"2147483648_4", front::kInteger4, 0, 1100},
        {"9223372036854775808_8", front::kInteger8, 0, 1100},
        {"-9223372036854775808_8", front::kInteger8, INT64_MIN, 0},
        {".TRUE._8", front::kLogical8, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        start(c.text);
        next();
        EXPECT_EQ(evaluate_literal_constant(lexer(), o, {}, v), c.type);
        EXPECT_EQ(v.integer, c.value);
        if (c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].number, c.message);
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
    o.default_integer_mapping = 2;
    start("100");
    next();
    EXPECT_EQ(evaluate_literal_constant(lexer(), o, {}, v), front::kInteger2);
    start("-32768");
    next();
    EXPECT_EQ(evaluate_literal_constant(lexer(), o, {}, v), front::kInteger4);

    struct Bytes {
        const char* text;
        std::vector<std::uint8_t> bytes;
    } typeless[] = {{"Z'1FF'", {0x01, 0xFF}}, {"O'777'", {0x01, 0xFF}}, {"B'1'", {0x01}}};
    for (const auto& c : typeless) {
        start(c.text);
        lexer().sw.typeless_forms = true;
        next();
        evaluate_literal_constant(lexer(), o, {}, v);
        EXPECT_EQ(v.bytes, c.bytes) << c.text;
    }
    std::string big = "'" + std::string(5000, 'q') + "'";
    start(big);
    next();
    EXPECT_EQ(evaluate_literal_constant(lexer(), o, {}, v), front::kCharacter);
    EXPECT_EQ(v.bytes.size(), 5000u);
    EXPECT_TRUE(lexer().long_text.empty());
}

TEST_F(LexerTest, SkipToDelimiter) {
    struct Case {
        const char* text;
        int mode;
        std::string stop_token;   // the primary of the stopping token
        int stop_op;
    } cases[] = {
        {"F(A(1), B) + C)", 4, "C", opc::kRightParen},
        {"1, 2), Y", 1, "", opc::kComma},
        {"X(1), Y", 1, "Y", opc::kEnd},
        {"A(1,2), B", 3, "", opc::kComma},
        {"(/1,2/) / 3", 5, "", opc::kSlash},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        start(c.text);
        next();
        lexer().skip_to_delimiter(c.mode);
        EXPECT_EQ(std::string(lexer().token, lexer().length), c.stop_token);
        EXPECT_EQ(lexer().op, c.stop_op);
    }
    // The stop of mode 1 in "1, 2), Y" is the ',' after the ')'.
    start("1, 2), Y");
    next();
    lexer().skip_to_delimiter(1);
    EXPECT_EQ(lexer().operator_start, 5);
}

TEST_F(LexerTest, EveryTextEndsWithinItsLength) {
    // Pseudo-random texts over the characters the scanners look at: each
    // token consumes at least one character, so the end comes in time.
    const std::string alphabet = "abXZ019 ()'\"=+-*/.,:;!&_%$<>\\\tHEDQ?";
    std::uint32_t seed = 12345;
    for (int round = 0; round < 500; ++round) {
        std::string text;
        int n = 1 + static_cast<int>(seed % 200);
        for (int i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            text.push_back(alphabet[(seed >> 16) % alphabet.size()]);
        }
        start(text);
        lexer().sw.typeless_forms = (round % 2) == 1;
        int count = 0;
        do {
            lexer().next_token();
            ASSERT_LE(lexer().length, static_cast<std::uint32_t>(Lexer::kTokenLimit));
        } while (lexer().op != opc::kEnd && ++count <= n + 1);
        EXPECT_EQ(lexer().op, opc::kEnd) << text;
    }
}

TEST_F(LexerTest, RealLiteralValues) {
    driver::OptionBlock o{};
    LiteralValue v;
    struct Case {
        const char* text;
        int target;
        int type;
        long double real;
        int message;
    } cases[] = {
        {"1.5", 0, front::kReal4, 1.5L, 0},
        {"2.5D1", 0, front::kReal8, 25.0L, 0},
        {"0.1", front::kReal8, front::kReal8, static_cast<long double>(0.1), 0},
        {"1.0E39", 0, front::kReal4, 0, 1101},
        {"1.0E-50", 0, front::kReal4, 0, 1102},
        {"(1.0, 2)", 0, front::kComplex4, 1.0L, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        start(c.text);
        next();
        LiteralContext context;
        context.assignment_target = c.target;
        EXPECT_EQ(evaluate_literal_constant(lexer(), o, context, v), c.type);
        if (c.message) {
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages[0].number, c.message);
        } else {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(v.real, c.real);
        }
        EXPECT_EQ(v.promoted, c.target != 0);
    }
    start("(1.0, 2)");
    next();
    evaluate_literal_constant(lexer(), o, {}, v);
    EXPECT_EQ(v.imaginary, 2.0L);
}

// Kind names and defined operators of a made-up scope.
class NamesLexerTest : public LexerTest, public LexerNames {
protected:
    struct Kind {
        std::string name;
        int status;
        std::int64_t value;
    };
    std::vector<Kind> kinds;
    std::vector<std::string> operators, looked_up;
    int entry_ = 0;   // stands for a defined-operator entry
    int kind_constant(const char* name, std::uint32_t length, int, std::int64_t* value) override {
        std::string n(name, length);
        looked_up.push_back(n);
        for (const auto& k : kinds) {
            if (k.name != n) continue;
            if (k.status == 0) *value = k.value;
            return k.status;
        }
        return 1380;
    }
    void* defined_operator(const char* name, std::uint32_t length) override {
        for (const auto& o : operators)
            if (o == std::string(name, length)) return &entry_;
        return nullptr;
    }
    void SetUp() override {
        lexer().set_names(this);
        kinds = {{"IK", 0, 1}, {"I8", 0, 8}, {"I3", 0, 3}, {"RK", 1379, 0}, {"V", 1380, 0}};
    }
    std::vector<int> numbers() const {
        std::vector<int> v;
        for (const auto& m : messages) v.push_back(m.number);
        return v;
    }
};

TEST_F(NamesLexerTest, KindPrefixesAndSuffixesThroughTheScope) {
    struct Case {
        const char* text;
        int cls;
        const char* token;
        std::vector<int> messages;
        int op = opc::kEnd;
    } cases[] = {
        {"ik_'abc'", tok::kCharacter, "abc", {}},
        {"i8_'abc'", tok::kCharacter, "abc", {1379}},     // value other than 1
        {"rk_'abc'", tok::kCharacter, "abc", {1379}},     // not an INTEGER constant
        {"v_'abc'", tok::kCharacter, "abc", {1380}},      // no named constant with a value
        {"nothere_'abc'", tok::kCharacter, "abc", {1380}},
        {"1_'abc'", tok::kCharacter, "abc", {}},
        {"2_'abc'", tok::kCharacter, "abc", {1379}},
        {"1.5_'abc'", tok::kReal, "1.5", {1380}, opc::kPrimaryFollows},
        {"7_i8", 30, "7", {}},
        {"7_ik", 27, "7", {}},
        {"7_i3", 5, "7", {1379}},
        {"7_rk", 5, "7", {1379}},
        {"7_v", 5, "7", {1380}},
        {"2.5_i8", tok::kReal8, "2.5", {}},
        {".TRUE._i8", tok::kTrue8, ".TRUE.", {}},
        {".FALSE._v", tok::kFalse, ".FALSE.", {1380}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        start(c.text);
        Token t = next();
        EXPECT_EQ(t.cls, c.cls);
        EXPECT_EQ(t.text, c.token);
        EXPECT_EQ(t.op, c.op);
        EXPECT_EQ(numbers(), c.messages);
    }
}

TEST_F(NamesLexerTest, KindNamesAreLookedUpFoldedAndCut) {
    all("Ik_'x'");
    all("7_i  k");
    std::string long_name(250, 'K');
    messages.clear();
    all(long_name + "_'x'");
    EXPECT_EQ(numbers(), (std::vector<int>{1015, 1380}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].insert, std::string(240, 'K'));
    messages.clear();
    all("7_" + std::string(245, 'k'));
    EXPECT_EQ(numbers(), (std::vector<int>{1015, 1380}));
    ASSERT_EQ(looked_up.size(), 4u);
    EXPECT_EQ(looked_up[0], "IK");
    EXPECT_EQ(looked_up[1], "IK");
    EXPECT_EQ(looked_up[2], std::string(240, 'K'));
    EXPECT_EQ(looked_up[3], std::string(240, 'K'));
    // Past 31 characters only under the standard check.
    messages.clear();
    all(std::string(40, 'K') + "_'x'");
    EXPECT_EQ(numbers(), std::vector<int>{1380});
    LexerOptions standard;
    standard.standard_check = true;
    messages.clear();
    all(std::string(40, 'K') + "_'x'", standard);
    EXPECT_EQ(numbers(), (std::vector<int>{3126, 1380}));
    looked_up.clear();
    start("ik_'x'");
    lexer().sw.no_kind_suffix = true;
    next();
    EXPECT_TRUE(looked_up.empty());
}

TEST_F(NamesLexerTest, DefinedOperatorsOfTheScope) {
    operators = {"PLUS", "XOR"};
    start("a .plus. b .minus. c");
    Token t = next();
    EXPECT_EQ(t.op, opc::kUserOperator);
    EXPECT_EQ(lexer().user_operator, &entry_);
    t = next();
    // Not a defined operator: the period is a component selector.
    EXPECT_EQ(t.text, "B");
    EXPECT_NE(t.op, opc::kUserOperator);
    EXPECT_EQ(lexer().user_operator, nullptr);

    // A defined .XOR. of the scope wins over the intrinsic one; .EOR. stays.
    EXPECT_EQ(all("a .xor. b")[0].op, opc::kUserOperator);
    EXPECT_EQ(all("a .eor. b")[0].op, opc::kEor);
    operators = {};
    EXPECT_EQ(all("a .xor. b")[0].op, opc::kXor);
    // Under the user-XOR switch .XOR. is only a defined-operator name.
    start("a .xor. b");
    lexer().sw.user_xor = true;
    EXPECT_NE(next().op, opc::kXor);
    operators = {"XOR"};
    start("a .xor. b");
    lexer().sw.user_xor = true;
    EXPECT_EQ(next().op, opc::kUserOperator);
    // An operator alone, and after a number.
    operators = {"PLUS"};
    EXPECT_EQ(all(".plus. b")[0].op, opc::kUserOperator);
    auto n = all("1.plus.2");
    EXPECT_EQ(n[0].cls, tok::kInteger);
    EXPECT_EQ(n[0].op, opc::kUserOperator);
}

}  // namespace
}  // namespace rzq::scan
