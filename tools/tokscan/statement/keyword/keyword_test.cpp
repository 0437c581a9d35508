#include "tools/tokscan/statement/keyword/keyword.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/tokscan/framework/test_support.h"

namespace rzq::tokscan {
namespace {

TEST(KeywordPhaseSymbols, SymbolsAreInByteOrderWithAFramePerSymbol)
{
    auto symbols = keyword_phase_symbols();
    EXPECT_EQ(keyword_phase_frame_sizes().size(), symbols.size());
    for (std::size_t i = 2; i < symbols.size(); ++i)
        EXPECT_LT(symbols[i - 1], symbols[i]) << i;
}

class KeywordPhaseTest : public test::Scratch {
protected:
    // The final tokens of a fixed-form source by kind, without the braces,
    // END-MARKER left out.
    std::string tokens(const std::string &source)
    {
        test::write_file("s.f", source);
        begin("s.f");
        std::istringstream lines(pull_all(keyword_phase_next, kFinalTokens));
        std::string out, line;
        while (std::getline(lines, line)) {
            std::string name = line.substr(0, line.find(' '));
            if (name == "{(END-MARKER)}")
                break;
            if (!out.empty())
                out += ' ';
            out += name.substr(2, name.size() - 4);
        }
        return out;
    }
};

// The keyword and class tokens of a statement stand in front of its label;
// a unit's first statement gets the implicit main program's header unless
// it is a heading.
TEST_F(KeywordPhaseTest, StatementHeadsAndUnitClasses)
{
    struct Case {
        const char *source;
        const char *tokens;
    };
    const Case cases[] = {
        {"      END\n",
         "main_program_stmt PROGRAM_IMPLICIT no_stmt_label end_of_statement end_program_unit_stmt END no_stmt_label "
         "end_of_statement"},
        {"", ""},
        {"      CALL F(X)\n      END\n",
         "main_program_stmt PROGRAM_IMPLICIT no_stmt_label end_of_statement CALL no_stmt_label name ( name ) "
         "end_of_statement end_program_unit_stmt END no_stmt_label end_of_statement"},
        {"      SUBROUTINE S\n      END\n",
         "subprogram_stmt subroutine_stmt no_stmt_label SUBROUTINE name end_of_statement end_program_unit_stmt END "
         "no_stmt_label end_of_statement"},
        {"      PROGRAM P\n      END PROGRAM\n",
         "main_program_stmt PROGRAM no_stmt_label name end_of_statement end_program_unit_stmt END_PROGRAM "
         "no_stmt_label end_of_statement"},
        {"      REAL FUNCTION F(X)\n      END\n",
         "subprogram_stmt function_stmt no_stmt_label REAL FUNCTION name ( name ) end_of_statement "
         "end_program_unit_stmt END no_stmt_label end_of_statement"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tokens(c.source), c.tokens) << c.source;
}

// The IF forms, READ's two forms and the marks of parenthesised groups.
TEST_F(KeywordPhaseTest, IfFormsReadFormsAndGroupMarks)
{
    struct Case {
        const char *statement;
        const char *tokens;
    };
    const Case cases[] = {
        {"IF(C)THEN", "IF-then-stmt no_stmt_label ( name ) THEN end_of_statement"},
        {"IF(X)1,2,3", "IF-arithmetic-stmt no_stmt_label ( name ) digit-string , digit-string , digit-string "
                       "end_of_statement"},
        {"IF(L)GOTO10", "IF-stmt no_stmt_label ( name ) end_of_statement GOTO digit-string end_of_statement"},
        {"READ(5,*)A", "READ no_stmt_label (...=... ( digit-string , OP ) ), name end_of_statement"},
        {"READ(N)A", "READ no_stmt_label ( name ) ), name end_of_statement"},
        {"READ*,A", "READ no_stmt_label short-read OP , name end_of_statement"},
        {"CALL F(K=1)", "CALL no_stmt_label name (...name=... ( name= OP digit-string ) end_of_statement"},
        {"X=A(1:2)", "assignment_stmt no_stmt_label name= OP name (...:... ( digit-string : digit-string ) "
                     "end_of_statement"},
        {"X=A(I)%B", "assignment_stmt no_stmt_label name= OP name ( name )% ) OP name end_of_statement"},
        {"X=(/1,2/)", "assignment_stmt no_stmt_label name= OP (/ digit-string , digit-string /) end_of_statement"},
    };
    for (const Case &c : cases) {
        std::string got = tokens(std::string("      CONTINUE\n      ") + c.statement + "\n      END\n");
        std::string head = "main_program_stmt PROGRAM_IMPLICIT no_stmt_label end_of_statement CONTINUE "
                           "no_stmt_label end_of_statement ";
        std::string tail = " end_program_unit_stmt END no_stmt_label end_of_statement";
        EXPECT_EQ(got, head + c.tokens + tail) << c.statement;
    }
}

// An interface body's END FUNCTION is followed by END INTERFACE without a
// second main program header; so is a contained procedure's end by the
// module's.
TEST_F(KeywordPhaseTest, EndsInsideUnitsOpenNoImplicitMainProgram)
{
    const char *sources[] = {
        "      PROGRAM P\n      INTERFACE\n      FUNCTION F(X)\n      END FUNCTION\n      END INTERFACE\n      END\n",
        "      MODULE M\n      CONTAINS\n      SUBROUTINE S\n      END SUBROUTINE\n      END MODULE\n",
    };
    for (const char *source : sources) {
        std::string got = tokens(source);
        EXPECT_EQ(got.find("PROGRAM_IMPLICIT"), std::string::npos) << source << got;
    }
}

}  // namespace
}  // namespace rzq::tokscan
