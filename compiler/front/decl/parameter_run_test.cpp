// The PARAMETER statement through the built rzq_comp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class ParameterRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& body, const char* level = nullptr) {
        write("t.f90", "program p\n" + body + "end\n");
        if (level) return run_compiler({"-Free", level, "t.f90"}).output;
        return run_compiler({"-Free", "t.f90"}).output;
    }
};

TEST_F(ParameterRun, MessagesOnTheirLines) {
    struct Case {
        const char* statement;
        const char* expected;
    } cases[] = {
        {"parameter (n)", "rzq1125i-s  \"t.f90\", line 2, column 12:"},
        {"parameter (1 = 2)", "rzq1110i-s  \"t.f90\", line 2, column 12:"},
        {"parameter (X = .TRUE.)", "rzq1142i-s  \"t.f90\", line 2, column 12: The value of the named constant X "},
        {"parameter (i = 'AB')", "rzq0510i-w  \"t.f90\", line 2, column 12:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const std::string out = compile(std::string(c.statement) + "\n");
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    }
}

// Named constants and initial values the constant folder evaluates.
TEST_F(ParameterRun, ConstantExpressionsAreFolded) {
    for (const char* clean : {"integer, parameter :: n = 3, m = n*2\nreal a(m)\na(6) = 1.0\n",
                              "character(len=*), parameter :: s = 'ab'//'cd'\ncharacter(len=4) :: u\nu = s\n",
                              "integer, parameter :: v(3) = (/1,2,3/)\ninteger k\nk = v(2)\n",
                              "parameter (m = 2*4)\ninteger :: k = 2*3\nreal r(m)\n",
                              "integer, parameter :: w(0:2) = 7, z = w(0) + size(w)\ninteger b(z)\n"}) {
        SCOPED_TRACE(clean);
        const std::string out = compile(clean, "-X9");
        EXPECT_EQ(out.find("rzq"), std::string::npos) << out;
    }
    EXPECT_EQ(compile("real, pointer :: q => null()\n", "-X9").find("rzq"), std::string::npos);
    struct Case {
        const char* statement;
        const char* expected;
    } cases[] = {
        {"integer, parameter :: v(2) = (/1,2,3/)", "rzq2317i-s  \"t.f90\", line 2:"},
        {"integer, parameter :: k = 1/0", "rzq1049i-s  \"t.f90\", line 2:"},
        {"integer, parameter :: k = 2\ninteger :: j = k + x", "rzq1185i-s  \"t.f90\", line 3:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const std::string out = compile(std::string(c.statement) + "\n");
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    }
}

}  // namespace
