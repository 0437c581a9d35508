// FE2's entity completion and COMMON layout through the built rzq_comp.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

class Fe2Run : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source) {
        write("t.f90", source);
        return run_compiler({"-Free", "t.f90"}).output;
    }
    static int count(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

// Entity messages name the entity as written, on its declaration's line;
// layout messages go to the COMMON statement's line.
TEST_F(Fe2Run, MessagesNameTheEntityAtItsDeclaration) {
    struct Case {
        const char* source;
        const char* expected;
    } cases[] = {
        {"program m\ninteger, pointer :: p(10)\nend\n",
         "rzq2027i-s  \"t.f90\", line 2: The array specification of p does not agree"},
        {"program m\ninteger, allocatable :: x\nend\n",
         "rzq2027i-s  \"t.f90\", line 2: The array specification of x does not agree"},
        {"program m\ncommon /c/ n\nreal a(n)\nend\n",
         "rzq2049i-s  \"t.f90\", line 3: The automatic object a can be declared only in a procedure."},
        {"program m\ninteger n\nreal a(n)\nend\n",
         "rzq2038i-s  \"t.f90\", line 3: The variable n cannot be used in a specification expression."},
        {"subroutine s\ncommon /c/ n\nreal, save :: a(n)\nend\n",
         "rzq2048i-s  \"t.f90\", line 3: The automatic object a cannot have the SAVE attribute."},
        {"program m\ninteger(1) i1\nreal(8) R8\ncommon /b/ i1, R8\nend\n",
         "rzq2470i-w  \"t.f90\", line 4: The common block member R8 is not aligned;"},
        {"program m\ncommon /b/ x(400000000), y(400000000)\nend\n",
         "rzq2422i-s  \"t.f90\", line 2: The common block b is larger than 2147483647 bytes."},
        {"program m\ncharacter*(*) c\nend\n", "rzq2012i-s  \"t.f90\", line 2: The length of c is assumed (*),"},
        {"subroutine s\ncharacter*(*) c\ncommon /b/ c\nend\n", "rzq2012i-s  \"t.f90\", line 2:"},
        {"recursive function f()\ncharacter*(*) f\nend\n",
         "rzq2019i-s  \"t.f90\", line 2: The function result f cannot have an assumed length (*) here."},
        {"subroutine s(x)\ncharacter*4, value :: x\nend\n",
         "rzq2056i-s  \"t.f90\", line 2: The type of x is not allowed with the VALUE attribute."},
        // Dummy arguments and results: at the statement that declares them, not the header naming them.
        {"elemental subroutine s(x)\nreal x(2)\nend\n", "rzq2060i-s  \"t.f90\", line 2: The dummy argument x of"},
        {"elemental function f(x)\nreal x\nreal f(2)\nend\n", "rzq2061i-s  \"t.f90\", line 3: The result f of"},
        {"elemental subroutine s(x, g)\nreal, intent(in) :: x\nexternal g\nend\n",
         "rzq2062i-s  \"t.f90\", line 3: The dummy argument g of"},
        {"subroutine s(c)\ninteger i\ncharacter(len=x) :: c\nreal x\ni = 1\nend\n",
         "rzq2038i-s  \"t.f90\", line 3: The variable x cannot be used in a specification expression."},
        {"elemental function f(n)\ninteger, intent(in) :: n\ncharacter(len=n) f\nf = \"a\"\nend\n",
         "rzq2063i-s  \"t.f90\", line 3: The dummy argument n of an elemental procedure cannot appear"},
        {"subroutine s\ncommon /c/ x, y\nreal z(3)\nequivalence (x, z(2))\nend\n",
         "rzq2421i-s  \"t.f90\", line 4: The EQUIVALENCE of z contradicts the storage"},
        {"subroutine s(n, a)\ninteger, intent(out) :: n\nreal a(n)\nend\n",
         "rzq2047i-s  \"t.f90\", line 3: The dummy argument n is INTENT(OUT) or OPTIONAL"},
        // An ENTRY's result may use that ENTRY's dummies only.
        {"function f(n, m)\ninteger n, m\ninteger f(n), g(n)\nf = 1\nreturn\nentry g(m)\ng = 2\nend\n",
         "rzq2038i-s  \"t.f90\", line 3: The variable n cannot be used in a specification expression."},
        // Implied-DO variables are read after FE1's scope entries are gone.
        {"program m\ninteger a(3), i, j\ndata (a(j), i = 1, 3) / 3*0 /\nend\n",
         "rzq2033i-s  \"t.f90\", line 3: j in a DATA subscript, bound or count is not the variable"},
        {"program m\ninteger a(3, 3), i\ndata ((a(i, i), i = 1, 3), i = 1, 3) / 9*0 /\nend\n",
         "rzq2320i-s  \"t.f90\", line 3, column 17: The DO variable i is already"},
        {"program m\nreal a(3)\ndata (a(x), x = 1, 3) / 3*0.0 /\nend\n",
         "rzq2031i-s  \"t.f90\", line 3"},
        // A procedure's name as an argument of a function reference, as of a CALL.
        {"program m\nintrinsic max0\nreal y\ny = apply(max0, 1)\nend\n",
         "rzq2243i-s  \"t.f90\", line 4: The intrinsic procedure max0 cannot be passed as an actual argument."},
        // An intrinsic name under IMPLICIT NONE needs no type.
        {"program m\nimplicit none\nreal x\nx = abs(1.0, 2.0) + mod(7.0, 2.0)\nend\n",
         "rzq2210i-s  \"t.f90\", line 4, column 5: The number of arguments of abs is not allowed."},
        {"program m\ninteger(2) k\nassign 10 to k\n10 continue\nend\n",
         "rzq2307i-s  \"t.f90\", line 3: The label variable k must be an INTEGER(4) or INTEGER(8) scalar."},
        {"program m\ninteger a(2), i\nprint *, ((a(i), i = 1, 2), i = 1, 2)\nend\n",
         "rzq2320i-s  \"t.f90\", line 3, column 18: The DO variable i is already"},
        // The main program's name as a subscript or a substring bound of one name.
        {"program m\ninteger a(3)\nprint *, a(m)\nend\n",
         "rzq2542i-s  \"t.f90\", line 3, column 12: The name m of the main program is not a data object;"},
        {"program m\ncharacter(6) s\ninteger j\nj = 2\ns(m:j) = 'x'\nend\n",
         "rzq2542i-s  \"t.f90\", line 5, column 3: The name m of the main program is not a data object;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string out = compile(c.source);
        EXPECT_EQ(count(out, c.expected), 1) << out;
        EXPECT_EQ(count(out, "  rzq2"), 1) << out;   // no other FE2 message
        EXPECT_EQ(count(out, "rzq0101"), 0) << out;
    }
}

// A procedure's name is no data object: as an operand it is refused (it was
// left unanalysed, and FE3 stopped with an internal error); as an actual
// argument it stays a procedure.
TEST_F(Fe2Run, ProcedureNamesAreNoOperands) {
    struct Case {
        const char* source;
        const char* expected;
    } cases[] = {
        {"module m\ncontains\nsubroutine bump(k)\nend subroutine\nend module\nprogram p\nuse m\n"
         "if (bump <= 1.0) stop\nend\n",
         "rzq1764i-s  \"t.f90\", line 8, column 5: The name bump is a procedure name and cannot be used here."},
        {"subroutine s\nexternal q\nx = q + 1\nend\n", "rzq1764i-s  \"t.f90\", line 3, column 5: The name q is"},
        {"subroutine s(dp)\nexternal dp\nreal a(3)\na(dp) = 1\nend\n",
         "rzq1764i-s  \"t.f90\", line 4, column 3: The name dp is"},
        {"program p\nx = b + 1\nprint *, x\ncontains\nsubroutine b\nend subroutine\nend\n",
         "rzq1764i-s  \"t.f90\", line 2, column 5: The name b is"},
        // An intrinsic's name under IMPLICIT NONE: a variable without a type.
        {"program p\nimplicit none\ninteger ia(5)\nia = 1\nprint *, sum(ia)\nprint *, sum\nend\n",
         "rzq2018i-s  \"t.f90\", line 6, column 10: The name sum has no type."},
        {"subroutine s\nexternal q\ny = apply(q, 1)\ncall r(q)\nend\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string out = compile(c.source);
        if (c.expected) EXPECT_EQ(count(out, c.expected), 1) << out;
        else EXPECT_EQ(count(out, "rzq"), 0) << out;
        EXPECT_EQ(count(out, "rzq0101"), 0) << out;
    }
}

// A name referenced as a function and declared an array by a later
// specification statement (1318) is data at the reference: the call of an
// array reached FE3, which stopped with internal error 101/3001 or called it.
TEST_F(Fe2Run, ArraysDeclaredAfterAFunctionReference) {
    for (const char* source : {
             "program p\nprint *, b(0)\ninteger b(0:2)\nend\n",
             "program p\nprint *, b(1)\nreal, allocatable :: b(:)\nend\n",
             "subroutine s(b)\nprint *, b(0)\ninteger b(0:)\nend\n",
             "subroutine s(b, n)\nx = b(1) + 1.0\ndimension b(n)\nend\n",
             "subroutine s(b)\nprint *, b(1)\ninteger b(0:2)\nend\n",
         }) {
        SCOPED_TRACE(source);
        const std::string out = compile(source);
        EXPECT_EQ(count(out, "rzq1723i-s  \"t.f90\", line 2, column "), 1) << out;
        EXPECT_EQ(count(out, "The name b is a data entity and cannot be used here."), 1) << out;
        EXPECT_EQ(count(out, "rzq1318i-w  \"t.f90\", line 3:"), 1) << out;
        EXPECT_EQ(count(out, "rzq0101"), 0) << out;
    }
    // Declared before the executable part, the same reference is an element.
    EXPECT_EQ(count(compile("subroutine s(b)\ninteger b(0:)\nprint *, b(0)\nend\n"), "rzq"), 0);
}

// Each unit of a file runs FE1 and FE2 on the areas the previous one left.
TEST_F(Fe2Run, EveryUnitOfAFileNamesItsEntities) {
    const std::string out = compile("subroutine s1\ninteger, allocatable :: alpha\nend\n"
                                    "subroutine s2\ninteger, allocatable :: beta\nend\n"
                                    "program m\ninteger, allocatable :: gamma\ncall s1\nend\n");
    for (const char* expected : {"line 2: The array specification of alpha does not agree",
                                 "line 5: The array specification of beta does not agree",
                                 "line 8: The array specification of gamma does not agree"})
        EXPECT_EQ(count(out, expected), 1) << out;
}

TEST_F(Fe2Run, ValidSpecificationsGiveNothing) {
    for (const char* clean : {"subroutine s\ncommon /c/ n\nreal a(n, 10)\nend\n",
                              "subroutine s\ncommon /c/ a\nreal a(10)\nend\n",
                              "program m\nreal a(3:1)\nend\n",
                              "subroutine s(n, a)\ninteger n\nreal a(n, *)\nend\n",
                              "program m\ninteger, pointer :: p(:)\ninteger, allocatable :: q(:, :)\nend\n",
                              "subroutine s(c)\ncharacter*(*) c\nend\n", "function f()\ncharacter*(*) f\nend\n",
                              "program m\ncharacter(len=*), parameter :: c = \"abc\"\nprint *, c\nend\n",
                              "subroutine s(x)\nreal(8), value :: x\nend\n",
                              "elemental function f(x)\nreal, intent(in) :: x\nf = x\nend\n",
                              "function f(n)\ninteger n\nreal f(n)\nend\n",
                              "function f(n)\ninteger n\nreal f(n), g(n)\nf = 1\nreturn\nentry g(n)\ng = 2\nend\n",
                              "function f(k, n)\ninteger k, n\nreal f(n), g(n)\nf = k\nreturn\n"
                              "entry g(n)\ng = 2\nend\n",
                              "subroutine s(x)\nreal x(2)\nprint *, x\nend\n"}) {
        SCOPED_TRACE(clean);
        const std::string out = compile(clean);
        // No message, except FE3's stop at a unit entry form it does not lower yet.
        std::string rest;
        for (std::size_t at = 0; at < out.size();) {
            std::size_t end = out.find('\n', at);
            if (end == std::string::npos) end = out.size();
            const std::string line = out.substr(at, end - at);
            if (line.find("Detailed code=3001, current substep name=FE3") == std::string::npos) rest += line + "\n";
            at = end + 1;
        }
        EXPECT_EQ(rest.find("rzq"), std::string::npos) << out;
    }
}

// A CHARACTER length naming a dummy's length is completed in two modes and
// prepared once: the second pass gave 2009 on it, or crashed when another
// declaration followed.
TEST_F(Fe2Run, LengthFromADummysLengthIsPreparedOnce) {
    for (const char* source : {"subroutine s(c)\ncharacter(*) c\ncharacter(len=len(c)) t\nt = c\nend\n",
                               "subroutine s(c)\ncharacter(*) c\ncharacter(len=len(c)) t\ninteger a(2)\n"
                               "t = c\na(1) = 1\nend\n"}) {
        SCOPED_TRACE(source);
        const std::string out = compile(source);
        EXPECT_EQ(out.find("rzq2009"), std::string::npos) << out;
        EXPECT_EQ(out.find("SIGSEGV"), std::string::npos) << out;
    }
}

// Under -Hx an assignment that defines the active DO variable's storage
// through COMMON and EQUIVALENCE is reported; a separate member is not.
TEST_F(Fe2Run, DefinitionOfTheActiveDoVariablesStorage) {
    write("t.f90", "program p\ncommon /c/ i\nequivalence (x, i)\ndo i = 1, 10\nx = 1.0\nend do\nend\n");
    std::string out = run_compiler({"-Free", "-Hx", "t.f90"}).output;
    EXPECT_EQ(count(out, "rzq2342"), 1) << out;
    EXPECT_EQ(count(out, "rzq0101"), 0) << out;
    out = run_compiler({"-Free", "t.f90"}).output;
    EXPECT_EQ(count(out, "rzq2342"), 0) << out;
    write("t.f90", "program p\ncommon /c/ i, x\ndo i = 1, 10\nx = 1.0\nend do\nend\n");
    out = run_compiler({"-Free", "-Hx", "t.f90"}).output;
    EXPECT_EQ(count(out, "rzq2342"), 0) << out;
}

// A THREADPRIVATE variable or a member of a THREADPRIVATE COMMON block in
// an EQUIVALENCE is 1807 at the EQUIVALENCE, before or after the directive:
// the block's extension stopped FE3 with internal error 3001.
TEST_F(Fe2Run, EquivalenceOfAThreadprivateBlocksMember) {
    struct Case {
        const char* source;
        const char* expected;   // null: no message
    } const cases[] = {
        {"subroutine s\ninteger a, b\ncommon /c/ b\n!$omp threadprivate(/c/)\nequivalence (a, b)\nend\n",
         "rzq1807i-s  \"t.f90\", line 5: The name b is THREADPRIVATE"},
        {"subroutine s\ninteger a(2), b\ncommon /c/ b\nequivalence (a(2), b)\n!$omp threadprivate(/c/)\nend\n",
         "rzq1807i-s  \"t.f90\", line 4: The name b"},
        {"subroutine s\ninteger a, b\nsave a, b\n!$omp threadprivate(a)\nequivalence (a, b)\nend\n",
         "rzq1807i-s  \"t.f90\", line 5, column 14: The name a is THREADPRIVATE"},
        {"subroutine s\ninteger a, b, x\ncommon /c/ b\n!$omp threadprivate(/c/)\nequivalence (a, x)\nb = a\nend\n",
         nullptr},
    };
    for (const Case& c : cases) {
        write("t.f90", c.source);
        const std::string out = run_compiler({"-Free", "-Nopenmp", "t.f90"}).output;
        if (c.expected) EXPECT_NE(out.find(c.expected), std::string::npos) << c.source << out;
        else EXPECT_EQ(out.find("rzq"), std::string::npos) << c.source << out;
        EXPECT_EQ(count(out, "rzq0101"), 0) << c.source << out;
    }
}

// A module's THREADPRIVATE variable in a data-sharing clause is 1807, in
// the module's procedures and where it is used; COPYIN and COPYPRIVATE
// take it in the module's procedures (they were 2810 and 2830 there).
TEST_F(Fe2Run, ModuleThreadprivateVariablesInClauses) {
    const std::string module = "module m\ninteger, save :: c\n!$omp threadprivate(c)\ncontains\nsubroutine s\n";
    struct Case {
        const char* rest;
        const char* expected;   // null: no message
    } const cases[] = {
        {"!$omp parallel copyin(c)\nc = c + 1\n!$omp end parallel\nend subroutine\nend module\n", nullptr},
        {"!$omp parallel\n!$omp single\nc = 1\n!$omp end single copyprivate(c)\n!$omp end parallel\n"
         "end subroutine\nend module\n",
         nullptr},
        {"!$omp parallel private(c)\nc = 1\n!$omp end parallel\nend subroutine\nend module\n",
         "rzq1807i-s  \"t.f90\", line 6: The name c is THREADPRIVATE"},
        {"!$omp parallel do lastprivate(c)\ndo c = 1, 2\nend do\nend subroutine\nend module\n",
         "rzq1807i-s  \"t.f90\", line 6: The name c is THREADPRIVATE"},
        {"end subroutine\nend module\nprogram p\nuse m\n!$omp parallel firstprivate(c)\nc = 1\n"
         "!$omp end parallel\nend\n",
         "rzq1807i-s  \"t.f90\", line 10: The name c is THREADPRIVATE"},
        {"end subroutine\nend module\nprogram p\nuse m\nc = 0\n!$omp parallel do reduction(+:c)\n"
         "do i = 1, 2\nc = c + i\nend do\nend\n",
         "rzq1807i-s  \"t.f90\", line 11: The name c is THREADPRIVATE"},
    };
    for (const Case& c : cases) {
        write("t.f90", module + c.rest);
        const std::string out = run_compiler({"-Free", "-Nopenmp", "t.f90"}).output;
        if (c.expected) EXPECT_NE(out.find(c.expected), std::string::npos) << c.rest << out;
        else EXPECT_EQ(out.find("rzq"), std::string::npos) << c.rest << out;
        EXPECT_EQ(count(out, "rzq0101"), 0) << c.rest << out;
    }
}

// A transferred item of a type with ALLOCATABLE components, directly or
// through a component, is refused (FE3 stopped with internal error
// 101/3001); the components themselves transfer.
TEST_F(Fe2Run, ItemsOfTypesWithAllocatableComponents) {
    const std::string types = "module m\ntype box\ninteger, allocatable :: v(:)\nend type\n"
                              "type outer\ninteger k\ntype(box) b\nend type\nend module\n"
                              "program p\nuse m\ntype(box) x, xs(2)\ntype(outer) o\ninteger i\ncharacter(80) s\n";
    struct Case {
        const char* statement;
        int column;  // of the refused item; 0 when the statement compiles
    } cases[] = {
        {"print *, x", 10},
        {"write (*, *) 1, xs(2)", 17},
        {"print *, xs", 10},
        {"read (*, *) o", 13},
        {"print *, o%b", 10},
        {"print *, (xs(i), i = 1, 2)", 11},
        {"write (s, *) 1, xs(1:2)", 17},
        {"print *, x%v, o%k, o%b%v, xs(1)%v", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const std::string out = compile(types + c.statement + "\nend\n");
        EXPECT_EQ(count(out, "rzq0101"), 0) << out;
        if (!c.column) {
            EXPECT_EQ(count(out, "rzq"), 0) << out;
            continue;
        }
        const std::string expected = "rzq2160i-s  \"t.f90\", line 16, column " + std::to_string(c.column) +
                                     ": An item of a derived type with an ALLOCATABLE component cannot be "
                                     "transferred.";
        EXPECT_EQ(count(out, expected), 1) << out;
        EXPECT_EQ(count(out, "  rzq2"), 1) << out;
    }
}

// List items and SELECT CASE selectors that are substrings of constants or
// of array elements are analysed and compile.
TEST_F(Fe2Run, SubstringItemsAndSelectorsCompile) {
    const char* const compiled[] = {
        "program p\nprint *, 'a', 'xyz'(2:3), 'b'\nend\n",
        "program p\ncharacter*4 c\nwrite (6,'(2a)') c, 'xyz'(2:3)\nend\n",
        "program p\nk = 2\nselect case ('xyz'(k:k))\ncase ('y')\nk = 1\nend select\nend\n",
        "program p\ncharacter*4 w(2)\nk = 2\nw(k)(2:3) = 'ab'\nprint *, 'a', w(k)(1:2), 'b'\nend\n",
        "program p\ncharacter*4 w(2)\nk = 2\nselect case (w(k)(1:1))\ncase ('y')\nk = 1\nend select\nend\n",
    };
    for (const char* source : compiled) {
        const std::string out = compile(source);
        EXPECT_EQ(out.find("rzq"), std::string::npos) << source << out;
    }
}

}  // namespace

namespace {

class Fe2Sources : public rzq::testing_support::CompilerRunFixture {};

// Sources that stopped the compiler with a signal: each compiles or ends with
// numbered messages. A length expression of several tokens completed twice
// (from the host and in its own unit); records of an earlier compile group
// (notes of intrinsic references, type records) reached from a later one.
TEST_F(Fe2Sources, CompileOrGetMessagesWithoutASignal) {
    struct Case {
        const char* file;
        const char* form;
        const char* source;
    } cases[] = {
        {"t.f90", "-Free",
         "program m\ninteger :: a(104)\na = 1\nprint *, len(f(a))\ncontains\nfunction f(b)\n"
         "integer, dimension (10:) :: b\ncharacter (len = b(11) + a(104)) :: f\nf = ''\nend function\nend\n"},
        {"t.f90", "-Free",
         "program m\ninteger :: a(3)\nprint *, len(f(a, 2))\ncontains\nfunction f(b, n)\ninteger :: b(3), n\n"
         "character(len = b(n) + 1) :: f\nf = 'x'\nend function\nend\n"},
        {"t.f", "-Fixed",
         "      function i4_wrap ( ival, ilo, ihi )\n      integer jhi\n      integer jlo\n"
         "      integer value\n      integer wide\n      jhi = max ( ilo, ihi )\n"
         "      wide = jhi - jlo + 1\n      if ( wide .eq. 1 ) then\n        value = jlo\n"
         "        value = jlo + i4_modp ( ival - jlo, wide )\n      end if\n      return\n      end\n"
         "      integer j\n      return\n      end\n      integer m\n      integer n\n      end\n"
         "      subroutine i4block_print ( l, m, n, a, title )\n      integer a(l,m,n)\n      integer j\n"
         "      character * ( * ) title\n      write ( *, '(a)' ) trim ( title )\n      do k = 1, n\n"
         "          jhi = min ( jlo + 10 - 1, m )\n          write ( *, '(a)' ) ' '\n"
         "          write ( *, '(8x,a2,10(2x,i6))' ) 'J:', ( j, j = jlo, jhi )\n"},
        // An untyped external under IMPLICIT NONE, after an earlier unit.
        {"t.f", "-Fixed",
         "      end\n      subroutine atest(vertce,numtri,lenver,maxcls,nfun,tstsub,abserr,\n"
         "     &                 lenwrk,irest,wrkstr,iwork)\n      implicit none\n      external tstsub\n"
         "      integer lenwrk,irest,neval,numtri,lenver,iwork(lenver+1)\n"
         "      double precision vertce(2,3,lenver),absest(105),finest(105),\n"
         "     &                 wrkstr(lenwrk),abserr,rel\n      integer n,maxcls,nfun,ifail\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        write(c.file, c.source);
        for (const char* level : {"-O0", "-O3"}) {
            const auto r = run_compiler({c.form, level, c.file});
            EXPECT_EQ(r.signal, 0) << r.output;
            EXPECT_EQ(r.output.find("SIGSEGV"), std::string::npos) << r.output;
            EXPECT_TRUE(r.status == 0 || r.output.find("  rzq") != std::string::npos) << r.output;
        }
    }
}

// A module variable of a default-initialised type is SAVEd by its SAVE
// attribute, a blanket SAVE or an initial value of its own; only one with
// none of them gets message 2070.
TEST_F(Fe2Run, ModuleVariableOfDefaultInitialisedTypeLacksSave) {
    const std::string type = "module m\n  type v\n    real :: x = 1.0\n  end type\n";
    const struct {
        const char* declarations;
        bool reported;
    } cases[] = {
        {"  type(v) :: q(2)\n", true},
        {"  type(v), save :: q(2)\n", false},
        {"  save\n  type(v) :: q(2)\n", false},
        {"  type(v) :: q = v(0.0)\n", false},
        {"  type(v) :: q(2) = v(0.0)\n", false},
        {"  type(v), pointer :: q\n", false},
    };
    for (const auto& c : cases) {
        const std::string out = compile(type + c.declarations + "end module\n");
        EXPECT_EQ(count(out, "rzq2070i-w  \"t.f90\", line 5: The module variable q"), c.reported ? 1 : 0)
            << c.declarations << out;
    }
}

}  // namespace
