// IMPLICIT, DIMENSION, the attribute statements, DATA and EQUIVALENCE
// through rzq_comp: their messages at their places.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace rzq::decl {
namespace {

class DeclarationStatementsRun : public rzq::testing_support::CompilerRunFixture {
public:
    std::string compile(const std::string& source) {
        write("t.f90", source);
        return run_compiler({"-Free", "t.f90"}).output;
    }
};

struct Case {
    const char* source;
    const char* expected;   // a text the output holds; null: no message at all
    const char* absent;     // a text it must not hold, or null
};

void run_cases(DeclarationStatementsRun& f, const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        const std::string out = f.compile(c->source);
        if (c->expected) {
            EXPECT_NE(out.find(c->expected), std::string::npos) << c->source << out;
        } else {
            EXPECT_EQ(out.find("rzq1"), std::string::npos) << c->source << out;
        }
        if (c->absent) {
            EXPECT_EQ(out.find(c->absent), std::string::npos) << c->source << out;
        }
    }
}

TEST_F(DeclarationStatementsRun, Implicit) {
    const Case cases[] = {
        {"implicit real (h-a)\nend\n", "rzq1354i-s  \"t.f90\", line 1, column 18:", nullptr},
        {"implicit real (a-a)\nend\n", "rzq1354i-s  \"t.f90\", line 1, column 18:", nullptr},
        {"implicit real (a)\nimplicit real (a)\nend\n", "rzq1602i-w  \"t.f90\", line 2", "rzq1356"},
        {"implicit real (a)\nimplicit real (a)\nimplicit integer (a)\nend\n", "rzq1356i-s  \"t.f90\", line 3",
         nullptr},
        {"implicit none\nimplicit real (a)\nend\n", "rzq1353i-s  \"t.f90\", line 2", nullptr},
        {"implicit real (a)\nimplicit none\nend\n", "rzq1353i-s  \"t.f90\", line 2", nullptr},
        {"parameter (n = 1)\nimplicit none\nend\n", "rzq1130i-s  \"t.f90\", line 2, column 1: IMPLICIT", nullptr},
        {"x = 1\nimplicit none\nend\n", "rzq1130i-s  \"t.f90\", line 2, column 1: IMPLICIT", nullptr},
        {"real x\nimplicit integer (a)\nend\n", "rzq1603i-w  \"t.f90\", line 2, column 1:", nullptr},
        // A refused IMPLICIT gets its refusal only.
        {"implicit none\nreal x\nimplicit none\nend\n", "rzq1353i-s  \"t.f90\", line 3", "rzq1603"},
        {"implicit character(len=*, kind=2) (c)\nend\n", "rzq1326i-s", nullptr},
        {"implicit character*10 (c)\nimplicit character*10 (c)\nend\n", "rzq1356i-s  \"t.f90\", line 2", nullptr},
        {"implicit character*(*) (c)\nimplicit character(len=*) (c)\nend\n", "rzq1602i-w  \"t.f90\", line 2",
         "rzq1356"},
        {"implicit integer(2) (a), integer*2 (c), integer (d-e), real(kind=8) (f)\nend\n", nullptr, nullptr},
        {"implicit character*10 (c), type(t) (t)\nend\n", nullptr, nullptr},
        {"implicit real (a) x\nend\n", "rzq1116i-s  \"t.f90\", line 1, column 19:", nullptr},
        {"implicit real (ab)\nend\n", "rzq1457i-s  \"t.f90\", line 1, column 16:", nullptr},
        {"implicit frobnicate (a)\nend\n", "rzq1326i-s  \"t.f90\", line 1, column 10:", nullptr},
    };
    run_cases(*this, std::begin(cases), std::end(cases));
}

TEST_F(DeclarationStatementsRun, AttributeStatements) {
    const Case cases[] = {
        {"subroutine s(x)\nintent(input) x\nend\n", "rzq1403i-s  \"t.f90\", line 2, column 8:", nullptr},
        {"subroutine s(x)\nintent(in x\nend\n", "rzq1403i-s  \"t.f90\", line 2, column 8:", nullptr},
        {"subroutine s(x)\ninteger, value :: x\nintent(out) x\nend\n", "rzq1649i-s  \"t.f90\", line 3", nullptr},
        {"subroutine s(x)\nreal, intent(out) :: x\nintent(in) x\nend\n", "rzq1771i-s  \"t.f90\", line 3, column 12:",
         nullptr},
        {"subroutine s(x)\ninteger, value :: x\nintent(in) x\nend\n", nullptr, nullptr},
        {"subroutine s(x, y)\nintent(in out) :: x\nintent(in) y\noptional y\nend\n", nullptr, nullptr},
        {"optional x\nend\n", "rzq1363i-s  \"t.f90\", line 1, column 1:", nullptr},
        {"subroutine s(x)\noptional x\noptional x\nend\n", "rzq1772i-s  \"t.f90\", line 3, column 10:", nullptr},
        {"intent(in) x\nend\n", "rzq1324i-s  \"t.f90\", line 1, column 1:", nullptr},
        {"external g\nexternal g\nend\n", "rzq1053i-s  \"t.f90\", line 2, column 10:", nullptr},
        {"integer f\nexternal f\nintrinsic sin, cos\nend\n", nullptr, nullptr},
        {"external 1\nend\n", "rzq1333i-s  \"t.f90\", line 1, column 10:", nullptr},
        {"subroutine s(f)\nexternal f\nintent(in) f\nend\n", "rzq1715i-s  \"t.f90\", line 3, column 12:", nullptr},
        {"intrinsic sin\nexternal sin\nend\n", "rzq1767i-s  \"t.f90\", line 2", nullptr},
        {"external f\nintrinsic f\nend\n", "rzq1766i-s  \"t.f90\", line 2", nullptr},
        {"integer date_and_time\nintrinsic date_and_time\nend\n", "rzq1056i-s  \"t.f90\", line 2", nullptr},
    };
    run_cases(*this, std::begin(cases), std::end(cases));
}

TEST_F(DeclarationStatementsRun, Dimension) {
    const Case cases[] = {
        {"dimension a(10), a(20)\nend\n", "rzq1036i-s  \"t.f90\", line 1, column 18:", nullptr},
        {"dimension a\nend\n", "rzq1176i-s  \"t.f90\", line 1, column 11:", nullptr},
        {"dimension a, b(2)\nb(1) = 1\nend\n", "rzq1176", "rzq1036"},
        {"common /c/ x\ndimension x(:)\nend\n", "rzq1176i-s  \"t.f90\", line 2", nullptr},
        {"common /c/ x\ndimension x(10)\nend\n", nullptr, nullptr},
        {"real, pointer :: p\ndimension p(10)\nend\n", "rzq1345i-s  \"t.f90\", line 2", nullptr},
        {"subroutine s(b, n)\ndimension :: a(10), b(n)\nend\n", nullptr, nullptr},
        {"dimension a(10) b(2)\nend\n", "rzq1116i-s", nullptr},
        // A named constant keeps its definition's shape.
        {"integer, parameter :: n = 3\ndimension n(3)\nprint *, n\nend\n",
         "rzq1733i-s  \"t.f90\", line 2, column 11: An array specification is not allowed for n.", "rzq0101"},
        {"integer, parameter :: n = 3\ninteger :: n(2)\nprint *, n\nend\n",
         "rzq1724i-s  \"t.f90\", line 2, column 12: The name n is a named constant and cannot be used here.", "rzq0101"},
        {"parameter (k = 2)\ninteger k\nreal a(k)\na = 1\nend\n", nullptr, nullptr},
    };
    run_cases(*this, std::begin(cases), std::end(cases));
}

TEST_F(DeclarationStatementsRun, NamedConstantsAreDefinedOnce) {
    const Case cases[] = {
        {"parameter (n = 3)\nparameter (n = 4)\nprint *, n\nend\n",
         "rzq1783i-s  \"t.f90\", line 2, column 12: The name n has an attribute", nullptr},
        {"integer, parameter :: n = 3\nparameter (k = 1, n = 4)\nend\n", "rzq1783i-s  \"t.f90\", line 2, column 19:",
         nullptr},
        {"parameter (a = 1.5, b = 2 * a)\ninteger m\nparameter (m = 3)\nprint *, a, b, m\nend\n", nullptr, nullptr},
    };
    run_cases(*this, std::begin(cases), std::end(cases));
}

TEST_F(DeclarationStatementsRun, NamedConstantsOutOfPlace) {
    const Case cases[] = {
        {"subroutine s\nparameter (n = 1)\nuse m\nend\n", "rzq1130i-s  \"t.f90\", line 3, column 1: USE", "rzq1743"},
        {"parameter (r = 1.0)\nnamelist /g/ r\nwrite (*, nml=g)\nend\n",
         "rzq1724i-s  \"t.f90\", line 2, column 14: The name r is a named constant", "rzq0101"},
        {"integer, parameter :: k = 3\nassign 10 to k\n10 continue\nend\n",
         "rzq1503i-s  \"t.f90\", line 2, column 14: The named constant k cannot be defined.", nullptr},
        {"integer, parameter :: k = 3\ngo to k, (10)\n10 continue\nend\n",
         "rzq1715i-s  \"t.f90\", line 2: The name k cannot be used here.", "rzq0101"},
        {"integer, parameter :: k = 3\nvolatile k\nprint *, k\nend\n",
         "rzq1715i-s  \"t.f90\", line 2, column 10: The name k cannot be used here.", nullptr},
        {"integer k\nvolatile k\nparameter (k = 3)\nprint *, k\nend\n",
         "rzq1783i-s  \"t.f90\", line 3, column 12: The name k has an attribute", nullptr},
        // A group name that names a data entity already.
        {"integer, parameter :: k = 3\ninteger :: a(2) = 1\nnamelist /k/ a\nend\n",
         "rzq1724i-s  \"t.f90\", line 3, column 11: The name k is a named constant", nullptr},
        {"integer :: k\ninteger :: a(2) = 1\nnamelist /k/ a\nend\n",
         "rzq1723i-s  \"t.f90\", line 3, column 11: The name k is a data entity", nullptr},
        {"module m\ninteger :: k = 3\nend module\nprogram p\nuse m\ninteger :: a(2) = 1\n"
         "namelist /k/ a\nprint *, k\nend\n",
         "rzq1763i-s  \"t.f90\", line 7, column 11: The name k is use associated", "rzq1035"},
        // An interface body's entity that is no dummy has none of a dummy's attributes.
        {"interface\nfunction f(v, m) result(r)\ninteger, intent(in) :: n, v(n)\ninteger :: r(maxval(v))\n"
         "end function\nend interface\nprint *, size(f((/ 1 /), 1))\nend\n",
         "rzq2041i-s  \"t.f90\", line 3: n is not a dummy argument", "rzq0101"},
        {"interface\nsubroutine s(a)\nreal, optional :: b\nend subroutine\nend interface\nend\n",
         "rzq2046i-s  \"t.f90\", line 3", nullptr},
    };
    run_cases(*this, std::begin(cases), std::end(cases));
}

TEST_F(DeclarationStatementsRun, EquivalenceAndData) {
    const Case cases[] = {
        {"integer n\nequivalence (a(n), b)\nend\n", "rzq1705i-s  \"t.f90\", line 2", nullptr},
        {"equivalence (a, b) c\nend\n", "rzq1116i-s  \"t.f90\", line 1, column 20:", nullptr},
        {"real a(10)\nequivalence (a, b(2)), (c(1:4), d)\ncharacter*8 c\nend\n", nullptr, nullptr},
        {"character*8 c\nequivalence (c(5:2), d)\nend\n", "rzq1188i-s", nullptr},
        {"real a(10)\ndata a(n) /1.0/\nend\n", "rzq1458i-s  \"t.f90\", line 2", nullptr},
        {"real a(10)\ndata a(n) /1.0/, b /2.0/\nend\n", "rzq1458", nullptr},
        {"data a, b /1, 2/ c /3/\nend\n", nullptr, nullptr},
        {"character*4 s\ndata s(2:3) /'AB'/\nend\n", nullptr, nullptr},
        {"integer a(4)\ndata (a(i), i = 1, 4) /4*0/\nend\n", nullptr, nullptr},
        {"interface\nsubroutine q()\ndata x /1/\nend subroutine\nend interface\nend\n",
         "rzq1371i-s  \"t.f90\", line 3, column 1:", nullptr},
    };
    run_cases(*this, std::begin(cases), std::end(cases));
}

TEST_F(DeclarationStatementsRun, InterfacesFormatAndModule) {
    const Case cases[] = {
        {"end interface\nend\n", "rzq1130i-s  \"t.f90\", line 1, column 1: END INTERFACE", nullptr},
        {"interface operator(+)\nfunction add(a, b)\nend function\nend interface operator(-)\nend\n",
         "rzq1608i-s  \"t.f90\", line 4, column 1:", nullptr},
        {"interface operator(+)\nfunction add(a, b)\nend function\nend interface operator(+)\nend\n", nullptr,
         nullptr},
        {"interface\nsubroutine s()\nend subroutine\nend interface foo\nend\n", "rzq1608", nullptr},
        // "(//" and "(/" begin an array constructor elsewhere.
        {"interface operator(//)\nfunction cat(a, b)\nlogical a, b\nend function\nend interface operator(//)\n"
         "interface operator( /)\nfunction over(a, b)\nlogical a, b\nend function\nend interface operator(/)\nend\n",
         nullptr, nullptr},
        {"interface\nsubroutine q()\nend interface\nx = 1\nend\n", "rzq1276i-s  \"t.f90\", line 2", nullptr},
        {"interface operator(.a1.)\nend interface\nend\n", "rzq1273i-s  \"t.f90\", line 1, column 20: The defined "
         "operator .A1.", nullptr},
        {"interface assignment(+)\nend interface\nend\n", "rzq1125i-s", nullptr},
        {"block data\ninterface\nend interface\nend\n", "rzq1306i-s  \"t.f90\", line 2", "rzq1130"},
        {"interface swap\nsubroutine s1(a)\nend subroutine\nend interface\ninterface swap\nsubroutine s2(a)\n"
         "end subroutine\nend interface swap\nend\n",
         nullptr, nullptr},
        {"intrinsic sin\ninterface sin\nfunction mysin(a)\nend function\nend interface\nend\n", nullptr, nullptr},
        {"format (i5)\nend\n", "rzq1304i-w  \"t.f90\", line 1", nullptr},
        {"10 format (i5, f10.2)\nprint 10, 1, 2.0\nend\n", nullptr, nullptr},
        {"module m\n10 format (i5)\nend module\n", "rzq1372i-s  \"t.f90\", line 2", nullptr},
        {"module\nend\n", "rzq1333i-s  \"t.f90\", line 1", nullptr},
        {"module m\ninteger :: k\ncontains\nsubroutine s()\nk = 1\nend subroutine\nend module m\n", nullptr,
         nullptr},
        {"module m x\nend module\n", "rzq1302i-s  \"t.f90\", line 1, column 8", nullptr},
    };
    run_cases(*this, std::begin(cases), std::end(cases));
}

TEST_F(DeclarationStatementsRun, ExternalAfterAmpersandInTheOldDialect) {
    write("t.f", "      EXTERNAL &F, G\n      END\n");
    const std::string old_dialect = run_compiler({"-X6", "t.f"}).output;
    EXPECT_NE(old_dialect.find("rzq1040i-w  \"t.f\", line 1, column 16:"), std::string::npos) << old_dialect;
    EXPECT_EQ(old_dialect.find("rzq1333"), std::string::npos) << old_dialect;
    const std::string standard = run_compiler({"t.f"}).output;
    EXPECT_NE(standard.find("rzq1333i-s  \"t.f\", line 1, column 16:"), std::string::npos) << standard;
}

// Generic references find the specifics FE1 lists: interface bodies and
// MODULE PROCEDURE names.
TEST_F(DeclarationStatementsRun, GenericSpecifics) {
    const Case cases[] = {
        {"interface swap\nsubroutine si(a, b)\ninteger a, b\nend subroutine\nsubroutine sr(a, b)\nreal a, b\n"
         "end subroutine\nend interface\ncall swap(1, 2)\ncall swap(1.0, 2.0)\nend\n",
         nullptr, "rzq2516"},
        {"interface twice\ninteger function ti(n)\ninteger n\nend function\nend interface\ni = twice(2)\nend\n",
         nullptr, "rzq2516"},
        {"interface swap\nsubroutine si(a, b)\ninteger a, b\nend subroutine\nend interface\n"
         "call swap(1.0, 2.0)\nend\n",
         "rzq2516i-s  \"t.f90\", line 6", nullptr},
        {"module m\ninterface swap\nmodule procedure swapi, swapr\nend interface\ncontains\n"
         "subroutine swapi(a, b)\ninteger a, b\nend subroutine\nsubroutine swapr(a, b)\nreal a, b\n"
         "end subroutine\nsubroutine t\ncall swap(1, 2)\ncall swap(1.0, 2.0)\nend subroutine\nend module m\n",
         nullptr, "rzq2516"},
    };
    run_cases(*this, std::begin(cases), std::end(cases));
}

TEST_F(DeclarationStatementsRun, ProcedureNamesInUse) {
    const Case cases[] = {
        {"intrinsic sin\nx = sin(1.0)\nend\n", nullptr, nullptr},
        {"integer f\nexternal f\ni = f(2)\nend\n", nullptr, nullptr},
        {"external g\ncall h(g)\ncall g()\nend\n", nullptr, nullptr},
        {"subroutine s(x, y)\nreal, intent(in) :: x\noptional y\nif (present(y)) y = x\nend\n", nullptr,
         nullptr},
    };
    run_cases(*this, std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace rzq::decl
