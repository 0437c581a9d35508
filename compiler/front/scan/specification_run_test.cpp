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
    EXPECT_NE(out.find("rzq1743i-s  \"t.f90\", line 2: The module mine cannot be found: no module information file "
                       "of it is in ."),
              std::string::npos) << out;
}

}  // namespace
