#include "tools/tokscan/statement/lexer/lexer.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tokscan/framework/test_support.h"
#include "tools/tokscan/statement/lexer/lexemes.h"

namespace rzq::tokscan {
namespace {

TEST(LexemeKinds, KindsKeepTheNumbersTheKeywordPhaseReads)
{
    struct Named {
        std::string_view name;
        std::int32_t number;
    };
    const Named named[] = {{"!HPF$-ALIGN", 1},   {"$", 36},           {"(/", 39},      {"/)", 45},
                           {"END", 93},          {"END-MARKER", 94},  {"END_DO", 97},  {"ERROR_TERMINAL", 112},
                           {"OP", 158},          {"end_of_statement", 223}, {"name", 230},
                           {"no_stmt_label", 232}, {"stmt_label", 235}, {"subroutine_stmt", 236},
                           {"DEFINE_FILE", 237}, {"FIND", 238}, {"'", 239},
                           {"ELEMENTAL", 240}, {"PURE", 241}, {"STRUCTURE", 242}, {"END_STRUCTURE", 243},
                           {"UNION", 244}, {"END_UNION", 245}, {"MAP", 246}, {"END_MAP", 247}, {"RECORD", 248},
                           {"ENUM", 249}, {"END_ENUM", 250}, {"ENUMERATOR", 251}, {"VOLATILE", 252}};
    EXPECT_EQ(kLexemeTokens.count(), 252);
    for (const Named &n : named)
        EXPECT_EQ(lexeme_kind(n.name), n.number) << n.name;
    EXPECT_EQ(kLexemeTokens.end_marker, 94);
    EXPECT_EQ(kLexemeTokens.error_terminal, 112);
    const KindDescriptor &op = kLexemeTokens.descriptors[158];
    EXPECT_EQ(op.bracket_count, 1);
    EXPECT_EQ(op.paren_types[0], kWcharPtrType);
    EXPECT_EQ(kLexemeTokens.descriptors[static_cast<std::size_t>(lexeme_kind("no_stmt_label"))].paren_types[0], kWcharType);
    EXPECT_EQ(kLexemeTokens.descriptors[static_cast<std::size_t>(lexeme_kind("END"))].paren_count, 1);
}

TEST(LexemeKinds, LexerSymbolsAreInByteOrderWithAFramePerSymbol)
{
    auto symbols = stmt_lexer_symbols();
    EXPECT_EQ(stmt_lexer_frame_sizes().size(), symbols.size());
    for (std::size_t i = 2; i < symbols.size(); ++i)
        EXPECT_LT(symbols[i - 1], symbols[i]) << i;
}

class LexerTest : public test::Scratch {
protected:
    // The lexemes of a fixed-form source by kind name, texts in brackets;
    // END-MARKER ends the list.
    std::string lexemes(const std::string &source)
    {
        test::write_file("s.f", source);
        begin("s.f");
        std::string out;
        for (int guard = 0; guard < 100000; ++guard) {
            const TokenRecord *r = stmt_lexer_phase_next();
            if (r->kind == kLexemeTokens.end_marker)
                break;
            std::string_view name = kLexemeTokens.name(r->kind);
            if (!out.empty())
                out += ' ';
            out += name;
            if (name == "name" || name == "name=" || name == "stmt_label" || name == "digit-string")
                out += std::string("[") + reinterpret_cast<const char *>(r->w2) + "]";
            if (r->kind == kLexemeTokens.error_terminal && r->w2 == kAbort)
                break;
        }
        return out;
    }
};

// A statement of a label alone leaves the statements after it intact, and a
// reservation that no heading fills is dropped at the statement end.
TEST_F(LexerTest, StatementSequenceAndEndStatements)
{
    struct Case {
        const char *source;
        const char *lexemes;
    };
    const Case cases[] = {
        {"      END\n", "no_stmt_label END end_of_statement"},
        {"", ""},
        {"   10 END\n", "stmt_label[10] END end_of_statement"},
        {"      ENDDO\n      END DO LOOP\n      END IF\n",
         "no_stmt_label END_DO end_of_statement no_stmt_label END_DO name[LOOP] end_of_statement "
         "no_stmt_label END_IF end_of_statement"},
        {"      END BLOCKDATA\n      END BLOCK DATA B1\n",
         "no_stmt_label END_BLOCK_DATA end_of_statement no_stmt_label END_BLOCK_DATA name[B1] end_of_statement"},
        {"      ENDFILE 10\n      END SUBROUTINE S\n      END FUNCTION\n      END INTERFACE\n",
         "no_stmt_label ENDFILE digit-string[10] end_of_statement no_stmt_label END_SUBROUTINE name[S] "
         "end_of_statement no_stmt_label END_FUNCTION end_of_statement no_stmt_label END_INTERFACE end_of_statement"},
        {"      END SELECT\n      END WHERE\n      END TYPE T\n      END MODULE M\n      END FORALL\n",
         "no_stmt_label END_SELECT end_of_statement no_stmt_label END_WHERE end_of_statement no_stmt_label "
         "END_TYPE name[T] end_of_statement no_stmt_label END_MODULE name[M] end_of_statement no_stmt_label "
         "!HPF$-END_FORALL end_of_statement"},
        {"      end program p_1\n", "no_stmt_label END_PROGRAM name[p_1] end_of_statement"},
        {"      END;END\n", "no_stmt_label END end_of_statement no_stmt_label END end_of_statement"},
        // An interface body's typed heading after MODULE PROCEDURE.
        {"      MODULE PROCEDURE A\n      INTEGER FUNCTION E(S)\n",
         "no_stmt_label MODULE_PROCEDURE name[A] end_of_statement no_stmt_label function_stmt INTEGER FUNCTION "
         "name[E] ( name[S] ) end_of_statement"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lexemes(c.source), c.lexemes) << c.source;
}

// Input no state expects and a wrong keyword letter end the statement with
// an error record; the statements after it are lexed.
TEST_F(LexerTest, BadStatementsRecoverAtTheirEnd)
{
    struct Case {
        const char *source;
        const char *lexemes;
        const char *message;
    };
    const Case cases[] = {
        {"      END DX\n      END\n", "no_stmt_label END_DO ERROR_TERMINAL end_of_statement no_stmt_label END end_of_statement",
         "l-A003-"},
        {"      ENX\n      END\n", "no_stmt_label ERROR_TERMINAL end_of_statement no_stmt_label END end_of_statement",
         "l-A003-"},
        // An underscore is part of a keyword only where one continues it.
        {"      DLL_X\n      END\n", "no_stmt_label ERROR_TERMINAL end_of_statement no_stmt_label END end_of_statement",
         "l-A003-"},
        {"      UNIONX\n      END\n",
         "no_stmt_label UNION ERROR_TERMINAL end_of_statement no_stmt_label END end_of_statement", "l-A003-"},
        // After an operator a period and a word must end with a period.
        {"      L = A .AND. .B\n      END\n",
         "no_stmt_label assignment_stmt name=[L] OP name[A] OP ERROR_TERMINAL end_of_statement no_stmt_label END "
         "end_of_statement",
         "l-A001-"},
        // The classifier's error record: the lexer resumes at the statement end.
        {"   10\n      END\n", "stmt_label[10] ERROR_TERMINAL end_of_statement no_stmt_label END end_of_statement",
         "c-A001-"},
    };
    for (const Case &c : cases) {
        out_.clear();
        EXPECT_EQ(lexemes(c.source), c.lexemes) << c.source;
        EXPECT_NE(out_.find(c.message), std::string::npos) << c.source << out_;
    }
}

// Keyword statements: the keyword records, the selectors, attributes and
// specifiers after them, and the names a fixed-form keyword runs into.
TEST_F(LexerTest, KeywordStatements)
{
    struct Case {
        const char *source;
        const char *lexemes;
    };
    const Case cases[] = {
        {"      INTEGER*4 X\n", "INTEGER OP digit-string[4] name[X]"},
        {"      REAL(KIND=8) :: A\n", "REAL ( KIND OP digit-string[8] ) :: name[A]"},
        {"      INTEGER, VOLATILE :: V\n", "INTEGER , VOLATILE :: name[V]"},
        {"      VOLATILE :: V, W\n", "VOLATILE :: name[V] , name[W]"},
        {"      VOLATILEV\n", "VOLATILE name[V]"},
        {"      CHARACTER*(*) C\n", "CHARACTER OP ( OP ) name[C]"},
        {"      LOGICAL, INTENT(IN OUT) :: L\n", "LOGICAL , INTENT ( INOUT ) :: name[L]"},
        {"      IMPLICIT REAL (A-H)\n", "IMPLICIT REAL implicit-range ( name[A] OP name[H] )"},
        {"      IMPLICITNONE\n", "IMPLICIT NONE"},
        {"      CALLSUB1(A)\n", "CALL name[SUB1] ( name[A] )"},
        {"      IF(C)THEN\n", "IF IF-then-stmt ( name[C] ) THEN"},
        {"      IF(X)10,20,30\n",
         "IF arithmetic-IF-stmt ( name[X] ) digit-string[10] , digit-string[20] , digit-string[30]"},
        {"      IF(L)GOTO10\n", "IF ( name[L] ) GOTO digit-string[10]"},
        {"      DOWHILE(L)\n", "DO WHILE ( name[L] )"},
        {"      READ(UNIT=5,FMT=*,IOSTAT=IOS,FOO=1)A\n",
         "READ ( UNIT OP digit-string[5] , FMT OP OP , IOSTAT OP name[IOS] , name=[FOO] OP digit-string[1] ) name[A]"},
        {"      FORMAT(I5.3,2X,E12.4E2,/)\n",
         "FORMAT ( I digit-string[5] . digit-string[3] , digit-string[2] X , E digit-string[12] . digit-string[4] E "
         "digit-string[2] , / )"},
        {"      ASSIGN 10 TO L\n", "ASSIGN digit-string[10] TO name[L]"},
        {"      USE M, ONLY: A => B\n", "USE name[M] , ONLY : name=[A] OP name[B]"},
        {"      TYPE T\n", "TYPE-DEF name[T]"},
        {"      TYPE(T) X\n", "TYPE ( name[T] ) name[X]"},
        // A generic's name that begins as ASSIGNMENT or OPERATOR does.
        {"      INTERFACE AREA\n", "INTERFACE name[AREA]"},
        {"      INTERFACE OP\n", "INTERFACE name[OP]"},
        {"      INTERFACE ASSIGNMENT(=)\n", "INTERFACE ASSIGNMENT ( OP )"},
        // OPERATOR(/) and OPERATOR(//) in an access list are no array constructors.
        {"      PUBLIC :: OPERATOR(/), X\n", "PUBLIC :: name[OPERATOR] ( OP ) , name[X]"},
        {"      PRIVATE operator(//)\n", "PRIVATE name[operator] ( OP )"},
        {"      USE M, ONLY: OPERATOR(/)\n", "USE name[M] , ONLY : name[OPERATOR] ( OP )"},
        {"      X = F((/1/))\n", "assignment_stmt name=[X] OP name[F] ( (/ digit-string[1] /) )"},
    };
    for (const Case &c : cases) {
        std::string expected = std::string("no_stmt_label ") + c.lexemes + " end_of_statement";
        EXPECT_EQ(lexemes(c.source), expected) << c.source;
    }
}

// The record forms, ENUM blocks and the DLL statements; a keyword that
// begins a longer one (ENUM, ENUMERATOR) runs into a name in fixed form.
TEST_F(LexerTest, RecordEnumAndDllStatements)
{
    struct Case {
        const char *source;
        const char *lexemes;
    };
    const Case cases[] = {
        {"      STRUCTURE /POINT/\n", "STRUCTURE OP name[POINT] OP"},
        {"      STRUCTURE /SIZE/ DIM\n", "STRUCTURE OP name[SIZE] OP name[DIM]"},
        {"      STRUCTUREEXTRA, MORE(2)\n", "STRUCTURE name[EXTRA] , name[MORE] ( digit-string[2] )"},
        {"      END STRUCTURE\n", "END_STRUCTURE"},
        {"      UNION\n", "UNION"},
        {"      ENDUNION\n", "END_UNION"},
        {"      MAP\n", "MAP"},
        {"      END MAP\n", "END_MAP"},
        {"      RECORD /POINT/ A, B(3)\n", "RECORD OP name[POINT] OP name[A] , name[B] ( digit-string[3] )"},
        {"      ENUM COLOR\n", "ENUM name[COLOR]"},
        {"      ENUM(KIND=1) SMALL\n", "ENUM ( KIND OP digit-string[1] ) name[SMALL]"},
        {"      ENUM (2) :: M\n", "ENUM ( digit-string[2] ) :: name[M]"},
        {"      ENUMERATOR :: BLUE = 5, CYAN\n", "ENUMERATOR :: name=[BLUE] OP digit-string[5] , name[CYAN]"},
        {"      ENUMERATORRED\n", "ENUMERATOR name[RED]"},
        {"      ENUMERATE\n", "ENUM name[ERATE]"},
        {"      END ENUM COLOR\n", "END_ENUM name[COLOR]"},
        {"      DLLEXPORT TWICE\n", "DLL_EXPORT name[TWICE]"},
        {"      DLL_EXPORT :: ADD3\n", "DLL_EXPORT :: name[ADD3]"},
        {"      DLLIMPORT H, G\n", "DLL_IMPORT name[H] , name[G]"},
        {"      DLL_IMPORT(STDCALL) H\n", "DLL_IMPORT ( name[STDCALL] ) name[H]"},
        {"      CHANGEENTRY MIXEDCASE\n", "ML_EXTERNAL name[MIXEDCASE]"},
        {"      ML_EXTERNAL F\n", "ML_EXTERNAL name[F]"},
        // An underscore that continues no keyword belongs to the name.
        {"      CALLMY_SUB\n", "CALL name[MY_SUB]"},
    };
    for (const Case &c : cases) {
        std::string expected = std::string("no_stmt_label ") + c.lexemes + " end_of_statement";
        EXPECT_EQ(lexemes(c.source), expected) << c.source;
    }
}

// A period and a word that no period closes, after a name or ")", select a
// record's field as "%" does; a word between periods stays an operator.
TEST_F(LexerTest, RecordFieldsAfterAPeriod)
{
    struct Case {
        const char *source;
        const char *lexemes;
    };
    const Case cases[] = {
        {"      A.X = 3\n", "assignment_stmt name[A] OP name=[X] OP digit-string[3]"},
        {"      PRINT *, O.D\n", "PRINT OP , name[O] OP name[D]"},
        {"      Y = B(2).X + 1\n", "assignment_stmt name=[Y] OP name[B] ( digit-string[2] ) OP name[X] OP digit-string[1]"},
        {"      Y = B(2).X1 + S.MORE(2).K\n",
         "assignment_stmt name=[Y] OP name[B] ( digit-string[2] ) OP name[X1] OP name[S] OP name[MORE] ( "
         "digit-string[2] ) OP name[K]"},
        {"      Y = B(2).X;Z = 1\n",
         "assignment_stmt name=[Y] OP name[B] ( digit-string[2] ) OP name[X] end_of_statement no_stmt_label "
         "assignment_stmt name=[Z] OP digit-string[1]"},
        {"      Y = A.I_2 + B(2).I_2\n",
         "assignment_stmt name=[Y] OP name[A] OP name[I_2] OP name[B] ( digit-string[2] ) OP name[I_2]"},
        {"      Y = S.DIM.W .EQ. 1\n", "assignment_stmt name=[Y] OP name[S] OP name[W] OP digit-string[1]"},
        {"      WRITE (*, F) K == 2\n", "WRITE ( OP , name[F] ) name[K] OP digit-string[2]"},
        {"      WRITE (*, F) 'A' == N\n", "WRITE ( OP , name[F] ) char_string OP name[N]"},
        // The statement of a logical IF assigns to a field too.
        {"      IF (K .GT. 1) C.A = 2\n",
         "IF ( name[K] OP digit-string[1] ) assignment_stmt name[C] OP name=[A] OP digit-string[2]"},
        {"      IF (L) R.X = R.Y\n", "IF ( name[L] ) assignment_stmt name[R] OP name=[X] OP name[R] OP name[Y]"},
        // An intrinsic operator right after s.x. makes x a field; any other
        // word after it keeps .x. an operator.
        {"      Y = S.X .AND. .NOT. L\n", "assignment_stmt name=[Y] OP name[S] OP name[X] OP OP name[L]"},
        {"      Y = A.X.EQ.B.Y\n", "assignment_stmt name=[Y] OP name[A] OP name[X] OP name[B] OP name[Y]"},
        {"      IF (R(1).X .EQ. 1) Y = 2\n",
         "IF ( name[R] ( digit-string[1] ) OP name[X] OP digit-string[1] ) assignment_stmt name=[Y] OP "
         "digit-string[2]"},
        {"      Y = A.X.B.OR.C\n", "assignment_stmt name=[Y] OP name[A] OP name[B] OP name[C]"},
        {"      Y = S.P.Q.R\n", "assignment_stmt name=[Y] OP name[S] OP name[Q] OP name[R]"},
        {"      Y = S.X..NOT.L\n", "assignment_stmt name=[Y] OP name[S] OP OP name[L]"},
    };
    for (const Case &c : cases) {
        out_.clear();
        std::string expected = std::string("no_stmt_label ") + c.lexemes + " end_of_statement";
        EXPECT_EQ(lexemes(c.source), expected) << c.source;
        EXPECT_EQ(out_.find("-A00"), std::string::npos) << c.source << out_;
    }
}

// A FUNCTION heading with a type prefix fills the classification reserved
// in front of the first statement; the same text later declares a name.
TEST_F(LexerTest, TypedFunctionHeadingsOnlyAtTheFirstStatement)
{
    EXPECT_EQ(lexemes("      INTEGER FUNCTION F(X)\n      INTEGER FUNCTION F(X)\n      END\n"),
              "no_stmt_label function_stmt INTEGER FUNCTION name[F] ( name[X] ) end_of_statement "
              "no_stmt_label INTEGER name[FUNCTIONF] ( name[X] ) end_of_statement no_stmt_label END end_of_statement");
}

// A length may follow a FUNCTION heading's name, as it may follow the type
// keyword; it is listed as the prefix's length is. ENTRY takes none, and a
// second length is no heading.
TEST_F(LexerTest, FunctionLengthAfterTheName)
{
    struct Case {
        const char *source;
        const char *lexemes;
        const char *message;  // empty: none
    };
    const Case cases[] = {
        {"      CHARACTER FUNCTION C*10(K)\n",
         "no_stmt_label function_stmt CHARACTER FUNCTION name[C] OP digit-string[10] ( name[K] ) end_of_statement", ""},
        {"      CHARACTERFUNCTIONC*(4)(K)\n",
         "no_stmt_label function_stmt CHARACTER FUNCTION name[C] OP ( digit-string[4] ) ( name[K] ) end_of_statement",
         ""},
        {"      CHARACTER FUNCTION C * (*) (K) RESULT (R)\n",
         "no_stmt_label function_stmt CHARACTER FUNCTION name[C] OP ( OP ) ( name[K] ) RESULT ( name[R] ) "
         "end_of_statement",
         ""},
        {"      COMPLEX FUNCTION Z*16()\n",
         "no_stmt_label function_stmt COMPLEX FUNCTION name[Z] OP digit-string[16] ( ) end_of_statement", ""},
        {"      INTEGER FUNCTION I*2*2(K)\n",
         "no_stmt_label function_stmt INTEGER FUNCTION name[I] OP digit-string[2] ERROR_TERMINAL end_of_statement",
         "l-A001-"},
        {"      FUNCTION F(K)\n      ENTRY E*4(K)\n",
         "no_stmt_label FUNCTION name[F] ( name[K] ) end_of_statement no_stmt_label ENTRY name[E] "
         "ERROR_TERMINAL end_of_statement",
         "l-A001-"},
    };
    for (const Case &c : cases) {
        out_.clear();
        EXPECT_EQ(lexemes(c.source), c.lexemes) << c.source;
        if (*c.message)
            EXPECT_NE(out_.find(c.message), std::string::npos) << c.source << out_;
        else
            EXPECT_EQ(out_.find("-A00"), std::string::npos) << c.source << out_;
    }
}

// The 40th nested labelled DO is reported and still counted; the 41st is
// reported and not counted, so its label closes nothing.
TEST_F(LexerTest, FortyNestedLabelledDoLoops)
{
    std::string source;
    for (int label = 1; label <= 41; ++label)
        source += "      DO " + std::to_string(label) + " I = 1, 2\n";
    source += "   41 CONTINUE\n   40 CONTINUE\n      END\n";
    std::string lexed = lexemes(source);
    std::size_t reports = 0;
    for (std::size_t at = out_.find("l-0039-WARNING"); at != std::string::npos; at = out_.find("l-0039-WARNING", at + 1))
        ++reports;
    EXPECT_EQ(reports, 2U) << out_;
    EXPECT_NE(lexed.find("stmt_label[41] CONTINUE end_of_statement stmt_label[40] action-term-do-construct CONTINUE "
                         "end_of_statement no_stmt_label END_DO_SHARED end_of_statement no_stmt_label END"),
              std::string::npos)
        << lexed;
}

}  // namespace
}  // namespace rzq::tokscan
