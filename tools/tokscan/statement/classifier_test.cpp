#include <gtest/gtest.h>

#include <cstring>

#include "tools/tokscan/framework/test_support.h"
#include "tools/tokscan/statement/classifier.h"

namespace rzq::tokscan {
namespace {

class ClassifierTest : public test::Scratch {
protected:
    // The classified items of a fixed-form source: letters and digits as
    // their characters, texts as themselves, labels, WAITER and END-MARKER
    // left out, the rest by kind name.
    std::string classified(const std::string &source)
    {
        test::write_file("s.f", source);
        begin("s.f");
        std::string out;
        for (int guard = 0; guard < 200000; ++guard) {
            const TokenRecord *r = stmt_classifier_phase_next();
            std::string_view name = kClassifiedTokens.name(r->kind);
            if (r->kind == kClassifiedTokens.end_marker || (r->kind == kClassifiedTokens.error_terminal && r->w2 == kAbort))
                break;
            if (name == "WAITER" || name == "no_stmt_label")
                continue;
            if (!out.empty())
                out += ' ';
            if (name == "letter" || name == "digit")
                out += static_cast<char>(r->w2);
            else if (name == "char_string" || name == "int_const_txt" || name == "stmt_label")
                out += reinterpret_cast<const char *>(r->w2);
            else
                out += name;
        }
        return out;
    }
};

// One statement each: the statement mark in front, parenthesis marks and the
// held comma's kind in place.
TEST_F(ClassifierTest, StatementMarks)
{
    struct Case {
        const char *statement;
        const char *items;
    };
    const Case cases[] = {
        {"STOP", "keyword S T O P end_of_statement"},
        {"DO10I=1,10", "do=, D O 1 0 I = 1 , 10 end_of_statement"},
        {"DO10I=1.10", "assign_stmt D O 1 0 I = 1 ._99.9 10 end_of_statement"},
        {"DO10I=A(1,2)", "assign_stmt D O 1 0 I = A ( 1 , 2 ) end_of_statement"},
        {"DO10,I=1,10", "do=, D O 1 0 , I = 1 , 10 end_of_statement"},
        {"IF(C)THEN", "keyword_() I F ( C ) T H E N end_of_statement"},
        {"IF(C)A=B", "maybe_if()a= I F ( C ) A = B end_of_statement"},
        {"IF(C)A(I)=B", "maybe_if()a= I F ( C ) A ( I ) = B end_of_statement"},
        {"IF(C)WHERE(M)A=B", "maybe_if()where()a= I F ( C ) W H E R E ( M ) A = B end_of_statement"},
        {"IF(C)CALLF", "keyword_() I F ( C ) C A L L F end_of_statement"},
        {"CALLF(X)", "maybe_func C A L L F ( X ) end_of_statement"},
        {"CALLF(X)+1", "maybe_func C A L L F ( X ) + 1 end_of_statement"},
        {"IF(X)10,20,30", "keyword I F ( X ) 10 ,_char* 20 , 30 end_of_statement"},
        {"ELSEIF(C)THEN", "keyword_() E L S E I F ( C ) T H E N end_of_statement"},
        {"READ(5,*)X", "keyword_() R E A D ( 5 , * ) X end_of_statement"},
        {"F(X)=X+1", "assign_stmt F ( X ) = X + 1 end_of_statement"},
        {"F()=1", "assign_stmt F ( ) = 1 end_of_statement"},
        {"X=(1.0,2.0)", "assign_stmt X = maybe_complex_lit ( 1 ._99.9 0 , 2 ._99.9 0 ) end_of_statement"},
        {"X=(A,2.0)", "assign_stmt X = ( A , 2 ._99.9 0 ) end_of_statement"},
        {"X=(1.0,A)", "assign_stmt X = ( 1 ._99.9 0 , A ) end_of_statement"},
        {"X=(1.0,2.0,3.0)", "assign_stmt X = ( 1 ._99.9 0 , 2 ._99.9 0 , 3 ._99.9 0 ) end_of_statement"},
        {"X=((1.0,2.0))", "assign_stmt X = ( maybe_complex_lit ( 1 ._99.9 0 , 2 ._99.9 0 ) ) end_of_statement"},
        {"A=(/1,2/)", "assign_stmt A = maybe_(/ ( / 1 , 2 / maybe_/) ) end_of_statement"},
        {"A=B+(/1/)", "assign_stmt A = B + maybe_(/ ( / 1 / maybe_/) ) end_of_statement"},
        {"A=F((/1/))", "assign_stmt A = F ( maybe_(/ ( / 1 / maybe_/) ) ) end_of_statement"},
        {"CHARACTER*8,A", "keyword C H A R A C T E R * 8 ,_char* A end_of_statement"},
        {"REAL*8,DIMENSION(3)::A", "keyword R E A L * 8 , D I M E N S I O N ( 3 ) : : A end_of_statement"},
        {"REAL,DIMENSION(3)::A", "keyword R E A L , D I M E N S I O N ( 3 ) : : A end_of_statement"},
        {"INTEGER::I", "keyword I N T E G E R : : I end_of_statement"},
        {"PRINT'X'", "keyword P R I N T X end_of_statement"},
        {"DATAA,B/1,2/", "keyword D A T A A , B / 1 , 2 / end_of_statement"},
        {"OUTER:DO", "constr_name O U T E R : keyword D O end_of_statement"},
        {"GOTO10", "keyword G O T O 1 0 end_of_statement"},
        // "==" behind the first group or an operand is an operator, no assignment.
        {"WRITE(*,F)K==2", "keyword W R I T E ( * , F ) K = = 2 end_of_statement"},
        {"WRITE(*,F)K(1)==2", "keyword W R I T E ( * , F ) K ( 1 ) = = 2 end_of_statement"},
        {"WRITE(*,F)'A'==N", "keyword W R I T E ( * , F ) A = = N end_of_statement"},
        {"WRITE(*,F).NOT.K==2", "keyword W R I T E ( * , F ) ._defop N O T . K = = 2 end_of_statement"},
        {"WRITE(*,F)K==2.AND.L==3", "keyword W R I T E ( * , F ) K = = 2 ._defop A N D . L = = 3 end_of_statement"},
        {"IF(C)P=>Q", "maybe_if()a= I F ( C ) P = > Q end_of_statement"},
        {"A(1)=-2", "assign_stmt A ( 1 ) = - 2 end_of_statement"},
        {"A(1)%B=2", "assign_stmt A ( 1 ) % B = 2 end_of_statement"},
        // A group right behind word*(...) gives a FUNCTION heading's shape;
        // behind word(...) (READ) it does not.
        {"CHARACTERFUNCTIONF*(4)(K)", "maybe_func C H A R A C T E R F U N C T I O N F * ( 4 ) ( K ) end_of_statement"},
        {"CHARACTERFUNCTIONF*(*)()", "maybe_func C H A R A C T E R F U N C T I O N F * ( * ) ( ) end_of_statement"},
        {"CHARACTERFUNCTIONF*(N)(K)", "maybe_func C H A R A C T E R F U N C T I O N F * ( N ) ( K ) end_of_statement"},
        {"READ(5,*)(A(I),I=1,2)", "keyword_() R E A D ( 5 , * ) ( A ( I ) , I = 1 , 2 ) end_of_statement"},
        {"CHARACTER*(4)A(3)", "keyword_() C H A R A C T E R * ( 4 ) A ( 3 ) end_of_statement"},
        {"CHARACTER*(4)A", "keyword_() C H A R A C T E R * ( 4 ) A end_of_statement"},
        {"A*(4)(K)=1", "assign_stmt A * ( 4 ) ( K ) = 1 end_of_statement"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(classified(std::string("      ") + c.statement + "\n"), c.items) << c.statement;
}

// Bad statements: the message, an ERROR_TERMINAL in place of the mark and one
// after the items read, and the next statement classified as usual.
TEST_F(ClassifierTest, BadStatementsRecoverAtTheirEnd)
{
    struct Case {
        const char *statement;
        const char *items;
    };
    const Case cases[] = {
        {"A)", "ERROR_TERMINAL A ERROR_TERMINAL end_of_statement keyword S T O P end_of_statement"},
        {"X:+1", "ERROR_TERMINAL X : ERROR_TERMINAL end_of_statement keyword S T O P end_of_statement"},
    };
    for (const Case &c : cases) {
        out_.clear();
        EXPECT_EQ(classified(std::string("      ") + c.statement + "\n      STOP\n"), c.items) << c.statement;
        EXPECT_NE(out_.find("c-A001-FATAL"), std::string::npos) << c.statement << "\n" << out_;
    }
}

// An assignment's mark is decided at its end, so its items wait in the
// queue: 140 continuation lines of them overflow it, and the ABORT record is
// handed up at once in place of the waiting items.
TEST_F(ClassifierTest, AStatementLongerThanTheQueueEndsTheRunWithA005)
{
    std::string source = "      X = A\n";
    for (int i = 0; i < 140; ++i) {
        source += "     1";
        for (int j = 0; j < 33; ++j)
            source += "+A";
        source += "\n";
    }
    std::string items = classified(source + "      END\n");
    EXPECT_NE(out_.find("c-A005-ABORT"), std::string::npos) << out_;
    EXPECT_EQ(items, "");
}

TEST_F(ClassifierTest, EmptySourceGivesOnlyTheEnd)
{
    EXPECT_EQ(classified(""), "");
    EXPECT_EQ(out_, "");
}

}  // namespace
}  // namespace rzq::tokscan
