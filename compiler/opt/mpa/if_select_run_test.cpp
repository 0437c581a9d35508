// If-selects through the built rzq_comp: the gens of the unit after the MPA
// phase (the "MPA2 PUD output dump", -zmpa=Z1000).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

class IfSelectRun : public rzq::testing_support::CompilerRunFixture {
protected:
    // The gen lines of the dump.
    std::string gens(const std::string& source, std::vector<std::string> options) {
        write("t.f90", source);
        options.push_back("-zmpa=Z1000");
        // Locals stay variables, named in the dump.
        options.push_back("-zmpa=x800");
        options.push_back("-Free");
        options.push_back("t.f90");
        rzq::testing_support::CompilerOutcome r = run_compiler(options);
        EXPECT_EQ(r.status, 0) << r.output;
        std::size_t start = r.output.find("MPA2 PUD output dump");
        EXPECT_NE(start, std::string::npos) << r.output;
        if (start == std::string::npos) return "";
        return rzq::testing_support::gen_lines(r.output, start);
    }
    static int count(const std::string& text, const char* pattern) {
        return rzq::testing_support::count_matches(text, pattern);
    }
};

const char* kOneLineIf =
    "subroutine s(a, b, x, y)\ninteger a, b, x, y, p, q, r, w\np = a\nq = b\nr = x\nw = y\n"
    "if (p < q) r = w\nx = r\nend\n";

TEST_F(IfSelectRun, AOneLineIfIsOneSelect) {
    const std::string g = gens(kOneLineIf, {"-O3"});
    // P and Q, read only in their block, are temporaries by then.
    EXPECT_EQ(count(g, "selectlt +i4 +var:[^ ]*\\(\"R\"[^\n]*\\(\"W\"[^\n]*\\(\"R\"[^\n]* std:[^ ]* std:"), 1) << g;
    EXPECT_EQ(count(g, " b(ge|lt|nlt) "), 0) << g;
}

TEST_F(IfSelectRun, APentiumTargetKeepsTheBranch) {
    const std::string g = gens(kOneLineIf, {"-O3", "-KPENTIUM"});
    EXPECT_EQ(count(g, "select"), 0) << g;
    EXPECT_EQ(count(g, " bge "), 1) << g;
}

TEST_F(IfSelectRun, AnArmWithACallStaysABranch) {
    const std::string g = gens(
        "subroutine s(a, b, x)\ninteger a, b, x, p, q\np = a\nq = b\nif (p < q) then\ncall f(x)\nelse\nx = q\n"
        "end if\nend\n",
        {"-O3"});
    EXPECT_EQ(count(g, "select"), 0) << g;
}

TEST_F(IfSelectRun, ARealCompareOfAnAddAgainstAnInvariantLoadIsReassociated) {
    const char* source =
        "subroutine s(x, y, n, k)\ninteger n, k, i\nreal x(n), y\nk = 0\ndo i = 1, n\n"
        "if (x(i) + 1.0 < y) k = k + 1\nend do\nend\n";
    const std::string g = gens(source, {"-O3", "-Keval"});
    // y may be loaded before the loop into a register.
    EXPECT_EQ(count(g, "sub +r4 +std:[^ ]* (std:[^ ]*|prg:[^ ]* /r) cnt:[^ ]*:r4:3f800000"), 1) << g;
    EXPECT_EQ(count(g, "add +r4 "), 0) << g;
    // Without eval the sum stays.
    const std::string kept = gens(source, {"-O3"});
    EXPECT_EQ(count(kept, "add +r4 "), 1) << kept;
    // An integer y - 1 may overflow where x + 1 did not: the sum stays.
    const std::string integer = gens(
        "subroutine s(x, y, n, k)\ninteger n, k, i, x(n), y\nk = 0\ndo i = 1, n\n"
        "if (x(i) + 1 < y) k = k + 1\nend do\nend\n",
        {"-O3", "-Keval"});
    EXPECT_EQ(count(integer, "sub +i4 "), 0) << integer;
    EXPECT_EQ(count(integer, "add +i4 +std:[^ ]* std:[^ ]* cnt:[^ ]*:i4:0x1\n"), 2) << integer;
}

}  // namespace
