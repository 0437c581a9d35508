// Type declaration statements through the built rzq_comp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class TypeDeclarationRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source) {
        write("t.f90", source);
        return run_compiler({"-Free", "t.f90"}).output;
    }
};

TEST_F(TypeDeclarationRun, AttributeListsAndEntities) {
    struct Case {
        const char* source;
        const char* expected;   // null: no message
    } cases[] = {
        {"program p\ninteger, parameter, save :: x\nend\n",
         "rzq1638i-s  \"t.f90\", line 2, column 21: The attributes PARAMETER and SAVE cannot be combined."},
        {"program p\ninteger, save, save :: x\nend\n", "rzq1335i-s  \"t.f90\", line 2, column 16:"},
        {"program p\nreal, allocatable, pointer :: q\nend\n", "rzq1638i-s  \"t.f90\", line 2,"},
        {"program p\nreal, dimension(:), pointer :: q\nend\n", nullptr},
        {"program p\ninteger, intent(in) :: x\nend\n", "rzq1324i-s  \"t.f90\", line 2, column 10:"},
        {"subroutine s(x)\ninteger, intent(input) :: x\nend\n", "rzq1403i-s  \"t.f90\", line 2,"},
        {"program p\nreal x\ninteger x\nend\n", "rzq1056i-s  \"t.f90\", line 3, column 9: The name x"},
        {"program p\nreal x\nreal x\nend\n", "rzq1061i-w  \"t.f90\", line 3, column 6: The type of x"},
        {"program p\ninteger, allocatable :: a(10)\nend\n", "rzq1165i-s  \"t.f90\", line 2,"},
        {"program p\ninteger, allocatable :: a(:)\nend\n", nullptr},
        {"program p\nreal a(5)\nreal, dimension(3) :: a\nend\n", "rzq1770i-s  \"t.f90\", line 3,"},
        {"program p\ninteger, parameter :: n\nend\n", "rzq1161i-s  \"t.f90\", line 2, column 23:"},
        {"program p\ninteger, parameter :: n = 3, m = n\ninteger k(n), l(m)\nk(1) = l(2)\nend\n", nullptr},
        {"program p\ncharacter*8 a(10), b*4(2)\na(1) = b(2)\nend\n", nullptr},
        {"program p\ncharacter*8 a(10), b*4(2)\na(1) = b(2)(1:2)\nend\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string out = compile(c.source);
        if (c.expected) EXPECT_NE(out.find(c.expected), std::string::npos) << out;
        else EXPECT_EQ(out.find("rzq"), std::string::npos) << out;
    }
}

TEST_F(TypeDeclarationRun, EndContainsAndLabels) {
    struct Case {
        const char* source;
        const char* expected;
    } cases[] = {
        {"subroutine y\nend subroutine x\n", "rzq1068i-s  \"t.f90\", line 2, column 16: The name x after END"},
        {"subroutine y\nend function\n", "rzq1073i-s  \"t.f90\", line 2, column 1:"},
        {"program p\ncontains\nsubroutine q\nend\nend\n", "rzq1387i-s  \"t.f90\", line 4, column 1:"},
        {"program p\ncontains\nend\n", "rzq1190i-w  \"t.f90\", line 2:"},
        {"program p\ncontains x\nsubroutine q\nend subroutine\nend\n", "rzq1121i-s  \"t.f90\", line 2, column 10:"},
        {"program p\ngo to 10\nend\n", "rzq1027i-s  \"t.f90\", line 2: The statement label    10 is referenced"},
        {"program p\nend program q\n", "rzq1070i-s  \"t.f90\", line 2, column 13: The name q"},
        {"subroutine s\ncommon /s/ x\nend\n", "rzq1711i-s  \"t.f90\", line 2, column 9: The name s"},
        {"subroutine s(n)\ncommon /x/ a(n)\nend\n", "rzq1345i-s  \"t.f90\", line 2, column 12: The array declarator of a"},
        {"program p\ncommon /x/\nend\n", "rzq1752i-s  \"t.f90\", line 2:"},
        {"program p\nentry e\nend\n", "rzq1319i-s  \"t.f90\", line 2, column 1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string out = compile(c.source);
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    }
    // Names and words that match, and contained procedures that close their parts.
    for (const char* clean : {"program p\nend program p\n", "subroutine s\nend subroutine s\n",
                              "module m\ncontains\nsubroutine s\ncontains\nsubroutine t\nend subroutine t\n"
                              "end subroutine s\nend module m\n",
                              "program p\ngo to 10\n10 continue\nend\n",
                              "module m\ninteger, public :: x\nreal, private, save :: y\nend module m\n"}) {
        SCOPED_TRACE(clean);
        const std::string out = compile(clean);
        EXPECT_EQ(out.find("rzq"), std::string::npos) << out;
    }    // ENTRY statements the front end accepts (their lowering is another matter).
    for (const char* entries : {"subroutine s(x)\nentry e(a, b)\na = b\nend\n",
                                "function f(x)\nentry g(y) result(r)\nentry h(z)\nr = y\nh = z\nf = x\nend\n"}) {
        SCOPED_TRACE(entries);
        const std::string out = compile(entries);
        EXPECT_EQ(out.find("rzq1"), std::string::npos) << out;
        EXPECT_EQ(out.find("rzq2"), std::string::npos) << out;
        EXPECT_EQ(out.find("rzq3"), std::string::npos) << out;
    }
}


TEST_F(TypeDeclarationRun, ComponentsAndAttributeArraySpecifications) {
    struct Case {
        const char* source;
        const char* expected;   // null: no message
    } cases[] = {
        {"program p\ntype t\ninteger :: x, x\nend type\nend\n",
         "rzq1396i-s  \"t.f90\", line 3, column 15: x is already a component of this derived type."},
        {"program p\ntype t\ninteger, allocatable :: a\nend type\nend\n", "rzq1376i-s  \"t.f90\", line 3,"},
        {"program p\ntype t\ninteger, pointer :: a(3)\nend type\nend\n", "rzq1376i-s  \"t.f90\", line 3,"},
        {"program p\ntype t\ninteger :: a(:)\nend type\nend\n", "rzq1376i-s  \"t.f90\", line 3,"},
        // A length that is not constant is refused by the selector inside a definition.
        {"subroutine s(n)\ntype t\ncharacter(len=n) :: c\nend type\nend\n", "rzq1326i-s  \"t.f90\", line 3,"},
        {"program p\ntype t\ninteger, save :: a\nend type\nend\n", "rzq1397i-s  \"t.f90\", line 3,"},
        {"module m\ntype, pointer :: t\ninteger :: a\nend type\nend module\n", "rzq1676i-s  \"t.f90\", line 2,"},
        {"program p\nallocatable :: a(10)\nend\n", "rzq1345i-s  \"t.f90\", line 2,"},
        {"program p\nreal a(3)\nallocatable :: a(:)\nend\n", "rzq1036i-s  \"t.f90\", line 3,"},
        // Components and their references.
        {"program p\ntype t\ninteger :: i\nreal :: x(3)\nend type t\ntype(t) :: a\na%i = 1\nend\n", nullptr},
        {"program p\ntype u\ninteger :: k\nend type\ntype t\ntype(u) :: w\nreal, pointer :: p(:)\nend type\n"
         "type(t), target :: a\na%w%k = 3\nend\n",
         nullptr},
        {"module m\ntype, public :: t\ninteger :: i = 0\nend type t\ntype(t), pointer :: p\nend module m\n", nullptr},
        // Array specifications in attribute statements.
        {"program p\nallocatable :: c(:), d(:,:)\nreal c\ntarget :: t(3, 4)\npointer :: q(:)\n"
         "pointer (pz, zz(100))\nt(1, 2) = 3\nend\n",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string out = compile(c.source);
        if (c.expected) EXPECT_NE(out.find(c.expected), std::string::npos) << out;
        else EXPECT_EQ(out.find("rzq"), std::string::npos) << out;
    }
}

// EXTERNAL in the attribute list does what the EXTERNAL statement does: a
// dummy becomes a dummy procedure, other names external functions.
TEST_F(TypeDeclarationRun, ExternalAttribute) {
    struct Case {
        const char* source;
        const char* expected;   // null: no message
    } cases[] = {
        {"subroutine s(f)\nreal, external :: f\nx = f(1.0)\nend\n", nullptr},
        {"subroutine s(f)\nreal f\nexternal f\nx = f(1.0)\nend\n", nullptr},
        {"subroutine s(f, y)\ninteger, external :: f\nreal y\ncall t(f, y)\nend\n", nullptr},
        {"program p\nreal, external :: g\nprint *, g(2.0)\nend\n", nullptr},
        // The name is a procedure now, not a variable.
        {"subroutine s(f)\nreal, external :: f\nf = 1.0\nend\n",
         "rzq1712i-s  \"t.f90\", line 3, column 1: The name f is a function name"},
        {"program p\nreal, external :: g\nexternal g\nend\n",
         "rzq1053i-s  \"t.f90\", line 3, column 10: The name g is already declared EXTERNAL."},
        {"program p\nreal, external :: g\nreal, external :: g\nend\n",
         "rzq1766i-s  \"t.f90\", line 3, column 19: The name g is an external procedure name"},
        // A dummy already used as data cannot become a procedure.
        {"subroutine s(x)\nreal x\nx = 1\nreal, external :: x\nend\n",
         "rzq1723i-s  \"t.f90\", line 4, column 19: The name x is a data entity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string out = compile(c.source);
        if (c.expected) {
            EXPECT_NE(out.find(c.expected), std::string::npos) << out;
        } else {
            // The front end is silent (calls of dummy procedures are not lowered yet).
            EXPECT_EQ(out.find("rzq1"), std::string::npos) << out;
            EXPECT_EQ(out.find("rzq2"), std::string::npos) << out;
        }
    }
}

}  // namespace
