// Std replacement through the built rzq_comp: the unit after the MPA phase
// (the "MPA2 PUD output dump", -zmpa=Z1000) shows which local variables
// became temporaries, and the trace of the message letter t (-zmpa=mt)
// names each one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

class StdReplacementRun : public rzq::testing_support::CompilerRunFixture {
protected:
    // -Keval lets a REAL local skip the rounding of its store.
    std::string mpa_output(const std::string& source, const std::string& mpa = "Z1000", bool eval = true) {
        write("t.f90", source);
        // Loops kept as written: the counts are of one body.
        std::vector<std::string> options = {"-O3", "-Knounroll", "-zmpa=" + mpa, "-Free", "t.f90"};
        if (eval) options.insert(options.begin(), "-Keval");
        rzq::testing_support::CompilerOutcome r = run_compiler(options);
        EXPECT_EQ(r.status, 0) << r.output;
        const std::size_t start = r.output.find("MPA2 PUD output dump");
        EXPECT_NE(start, std::string::npos) << r.output;
        return start == std::string::npos ? "" : rzq::testing_support::gen_lines(r.output, start);
    }
    static int count(const std::string& text, const char* pattern) {
        return rzq::testing_support::count_matches(text, pattern);
    }
};

struct Case {
    const char* name;
    const char* body;  // the loop body of s(x, y, n), t a local REAL
    int t_results;     // gens still writing T (t = 0.0 before the loop stays while the loop reads it)
};

const Case kCases[] = {
    {"read only in its block", "t = x(i) * 2.0\ny(i) = t + 1.0\n", 0},
    // Refused: read in the next iteration, passed to a call, read after the loop.
    {"read by the next iteration", "y(i) = t\nt = x(i) + 0.5\n", 2},
    {"passed to a call", "t = x(i) * 2.0\ncall f(t)\ny(i) = t\n", 2},
    // Redefined before the block ends: both values become temporaries (the
    // next iteration defines t before reading it).
    {"redefined in its block", "t = x(i) * 2.0\ny(i) = t\nt = x(i) + 1.0\nx(i) = y(i) + t\n", 0},
};

TEST_F(StdReplacementRun, LocalsReadOnlyInTheirBlockBecomeTemporaries) {
    for (const Case& c : kCases) {
        const std::string source = std::string("subroutine s(x, y, n)\ninteger n, i\nreal x(n), y(n), t\n") +
                                   "t = 0.0\ndo i = 1, n\n" + c.body + "end do\nend\n";
        const std::string g = mpa_output(source);
        EXPECT_EQ(count(g, "(mult|add|move) +r4 +var:[^ ]*\\(\"T\""), c.t_results) << c.name << "\n" << g;
    }
}

TEST_F(StdReplacementRun, AValueReadAfterTheLoopStaysInItsVariable) {
    const std::string g = mpa_output(
        "subroutine s(x, y, n, r)\ninteger n, i\nreal x(n), y(n), t, r\nt = 0.0\ndo i = 1, n\n"
        "t = x(i) * 2.0\ny(i) = t + 1.0\nend do\nr = t\nend\n");
    EXPECT_EQ(count(g, "mult +r4 +var:[^ ]*\\(\"T\""), 1) << g;
    // Defined again before the block ends: the first value is a temporary.
    const std::string h = mpa_output(
        "subroutine s(x, y, n, r)\ninteger n, i\nreal x(n), y(n), t, r\nt = 0.0\ndo i = 1, n\n"
        "t = x(i) * 2.0\ny(i) = t\nt = x(i) + 1.0\nx(i) = y(i) + t\nend do\nr = t\nend\n");
    EXPECT_EQ(count(h, "mult +r4 +std:"), 1) << h;
    EXPECT_EQ(count(h, "add +r4 +var:[^ ]*\\(\"T\""), 1) << h;
}

TEST_F(StdReplacementRun, PassMaskBitTwentyAndTheTrace) {
    const char* source = "subroutine s(x, y, n)\ninteger n, i\nreal x(n), y(n), t\ndo i = 1, n\n"
                         "t = x(i) * 2.0\ny(i) = t + 1.0\nend do\nend\n";
    EXPECT_EQ(count(mpa_output(source, "Z1000v20"), "mult +r4 +var:[^ ]*\\(\"T\""), 1);
    write("t.f90", source);
    rzq::testing_support::CompilerOutcome r = run_compiler({"-O3", "-Keval", "-zmpa=mt", "-Free", "t.f90"});
    EXPECT_NE(r.output.find("  MP_replace_std -->var:"), std::string::npos) << r.output;
}

// Without -Keval a REAL local keeps its store (the x87 register would keep
// more precision than the variable); an INTEGER one needs no permission.
TEST_F(StdReplacementRun, ARealLocalKeepsItsRoundingWithoutEval) {
    const char* real_source = "subroutine s(x, y, n)\ninteger n, i\nreal x(n), y(n), t\ndo i = 1, n\n"
                              "t = x(i) * 3.0\ny(i) = t + 1.0\nend do\nend\n";
    EXPECT_EQ(count(mpa_output(real_source, "Z1000", false), "mult +r4 +var:[^ ]*\\(\"T\""), 1);
    const char* integer_source = "subroutine s(x, y, n)\ninteger n, i, x(n), y(n), t\ndo i = 1, n\n"
                                 "t = x(i) * 3\ny(i) = t + 1\nend do\nend\n";
    EXPECT_EQ(count(mpa_output(integer_source, "Z1000", false), "mult +i4 +var:[^ ]*\\(\"T\""), 0);
}

}  // namespace
