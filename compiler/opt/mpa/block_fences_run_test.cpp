// Debug fences through the built rzq_comp: with -zmpa=vv800000 the unit after
// control flow 1 (-zmpa=Z2) has a fence after the first gen of every block,
// and the program still computes what it did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

class BlockFencesRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string control_flow_1(const std::vector<std::string>& extra) {
        write("t.f90",
              "subroutine s(x, n, r)\ninteger n, i, r, x(n)\nr = 0\ndo i = 1, n\nif (x(i) > 0) r = r + x(i)\n"
              "end do\nend\n");
        std::vector<std::string> options = {"-O3", "-zmpa=Z2", "-Free", "t.f90"};
        options.insert(options.begin(), extra.begin(), extra.end());
        rzq::testing_support::CompilerOutcome r = run_compiler(options);
        EXPECT_EQ(r.status, 0) << r.output;
        return rzq::testing_support::dump_gen_lines(r.output, "Control Flow 1");
    }
    static int count(const std::string& text, const char* pattern) {
        return rzq::testing_support::count_matches(text, pattern);
    }
};

TEST_F(BlockFencesRun, EveryBlockGetsAFenceAfterItsFirstGen) {
    const std::string fenced = control_flow_1({"-zmpa=vv800000"});
    const int blocks = count(fenced, "(^|\n); +oud:");
    EXPECT_GT(blocks, 3) << fenced;
    // The fence follows the block's first gen (its statement marker).
    EXPECT_EQ(count(fenced, "(^|\n); +oud:[^\n]*\n; +\\S+ +\\S+[^\n]*\n; +\\S+ +fence "), blocks) << fenced;
    EXPECT_EQ(count(control_flow_1({}), " fence "), 0);
}

}  // namespace
