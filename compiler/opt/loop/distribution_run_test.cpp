// Loop distribution of compiled DO nests, seen in the regions after MPA
// (unrolling off) and in the trace of -zmpa=mi8.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

class DistributionRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source, const char* option) {
        write("t.f90", source);
        rzq::testing_support::CompilerOutcome r =
            run_compiler({"-O3", "-Kloop", "-Knounroll", "-zmpa=mi8", option, "-zdump=mpa", "-Free", "t.f90"});
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
};

// The loops of the regions dumped after MPA: every region but each unit's root.
int loops_left(const std::string& text) {
    int n = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("scr:scr(", 0) == 0) ++n;
        if (l == "%% scr graph") --n;
    }
    return n;
}

std::string unit(const std::string& nest) {
    return "subroutine s()\ninteger i, j, k, m\nreal a(0:11,0:11), b(10,10,10), t\nsave\n" + nest +
           "\nprint *, a(3,4), b(5,4,3), t\nend\n";
}

TEST_F(DistributionRun, StatementsInFrontOfAnInnerLoop) {
    struct Case {
        const char* what;
        std::string source;
        int loops;  // loops left
        bool split;
        const char* option = "-zmpa=LD:S";  // restricted to the unit
    };
    const std::string inner = "do k = 1, 10\nb(k,j,i) = ";
    const Case cases[] = {
        {"three loops", unit("do i = 1, 10\ndo j = 1, 10\na(i,j) = i - j\n" + inner + "a(i,j) + k\nend do\nend do\nend do"),
         5, true},
        {"four loops",
         unit("do m = 1, 2\ndo i = 1, 10\ndo j = 1, 10\na(i,j) = i - j\n" + inner +
              "a(i,j) + k\nend do\nend do\nend do\nend do"),
         4, false},
        {"an element the statements write later",
         unit("do i = 1, 10\ndo j = 1, 10\na(i,j) = i - j\n" + inner + "a(i,j+1) + k\nend do\nend do\nend do"), 3,
         false},
        {"an element the statements wrote before",
         unit("do i = 1, 10\ndo j = 1, 10\na(i,j) = i - j\n" + inner + "a(i,j-1) + k\nend do\nend do\nend do"), 5,
         true},
        {"a scalar the inner loop sets",
         unit("do i = 1, 10\ndo j = 1, 10\na(i,j) = t\n" + inner + "k\nt = t + 1\nend do\nend do\nend do"), 3, false},
        {"two loops", unit("do j = 1, 10\na(j,1) = j\ndo k = 1, 10\nb(k,j,1) = a(j,1)\nend do\nend do"), 3, true},
        {"a statement after the inner loop",
         unit("do j = 1, 10\na(j,1) = j\ndo k = 1, 10\nb(k,j,1) = a(j,1)\nend do\na(j,2) = 0\nend do"), 2, false},
    };
    for (const Case& c : cases) {
        const std::string text = compile(c.source, c.option);
        EXPECT_EQ(loops_left(text), c.loops) << c.what << "\n" << text;
        EXPECT_EQ(text.find("Loop distribution. line: ") != std::string::npos, c.split) << c.what << "\n" << text;
    }
}

}  // namespace
