// The power rewriting and the loop rotation through the built rzq_comp: the
// gens of the "General Purpose OPTimize" dump (-z mpa=Z8).
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class RewriteRun : public rzq::testing_support::CompilerRunFixture {
protected:
    // The dump's gen lines, each as its opcode name.
    std::vector<std::string> gens(const std::string& source, std::vector<std::string> options) {
        write("t.f90", source);
        options.insert(options.end(), {"-z", "mpa=Z8", "-Free", "-nobjout", "t.f90", "t.obj"});
        rzq::testing_support::CompilerOutcome r = run_compiler(options);
        EXPECT_EQ(r.status, 0) << r.output;
        std::vector<std::string> out;
        const std::size_t at = r.output.find("General Purpose OPTimize");
        EXPECT_NE(at, std::string::npos) << r.output;
        if (at == std::string::npos) return out;
        std::regex line("^; [0-9a-f]+ ([a-z0-9]+) .*");
        std::istringstream in(r.output.substr(at));
        std::smatch m;
        for (std::string text; std::getline(in, text);)
            if (std::regex_match(text, m, line)) out.push_back(m[1]);
        return out;
    }
    static int count(const std::vector<std::string>& g, const char* name) {
        int n = 0;
        for (const std::string& s : g) n += s == name;
        return n;
    }
};

std::string real_power(const char* exponent) {
    return std::string("subroutine s(x, y)\nreal x, y\ny = x**") + exponent + "\nend\n";
}

TEST_F(RewriteRun, HalfIntegerPowersDecomposeOnlyWithEval) {
    struct Case {
        const char* exponent;
        bool eval;
        int mults, sqrts, calls;
    };
    const Case cases[] = {
        {"4.5", true, 4, 1, 0},   {"4.5", false, 0, 0, 1}, {"9.5", true, 9, 1, 0},
        {"10.5", true, 0, 0, 1},  {"0.5", true, 0, 1, 0},  {"2.7", true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // The block's subterm step (v200 off) would share the equal products.
        std::vector<std::string> options{"-O3", "-z", "mpa=v200"};
        if (c.eval) options.push_back("-Keval");
        std::vector<std::string> g = gens(real_power(c.exponent), options);
        EXPECT_EQ(count(g, "mult"), c.mults) << c.exponent << " " << c.eval;
        EXPECT_EQ(count(g, "sqrt"), c.sqrts) << c.exponent;
        EXPECT_EQ(count(g, "callpe"), c.calls) << c.exponent;
    }
}

TEST_F(RewriteRun, ComplexPowersExpandUpToTheInlineLimit) {
    struct Case {
        const char* exponent;
        const char* letters;
        int arithmetic, calls;
    };
    const Case cases[] = {
        {"(3.0, 0.0)", "", 12, 0},
        {"(6.0, 0.0)", "", 0, 1},
        {"(6.0, 0.0)", "hB8", 18, 0},
        {"(2.0, 1.0)", "", 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> options{"-O3", "-Keval", "-z", "mpa=v200"};
        if (*c.letters) options.insert(options.end(), {"-z", std::string("mpa=") + c.letters});
        std::vector<std::string> g =
            gens(std::string("subroutine s(z, w)\ncomplex z, w\nw = z**") + c.exponent + "\nend\n", options);
        EXPECT_EQ(count(g, "mult") + count(g, "add") + count(g, "sub"), c.arithmetic) << c.exponent << c.letters;
        EXPECT_EQ(count(g, "callpe"), c.calls) << c.exponent << c.letters;
    }
}

TEST_F(RewriteRun, ADoWhileLoopGetsAGuardAndABottomTest) {
    const char* loop = " i, n\ndo while (i < n)\n  i = i + 1\nend do\nend\n";
    // Integer: the guard (bge) before the loop and the bottom test (blt), no goto back.
    std::vector<std::string> g = gens(std::string("subroutine s(i, n)\ninteger") + loop, {"-O3"});
    EXPECT_EQ(count(g, "bge"), 1);
    EXPECT_EQ(count(g, "blt"), 1);
    EXPECT_EQ(count(g, "goto"), 0);
    // Real: the test at the top and the goto back stay.
    g = gens(std::string("subroutine s(i, n)\nreal") + loop, {"-O3"});
    EXPECT_EQ(count(g, "bnlt"), 1);
    EXPECT_EQ(count(g, "goto"), 1);
}

}  // namespace
