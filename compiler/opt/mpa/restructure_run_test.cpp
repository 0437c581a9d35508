// The loop restructuring passes through the built rzq_comp: counted loops
// ending in a compare of their DO variable, dead-loop bypassing,
// compare-branch folding, Lide, the AoIP rewrite, loop-iteration CSE and
// tree height reduction, read from the MPA dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

class RestructureRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source, const std::vector<std::string>& options) {
        write("t.f90", source);
        std::vector<std::string> args = options;
        // The loops stay whole: unrolling would repeat the gens counted here.
        args.push_back("-Knounroll");
        // Locals stay variables, named in the dumps.
        args.push_back("-zmpa=x800");
        args.push_back("-Free");
        args.push_back("t.f90");
        rzq::testing_support::CompilerOutcome r = run_compiler(args);
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
    // The gen lines of MPA's output.
    std::string final_gens(const std::string& source, std::vector<std::string> options = {"-O3"}) {
        options.push_back("-zdump=mpa");
        const std::string out = compile(source, options);
        const std::size_t at = out.find("phase MPA");
        EXPECT_NE(at, std::string::npos) << out;
        return at == std::string::npos ? "" : rzq::testing_support::gen_lines(out, at);
    }
    // The gen lines after general optimization (Lide and AoIP included).
    std::string general(const std::string& source) {
        return rzq::testing_support::gen_lines(compile(source, {"-O3", "-zmpa=Z8"}), 0);
    }
    static int count(const std::string& text, const char* pattern) {
        return rzq::testing_support::count_matches(text, pattern);
    }
};

std::string counted(const char* bounds) {
    return std::string("subroutine s(a, n)\ninteger i, n\nreal a(*)\ndo i = ") + bounds +
           "\na(i) = a(i) + real(i)\nend do\nn = i\nend\n";
}

TEST_F(RestructureRun, ACountedLoopComparesItsDoVariableWithTheFinalValue) {
    struct Case {
        const char* bounds;
        const char* branch;
    } cases[] = {
        {"1, 100", "blt +i4 +oud:\\S+ var:\\S+\\(\"I\"[^\n]*cnt:\\S+:i4:0x65\\n"},
        // 10, 7, 4, 1: after the last step I is -2.
        {"10, 1, -3", "bgt +i4 +oud:\\S+ var:\\S+\\(\"I\"[^\n]*cnt:\\S+:i4:0xfffffffe\\n"},
    };
    for (const Case& c : cases) {
        const std::string gens = final_gens(counted(c.bounds));
        EXPECT_EQ(count(gens, "bct"), 0) << gens;
        EXPECT_EQ(count(gens, c.branch), 1) << gens;
    }
}

TEST_F(RestructureRun, ALoopWhoseLastStepLeavesTheKindKeepsItsCount) {
    for (const char* bounds : {"huge(i) - 5, huge(i)", "-huge(i) + 3, -huge(i) - 1, -1"}) {
        const std::string gens = final_gens(counted(bounds));
        EXPECT_EQ(count(gens, "bct +i4"), 1) << bounds << "\n" << gens;
    }
}

const char* kDeadLoop =
    "subroutine s(n, r)\ninteger i, k, n, r\nreal x\nk = 0\nx = 1.0\ndo i = 1, 50\nk = k + i\n"
    "x = x * 1.5\n%s\nend do\nr = n + 1\nend\n";

std::string dead_loop(const char* extra) {
    std::string s = kDeadLoop;
    s.replace(s.find("%s"), 2, extra);
    return s;
}

TEST_F(RestructureRun, ALoopNobodyReadsIsBypassed) {
    const std::string gone = final_gens(dead_loop(""));
    EXPECT_EQ(count(gone, "bct|blt|bgt"), 0) << gone;
    EXPECT_EQ(count(gone, "mult +r4"), 0) << gone;
    // Not with a call of an external routine, nor when the loop's value is read.
    EXPECT_EQ(count(final_gens(dead_loop("call ext(n)")), "bct|blt|bgt"), 1);
    std::string read = dead_loop("");
    read.replace(read.find("r = n + 1"), 9, "r = k");
    EXPECT_EQ(count(final_gens(read), "bct|blt|bgt"), 1);
}

TEST_F(RestructureRun, AnAssignmentOfTheEntryConstantInALoopGoes) {
    const char* source =
        "subroutine s(a, n)\ninteger n, i, k\nreal a(n)\nk = 0\ndo i = 1, n\na(i) = a(i) + real(k)\nk = 0\n"
        "end do\nend\n";
    const std::string gens = general(source);
    // Only the assignment before the loop stays; the loop converts the constant.
    EXPECT_EQ(count(gens, "move +i4 +var:\\S+\\(\"K\""), 1) << gens;
    EXPECT_EQ(count(gens, "conv +r4 +std:\\S+ cnt:\\S+:i4:0x0 "), 1) << gens;
    // K = 1 in the loop is another value: it stays.
    std::string other = source;
    other.replace(other.rfind("k = 0"), 5, "k = 1");
    EXPECT_EQ(count(general(other), "move +i4 +var:\\S+\\(\"K\""), 2);
}

TEST_F(RestructureRun, ATestEveryReachingConstantDecidesBecomesAGoto) {
    const char* source =
        "subroutine s(flag, r)\ninteger flag, r, v\nif (flag > 0) then\nv = 3\nelse\nv = %d\nend if\n"
        "if (v < 5) then\nr = 10\nelse\nr = 20\nend if\nend\n";
    char text[512];
    std::snprintf(text, sizeof text, source, 4);
    const std::string decided = general(text);
    EXPECT_EQ(count(decided, "b(lt|le|ge|gt|eq|ne) +i4 [^\n]*\\(\"V\""), 0) << decided;
    EXPECT_EQ(count(decided, "store +i4 [^\n]*\\(\"R\"[^\n]*cnt:\\S+:i4:0x14\\n"), 0) << decided;
    // With 3 and 7 the outcome depends on the path.
    std::snprintf(text, sizeof text, source, 7);
    const std::string kept = general(text);
    EXPECT_EQ(count(kept, "b(lt|le|ge|gt|eq|ne) +i4 [^\n]*\\(\"V\""), 1) << kept;
}

TEST_F(RestructureRun, ASetFlagBlockGetsItsOwnCopyOfTheFlagTest) {
    const char* source =
        "subroutine s(x, r)\nreal x\ninteger k, r\nif (x > 0.0) then\nk = 1\nelse\nk = 2\nend if\n"
        "if (k == 1) then\nr = 10\nelse\nr = 20\nend if\nend\n";
    // With its own copy the K = 1 path decides the test, and then so does
    // the K = 2 path, the original's only one left.
    const std::string gens = final_gens(source);
    EXPECT_EQ(count(gens, "b(eq|ne) +i4 [^\n]*\\(\"K\""), 0) << gens;
    EXPECT_EQ(count(gens, "store +i4 [^\n]*\\(\"R\""), 2) << gens;
    const std::string kept = final_gens(source, {"-O3", "-zmpa=e1"});
    EXPECT_EQ(count(kept, "b(eq|ne) +i4 [^\n]*\\(\"K\""), 1) << kept;
}

TEST_F(RestructureRun, ABranchOnAStoredCompareBecomesACompareAndBranch) {
    const char* source =
        "subroutine s(a, b, k)\nTYPE a, b\ninteger k\nlogical l\nl = a < b\nif (l) then\nk = 1\nelse\nk = 2\n"
        "end if\nend\n";
    // The branch goes on when a < b is false: NaN operands too for REAL.
    const struct {
        const char* type;
        const char* branch;
    } cases[] = {{"real", "bnlt +r4 +oud:\\S+ std:\\S+ std:"}, {"integer", "bge +i4 +oud:\\S+ std:\\S+ std:"}};
    for (const auto& c : cases) {
        std::string text = source;
        text.replace(text.find("TYPE"), 4, c.type);
        const std::string gens = final_gens(text);
        EXPECT_EQ(count(gens, c.branch), 1) << c.type << "\n" << gens;
        EXPECT_EQ(count(gens, "beq|bne"), 0) << c.type << "\n" << gens;
    }
}

const char* kPairs =
    "subroutine s(a, b, n)\ninteger n, i\nTYPE a(n+1), b(n)\ndo i = 1, n\nSTATEMENT\nend do\nend\n";

std::string pairs(const char* statement, const char* type = "integer") {
    std::string s = kPairs;
    s.replace(s.find("STATEMENT"), 9, statement);
    s.replace(s.find("TYPE"), 4, type);
    return s;
}

TEST_F(RestructureRun, ALoadTheNextIterationRepeatsIsCarriedInARegister) {
    const std::string gens = final_gens(pairs("b(i) = a(i) + a(i+1)"));
    // One load of A in the loop, one before it into the carried register.
    EXPECT_EQ(count(gens, "load +i4 +std:[^\n]*\\(\"A\""), 1) << gens;
    EXPECT_EQ(count(gens, "load +i4 +prg:[^\n]*\\(\"A\""), 1) << gens;
    EXPECT_EQ(count(gens, "move +i4 +std:\\S+ prg:"), 1) << gens;
    // The value stored into A(I+1) is the next iteration's A(I).
    const std::string stored = final_gens(pairs("a(i+1) = a(i) + b(i)"));
    EXPECT_EQ(count(stored, "load +i4 +std:[^\n]*\\(\"A\""), 0) << stored;
    EXPECT_EQ(count(stored, "load +i4 +prg:[^\n]*\\(\"A\""), 1) << stored;
    // REAL values stay loaded: the x87 code would keep the carried one in memory.
    const std::string reals = final_gens(pairs("b(i) = a(i) + a(i+1)", "real"));
    EXPECT_EQ(count(reals, "load +r4 +std:[^\n]*\\(\"A\""), 2) << reals;
    // A store into A between the iterations, a subscript two elements on:
    // both loads stay.
    for (const char* kept : {"a(i) = a(i) + a(i+1)", "b(i) = a(i) + a(i+2)"}) {
        const std::string loop = final_gens(pairs(kept));
        EXPECT_EQ(count(loop, "load +i4 +std:[^\n]*\\(\"A\""), 2) << kept << "\n" << loop;
        EXPECT_EQ(count(loop, "prg:"), 0) << kept << "\n" << loop;
    }
}

const char* kQuotients =
    "subroutine s(c, x, y, a, b, n)\ninteger n, i\nTYPE c(n), x(n), y(n), a(n), b(n)\ndo i = 1, n\n"
    "c(i) = (x(i) / a(i)) * (y(i) / b(i))\nend do\nend\n";

std::string quotients(const char* type) {
    std::string s = kQuotients;
    s.replace(s.find("TYPE"), 4, type);
    return s;
}

TEST_F(RestructureRun, AProductOfTwoQuotientsBecomesOneQuotient) {
    const std::string gens = rzq::testing_support::gen_lines(
        compile(quotients("real"), {"-O3", "-Keval", "-zmpa=P10", "-zmpa=Z8"}), 0);
    EXPECT_EQ(count(gens, "div +r4"), 1) << gens;
    EXPECT_EQ(count(gens, "mult +r4"), 2) << gens;
    const std::string noted = compile(quotients("real"), {"-O3", "-Keval", "-zmpa=P10", "-Ee"});
    EXPECT_NE(noted.find("rzq8209i"), std::string::npos) << noted;
    EXPECT_NE(noted.find("rzq8220i"), std::string::npos) << noted;
}

TEST_F(RestructureRun, QuotientsKeepTheirShapeWithoutLeaveOrWhenTheyTruncate) {
    struct Case {
        const char* type;
        std::vector<std::string> options;
        const char* division;
    } cases[] = {
        {"real", {"-O3", "-zmpa=P10", "-zmpa=Z8"}, "div +r4"},
        {"real", {"-O3", "-Keval", "-zmpa=Z8"}, "div +r4"},
        {"integer", {"-O3", "-Keval", "-zmpa=P10", "-zmpa=Z8"}, "div +i4"},
    };
    for (const Case& c : cases) {
        const std::string gens = rzq::testing_support::gen_lines(compile(quotients(c.type), c.options), 0);
        EXPECT_EQ(count(gens, c.division), 2) << c.type << "\n" << gens;
    }
}

}  // namespace
