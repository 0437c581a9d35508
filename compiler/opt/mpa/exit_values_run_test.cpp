// Loop-exit values through the built rzq_comp: -zmpa=B1000 traces each
// value found, and the unit dump after GeneralOptimize (-zmpa=Z8) shows the
// reads after the loop taking it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

class ExitValuesRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source, const std::string& mpa) {
        write("t.f90", source);
        rzq::testing_support::CompilerOutcome r = run_compiler({"-O3", "-zmpa=" + mpa, "-Free", "t.f90"});
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
    // The trace lines, in order.
    std::string traced(const std::string& source, const std::string& mpa = "B1000") {
        const std::string out = compile(source, mpa);
        std::string lines;
        for (std::size_t p = 0; (p = out.find("! The Value of ", p)) != std::string::npos;) {
            const std::size_t e = out.find('\n', p);
            lines += out.substr(p + 15, out.find(" .", p) - p - 15) + ";";
            p = e;
        }
        return lines;
    }
};

struct Case {
    const char* name;
    const char* body;      // between the declarations and END
    const char* expected;  // trace lines, "variable at loop-exit is value;" each
};

// r is the dummy that receives the values; i, j, k, m, n are locals.
const Case kCases[] = {
    {"do variable and a sum", "k = 0\ndo i = 1, 10\nk = k + 2\nend do\nr = k + i\n",
     "I at loop-exit is 11;K at loop-exit is 20;"},
    {"count down by a subtraction", "k = 100\ndo i = 10, 1, -3\nk = k - 5\nend do\nr = k + i\n",
     "I at loop-exit is -2;K at loop-exit is 80;"},
    {"inner loop's value steps the outer one", "n = 0\ndo i = 1, 3\ndo j = 1, 4\nend do\nn = n + j\nend do\nr = n\n",
     "J at loop-exit is 5;I at loop-exit is 4;N at loop-exit is 15;"},
    {"bottom test against a constant", "i = 20\nk = 0\n40 i = i - 4\nk = k + 1\nif (i >= 3) goto 40\nr = i + k\n",
     "I at loop-exit is 0;K at loop-exit is 5;"},
    // Refused: a second way out, a bound not known, a start not known, a
    // stepped variable a call may change, a stepping that not every
    // iteration runs.
    {"left by exit", "k = 0\ndo i = 1, 10\nk = k + 3\nif (k > 9) exit\nend do\nr = k + i\n", ""},
    {"left by goto", "k = 0\ndo i = 1, 10\nk = k + 3\nif (k > 9) goto 5\nend do\n5 r = k + i\n", ""},
    {"bound from the argument", "k = 0\ndo i = 1, r\nk = k + 3\nend do\nr = k + i\n", ""},
    {"start from the argument", "k = r\ndo i = 1, 4\nk = k + 3\nend do\nr = k\n", "I at loop-exit is 5;"},
    {"passed to a call", "k = 0\ndo i = 1, 4\nk = k + 3\ncall f(k)\nend do\nr = k + i\n", "I at loop-exit is 5;"},
    {"stepped in a loop made by goto", "k = 0\ndo i = 1, 4\nm = 0\n7 k = k + 1\nm = m + 1\nif (m < 3) goto 7\nend do\nr = k + i\n",
     "M at loop-exit is 3;I at loop-exit is 5;"},
    {"stepped under a condition", "k = 0\ndo i = 1, 4\nif (r > i) k = k + 3\nend do\nr = k\n",
     "I at loop-exit is 5;"},
};

TEST_F(ExitValuesRun, TracesTheValuesOfTheLoopsThatQualify) {
    for (const Case& c : kCases) {
        const std::string source =
            std::string("subroutine s(r)\ninteger r, i, j, k, m, n\n") + c.body + "end\n";
        EXPECT_EQ(traced(source), c.expected) << c.name;
    }
}

TEST_F(ExitValuesRun, TheReadsAfterTheLoopTakeTheConstants) {
    const char* source = "subroutine s(r)\ninteger r, i, k\nk = 0\ndo i = 1, 10\nk = k + 2\nend do\nr = k + i\nend\n";
    const std::string g = rzq::testing_support::dump_gen_lines(compile(source, "Z8"), "General Purpose");
    EXPECT_EQ(rzq::testing_support::count_matches(g, "add +i4 +std:[^ ]* cnt:[^ ]*:0x14 cnt:[^ ]*:0xb"), 1) << g;
}

TEST_F(ExitValuesRun, UnitMaskBitTwoTurnsThemOff) {
    const char* source = "subroutine s(r)\ninteger r, i, k\nk = 0\ndo i = 1, 10\nk = k + 2\nend do\nr = k + i\nend\n";
    EXPECT_EQ(traced(source, "B1000U2"), "");
}

}  // namespace
