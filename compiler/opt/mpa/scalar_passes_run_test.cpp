// The scalar loop passes through the built rzq_comp: array-to-scalar
// replacement ("Generate VAR from Sub GEN", -zmpa=z20000), operand
// reordering ("Operand reordering for MVCC", -zmpa=z200), inline complex
// division ("subscript exchange", -zmpa=z80) and their messages.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

class ScalarPassesRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source, const std::vector<std::string>& options, bool must_succeed = true) {
        write("t.f90", source);
        std::vector<std::string> args = options;
        args.push_back("-Free");
        args.push_back("t.f90");
        rzq::testing_support::CompilerOutcome r = run_compiler(args);
        if (must_succeed) {
            EXPECT_EQ(r.status, 0) << r.output;
        }
        return r.output;
    }
    // The gen lines of the first dump with the title.
    std::string dump(const std::string& source, const std::vector<std::string>& options, const char* title,
                     bool must_succeed = true) {
        const std::string out = compile(source, options, must_succeed);
        EXPECT_NE(out.find(title), std::string::npos) << out;
        return rzq::testing_support::dump_gen_lines(out, title);
    }
    // The gen lines of the whole unit after GeneralOptimize.
    std::string unit(const std::string& source, std::vector<std::string> options) {
        options.push_back("-zmpa=Z8");
        return rzq::testing_support::gen_lines(compile(source, options), 0);
    }
    static int count(const std::string& text, const char* pattern) {
        return rzq::testing_support::count_matches(text, pattern);
    }
};

const char* kAccumulate =
    "subroutine s(n, k, a, sum)\ninteger n, k, i\nreal(8) a(n), sum(10)\ndo i = 1, n\n"
    "sum(k) = sum(k) + a(i)\nend do\nend\n";

TEST_F(ScalarPassesRun, AnElementAtAnUnchangingSubscriptLivesInAScalarInTheLoop) {
    const std::string loop = dump(kAccumulate, {"-O3", "-zmpa=z20000"}, "Generate VAR from Sub GEN");
    EXPECT_EQ(count(loop, "(load|store) +r8 [^\n]*\\(\"SUM\""), 0) << loop;
    EXPECT_EQ(count(loop, "add +r8 [^\n]*prg:"), 1) << loop;
    // Loaded once before the loop, stored once after it.
    const std::string all = unit(kAccumulate, {"-O3"});
    EXPECT_EQ(count(all, "load +r8 +prg:[^\n]*\\(\"SUM\""), 1) << all;
    EXPECT_EQ(count(all, "store +r8 +exd:[^\n]*\\(\"SUM\"[^\n]*prg:"), 1) << all;
    EXPECT_EQ(count(all, "(load|store) +r8 [^\n]*\\(\"SUM\""), 2) << all;
}

TEST_F(ScalarPassesRun, AnElementThatAnotherSubscriptMayNameStaysInMemory) {
    const std::string cases[] = {
        // S(I) may be S(K).
        "subroutine s(n, k, sum)\ninteger n, k, i\nreal(8) sum(10)\ndo i = 1, n\n"
        "sum(k) = sum(k) + sum(i)\nend do\nend\n",
        // A call in the loop.
        "subroutine s(n, k, a, sum)\ninteger n, k, i\nreal(8) a(n), sum(10)\ndo i = 1, n\n"
        "sum(k) = sum(k) + a(i)\ncall f(a)\nend do\nend\n",
        // A subscript that the loop changes.
        "subroutine s(n, k, a, sum)\ninteger n, k, i\nreal(8) a(n), sum(10)\ndo i = 1, n\n"
        "sum(k) = sum(k) + a(i)\nk = i\nend do\nend\n",
    };
    for (const std::string& source : cases) {
        const std::string loop = dump(source, {"-O3", "-zmpa=z20000"}, "Generate VAR from Sub GEN");
        EXPECT_GE(count(loop, "load +r8 +std:[^\n]*\\(\"SUM\""), 1) << loop;
        EXPECT_EQ(count(loop, "prg:[^\n]*\\(\"SUM\"|\\(\"SUM\"[^\n]*\\) +prg:"), 0) << loop;
    }
}

const char* kTerm =
    "subroutine s(n, a)\ninteger n, i, j\ninteger a(n)\nj = 0\ndo i = 1, n\nj = j + 2\n"
    "a(i) = i + 3 + j + 5\nend do\nend\n";

TEST_F(ScalarPassesRun, ConstantsOfAnIntegerTermAreCombinedFirst) {
    const std::string loop = dump(kTerm, {"-O3", "-Keval", "-zmpa=z200"}, "Operand reordering for MVCC");
    EXPECT_EQ(count(loop, "add +i4 +std:\\S+ +cnt:\\S+:0x8 +var:\\S+\\(\"I\""), 1) << loop;
    EXPECT_EQ(count(loop, "add +i4 +std:\\S+ +std:\\S+ +var:\\S+\\(\"J\""), 1) << loop;
    EXPECT_EQ(count(loop, "cnt:\\S+:i4:0x[35]\\b"), 0) << loop;
    // Without EVAL the term stays.
    const std::string kept = dump(kTerm, {"-O3", "-zmpa=z200"}, "Operand reordering for MVCC");
    EXPECT_EQ(count(kept, "cnt:\\S+:i4:0x[35]\\b"), 2) << kept;
}

const char* kDivision =
    "subroutine s(n, x, z)\ninteger n, i\ncomplex(8) x(n), z(n)\ndo i = 1, n\n"
    "z(i) = x(i) / (3.0d0, 4.0d0)\nend do\nend\n";

TEST_F(ScalarPassesRun, AComplexDivisionByAConstantBecomesTheScaledForm) {
    const std::string loop = dump(kDivision, {"-O3", "-Keval", "-zmpa=z80"}, "subscript exchange");
    EXPECT_EQ(count(loop, "callpe"), 0) << loop;
    // c/d = 0.75 and c*(c/d) + d = 6.25 fold; both parts divide by 6.25.
    EXPECT_EQ(count(loop, "mult +r8 [^\n]*cnt:\\S+:r8:0x3fe80000 0x0"), 2) << loop;
    EXPECT_EQ(count(loop, "div +r8 [^\n]*cnt:\\S+:r8:0x40190000 0x0"), 2) << loop;
    // Without EVAL the call stays (the dump comes before register allocation,
    // which does not yet take a complex division call in a loop at -O3).
    const std::string kept = dump(kDivision, {"-O3", "-zmpa=z80"}, "subscript exchange", false);
    EXPECT_EQ(count(kept, "callpe +c16"), 1) << kept;
}

TEST_F(ScalarPassesRun, MessagesOfTheEvalRewrites) {
    EXPECT_NE(compile(kDivision, {"-O3", "-Keval", "-Ee"}).find("rzq8207i"), std::string::npos);
    EXPECT_NE(compile(kTerm, {"-O3", "-Keval", "-Ee"}).find("rzq8209i"), std::string::npos);
}

}  // namespace
