// The specification and I/O statements' messages through the built rzq_comp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class SpecificationRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source) {
        write("t.f90", source);
        return run_compiler({"-Free", "t.f90"}).output;
    }
};

TEST_F(SpecificationRun, MessagesAtTheirLinesWithTheirInserts) {
    const std::string out = compile(
        "subroutine s\n"
        "pointer P\n"
        "allocate (P, stat=P)\n"
        "open (10, status='KEEP')\n"
        "stop 1234567\n"
        "end\n");
    EXPECT_NE(out.find("rzq1428i-s  \"t.f90\", line 3: The STAT variable P is also an object of the statement."),
              std::string::npos) << out;
    EXPECT_NE(out.find("rzq1549i-s  \"t.f90\", line 4"), std::string::npos) << out;
    EXPECT_NE(out.find("specifier STATUS is not valid"), std::string::npos) << out;
    EXPECT_NE(out.find("rzq1415i-w  \"t.f90\", line 5"), std::string::npos) << out;
}

TEST_F(SpecificationRun, UseOfAModuleFailsVisiblyAndServiceRoutinesIsTaken) {
    std::string out = compile("subroutine s\nuse service_routines\nx = 1\nend\n");
    EXPECT_EQ(out.find("rzq174"), std::string::npos) << out;
    out = compile("subroutine s\nuse mine\nx = 1\nend\n");
    EXPECT_NE(out.find("rzq1743i-s  \"t.f90\", line 2: The module mine cannot be found: there is no module "
                       "information file ./mine.mod or "),
              std::string::npos) << out;
}

}  // namespace

// SAVE and ALLOCATABLE of a procedure's own name are refused with the name's
// class: they stopped the compiler with an internal error.
TEST_F(SpecificationRun, SaveAndAllocatableOfAProcedureNameAreRefused) {
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"subroutine k\nsave k\nend\n", "rzq1711i-s  \"t.f90\", line 2, column 6: The name k is a subroutine name"},
        {"subroutine k\nallocatable k\nend\n", "rzq1711i-s  \"t.f90\", line 2, column 13: The name k is a subroutine"},
        {"program p\ncontains\nsubroutine k\nsave k\nend subroutine\nend\n", "rzq1716i-s  \"t.f90\", line 4"},
        {"module m\ncontains\nsubroutine k\nallocatable k\nend subroutine\nend module\n",
         "rzq1726i-s  \"t.f90\", line 4"},
    };
    for (const Case& c : cases) {
        const std::string out = compile(c.source);
        EXPECT_NE(out.find(c.message), std::string::npos) << c.source << out;
        EXPECT_EQ(out.find("rzq0101"), std::string::npos) << c.source << out;
    }
    const std::string ok = compile("subroutine k\nreal, allocatable :: a(:)\nsave a, b\nallocatable c(:)\nend\n");
    EXPECT_EQ(ok.find("rzq"), std::string::npos) << ok;
}

// A dummy argument and a function result cannot be saved: the SAVE
// statement took them silently.
TEST_F(SpecificationRun, SaveOfADummyOrAFunctionResultIsRefused) {
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"subroutine s(x)\nreal :: x\nsave x\nend\n", "rzq1760i-s  \"t.f90\", line 3, column 6: The name x is a dummy"},
        {"subroutine s(x, y)\nsave :: y\nend\n", "rzq1760i-s  \"t.f90\", line 2, column 9: The name y"},
        {"subroutine s(x)\nreal, save :: x\nend\n", "rzq1760i-s  \"t.f90\", line 2"},
        {"real function f(x)\nreal :: x\nsave f\nf = x\nend\n",
         "rzq1782i-s  \"t.f90\", line 3, column 6: The name f is a function result"},
        {"function f(x) result(r)\nreal :: x, r\nsave r\nr = x\nend\n", "rzq1782i-s  \"t.f90\", line 3, column 6"},
        {"function f(x)\nentry g(x)\nsave g\ng = x\nend\n", "rzq1782i-s  \"t.f90\", line 3, column 6"},
    };
    for (const Case& c : cases) {
        const std::string out = compile(c.source);
        EXPECT_NE(out.find(c.message), std::string::npos) << c.source << out;
        EXPECT_EQ(out.find("rzq0101"), std::string::npos) << c.source << out;
    }
    const std::string ok = compile("subroutine s(x)\nreal :: x, y, z\ncommon /c/ z\nsave y, /c/\nend\n");
    EXPECT_EQ(ok.find("rzq"), std::string::npos) << ok;
}
