// The dependence pairs of compiled DO-loop nests, seen in the pair dump of
// the loop-optimization step (-zmpa=mi4).
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class NestDependencesRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source, const char* option = "-zmpa=mi4") {
        write("t.f90", source);
        rzq::testing_support::CompilerOutcome r = run_compiler({"-O3", "-Kloop", option, "-Free", "t.f90"});
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
};

// The values of the dumped pairs of one pair name, one entry per pair.
std::vector<std::string> pair_lines(const std::string& text, const std::string& names) {
    std::vector<std::string> out;
    // Five addresses ("%8x"), the attribute byte, the values and the names.
    static const std::regex line("^(?: *[0-9a-f]+ ){5}[0-9a-f]{2}(.*) (<[^>]*>)$");
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_match(l, m, line) && m[2] == names) out.push_back(m[1]);
    }
    return out;
}

std::string program(const std::string& declarations, const std::string& nest) {
    return "subroutine s(n)\ninteger n, i, j\nreal s1\n" + declarations + "\nsave\n" + nest +
           "\nprint *, s1\nend\n";
}

TEST_F(NestDependencesRun, PairValuesOfCompiledLoops) {
    struct Case {
        const char* what;
        std::string source;
        const char* names;
        std::vector<std::string> values;  // one entry per pair, levels in order
        const char* reason;               // a reason line the dump must hold, or null
    };
    const char* const arrays = "real a(600), b(600), c(60,60)";
    const Case cases[] = {
        {"a(i) after a(i-1)", program(arrays, "do i = 2, 100\na(i) = a(i-1) + 1.0\nend do"), "<A,A>", {" -1"},
         " reason 2217 A A\n"},
        {"even and odd elements", program(arrays, "do i = 1, 100\na(2*i) = a(2*i+1)\nend do"), "<A,A>",
         {" NU"}, nullptr},
        {"two hundred apart, unknown trip", program(arrays, "do i = 1, n\na(i) = a(i+200)\nend do"), "<A,A>",
         {"  +"}, nullptr},
        {"two hundred apart in 100 trips", program(arrays, "do i = 1, 100\na(i) = a(i+200)\nend do"), "<A,A>",
         {" NU"}, nullptr},
        {"scalar sum, one level", program(arrays, "s1 = 0\ndo i = 1, n\ns1 = s1 + a(i)\nend do"), "<S1,S1>",
         {"  ?"}, " reason 2219 S1\n"},
        {"scalar sum, two levels",
         program(arrays, "s1 = 0\ndo j = 1, n\ndo i = 1, n\ns1 = s1 + c(i,j)\nend do\nend do"), "<S1,S1>",
         {"  *  *"}, " reason 2219 S1\n"},
        {"same element, two levels",
         program(arrays, "do i = 1, 60\ndo j = 1, 60\nc(i,j) = c(i,j) + 1.0\nend do\nend do"), "<C,C>",
         {"  0  0"}, nullptr},
        {"crossed neighbours",
         program(arrays, "do j = 2, 59\ndo i = 2, 59\nc(i,j) = c(i-1,j+1)\nend do\nend do"), "<C,C>",
         {"  1 -1"}, nullptr},
        {"a call may change its section argument",
         program(arrays, "do i = 1, n\ncall t(a(i:i+1))\na(i) = 1.0\nend do"), "<A,A>", {"  ?"},
         " reason 2216 A\n"},
        {"two reads", program(arrays, "do i = 1, n\nb(i) = a(i) + a(i+1)\nend do"), "<A,A>", {}, nullptr},
        {"equivalenced array stays unknown",
         program(std::string(arrays) + "\nreal e(600), f(600)\nequivalence (e, f)",
                 "do i = 2, 100\ne(i) = e(i-1) + 1.0\nend do"),
         "<E,E>", {"  ?"}, nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = compile(c.source);
        EXPECT_EQ(pair_lines(text, c.names), c.values) << c.what << "\n" << text;
        if (c.reason) {
            EXPECT_NE(text.find(c.reason), std::string::npos) << c.what << "\n" << text;
        }
    }
}

// Interchange of perfect two-loop nests, seen in message 8211 (-Ef).
TEST_F(NestDependencesRun, InterchangeOfPerfectNests) {
    struct Case {
        const char* what;
        const char* nest;
        const char* declarations;
        bool exchanged;
    };
    const char* const arrays = "real a(60,60), b(60,60)";
    const Case cases[] = {
        {"first subscript's loop outermost", "do i = 1, 60\ndo j = 1, 60\na(i,j) = a(i,j) + 1\nend do\nend do", arrays,
         true},
        {"an index computation shared after an array statement",
         "b = 0.0\ndo i = 1, 60\ndo j = 1, 60\na(i,j) = a(i,j) + 1\nend do\nend do", arrays, true},
        {"already in order", "do j = 1, 60\ndo i = 1, 60\na(i,j) = a(i,j) + 1\nend do\nend do", arrays, false},
        {"crossed dependence", "do i = 2, 60\ndo j = 1, 59\na(i,j) = a(i-1,j+1)\nend do\nend do", arrays, false},
        {"equivalenced arrays", "do i = 1, 60\ndo j = 1, 60\na(i,j) = b(i,j) + 1\nend do\nend do",
         "real a(60,60), b(60,60)\nequivalence (a, b)", false},
        {"a reduction", "do i = 1, 60\ndo j = 1, 60\ns1 = s1 + a(i,j)\nend do\nend do", arrays, false},
        {"a call", "do i = 1, 60\ndo j = 1, 60\na(i,j) = 1.0\ncall t\nend do\nend do", arrays, false},
    };
    for (const Case& c : cases) {
        const std::string text = compile(program(c.declarations, c.nest), "-Ef");
        // At the outer DO statement, naming the inner one's line.
        const std::string head = "rzq8211i-i  \"t.f90\", line ";
        const std::size_t at = text.find(head);
        const bool message = at != std::string::npos;
        if (message) {
            const int outer = std::stoi(text.substr(at + head.size()));
            EXPECT_NE(text.find("This loop and the loop at line " + std::to_string(outer + 1) + " were interchanged.", at),
                      std::string::npos)
                << c.what << "\n" << text;
        }
        EXPECT_EQ(message, c.exchanged) << c.what << "\n" << text;
        EXPECT_EQ(text.find("8211", message ? text.find("8211") + 4 : 0), std::string::npos) << c.what << "\n" << text;
    }
}

}  // namespace
