// CMCC through the built rzq_comp: the loop bodies of the "Common
// expression-1" dump (-zmpa=z4000) and the code of a sine/cosine pair.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

class CmccRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source, const std::vector<std::string>& options) {
        write("t.f90", source);
        std::vector<std::string> args = options;
        args.push_back("-Free");
        args.push_back("t.f90");
        rzq::testing_support::CompilerOutcome r = run_compiler(args);
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
    // The gen lines of the first "Common expression-1" dump.
    std::string dump(const std::string& source) {
        const std::string out = compile(source, {"-O3", "-zmpa=z4000"});
        EXPECT_NE(out.find("Common expression-1"), std::string::npos) << out;
        return rzq::testing_support::dump_gen_lines(out, "Common expression-1");
    }
    static int count(const std::string& text, const char* pattern) {
        return rzq::testing_support::count_matches(text, pattern);
    }
};

TEST_F(CmccRun, ASumComputedTwiceInALoopBodyIsAddedOnce) {
    const std::string gens = dump(
        "subroutine s(n, r)\ninteger n, r, i, a, b, x, y\nr = 0\ndo i = 1, n\n"
        "a = i * 3\nb = i + n\nx = a + b\ny = a + b\nr = r + x * y\nend do\nend\n");
    EXPECT_EQ(count(gens, "add +i4 +var:[^ ]*\\(\"[XY]\""), 1) << gens;
    EXPECT_EQ(count(gens, "move +i4 +var:[^ ]*\\(\"Y\"[^\n]*\\(\"X\""), 1) << gens;
}

TEST_F(CmccRun, ALoadOfAStoredElementUsesTheStoredValue) {
    const std::string gens = dump(
        "subroutine s(n, r)\ninteger n, r, i, k, m(8)\nr = 0\ndo i = 1, n\n"
        "m(i) = i * 7\nk = m(i) + 1\nr = r + k\nend do\nprint *, m(1)\nend\n");
    EXPECT_EQ(count(gens, "store +i4 +axd:[^\n]*\\(\"M\""), 1) << gens;
    EXPECT_EQ(count(gens, "load +i4 +[^\n]*\\(\"M\""), 0) << gens;
}

TEST_F(CmccRun, SineAndCosineOfOneDoubleAreOneCombinedCall) {
    const char* source =
        "subroutine t(x, y, z, n)\ninteger n, i\nreal(8) x(n), y(n), z(n)\ndo i = 1, n\n"
        "y(i) = sin(x(i))\nz(i) = cos(x(i))\nend do\nend\n";
    const std::string gens = dump(source);
    EXPECT_EQ(count(gens, "callpe +c16 +ctd:"), 1) << gens;
    EXPECT_EQ(count(gens, "callpe +r8"), 0) << gens;
    const std::string code = compile(source, {"-O3"});
    // Expanded inline: one fsincos, no separate sine or cosine.
    EXPECT_EQ(count(code, "\\bfsincos\\b"), 1) << code;
    EXPECT_EQ(count(code, "\\bfsin\\b|\\bfcos\\b"), 0) << code;
}

// The local steps run inside CMCC on a loop body: each pattern matches the
// "Constant propagation" dump (before CMCC) and not the "Common
// expression-1" dump of the loop (after it), or the other way round.
TEST_F(CmccRun, TheLocalStepsRewriteTheLoopBody) {
    const std::string out = compile(
        "subroutine s(n, x, y, m, k)\ninteger n, i, m(n), k(n), t\nreal x(n), y(n), a, c\na = 0.0\n"
        "do i = 1, n\nc = 4.0\ny(i) = x(i) / c\nk(i) = (m(i) + 3) + 5\nt = m(i) * 7\na = a\nx(i) = a\n"
        "end do\nend\n",
        {"-O3", "-zmpa=z4040"});
    const std::string before = rzq::testing_support::dump_gen_lines(out, "Constant propagation");
    const std::string after = rzq::testing_support::dump_gen_lines(out, "Common expression-1");
    struct Case {
        const char* step;
        const char* pattern;
        int before, after;
    };
    const Case cases[] = {
        {"SIMS removes move a=a", "move +r4 +var:[^ ]*\\(\"A\"[^\n]*\\(\"A\"", 1, 0},
        {"SIMS then PCON: x/c with c=4.0", "div +r4", 1, 0},
        {"PCON: the product by 0.25", "mult +r4 [^\n]*cnt:[^ ]*:r4:3e800000", 0, 1},
        {"algebra: (m+3)+5", "add +i4 [^\n]*cnt:[^ ]*:i4:0x[35]\\b", 2, 0},
        {"algebra: m+8", "add +i4 [^\n]*cnt:[^ ]*:i4:0x8\\b", 0, 1},
        {"dead definition of t", "\\(\"T\"", 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(count(before, c.pattern), c.before) << c.step << "\n" << before;
        EXPECT_EQ(count(after, c.pattern), c.after) << c.step << "\n" << after;
    }
}

}  // namespace
