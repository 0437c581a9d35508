// Strength reduction and test replacement through the built rzq_comp: the
// loop bodies of the "Strength Reduction" (-zmpa=z10000) and "Test
// Exchange" (-zmpa=z400) dumps and the unit after the loop passes (z1000).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

class LoopScalarRun : public rzq::testing_support::CompilerRunFixture {
protected:
    // The gen lines of the first dump titled `title`.
    std::string dump(const std::string& source, const char* option, const char* title, const char* extra = nullptr) {
        write("t.f90", source);
        std::vector<std::string> args{"-O3", option, "-Free", "t.f90"};
        if (extra) args.insert(args.begin() + 1, extra);
        rzq::testing_support::CompilerOutcome r = run_compiler(args);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(title), std::string::npos) << r.output;
        return rzq::testing_support::dump_gen_lines(r.output, title);
    }
    static int count(const std::string& text, const char* pattern) {
        return rzq::testing_support::count_matches(text, pattern);
    }
};

TEST_F(LoopScalarRun, AProductOfTheDoVariableBecomesAnAddition) {
    const std::string gens = dump(
        "subroutine s(n, m)\ninteger n, i, k, m(400)\ndo i = 1, n\nk = i * 4\nm(k) = 1\nend do\nend\n",
        "-zmpa=z10000", "Strength Reduction");
    EXPECT_EQ(count(gens, "mult +i4 +var:[^ ]*\\(\"K\""), 0) << gens;
    // k = k + 4 right after i = i + 1.
    EXPECT_EQ(count(gens, "add +i4 +var:[^ ]*\\(\"I\"[^\n]*\n; [0-9a-f]+ add +i4 +var:[^ ]*\\(\"K\"[^\n]*\\(\"K\"[^\n]* cnt:[^ ]*:0x4\n"), 1) << gens;
}

TEST_F(LoopScalarRun, TheExitTestMovesToTheDerivedVariable) {
    const std::string gens = dump(
        "subroutine s(r)\ninteger i, k, r\nr = 0\ni = 1\ndo while (i < 100)\nk = i * 4\nr = r + k\ni = i + 1\nend do\nend\n",
        "-zmpa=z400", "Test Exchange");
    // The loop may be rotated: its test is then a bottom "blt" instead of a top "bge".
    EXPECT_EQ(count(gens, "(bge|blt) +i4 +oud:[^ ]* var:[^ ]*\\(\"K\"[^\n]*cnt:[^ ]*:0x190\n"), 1) << gens;
    EXPECT_EQ(count(gens, "(bge|blt) +i4 +oud:[^ ]* var:[^ ]*\\(\"I\""), 0) << gens;
}

TEST_F(LoopScalarRun, ACountedLoopWithABranchTestsTheDerivedVariable) {
    const std::string gens = dump(
        "subroutine s(x, r)\ninteger i, k, r\nreal x(100)\nr = 0\ndo i = 1, 100\nk = i * 4\nif (x(i) > 0) r = r + k\n"
        "end do\nend\n",
        "-zmpa=z400", "Test Exchange");
    // The trip counter is gone: the loop goes on while K < 4 * 101.
    EXPECT_EQ(count(gens, "bct "), 0) << gens;
    EXPECT_EQ(count(gens, "blt +i4 +oud:[^ ]* var:[^ ]*\\(\"K\"[^\n]*cnt:[^ ]*:0x194\n"), 1) << gens;
}

TEST_F(LoopScalarRun, ACountedLoopOfARunTimeCountTestsTheDerivedVariable) {
    // The count min(m, 100) is at least 1 past the zero-trip test and at
    // most 100: K goes on while below 4 * (I + count); a count of any value
    // keeps the counter.
    for (const char* bound : {"min(m, 100)", "m"}) {
        const std::string gens = dump(std::string("subroutine s(x, r, m)\ninteger i, k, r, n, m\nreal x(400)\nr = 0\nn = ") +
                                          bound + "\ndo i = 1, n\nk = i * 4\nif (x(i) > 0) r = r + k\nend do\nend\n",
                                      "-zmpa=z400", "Test Exchange");
        const bool bounded = std::string(bound) != "m";
        EXPECT_EQ(count(gens, "bct ") == 0, bounded) << bound << gens;
        EXPECT_EQ(count(gens, "blt +i4 +oud:[^ ]* var:[^ ]*\\(\"K\"") > 0, bounded) << bound << gens;
    }
}

TEST_F(LoopScalarRun, ACountedLoopOfOneStraightPathKeepsItsCounterForUnrolling) {
    const std::string gens = dump(
        "subroutine s(r)\ninteger i, k, r\nr = 0\ndo i = 1, 100\nk = i * 4\nr = r + k\nend do\nend\n", "-zmpa=z400",
        "Test Exchange");
    EXPECT_EQ(count(gens, "bct "), 1) << gens;
}

TEST_F(LoopScalarRun, ADownwardCountedLoopOnAnInvariantMinusTheVariableMirrorsTheTest) {
    const std::string gens = dump(
        "subroutine s(x, r)\ninteger i, k, r\nreal x(100)\nr = 0\ndo i = 90, 1, -3\nk = 200 - i\n"
        "if (x(i) > 0) r = r + k\nend do\nend\n",
        "-zmpa=z400", "Test Exchange");
    // i runs 90, 87, ..., 3 and leaves at 0: K = 200 - i goes on while K < 200.
    EXPECT_EQ(count(gens, "bct "), 0) << gens;
    EXPECT_EQ(count(gens, "blt +i4 +oud:[^ ]* var:[^ ]*\\(\"K\"[^\n]*cnt:[^ ]*:0xc8\n"), 1) << gens;
}

TEST_F(LoopScalarRun, ABoundWhoseImageMayOverflowKeepsTheTest) {
    const std::string gens = dump(
        "subroutine s(m)\ninteger i, k, m(400)\ni = 1\ndo while (i < 600000000)\nk = i * 4\nm(k/4000000) = 1\n"
        "i = i + 1\nend do\nend\n",
        "-zmpa=z400", "Test Exchange");
    EXPECT_EQ(count(gens, "(bge|blt) +i4 +oud:[^ ]* var:[^ ]*\\(\"I\""), 1) << gens;
    EXPECT_EQ(count(gens, "mult +i4 +var:[^ ]*\\(\"K\""), 0) << gens;  // reduced all the same
}

TEST_F(LoopScalarRun, TheDoVariableLiveAfterTheLoopIsRecomputedAtTheExit) {
    const std::string gens = dump(
        "subroutine s(m, j)\ninteger i, k, m(400), j\ndo i = 1, 10\nk = i + 5\nm(k) = 1\nend do\nj = i\nend\n",
        "-zmpa=z1000", "Delete clear branch");
    EXPECT_EQ(count(gens, "sub +i4 +var:[^ ]*\\(\"I\"[^\n]*\\(\"K\"[^\n]* cnt:[^ ]*:0x5\n"), 1) << gens;
}

TEST_F(LoopScalarRun, AReflectedUpdateIsNoInductionStep) {
    const std::string gens = dump(
        "subroutine s(m, t)\ninteger i, k, m(400), j, t\ni = 1\nj = 0\ndo while (j < 10)\ni = 11 - i\nk = i * 4\n"
        "m(k) = 1\nj = j + 1\nend do\nt = k\nend\n",
        "-zmpa=z10000", "Strength Reduction");
    EXPECT_EQ(count(gens, "mult +i4 +var:[^ ]*\\(\"K\"[^\n]*var:[^ ]*\\(\"I\""), 1) << gens;
}

TEST_F(LoopScalarRun, AConversionToRealIsReducedOnlyUnderEvalWithMessage8220) {
    const char* source = "subroutine s(x, n)\ninteger i, n\nreal x(n)\ndo i = 1, n\nx(i) = real(i) * 0.5\nend do\nend\n";
    write("t.f90", source);
    for (bool eval : {false, true}) {
        std::vector<std::string> args{"-O3", "-Ep", "-zmpa=z10000", "-Free", "t.f90"};
        if (eval) args.insert(args.begin() + 1, "-Keval");
        rzq::testing_support::CompilerOutcome r = run_compiler(args);
        EXPECT_EQ(r.status, 0) << r.output;
        const std::string gens = rzq::testing_support::dump_gen_lines(r.output, "Strength Reduction");
        EXPECT_EQ(count(gens, "conv +r4 +[^\n]*var:[^ ]*\\(\"I\"") == 0, eval) << gens;
        EXPECT_EQ(r.output.find("8220") != std::string::npos, eval) << r.output;
        if (eval) {
            EXPECT_NE(r.output.find("line 5: Optimizations that may change the order"), std::string::npos) << r.output;
        }
    }
}

// An INTEGER power of the DO variable becomes a product stepped after the
// increment when the exponent never goes negative and steps up by 1 to 4;
// the other loops keep their calls.
struct PowerCase {
    const char* name;
    const char* control;
    bool reduced;
};
class PowerInduction : public LoopScalarRun, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerInduction, APowerOfTheIndexStepsByAProductOnlyFromAnExponentNotNegative) {
    const PowerCase& c = GetParam();
    const std::string gens = dump(std::string("subroutine s(a, j)\ninteger i, j, m, a(-5:100)\nm = j + 1\n") + c.control +
                                      "\na(i) = m ** i\nend do\nend\n",
                                  "-zmpa=z10000", "Strength Reduction");
    // The loop body, after its increment: t = t * m ** s in place of the call.
    EXPECT_EQ(count(gens, "callpe +i4 "), c.reduced ? 0 : 1) << gens;
    EXPECT_EQ(count(gens, "add +i4 +var:[^ ]*\\(\"I\"[^\n]*\n(; [^\n]*\n)?; [0-9a-f]+ mult +i4 +var:"),
              c.reduced ? 1 : 0)
        << gens;
}

INSTANTIATE_TEST_SUITE_P(Table, PowerInduction,
                         ::testing::Values(PowerCase{"FromZero", "do i = 0, 90", true},
                                           PowerCase{"FromAPositiveStart", "do i = 3, 90", true},
                                           PowerCase{"FromANegativeStart", "do i = -5, 90", false},
                                           PowerCase{"StepThree", "do i = 0, 90, 3", true},
                                           PowerCase{"StepFive", "do i = 0, 90, 5", false},
                                           PowerCase{"Downward", "do i = 90, 0, -1", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// a(2) = 7 at the top of the loop body, then `body`: the store goes when
// every path overwrites a(2) before reading it.
struct LookAheadCase {
    const char* name;
    const char* body;
    bool dead;
};
class DeadStoreLookAhead : public LoopScalarRun, public ::testing::WithParamInterface<LookAheadCase> {};

TEST_P(DeadStoreLookAhead, TheStoreGoesOnlyWhenEveryPathOverwritesIt) {
    const LookAheadCase& c = GetParam();
    const std::string gens = dump(std::string("subroutine s(c, r, n)\ninteger r, a(4), n, i\nlogical c(n)\ndo i = 1, n\n"
                                              "a(2) = 7\n") +
                                      c.body + "\nr = r + a(2)\nend do\nend\n",
                                  "-zmpa=z8000", "Invariant movement");
    EXPECT_EQ(count(gens, "store +i4 +axd:[^ ]*\\( var:[^ ]*\\(\"A\"[^\n]*cnt:[^ ]*:0x7\n") == 0, c.dead) << c.name << gens;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeadStoreLookAhead,
    ::testing::Values(LookAheadCase{"both arms", "if (c(i)) then\na(2) = i\nelse\na(2) = 2\nend if", true},
                      LookAheadCase{"an arm reads it", "if (c(i)) then\na(2) = a(2) + i\nelse\na(2) = 2\nend if", false},
                      LookAheadCase{"the join", "if (c(i)) then\nr = r + 1\nelse\nr = r + 2\nend if\na(2) = i", true},
                      LookAheadCase{"an arm reads it before the join",
                                    "if (c(i)) then\nr = r + a(2)\nelse\nr = r + 2\nend if\na(2) = i", false},
                      LookAheadCase{"one arm only", "if (c(i)) a(2) = i", false}));

TEST_F(LoopScalarRun, ACharacterMoveOverwrittenAtOnceGoesOnlyWhenAllowed) {
    const char* source = "subroutine s(r, n)\ncharacter(8) r(n), t\ninteger n, i\ndo i = 1, n\nt = 'uvw'\nt = 'def'\n"
                         "r(i) = t\nend do\nend\n";
    const char* uvw = "cmove +char +axd:[^ ]*\\( var:[^ ]*\\(\"T\"[^\n]*#75#76#77";
    EXPECT_EQ(count(dump(source, "-zmpa=z8000", "Invariant movement"), uvw), 1);
    EXPECT_EQ(count(dump(source, "-zmpa=z8000", "Invariant movement", "-zmpa=x4000000"), uvw), 0);
}

}  // namespace
