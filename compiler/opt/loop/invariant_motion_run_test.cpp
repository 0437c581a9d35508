// Invariant movement through the built rzq_comp: the loop bodies of the
// "Invariant movement" dump (-zmpa=z8000), the whole unit after the loop
// passes (-zmpa=z1000) and the optimization messages.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class MvccRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source, std::vector<std::string> options) {
        write("t.f90", source);
        options.push_back("-Free");
        options.push_back("-nobjout");
        options.push_back("t.f90");
        options.push_back("t.obj");
        rzq::testing_support::CompilerOutcome r = run_compiler(options);
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
    // The gen lines of the dump titled `title`, up to the region record.
    std::string dump(const std::string& source, std::vector<std::string> options, const char* word,
                     const char* title) {
        options.insert(options.begin(), {"-O3", word});
        const std::string out = compile(source, options);
        std::size_t start = out.find(title);
        EXPECT_NE(start, std::string::npos) << out;
        if (start == std::string::npos) return "";
        std::size_t end = out.find("\nscr(", start);
        std::string gens;
        for (std::size_t p = start; (p = out.find("\n; ", p)) != std::string::npos && p < end;) {
            std::size_t e = out.find('\n', p + 1);
            gens += out.substr(p + 1, e - p);
            p = e;
        }
        return gens;
    }
    std::string body(const std::string& source, std::vector<std::string> options = {}) {
        return dump(source, options, "-zmpa=z8000", "Invariant movement");
    }
    std::string unit(const std::string& source, std::vector<std::string> options = {}) {
        return dump(source, options, "-zmpa=z1000", "Delete clear branch");
    }
    static int count(const std::string& text, const char* pattern) {
        std::regex re(pattern);
        return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
    }
};

const char* const kLoadOfX = "load +r4 +[^\n]*\\(\"X\"";

TEST_F(MvccRun, AnInvariantLoadOfAnEveryIterationBlockLeavesTheLoop) {
    const std::string src =
        "subroutine s(n, a, b, x)\ninteger n, i\nreal a(n), b(n), x\ndo i = 1, n\na(i) = b(i) + x\nend do\nend\n";
    EXPECT_EQ(count(body(src), kLoadOfX), 0) << body(src);
    EXPECT_EQ(count(unit(src), "load +r4 +prg:[^\n]*\\(\"X\""), 1) << unit(src);
}

TEST_F(MvccRun, AConditionalInvariantLoadLeavesTheLoopOnlyWithPreex) {
    const std::string src =
        "subroutine s(n, a, b, x)\ninteger n, i\nreal a(n), b(n), x\ndo i = 1, n\n"
        "if (b(i) > 0.0) a(i) = x\nend do\nend\n";
    EXPECT_EQ(count(body(src), kLoadOfX), 1);
    EXPECT_EQ(count(body(src, {"-Kpreex"}), kLoadOfX), 0);
    const std::string messages = compile(src, {"-O3", "-Kpreex", "-Ep"});
    EXPECT_EQ(count(messages, "rzq8201i[^\n]*line 5:"), 1) << messages;
    EXPECT_EQ(count(compile(src, {"-O3", "-Ep"}), "rzq8201i"), 0);
}

// Conditional loads that cannot fault leave the loop without -Kpreex: an
// element inside a local array, and a place read before the loop with no
// call since.
struct SafeLoadCase {
    const char* name;
    const char* source;
    const char* load;
    bool moves;
};
class MvccSafeLoad : public MvccRun, public ::testing::WithParamInterface<SafeLoadCase> {};

TEST_P(MvccSafeLoad, WithoutPreexOnlyWhenItCannotFault) {
    const SafeLoadCase& c = GetParam();
    const std::string gens = body(c.source);
    EXPECT_EQ(count(gens, c.load) == 0, c.moves) << c.name << gens;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MvccSafeLoad,
    ::testing::Values(
        SafeLoadCase{"inside a local array",
                     "subroutine s(n, b, r)\ninteger n, i\nreal b(n), r\nreal :: a(4) = 1.5\ndo i = 1, n\n"
                     "if (b(i) > 0.0) r = r + a(2)\nend do\nend\n",
                     "load +r4 +[^\n]*\\(\"A\"", true},
        SafeLoadCase{"past a local array",
                     "subroutine s(n, b, r)\ninteger n, i\nreal b(n), r\nreal :: a(4) = 1.5\ndo i = 1, n\n"
                     "if (b(i) > 0.0) r = r + a(5)\nend do\nend\n",
                     "load +r4 +[^\n]*\\(\"A\"", false},
        SafeLoadCase{"read before the loop",
                     "subroutine s(n, b, x, r)\ninteger n, i\nreal b(n), r, x\nr = x\ndo i = 1, n\n"
                     "if (b(i) > 0.0) r = r + x\nend do\nend\n",
                     kLoadOfX, true},
        SafeLoadCase{"a call since",
                     "subroutine s(n, b, x, r)\ninteger n, i\nreal b(n), r, x\nr = x\ncall t()\ndo i = 1, n\n"
                     "if (b(i) > 0.0) r = r + x\nend do\nend\n",
                     kLoadOfX, false}));

TEST_F(MvccRun, ADivisionByAnInvariantBecomesAProductByItsReciprocalUnderEval) {
    const std::string src =
        "subroutine q(n, a, b, s)\ninteger n, i\nreal a(n), b(n), s\ndo i = 1, n\na(i) = b(i) / s\nend do\nend\n";
    const std::string with = body(src, {"-Keval"});
    EXPECT_EQ(count(with, "div +r4"), 0) << with;
    EXPECT_EQ(count(with, "mult +r4 +std:[^\n]*prg:"), 1) << with;
    // 1.0 / S in the preheader.
    EXPECT_EQ(count(unit(src, {"-Keval"}), "div +r4 +prg:[^\n]*cnt:[^ ]*:r4:3f800000 +prg:"), 1);
    EXPECT_EQ(count(body(src), "div +r4"), 1);
    EXPECT_EQ(count(compile(src, {"-O3", "-Keval", "-Ee"}), "rzq8206i[^\n]*line 5:"), 1);
}

TEST_F(MvccRun, ConstantDivisorsFoldOnlyWhenTheReciprocalExists) {
    const std::string src =
        "subroutine s(n, a, b)\ninteger n, i\nreal a(n), b(n)\nreal, parameter :: z = 0.0\n"
        "do i = 1, n\na(i) = b(i) / 4.0 + b(i) / z\nend do\nend\n";
    const std::string gens = body(src, {"-Keval"});
    EXPECT_EQ(count(gens, "mult +r4 +[^\n]*cnt:[^ ]*:r4:3e800000"), 1) << gens;
    EXPECT_EQ(count(gens, "div +r4 +[^\n]*cnt:[^ ]*:r4:00000000"), 1) << gens;
}

// Divisions that must stay in the loop whatever the permissions.
TEST_F(MvccRun, GuardedIntegerAndComplexDivisionsStay) {
    const std::string guarded =
        "subroutine s(n, m, j, k)\ninteger n, i, m(n), j, k\ndo i = 1, n\nm(i) = i\n"
        "if (k /= 0) m(i) = j / k\nend do\nend\n";
    EXPECT_EQ(count(body(guarded, {"-Kpreex", "-Keval"}), "div +i4"), 1);
    const std::string real_guard =
        "subroutine s(n, a, x)\ninteger n, i\nreal a(n), x\ndo i = 1, n\na(i) = i\n"
        "if (x /= 0.0) a(i) = 1.0 / x\nend do\nend\n";
    const std::string r = unit(real_guard, {"-Kpreex", "-Keval"});
    EXPECT_EQ(count(r, "div +r4"), 1) << r;
    EXPECT_EQ(count(r, "div +r4 +prg:"), 0) << r;
    const std::string integer =
        "subroutine s(n, m, k, j)\ninteger n, i, m(n), k(n), j\ndo i = 1, n\nm(i) = k(i) / j\nend do\nend\n";
    EXPECT_EQ(count(body(integer, {"-Keval"}), "div +i4"), 1);
    const std::string complex_division =
        "subroutine s(n, c, z, w)\ninteger n, i\ncomplex c(n), z(n), w\ndo i = 1, n\nc(i) = z(i) / w\nend do\nend\n";
    EXPECT_EQ(count(body(complex_division, {"-Keval"}), "mult +c8"), 0);
}

TEST_F(MvccRun, AStoreOverwrittenInItsBlockIsDeleted) {
    const std::string src =
        "subroutine s(n, a, y)\ninteger n, i\nreal a(n), y(n)\ndo i = 1, n\na(i) = 1.0\na(i) = y(i)\nend do\nend\n";
    EXPECT_EQ(count(body(src), "store +r4"), 1) << body(src);
    const std::string read =
        "subroutine s(n, a, y)\ninteger n, i\nreal a(n), y(n)\ndo i = 1, n\na(i) = 1.0\ny(i) = a(i) + 1.0\n"
        "a(i) = 2.0\nend do\nend\n";
    EXPECT_EQ(count(body(read), "store +r4 +[^\n]*\\(\"A\""), 2) << body(read);
}

// MPB's late invariant motion on a compiled loop: the sums of invariant
// register values with constants that MPB computes into temporaries in the
// loop move to the preheader as register values ("Final Opt" of MPB,
// -zmpb=z100); with it off (u5) they stay temporaries in the loop.
TEST_F(MvccRun, MpbMovesInvariantSumsOfACompiledLoopToItsPreheader) {
    const std::string src =
        "subroutine s(n, a, k, m)\ninteger n, i, k, m, kk, mm\ninteger a(n)\nkk = k\nmm = m\n"
        "do i = 1, n\na(i) = (kk + 5) + (mm + 7) * i + (kk + mm)\nend do\nend\n";
    const char* in_loop = "add +i4 +std:[^\n]*cnt:[^\n]*0x[57]\n";
    const char* hoisted = "add +i4 +prg:[^\n]*cnt:[^\n]*0x[57]\n";
    const std::string on = dump(src, {}, "-zmpb=z100", "Final Opt");
    const std::string off = dump(src, {}, "-zmpb=u5z100", "Final Opt");
    EXPECT_EQ(count(on, in_loop), 0) << on;
    EXPECT_GT(count(off, in_loop), 0) << off;
    EXPECT_EQ(count(on, hoisted), count(off, hoisted) + 2) << on << off;
}

}  // namespace
