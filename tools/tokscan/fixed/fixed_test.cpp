#include <gtest/gtest.h>

#include "tools/tokscan/fixed/column.h"
#include "tools/tokscan/fixed/line.h"
#include "tools/tokscan/fixed/statement.h"
#include "tools/tokscan/framework/test_support.h"

namespace rzq::tokscan {
namespace {

class FixedTest : public test::Scratch {
protected:
    // The statement tokens of a source, WAITER records left out: letters
    // and digits as their characters, texts in quotes, others by name.
    std::string statements(const std::string &source, const std::vector<std::string> &opts = {})
    {
        test::write_file("s.f", source);
        begin("s.f", opts);
        std::string out;
        for (int guard = 0; guard < 200000; ++guard) {
            const TokenRecord *r = fixed_stmt_phase_next();
            std::string_view name = kStatementTokens.name(r->kind);
            if (r->kind == st::kWaiter)
                continue;
            if (!out.empty())
                out += ' ';
            if (r->kind == st::kLetter || r->kind == st::kDigit)
                out += static_cast<char>(r->w2);
            else if (r->kind == st::kCharString || r->kind == st::kCharStringHoll || r->kind == st::kIntConstTxt)
                out += std::string(name) + "\"" + reinterpret_cast<const char *>(r->w2) + "\"";
            else
                out += name;
            if (r->kind == st::kEndMarker || (r->kind == st::kErrorTerminal && r->w2 == kAbort))
                break;
        }
        return out;
    }
};

TEST_F(FixedTest, StatementBodies)
{
    struct Case {
        const char *source;
        const char *tokens;
    };
    const Case cases[] = {
        {"      X=1;Y=2\n",
         "no_stmt_label X = int_const_txt\"1\" ; end_of_statement no_stmt_label Y = int_const_txt\"2\" "
         "end_of_statement END-MARKER"},
        {"      A = .NOT.X\n", "no_stmt_label A = ._defop N O T . X end_of_statement END-MARKER"},
        {"      Z = 1.E+5\n",
         "no_stmt_label Z = int_const_txt\"1\" ._expon E + int_const_txt\"5\" end_of_statement END-MARKER"},
        {"      L = 1.EQ.2\n",
         "no_stmt_label L = int_const_txt\"1\" ._defop E Q . int_const_txt\"2\" end_of_statement END-MARKER"},
        {"      R = 1._4\n",
         "no_stmt_label R = int_const_txt\"1\" ._99. _kind int_const_txt\"4\" end_of_statement END-MARKER"},
        {"      R = 1./2\n",
         "no_stmt_label R = int_const_txt\"1\" ._99. / int_const_txt\"2\" end_of_statement END-MARKER"},
        {"      IF (A.EQ.B) X = 1\n",
         "no_stmt_label I F ( A . E Q . B ) X = int_const_txt\"1\" end_of_statement END-MARKER"},
        {"      C = K_'AB'\n", "no_stmt_label C = K _kind char_string\"AB\" end_of_statement END-MARKER"},
        {"      N = A__B\n", "no_stmt_label N = A _ _ B end_of_statement END-MARKER"},
        {"      K = 4_\"X\"\n", "no_stmt_label K = int_const_txt\"4\" _kind char_string\"X\" end_of_statement END-MARKER"},
        {"      C = K_'A'1$\n", "no_stmt_label C = K _kind char_string\"A\" ERROR_TERMINAL end_of_statement END-MARKER"},
        {"      S = 'A' ! comment 'B\n      T\n",
         "no_stmt_label S = char_string\"A\" end_of_statement no_stmt_label T end_of_statement END-MARKER"},
        {"      1 = X\n", "ERROR_TERMINAL END-MARKER"},
        {"      (X)\n", "no_stmt_label ERROR_TERMINAL end_of_statement END-MARKER"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(statements(c.source), c.tokens) << c.source;
}

TEST_F(FixedTest, ABadFirstStatementCharacterIsReportedByTheColumnOrStatementPhase)
{
    statements("      1 = X\n");
    EXPECT_NE(out_.find("i-A001-FATAL  -"), std::string::npos) << out_;
    out_.clear();
    statements("      (X)\n");
    EXPECT_NE(out_.find("h-A001-FATAL  -"), std::string::npos) << out_;
}

// Continuation lines of a statement's text: columns 7 to 72 each.
std::string fixed_lines(const std::string &first, const std::string &text)
{
    std::string out = first + text.substr(0, 72 - first.size()) + "\n";
    for (std::size_t at = 72 - first.size(); at < text.size(); at += 66)
        out += "     1" + text.substr(at, 66) + "\n";
    return out;
}

TEST_F(FixedTest, AConstantCrossingTheStoreEndKeepsItsTextAndReportsTheOverflow)
{
    std::string a(5980, 'A'), b(6100, 'B');
    std::string source = fixed_lines("      X = ", "'" + a + "'") + fixed_lines("      Y = ", "'" + b + "'") +
                         "      END\n";
    std::string tokens = statements(source);
    EXPECT_NE(tokens.find("char_string\"" + a + "\""), std::string::npos);
    EXPECT_NE(tokens.find("char_string\"" + b + "\""), std::string::npos);
    EXPECT_NE(out_.find("h-0007-FATAL  -"), std::string::npos) << out_.substr(0, 300);
}

TEST_F(FixedTest, BlankFillOfLinesEndingPastColumn133IsClamped)
{
    std::string first = "      C = K_'" + std::string(140 - 13, 'X');
    std::string tokens = statements(first + "\n     1Y'\n");
    EXPECT_EQ(tokens, "no_stmt_label C = K _kind char_string\"" + std::string(127, 'X') + "Y\" end_of_statement END-MARKER");
}

TEST_F(FixedTest, TabsAreNotedOnlyWithTheOptionAndOnce)
{
    const char *source = "\tX = 1\n\tY\t= 2\n";
    statements(source);
    EXPECT_EQ(out_, "");
    statements(source, {"-n"});
    EXPECT_NE(out_.find("i-0012-WARNING-"), std::string::npos) << out_;
    EXPECT_EQ(out_.find("i-0012-", out_.find("i-0012-") + 1), std::string::npos) << out_;
    EXPECT_NE(out_.find("h-0019-WARNING-"), std::string::npos) << out_;
}

TEST_F(FixedTest, AfterTheEndEveryPullGivesTheEndAgain)
{
    statements("      END\n");
    EXPECT_EQ(fixed_stmt_phase_next()->kind, st::kEndMarker);
    EXPECT_EQ(fixed_stmt_phase_next()->kind, st::kEndMarker);
}

}  // namespace
}  // namespace rzq::tokscan
