// PCON through the built rzq_comp: the gens of the "Constant propagation"
// dump (-z mpa=z40), and message 8206 of the inexact reciprocal.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class PconRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source, std::vector<std::string> options) {
        write("t.f90", source);
        options.push_back("-Free");
        options.push_back("t.f90");
        rzq::testing_support::CompilerOutcome r = run_compiler(options);
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
    // The part of the output after the dump's title.
    static std::string dump(const std::string& out) {
        const std::size_t at = out.find("Constant propagation");
        EXPECT_NE(at, std::string::npos) << out;
        return at == std::string::npos ? std::string() : out.substr(at);
    }
    static bool has(const std::string& text, const char* pattern) {
        return std::regex_search(text, std::regex(pattern));
    }
};

// A loop makes GeneralOptimize run; the statements before it are folded.
std::string unit(const char* declarations, const char* statement) {
    return std::string("subroutine s(x, y, n)\n") + declarations + "\ninteger n, i\n" + statement +
           "\ndo i = 1, n\n  call t(i)\nend do\nend\n";
}

TEST_F(PconRun, DivisionsByConstantsBecomeMultiplicationsWhenExact) {
    struct Case {
        const char* declarations;
        const char* statement;
        std::vector<std::string> options;
        bool multiplication;
    };
    const Case cases[] = {
        {"real x, y", "y = x / 4.0", {"-O3", "-zmpa=z40"}, true},
        {"real x, y", "y = x / 3.0", {"-O3", "-zmpa=z40"}, false},
        {"real x, y", "y = x / 3.0", {"-O3", "-Keval", "-zmpa=z40"}, true},
        {"real(8) x, y", "y = x / 4.0d0", {"-O3", "-zmpa=z40"}, false},
    };
    for (const Case& c : cases) {
        const std::string d = dump(compile(unit(c.declarations, c.statement), c.options));
        EXPECT_EQ(has(d, "\\bmult\\b"), c.multiplication) << c.statement << "\n" << d;
        EXPECT_EQ(has(d, "\\bdiv\\b"), !c.multiplication) << c.statement << "\n" << d;
    }
}

TEST_F(PconRun, IntegerNegationIsOnlyForFourByteTypes) {
    const std::string four = dump(compile(unit("integer x, y", "y = x * (-1)"), {"-O3", "-zmpa=z40"}));
    EXPECT_FALSE(has(four, "\\bmult\\b")) << four;
    EXPECT_TRUE(has(four, "\\bsub\\b")) << four;
    const std::string eight = dump(compile(unit("integer(8) x, y", "y = x * (-1_8)"), {"-O3", "-zmpa=z40"}));
    EXPECT_TRUE(has(eight, "\\bmult\\b")) << eight;
}

TEST_F(PconRun, TheInexactReciprocalIsReportedUnderEval) {
    const std::string source = unit("real x, y", "y = x / 3.0");
    EXPECT_TRUE(has(compile(source, {"-O3", "-Keval", "-Ee"}), "8206")) << source;
    EXPECT_FALSE(has(compile(source, {"-O3", "-Ee"}), "8206"));
    EXPECT_FALSE(has(compile(unit("real x, y", "y = x / 4.0"), {"-O3", "-Keval", "-Ee"}), "8206"));
}

}  // namespace
