// $PRAGMA lines through rzq_comp: a C convention changes the code of the
// call (and of the procedure), a bad line is reported and leaves it alone.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

using Outcome = rzq::testing_support::CompilerOutcome;

class PragmaLines : public rzq::testing_support::CompilerRunFixture {
protected:
    // The assembler text of a program that calls f, with the line before it.
    Outcome compile_call(const std::string& line) {
        write("t.f90", "program p\n" + line + "\ninteger :: k\nk = 1\ncall f(k, k)\nend program\n");
        return run_compiler({"-Free", "t.f90"});
    }
};

TEST_F(PragmaLines, CConventionChangesTheCall) {
    const Outcome plain = compile_call("");
    const Outcome c = compile_call("!$PRAGMA C (f)");
    ASSERT_EQ(plain.status, 0) << plain.output;
    ASSERT_EQ(c.status, 0) << c.output;
    EXPECT_EQ(c.output.find("rzq1098"), std::string::npos) << c.output;
    // The C spelling of the name, without the compiler's own underscore.
    EXPECT_NE(plain.output.find("call\t_F_\n"), std::string::npos) << plain.output;
    EXPECT_NE(c.output.find("call\t_F\n"), std::string::npos) << c.output;
    // Another name's convention leaves the call alone.
    const Outcome other = compile_call("!$PRAGMA C (g)");
    EXPECT_NE(other.output.find("call\t_F_\n"), std::string::npos) << other.output;
}

TEST_F(PragmaLines, BadLinesAreReportedAndIgnored) {
    const Outcome plain = compile_call("");
    for (const char* line : {"!$PRAGMA PASCAL (f)", "!$PRAGMA C f", "!$PRAGMA C (f", "!$PRAGMA C (1)",
                             "!$PRAGMA C (f) STDCALL (g)"}) {
        SCOPED_TRACE(line);
        const Outcome r = compile_call(line);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("rzq1098i-w"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
    }
    // A second convention for the same name.
    const Outcome twice = compile_call("!$PRAGMA C (f), STDCALL (f)");
    EXPECT_NE(twice.output.find("rzq1098i-w"), std::string::npos) << twice.output;
}

}  // namespace
