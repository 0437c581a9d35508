// Renaming through the built rzq_comp (-zmpb=x2000 turns it on, -zmpa=Z20000
// dumps the unit after it): a variable defined again while its earlier
// value is still read gets a new PRG for the earlier value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

class RenamingRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string renaming_dump(const std::string& source) {
        write("t.f90", source);
        // -Knounroll: one body, not its unrolled copies, is renamed.
        rzq::testing_support::CompilerOutcome r =
            run_compiler({"-O3", "-Knounroll", "-zmpb=x2000", "-zmpa=Z20000", "-Free", "t.f90"});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("Renaming"), std::string::npos) << r.output;
        return rzq::testing_support::dump_gen_lines(r.output, "Renaming");
    }
    static int count(const std::string& text, const char* pattern) {
        return rzq::testing_support::count_matches(text, pattern);
    }
};

TEST_F(RenamingRun, TheEarlierValueOfARedefinedVariableLivesInAPrg) {
    const std::string g = renaming_dump(
        "subroutine s(x, y, n)\ninteger n, i\nreal x(n + 1), y(n), a, b, c\ndo i = 1, n\n"
        "a = x(i)\nb = a\na = x(i + 1)\nc = a\ny(i) = b * c + a\nend do\nx(1) = b - c\nend\n");
    // The load of the earlier value writes the PRG (the copy of its
    // temporary folded into the load).
    EXPECT_EQ(count(g, "load +r4 +prg:"), 1) << g;
    EXPECT_EQ(count(g, "move +r4 +var:[^ ]*\\(\"B\"[^\n]*prg:"), 1) << g;
    EXPECT_EQ(count(g, "move +r4 +var:[^ ]*\\(\"C\"[^\n]*\\(\"A\""), 1) << g;
}

// An EQUIVALENCE partner keeps its name: nothing is renamed.
TEST_F(RenamingRun, AnEquivalencedVariableIsNotRenamed) {
    const std::string g = renaming_dump(
        "subroutine s(x, y, n)\ninteger n, i\nreal x(n + 1), y(n), a, b, c, e\nequivalence (a, e)\n"
        "do i = 1, n\na = x(i)\nb = a\na = x(i + 1)\nc = a\ny(i) = b * c + a\nend do\nend\n");
    EXPECT_EQ(count(g, "move +r4 +prg:"), 0) << g;
}

}  // namespace
