// The call peephole through the built rzq_comp: the gens of the "First
// Peephole" dump (-zmpa=Z4) for helper calls and one-character compares.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class PeepholeCallsRun : public rzq::testing_support::CompilerRunFixture {
protected:
    // The dump of the unit after the first peephole pass.
    std::string dump(const std::string& source, std::vector<std::string> options) {
        write("t.f90", source);
        options.push_back("-zmpa=Z4");
        options.push_back("-Free");
        options.push_back("t.f90");
        rzq::testing_support::CompilerOutcome r = run_compiler(options);
        EXPECT_EQ(r.status, 0) << r.output;
        const std::size_t at = r.output.find("First Peephole");
        EXPECT_NE(at, std::string::npos) << r.output;
        return at == std::string::npos ? std::string() : r.output.substr(at);
    }
};

std::string unit(const char* statement) {
    return std::string("subroutine s(x, y, i, k, c1, c2, l)\nreal x, y\ninteger i, k\ncharacter c1, c2\nlogical l\n") +
           statement + "\nend\n";
}

TEST_F(PeepholeCallsRun, HelperCallsBecomeGens) {
    struct Case {
        const char* statement;
        std::vector<std::string> options;
        const char* present;  // a pattern of the dump
        const char* absent;
    };
    const Case cases[] = {
        {"y = sqrt(exp(x))", {"-O3", "-Keval"}, "\\bmult +r4 .*r4:3f000000", "\\bsqrt\\b"},
        {"y = sqrt(exp(x))", {"-O3"}, "\\bcallpe +r4[^\\n]*\\n[^\\n]*\\bsqrt +r4", "\\bmult\\b"},
        {"y = sqrt(exp(x))", {"-O3", "-Keval", "-zmpa=x100000"}, "\\bsqrt +r4", "\\bmult\\b"},
        {"y = sqrt(x)", {"-O3"}, "\\bcallpe +r4", "\\bsqrt\\b"},
        {"y = sqrt(abs(x))", {"-O3"}, "\\bsqrt +r4", "\\bcallpe\\b"},
        {"y = sqrt(abs(x))", {"-O3", "-zmpa=x1"}, "\\bcallpe +r4", "\\bsqrt\\b"},
        {"k = ibits(i, 3, 5)", {"-O3"}, "\\bshftrl +i4[^\\n]*\\n[^\\n]*\\band +i4 .*i4:0x1f", "\\bcallpe\\b"},
        {"k = ibits(i, 3, k)", {"-O3"}, "\\bcallpe +i4", "\\bshftrl\\b"},
        {"k = ibits(i, k, 5)", {"-O3"}, "\\bcallpe +i4", "\\bshftrl\\b"},
        {"y = real(sin(dble(x)))", {"-O3", "-zmpa=Afmath"}, "\\bcallpe +r4", "\\bconv\\b"},
        {"y = real(sin(dble(x)))", {"-O3"}, "\\bcallpe +r8", "\\bcallpe +r4"},
        {"l = c1 < c2", {"-O3"}, "\\bconv +i4[^\\n]*\\n[^\\n]*\\bconv +i4[^\\n]*\\n[^\\n]*\\blt +i4", "\\bclt\\b"},
        {"l = c1 /= c2", {"-O3"}, "\\bne +i4", "\\bcne\\b"},
    };
    for (const Case& c : cases) {
        const std::string d = dump(unit(c.statement), c.options);
        std::string shown = c.statement;
        for (const std::string& o : c.options) shown += " " + o;
        EXPECT_TRUE(std::regex_search(d, std::regex(c.present))) << shown << "\n" << d;
        EXPECT_FALSE(std::regex_search(d, std::regex(c.absent))) << shown << "\n" << d;
    }
}

}  // namespace
