// The dependence pairs of compiled DO-loop nests, seen in the pair dump of
// the loop-optimization step (-zmpa=mi4).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

std::string program(const std::string& declarations, const std::string& nest, const std::string& use = "") {
    return "subroutine s(n)\n" + use + "integer n, i, j\nreal s1\n" + declarations + "\nsave\n" + nest +
           "\nprint *, s1\nend\n";
}

// The unit uses a module of two arrays.
std::string module_program(const std::string& nest) {
    return "module m\nreal ma(600), mb(600)\nend module\n" + program("", nest, "use m\n");
}

// An internal procedure names its host's COMMON block /k/ (g, f) in its
// own way.
std::string internal_program(const std::string& declarations, const std::string& nest) {
    return "program p\ninteger g(60,60), f(60,60)\ncommon /k/ g, f\ncall s\nprint *, g(1,1)\ncontains\n"
           "subroutine s\ninteger k, l\n" + declarations + "\n" + nest + "\nend subroutine\nend\n";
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
    const std::string scalars = std::string(arrays) + "\ninteger k, m, idx(100)\ncommon /ix/ idx";
    const Case cases[] = {
        {"a(i) after a(i-1)", program(arrays, "do i = 2, 100\na(i) = a(i-1) + 1.0\nend do"), "<A,A>", {" -1"},
         " reason 2217 A A\n"},
        {"even and odd elements", program(arrays, "do i = 1, 100\na(2*i) = a(2*i+1)\nend do"), "<A,A>",
         {" NU"}, nullptr},
        {"two hundred apart, unknown trip", program(arrays, "do i = 1, n\na(i) = a(i+200)\nend do"), "<A,A>",
         {"  +"}, nullptr},
        {"two hundred apart in 100 trips", program(arrays, "do i = 1, 100\na(i) = a(i+200)\nend do"), "<A,A>",
         {" NU"}, nullptr},
        // Run-time trip counts of steps other than 1 or -1.
        {"step 2, a neighbour", program(arrays, "do i = 1, n, 2\na(i) = a(i+1)\nend do"), "<A,A>", {" NU"},
         nullptr},
        {"step 2, two apart", program(arrays, "do i = 1, n, 2\na(i) = a(i-2) + 1.0\nend do"), "<A,A>", {" -1"},
         " reason 2217 A A\n"},
        {"step -2, two apart", program(arrays, "do i = n, 1, -2\na(i) = a(i+2) + 1.0\nend do"), "<A,A>",
         {" -1"}, " reason 2217 A A\n"},
        {"step 3 from a start known at run time",
         program(scalars, "do i = m, n, 3\na(i) = a(i+3) + a(i+1)\nend do"), "<A,A>", {" NU", "  1"},
         nullptr},
        // 2m - 1 - 1 + 2 is 2m: the trip count m ends the loop below a(2m).
        {"step 2, a trip count divided exactly", program(scalars, "do i = 1, 2*m - 1, 2\na(i) = a(2*m)\nend do"),
         "<A,A>", {" NU"}, nullptr},
        {"step 2, a trip count of a quotient", program(scalars, "do i = 1, 2*m, 2\na(i) = a(2*m)\nend do"),
         "<A,A>", {"  ?"}, " reason 2206 A\n"},
        {"step 2 in an inner loop",
         program(arrays, "do j = 1, n\ndo i = 1, n, 2\nc(i,j) = c(i+1,j) + c(i,j)\nend do\nend do"), "<C,C>",
         {"  0  0", " NU NU"}, nullptr},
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
        {"one equivalenced array",
         program(std::string(arrays) + "\nreal e(600), f(600)\nequivalence (e, f)",
                 "do i = 2, 100\ne(i) = e(i-1) + 1.0\nend do"),
         "<E,E>", {" -1"}, nullptr},
        {"one COMMON array", program(std::string(arrays) + "\nreal x(600), y(600)\ncommon /k/ x, y",
                                     "do i = 2, 100\nx(i) = x(i-1) + y(i)\nend do"),
         "<X,X>", {" -1"}, nullptr},
        {"two members of one COMMON block", program(std::string(arrays) + "\nreal x(600), y(600)\ncommon /k/ x, y",
                                                    "do i = 2, 100\nx(i) = y(i+1)\ny(i) = x(i-1)\nend do"),
         "<Y,X>", {}, nullptr},
        {"two members of one COMMON block, other order",
         program(std::string(arrays) + "\nreal x(600), y(600)\ncommon /k/ x, y",
                 "do i = 2, 100\nx(i) = y(i+1)\ny(i) = x(i-1)\nend do"),
         "<X,Y>", {}, nullptr},
        {"one module array", module_program("do i = 2, 100\nma(i) = ma(i-1) + mb(i)\nend do"),
         "<MA,MA>", {" -1"}, nullptr},
        {"two module arrays", module_program("do i = 2, 100\nma(i) = mb(i+1)\nend do"),
         "<MB,MA>", {}, nullptr},
        // v(i) is u(i-1).
        {"equivalenced arrays one element apart",
         program(std::string(arrays) + "\nreal u(10), v(12)\nequivalence (u(1), v(2))",
                 "do i = 2, 10\nu(i) = v(i) + 1\nend do"),
         "<V,U>", {" -1"}, " reason 2220 V U\n"},
        // q(i,j) is p(i,j+1).
        {"equivalenced arrays a column apart",
         program(std::string(arrays) + "\nreal p(10,20), q(10,20)\nequivalence (p(1,2), q(1,1))",
                 "do j = 1, 19\ndo i = 1, 10\np(i,j) = q(i,j)\nend do\nend do"),
         "<Q,P>", {"  1  0"}, nullptr},
        {"equivalenced arrays of other bounds",
         program(std::string(arrays) + "\nreal r(0:9), t(10)\nequivalence (r(0), t(1))",
                 "do i = 1, 10\nr(i-1) = t(i) + 1\nend do"),
         "<T,R>", {"  0"}, nullptr},
        {"equivalenced arrays part of a column apart",
         program(std::string(arrays) + "\nreal p(10,20), q(10,20)\nequivalence (p(3,2), q(1,1))",
                 "do j = 1, 19\ndo i = 1, 10\np(i,j) = q(i,j)\nend do\nend do"),
         "<Q,P>", {"  ?  ?"}, " reason 2210 Q P\n"},
        {"equivalenced arrays of two types",
         program(std::string(arrays) + "\ninteger k(10)\nreal v(12)\nequivalence (k(1), v(1))",
                 "do i = 1, 10\nk(i) = i\nv(i) = 1.0\nend do"),
         "<K,V>", {"  ?"}, " reason 2210 K V\n"},
        // Scalars the iteration sets before the reference stand for their values.
        {"a scalar set from the index", program(scalars, "do i = 2, 100\nk = i - 1\na(i) = a(k) + 1.0\nend do"),
         "<A,A>", {" -1"}, " reason 2217 A A\n"},
        {"scalars set from each other",
         program(scalars, "do i = 1, 100\nk = 2 * i\nm = k + 1\nb(m) = b(k)\nend do"), "<B,B>", {" NU"}, nullptr},
        {"a scalar set after the reference",
         program(scalars, "k = 1\ndo i = 2, 100\na(i) = a(k) + 1.0\nk = i - 1\nend do"), "<A,A>", {"  ?"},
         " reason 2207 A K\n"},
        {"a scalar loaded from an array",
         program(scalars, "do i = 2, 100\nk = idx(i)\na(i) = a(k) + 1.0\nend do"), "<A,A>", {"  ?"},
         " reason 2207 A K\n"},
        {"a scalar set by a division", program(scalars, "do i = 2, 100\nk = i / 2\na(i) = a(k) + 1.0\nend do"),
         "<A,A>", {"  ?"}, " reason 2207 A K\n"},
        {"a scalar set on one branch",
         program(scalars, "do i = 2, 100\nk = i\nif (n > 0) k = i - 1\na(i) = a(k) + 1.0\nend do"), "<A,A>",
         {"  ?"}, " reason 2207 A K\n"},
        {"a call after the scalar is set",
         program(scalars, "do i = 2, 100\nk = i - 1\ncall t(k)\na(i) = a(k) + 1.0\nend do"), "<A,A>", {"  ?"},
         " reason 2207 A K\n"},
        {"a scalar's source changed after it is set",
         program(scalars, "m = 0\ndo i = 2, 100\nk = m\nm = i\na(i) = a(k) + 1.0\nend do"), "<A,A>", {"  ?"},
         " reason 2207 A K\n"},
        // h(k-1,l+1) is g(k-1,l+1); e lies over f.
        {"a host's COMMON array under another name",
         internal_program("integer h(60,60)\ncommon /k/ h",
                          "do k = 2, 60\ndo l = 1, 59\ng(k,l) = h(k-1,l+1) + g(k,l)\nend do\nend do"),
         "<H,G>", {" -1  1"}, nullptr},
        {"a host's COMMON array and another member",
         internal_program("integer h(60,60), e(60,60)\ncommon /k/ h, e",
                          "do k = 2, 60\ndo l = 1, 59\ng(k,l) = e(k-1,l+1) + g(k,l)\nend do\nend do"),
         "<E,G>", {}, nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = compile(c.source);
        EXPECT_EQ(pair_lines(text, c.names), c.values) << c.what << "\n" << text;
        if (c.reason) {
            EXPECT_NE(text.find(c.reason), std::string::npos) << c.what << "\n" << text;
        }
    }
}

// A unit whose arrays are its dummies (before n).
std::string dummy_program(const std::string& dummies, const std::string& declarations, const std::string& nest) {
    return "subroutine s(" + dummies + ", n)\ninteger n, i, j\nreal s1\n" + declarations + "\n" + nest +
           "\nprint *, s1\nend\n";
}

// Elements of dummy arrays of every kind of shape are analysed as a local
// array's; two dummies, or a dummy and storage without aliases, never meet;
// a pointer's elements meet a TARGET dummy's, and each other, as "?".
TEST_F(NestDependencesRun, PairValuesOfDummyArrays) {
    struct Case {
        const char* what;
        std::string source;
        const char* names;                // a type descriptor's name without its address
        std::vector<std::string> values;  // one entry per pair, levels in order
        const char* reason;               // a reason line the dump must hold, or null
    };
    const Case cases[] = {
        {"explicit shape", dummy_program("a", "real a(600)", "do i = 2, 100\na(i) = a(i-1) + 1.0\nend do"), "<A,A>",
         {" -1"}, " reason 2217 A A\n"},
        {"adjustable, even and odd elements",
         dummy_program("b", "real b(n)", "do i = 1, 100\nb(2*i) = b(2*i+1)\nend do"), "<B,B>", {" NU"}, nullptr},
        {"assumed size, two hundred apart", dummy_program("c", "real c(*)", "do i = 1, n\nc(i) = c(i+200)\nend do"),
         "<C,C>", {"  +"}, nullptr},
        {"adjustable rank two, crossed neighbours",
         dummy_program("d", "real d(n,n)", "do j = 2, 59\ndo i = 2, 59\nd(i,j) = d(i-1,j+1)\nend do\nend do"),
         "<D,D>", {"  1 -1"}, " reason 2217 D D\n"},
        {"assumed shape, crossed neighbours",
         dummy_program("e", "real e(:,:)", "do j = 2, 59\ndo i = 2, 59\ne(i,j) = e(i-1,j+1)\nend do\nend do"),
         "<E,E>", {"  1 -1"}, " reason 2217 E E\n"},
        {"assumed shape, odd and even elements",
         dummy_program("e", "real e(:)", "do i = 1, 100, 2\ne(i) = e(i+1)\nend do"), "<E,E>", {" NU"}, nullptr},
        {"two dummies",
         dummy_program("a, b", "real a(600), b(600)", "do i = 2, 100\na(i) = b(i+1)\nb(i) = a(i-1)\nend do"),
         "<A,B>", {" NU", " NU"}, nullptr},
        {"two dummies, each with itself",
         dummy_program("a, b", "real a(600), b(600)", "do i = 2, 100\na(i) = b(i+1)\nb(i) = a(i-1)\nend do"),
         "<B,B>", {"  1"}, nullptr},
        {"a dummy and a COMMON array",
         dummy_program("a", "real a(600), x(600)\ncommon /k/ x", "do i = 2, 100\na(i) = x(i+1)\nx(i) = a(i-1)\nend do"),
         "<A,X>", {" NU", " NU"}, nullptr},
        {"a TARGET dummy and a pointer's elements",
         dummy_program("a, p", "real, target :: a(600)\nreal, pointer :: p(:)", "do i = 2, 100\np(i) = a(i-1)\nend do"),
         "<A,TED>", {"  ?"}, " reason 2206 A\n"},
        {"a dummy without TARGET and a pointer's elements",
         dummy_program("a, p", "real a(600)\nreal, pointer :: p(:)", "do i = 2, 100\np(i) = a(i-1)\nend do"), "<A,TED>",
         {}, nullptr},
        {"a pointer's elements", dummy_program("p", "real, pointer :: p(:)", "do i = 2, 100\np(i) = p(i-1)\nend do"),
         "<TED,TED>", {"  ?"}, " reason 2221\n"},
    };
    static const std::regex descriptor("TED#[0-9a-f]+");
    for (const Case& c : cases) {
        const std::string text = std::regex_replace(compile(c.source), descriptor, "TED");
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
        // One storage, one layout: each element is read and written by one iteration.
        {"equivalenced arrays of one layout", "do i = 1, 60\ndo j = 1, 60\na(i,j) = b(i,j) + 1\nend do\nend do",
         "real a(60,60), b(60,60)\nequivalence (a, b)", true},
        // b(i,j) is a(i-1,j+1).
        {"equivalenced arrays, a crossed dependence",
         "do i = 2, 60\ndo j = 1, 59\na(i,j) = b(i,j) + 1\nend do\nend do",
         "real a(60,60), b(2:61,0:59)\nequivalence (a, b)", false},
        {"equivalenced arrays part of a column apart",
         "do i = 1, 60\ndo j = 1, 59\na(i,j) = b(i,j) + 1\nend do\nend do",
         "real a(60,60), b(60,60)\nequivalence (a(2,1), b(1,1))", false},
        {"COMMON arrays", "do i = 1, 60\ndo j = 1, 60\na(i,j) = b(i,j) + 1\nend do\nend do",
         "real a(60,60), b(60,60)\ncommon /k/ a, b", true},
        {"a COMMON array, a crossed dependence", "do i = 2, 60\ndo j = 1, 59\na(i,j) = a(i-1,j+1)\nend do\nend do",
         "real a(60,60)\ncommon /k/ a", false},
        // An outer loop unrolled by hand: step k, one statement of k - 1 adds.
        {"an outer loop unrolled by hand",
         "do i = 1, 57, 4\ndo j = 1, 60\nb(i,j) = a(i,j) + a(i+1,j) + a(i+2,j) + a(i+3,j)\nend do\nend do", arrays,
         false},
        {"an outer loop of step 3 unrolled by hand",
         "do i = 1, 58, 3\ndo j = 1, 60\nb(i,j) = a(i,j) + a(i+1,j) + a(i+2,j)\nend do\nend do", arrays, true},
        {"an outer loop of step 4 over three adds of a chain",
         "do i = 1, 57, 4\ndo j = 1, 60\nb(i,j) = a(i,j) + a(i+1,j) + a(i+2,j)\nend do\nend do", arrays, true},
        {"an outer loop of step 4 over two statements",
         "do i = 1, 57, 4\ndo j = 1, 60\nb(i,j) = a(i,j) + a(i+1,j)\nb(i+1,j) = a(i+2,j) + a(i+3,j)\nend do\nend do",
         arrays, true},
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

// Perfect nests of three loops reach their best order by exchanges of
// adjacent loops; an exchange stops at a crossed dependence of its two
// levels. The order is read from the loops' increments in the IL after MPA
// (innermost loop first).
TEST_F(NestDependencesRun, InterchangeOfThreeLevelNests) {
    struct Case {
        const char* what;
        const char* nest;
        const char* order;  // DO variables, innermost first
    };
    const Case cases[] = {
        {"reversed order", "do i = 1, 20\ndo j = 1, 20\ndo k = 1, 20\na(i,j,k) = a(i,j,k) + 1\nend do\nend do\nend do",
         "IJK"},
        {"already in order", "do k = 1, 20\ndo j = 1, 20\ndo i = 1, 20\na(i,j,k) = b(i,j,k)\nend do\nend do\nend do",
         "IJK"},
        {"the outer two exchanged",
         "do j = 1, 20\ndo k = 1, 20\ndo i = 1, 20\na(i,j,k) = b(i,j,k)\nend do\nend do\nend do", "IJK"},
        {"the inner two exchanged",
         "do k = 1, 20\ndo i = 1, 20\ndo j = 1, 20\na(i,j,k) = b(i,j,k)\nend do\nend do\nend do", "IJK"},
        // "+ - 0": k moves out (to "0 + -"), i and j keep their order.
        {"a crossed dependence of the outer two",
         "do i = 2, 20\ndo j = 1, 19\ndo k = 1, 20\na(i,j,k) = a(i-1,j+1,k)\nend do\nend do\nend do", "JIK"},
        {"a scalar defined in the body",
         "do i = 1, 20\ndo j = 1, 20\ndo k = 1, 20\ns1 = a(i,j,k)\nb(i,j,k) = s1\nend do\nend do\nend do", "KJI"},
        {"a statement between the loops",
         "do i = 1, 20\ndo j = 1, 20\ns1 = s1 + 1.0\ndo k = 1, 20\na(i,j,k) = a(i,j,k) + 1\nend do\nend do\nend do",
         "KJI"},
    };
    // "add i4 var:$..:("I"...) cnt:..:0x1 var:$..:("I"...)": a DO variable's increment.
    static const std::regex increment(R"re(^; [0-9a-f]+ add +i4 +var:\$[0-9a-f]+:\("([A-Z])".* cnt:\$[0-9a-f]+:i4:0x1 var:)re");
    for (const Case& c : cases) {
        write("t.f90", program("real a(20,20,20), b(20,20,20)\ninteger k", c.nest));
        rzq::testing_support::CompilerOutcome r =
            run_compiler({"-O3", "-Kloop", "-Knounroll", "-zdump=mpa", "-Free", "t.f90"});
        EXPECT_EQ(r.status, 0) << r.output;
        std::string order;
        std::istringstream in(r.output);
        for (std::string l; std::getline(in, l);) {
            std::smatch m;
            if (std::regex_search(l, m, increment)) order += m[1];
        }
        EXPECT_EQ(order, c.order) << c.what << "\n" << r.output;
    }
}

// The interchange log (-zmpa=mj): each compile appends the file's name and
// each nest's DO variables, outermost first, after interchange; without the
// letter there is none, and a folder in the log's place loses the log, not
// the compile.
TEST_F(NestDependencesRun, InterchangeLogListsEachNestsVariables) {
    const std::string source = program("real a(60,60)",
                                       "do i = 1, 60\ndo j = 1, 60\na(i,j) = a(i,j) + 1\nend do\nend do\n"
                                       "do j = 1, 60\na(1,j) = 0\nend do");
    compile(source, "-zmpa=mj");
    compile(source, "-zmpa=mj");
    std::ifstream in(dir_ / "loop_opt_debug_file");
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string one = "******** file : t.f90 \nInterchanged. line : 7\nIndex  :  j\nIndex  :  i\n\n"
                            "Interchanged. line : 11\nIndex  :  j\n\n\n";
    EXPECT_EQ(log, one + one);
    std::filesystem::remove(dir_ / "loop_opt_debug_file");
    compile(source, "-Ef");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "loop_opt_debug_file"));
    std::filesystem::create_directory(dir_ / "loop_opt_debug_file");
    const std::string text = compile(source, "-zmpa=mj");
    EXPECT_NE(text.find("Encountered 0 errors"), std::string::npos) << text;
}

}  // namespace
