// FUNCTION headers through rzq_comp: their messages and the forms accepted.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace rzq::decl {
namespace {

class FunctionStatementRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source, bool fixed = false) {
        const char* file = fixed ? "t.f" : "t.f90";
        write(file, source);
        if (fixed) return run_compiler({file}).output;
        return run_compiler({"-Free", file}).output;
    }
};

TEST_F(FunctionStatementRun, HeaderMessagesAndAcceptedForms) {
    struct Case {
        const char* source;
        const char* expected;   // null: no message at all
        bool fixed;
    } const cases[] = {
        {"elemental recursive function h()\nend\n", "rzq1655i-s  \"t.f90\", line 1, column 11:", false},
        {"recursive recursive function k()\nend\n", "rzq1091i-s  \"t.f90\", line 1, column 11:", false},
        {"function f\nend\n", "rzq1347i-s  \"t.f90\", line 1,", false},
        {"x = 1\nfunction g()\nend\n", "rzq1130i-s  \"t.f90\", line 2, column 1: FUNCTION is not allowed", false},
        {"character*(*) function c()\nc = 'a'\nend\n", nullptr, false},
        {"character(len=*) function c()\nc = 'a'\nend\n", nullptr, false},
        {"integer*4 function c()\nc = 1\nend\n", nullptr, false},
        {"integer*4 function c*4()\nc = 1\nend\n", nullptr, false},
        {"character function c*(*)(x)\nc = x\nend\n", nullptr, false},
        {"character function c*(4)(x)\nc = x\nend\n", nullptr, false},
        {"      CHARACTER FUNCTION C*(2+3) (X)\n      CHARACTER*(*) X\n      C = X\n      END\n", nullptr, true},
        {"pure elemental real function g(a)\nreal, intent(in) :: a\ng = a\nend\n", nullptr, false},
        {"      INTEGERRECURSIVEFUNCTIONF(X)\n      F = X\n      END\n", nullptr, true},
        {"function f(x) result(r)\nr = x\nend\n", nullptr, false},
        {"program p\nx = f()\ncontains\nfunction f()\nf = 1\nend function\nend\n", nullptr, false},
        {"module m\ncontains\nreal function f(x)\nf = x\nend function\nend module\n", nullptr, false},
    };
    for (const Case& c : cases) {
        const std::string out = compile(c.source, c.fixed);
        if (c.expected) EXPECT_NE(out.find(c.expected), std::string::npos) << c.source << out;
        else EXPECT_EQ(out.find("rzq1"), std::string::npos) << c.source << out;
    }
}

// An assumed length in the prefix makes the result CHARACTER.
TEST_F(FunctionStatementRun, AssumedLengthPrefixTypesTheResult) {
    struct Case {
        const char* source;
        bool fixed;
    } const cases[] = {
        {"      CHARACTER*(*) FUNCTION CF(C)\n      CHARACTER*(*) C\n      CF = C\n      END\n", true},
        {"character(len=*) function cf(c)\ncharacter*(*) c\ncf = c\nend\n", false},
        {"character(*) function cf(c)\ncharacter(*) c\ncf = c // 'x'\nn = len(cf)\nend\n", false},
    };
    for (const Case& c : cases) {
        const std::string out = compile(c.source, c.fixed);
        EXPECT_EQ(out.find("rzq"), std::string::npos) << c.source << out;
    }
}

// A COMPLEX kind in the prefix names the kind of each part, the star form
// the size of both: the result takes the dummy argument of its type only.
TEST_F(FunctionStatementRun, ComplexPrefixKindTypesTheResult) {
    struct Case {
        const char* prefix;
        const char* dummy;
        bool fits;
    } const cases[] = {
        {"complex(8)", "complex(8)", true},      {"complex(kind=8)", "complex(8)", true},
        {"complex*16", "complex(8)", true},      {"complex(16)", "complex(16)", true},
        {"complex(4)", "complex(8)", false},     {"complex(8)", "complex(4)", false},
        {"complex*8", "complex(8)", false},
    };
    for (const Case& c : cases) {
        const std::string source = std::string(c.prefix) + " function f(c)\n" + c.dummy + " c\ncall s(f)\nf = c\n" +
                                   "contains\nsubroutine s(x)\n" + c.dummy + " x\nend subroutine\nend\n";
        const std::string out = compile(source);
        EXPECT_EQ(out.find("rzq2204i-s") != std::string::npos, !c.fits) << source << out;
    }
}

}  // namespace
}  // namespace rzq::decl
