#include "front/scan/classify.h"

#include <gtest/gtest.h>

#include "front/const/records.h"

namespace rzq::scan {
namespace {

struct Case {
    const char* text;
    int code;
    int executable;   // -1: not checked
    std::uint8_t state = 2;
};

class ClassifyTable : public ::testing::TestWithParam<Case> {};

TEST_P(ClassifyTable, GivesTheStatementCode) {
    const Case& c = GetParam();
    Classifier k;
    k.nesting_state = c.state;
    k.classify(c.text);
    EXPECT_EQ(k.code, c.code) << c.text;
    if (c.executable >= 0) {
        EXPECT_EQ(k.executable, c.executable != 0) << c.text;
    }
}

const Case kCases[] = {
    {"IFX = 1", 1, 1},
    {"IF(X) = 1", 1, 1},
    {"IF (X) THEN", 8, 1},
    {"IF (X) 10, 20, 30", 6, 1},
    {"IF (X) CALL S", 7, 1},
    {"DO 10 I = 1.5", 1, 1},
    {"DO 10 I = 1, 5", 12, 1},
    {"DO 10, I = 1, 5", 12, 1},
    {"DO WHILE (I < 3)", 12, 1},
    {"DOUBLE PRECISION X", 69, 0},
    {"DOUBLEPRECISION = 1.0", 1, 1},
    {"PARAMETER N = 5", 89, 0},
    {"PARAMETER  PI=3.5", 89, 0},
    {"PARAMETER N = 5, M = 2", 89, 0},
    {"PARAMETERS = 3", 1, 1},
    {"PARAMETER X(1) = 2", 1, 1},
    {"PARAMETER = 2", 1, 1},
    {"DO UBLE = 1, 2", 12, 1},
    {"DOUBLE COMPLEX Z", 135, 0},
    {"X = 1, 2", 0, 0},
    {"DO K = (I+1)*2, 5", 12, 1},
    {"DO I = MAX(N, 1) - 1, 5", 12, 1},
    {"DO 10 R = (I + .12)*1.0E-6, 2.0, 0.5", 12, 1},
    {"X = (I+1)*2", 1, 1},
    {"IF (X) Y = (I+1)*2", 7, 1},
    {"X => Y", 37, 1},
    {"A(1)%B = 2", 1, 1},
    {"TYPE(POINT) :: P", 99, 0},
    {"TYPE POINT", 98, 0},
    {"TYPE, PUBLIC :: POINT", 98, 0},
    {"TYPE 10, A", 56, 1},
    {"TYPE *, A", 56, 1},
    {"END TYPE", 72, 0},
    {"LOOP: DO I = 1, N", 12, 1},
    {"X: Y", 0, 0},
    {"INTEGER FUNCTION F(X)", 78, 0, 1},
    {"INTEGER F(X)", 81, 0, 1},
    {"INTEGER FUNCTION F(X)", 81, 0, 2},
    {"CHARACTER*8 FUNCTION G()", 78, 0, 1},
    {"REAL(8) FUNCTION H(A, B)", 78, 0, 3},
    {"TYPE(POINT) FUNCTION F(X)", 78, 0, 1},
    {"RECURSIVE SUBROUTINE S(N)", 96, 0, 1},
    {"PURE ELEMENTAL FUNCTION F(X)", 78, 0, 1},
    {"SUBROUTINE S", 96, 0, 1},
    {"PROGRAM P", 92, 0, 1},
    {"MODULE M", 85, 0, 1},
    {"MODULE PROCEDURE F", 134, 0, 7},
    {"MODULE PROCEDUREX", 85, 0, 1},
    {"BLOCK DATA", 61, 0, 1},
    {"END", 30, 1},
    {"END DO", 15, 1},
    {"ENDIF", 11, 1},
    {"END FILE 3", 50, 1},
    {"END INTERFACE", 71, 0},
    {"ELSE IF (X) THEN", 9, 1},
    {"ELSE", 10, 1},
    {"CONTAINS", 65, 0},
    {"CONTINUE", 16, 1},
    {"CALL S(1)", 28, 1},
    {"USE M", 97, 0},
    {"INCLUDE 'x'", 120, 0},
    {"INCLUDE(1) = 2", 1, 1},
    {"IMPLICIT NONE", 79, 0},
    {"READ (5, *) X", 40, 1},
    {"WRITE (6, *) X", 41, 1},
    // An output list that begins with a constant or a dotted operator and
    // holds "==" is no assignment; a field after a subscript still is.
    {"WRITE (*, '(L2)') 'ABC' == N", 41, 1},
    {"WRITE (6, F) \"ABC\" == N", 41, 1},
    {"WRITE (*, '(L2)') .NOT. K == 2", 41, 1},
    {"WRITE (*, '(L2)') . TRUE . .AND. K == 2", 41, 1},
    {"A(1).B = 2", 1, 1},
    {"A(1).NEXT.B = 2", 1, 1},
    {"PRINT *, X", 42, 1},
    {"STOP", 32, 1},
    {"SELECT CASE (I)", 19, 1},
    {"CASE (1)", 20, 1},
    {"WHERE (M) A = B", 23, 1},
    {"WHERE (M)", 23, 1},
    {"FORALL (I = 1:N) A(I) = 0", 38, 1},
    {"NULLIFY (P)", 133, 1},
    {"TRY", 0, 0},
    {"THROW X", 0, 0},
    {"VOID", 0, 0},
    {"INTRINSIC SIN", 83, 0},
    {"GO TO 10", 3, 1},
    {"ASSIGN 10 TO I", 2, 1},
    {"FORMAT (I5)", 77, 0},
    {"DATA X /1/", 66, 0},
    {"COMMON /C/ X", 63, 0},
    {"PARAMETER (N = 1)", 89, 0},
    {"ALLOCATABLE :: A", 108, 0},
    {"ALLOCATE (A(10))", 26, 1},
    {"STRUCTURE /S/", 190, 0},
    {"'ABC'", 0, 0},
    {"123", 0, 0},
    {"DEBUG", 110, 0},
    {"DISPLAY X", 116, 1},
    {"ENTRY E(X)", 73, 0},
    {"DLLEXPORT S", 141, 0},
    {"ML_EXTERNAL S", 143, 0},
    {"CHARACTER(LEN=*) C", 62, 0, 1},
};
INSTANTIATE_TEST_SUITE_P(Statements, ClassifyTable, ::testing::ValuesIn(kCases));

TEST(Classify, LogicalIfCarriesItsActionStatement) {
    Classifier k;
    k.classify("IF (X) Y => Z");
    EXPECT_EQ(k.code, code::kLogicalIf);
    EXPECT_EQ(k.if_action, code::kPointerAssignment);
    EXPECT_TRUE(k.if_action_executable);
    k.classify("IF (A) WHERE (M) X = Y");
    EXPECT_EQ(k.code, code::kLogicalIf);
    EXPECT_EQ(k.if_action, code::kWhere);
    EXPECT_FALSE(k.where_construct);
    EXPECT_EQ(k.where_action, code::kAssignment);
    k.classify("IF (L) PARAMETER X = 1");
    EXPECT_EQ(k.if_action, code::kAssignment);
}

TEST(Classify, WhereConstructAndElseWhere) {
    Classifier k;
    k.classify("WHERE (M)");
    EXPECT_TRUE(k.where_construct);
    EXPECT_EQ(k.where_depth, 1u);
    k.classify("ELSE WHERE");
    EXPECT_EQ(k.code, code::kElseWhere);
    k.classify("END WHERE");
    EXPECT_EQ(k.where_depth, 0u);

    Classifier i;   // inside an IF construct, outside any WHERE construct
    i.classify("IF (X) THEN");
    EXPECT_EQ(i.if_depth, 1);
    i.classify("ELSE WHERE");
    EXPECT_EQ(i.code, code::kElse);
    i.classify("END IF");
    EXPECT_EQ(i.if_depth, 0);
}

// A module's specification part reads typed FUNCTION statements (whose
// CONTAINS is missing); a derived type definition in it does not.
TEST(Classify, ModuleSpecificationPartTakesTypedFunctionHeaders) {
    Classifier k;
    k.nesting_state = 2;
    k.in_module = true;
    k.classify("INTEGER FUNCTION F(X)");
    EXPECT_EQ(k.code, code::kFunction);
    k.in_type_definition = true;
    k.classify("INTEGER FUNCTION F(X)");
    EXPECT_EQ(k.code, 81);
}

TEST(Classify, PrefixFlagsAndManagedKeywords) {
    Classifier k;
    k.nesting_state = 1;
    k.classify("RECURSIVE INTEGER FUNCTION H(N)");
    EXPECT_EQ(k.code, code::kFunction);
    EXPECT_TRUE(k.recursive);

    Classifier m;
    m.options.managed = true;
    m.classify("TRY");
    EXPECT_EQ(m.code, code::kTry);
    EXPECT_TRUE(m.executable);
    m.classify("TYPE ALIAS :: T = INTEGER");
    EXPECT_EQ(m.code, code::kTypeAlias);

    Classifier v;
    v.options.void_switch = true;
    v.classify("VOID");
    EXPECT_EQ(v.code, code::kVoid);

    Classifier six;
    six.options.language_level = '6';
    six.classify("INTRINSIC SIN");
    EXPECT_EQ(six.code, 0);
    six.classify("DOUBLE PRECISION COMPLEX Z");
    EXPECT_EQ(six.code, code::kDoublePrecisionComplex);
}

TEST(Classify, OpenMpDirectives) {
    Classifier k;
    k.openmp_pending = true;
    k.classify("THREADPRIVATE(/C/)");
    EXPECT_EQ(k.code, code::kOpenMp);
    EXPECT_FALSE(k.executable);
    k.openmp_pending = true;
    k.classify("PARALLEL");
    EXPECT_EQ(k.code, code::kOpenMp);
    EXPECT_TRUE(k.executable);
    EXPECT_FALSE(k.openmp_pending);
}

TEST(Classify, HollerithInsideAnAssignmentIsSkipped) {
    Classifier k;
    k.classify("X = 3H,=(");
    EXPECT_EQ(k.code, code::kAssignment);
    k.classify("CALL S(2H,,Y)");
    EXPECT_EQ(k.code, code::kCall);
}

}  // namespace
}  // namespace rzq::scan
