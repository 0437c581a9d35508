// The PARAMETER statement through the built rzq_comp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/compiler_run_fixture.h"

namespace {

class ParameterRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& body) {
        write("t.f90", "program p\n" + body + "end\n");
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

}  // namespace
