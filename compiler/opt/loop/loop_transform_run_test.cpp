// Loop fusion and distribution of compiled DO loops, seen in the regions
// after MPA (unrolling off), in message 8210 (-Ef) and in the trace of
// -zmpa=mi8.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class LoopTransformRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source, std::vector<std::string> options) {
        write("t.f90", source);
        std::vector<std::string> args{"-O3",       "-Kloop",     "-Knounroll", "-Ef",
                                      "-zmpa=mi8", "-zdump=mpa", "-Free",      "t.f90"};
        args.insert(args.begin(), options.begin(), options.end());
        rzq::testing_support::CompilerOutcome r = run_compiler(args);
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
};

// The loops of the regions dumped after MPA: every region but each unit's root.
int loops_left(const std::string& text) {
    int n = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("scr:scr(", 0) == 0) ++n;
        if (l == "%% scr graph") --n;
    }
    return n;
}

int messages(const std::string& text) {
    int n = 0;
    for (std::size_t at = text.find("rzq8210i-i"); at != std::string::npos; at = text.find("rzq8210i-i", at + 1)) ++n;
    return n;
}

std::string unit(const std::string& declarations, const std::string& body) {
    return "subroutine s(k)\ninteger k, i, j, n\nreal a(0:101), b(0:101), t\n" + declarations + "\nsave\nn = k\n" +
           body + "\nprint *, a(3), b(5), t\nend\nsubroutine u(x)\nreal x\nx = x + 1\nend\n";
}

// The body's first DO statement is at line 7, as in unit().
std::string internal_unit(const std::string& body) {
    return "subroutine s\nreal a(0:101); common /k/ a\ncall t\ncontains\nsubroutine t\n"
           "real b(0:101), c(100); integer i; common /k/ b\n" +
           body + "\nprint *, c(5)\nend subroutine\nend\n";
}

TEST_F(LoopTransformRun, FusionOfAdjacentLoopsOverOneRange) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> options;
        int loops;  // loops left
        bool fused;
    };
    const std::vector<std::string> fuse{"-Kfuse"};
    const std::string first = "do i = 1, 100\na(i) = i\nend do\n";
    const Case cases[] = {
        {"independent bodies", unit("", first + "do i = 1, 100\nb(i) = 2*i\nend do"), fuse, 1, true},
        {"an element written later", unit("", first + "do i = 1, 100\nb(i) = a(i+1)\nend do"), fuse, 2, false},
        {"an element written before", unit("", first + "do i = 1, 100\nb(i) = a(i-1)\nend do"), fuse, 1, true},
        {"overwritten behind the first loop's reads",
         unit("", "do i = 1, 100\nb(i) = a(i-1)\nend do\ndo i = 1, 100\na(i) = 3\nend do"), fuse, 2, false},
        {"a user call", unit("", "do i = 1, 100\ncall u(a(i))\nend do\ndo i = 1, 100\nb(i) = a(i)\nend do"), fuse,
         2, false},
        {"a square root", unit("", "do i = 1, 100\na(i) = sqrt(real(i))\nend do\ndo i = 1, 100\nb(i) = a(i)\nend do"),
         fuse, 1, true},
        {"another range", unit("", first + "do i = 1, 99\nb(i) = a(i)\nend do"), fuse, 2, false},
        {"a bound known at run time", unit("", "do i = 1, n\na(i) = i\nend do\ndo i = 1, n\nb(i) = a(i)\nend do"),
         fuse, 1, true},
        {"steps of -1 over a bound known at run time",
         unit("", "do i = n, 1, -1\na(i) = i\nend do\ndo i = n, 1, -1\nb(i) = a(i+1)\nend do"), fuse, 1, true},
        {"steps of -1, an element written later",
         unit("", "do i = n, 1, -1\na(i) = i\nend do\ndo i = n, 1, -1\nb(i) = a(i-1)\nend do"), fuse, 2, false},
        // Trip counts known at run time of steps other than 1 or -1.
        {"steps of 2 over a bound known at run time",
         unit("", "do i = 1, n, 2\na(i) = i\nend do\ndo i = 1, n, 2\nb(i) = a(i)\nend do"), fuse, 1, true},
        {"steps of 2, an element the first loop never writes",
         unit("", "do i = 1, n, 2\na(i) = i\nend do\ndo i = 1, n, 2\nb(i) = a(i+1)\nend do"), fuse, 1, true},
        {"steps of 2, an element written later",
         unit("", "do i = 1, n, 2\na(i) = i\nend do\ndo i = 1, n, 2\nb(i) = a(i+2)\nend do"), fuse, 2, false},
        {"steps of -2 over a bound known at run time",
         unit("", "do i = n, 1, -2\na(i) = i\nend do\ndo i = n, 1, -2\nb(i) = a(i+2)\nend do"), fuse, 1, true},
        {"steps of 3 from a quotient, two DO variables",
         unit("", "do i = n / 4, n, 3\na(i) = i\nend do\ndo j = n / 4, n, 3\nb(j) = a(j) + j\nend do"), fuse, 1,
         true},
        {"steps of 2 and 3", unit("", "do i = 1, n, 2\na(i) = i\nend do\ndo i = 1, n, 3\nb(i) = 2*i\nend do"),
         fuse, 2, false},
        {"steps of 2, trip counts that differ",
         unit("", "do i = 1, n, 2\na(i) = i\nend do\ndo i = 1, n - 1, 2\nb(i) = 2*i\nend do"), fuse, 2, false},
        {"steps of 2, ends of two variables",
         unit("", "do i = 1, n, 2\na(i) = i\nend do\ndo i = 1, k, 2\nb(i) = 2*i\nend do"), fuse, 2, false},
        {"steps of 2, starts that differ",
         unit("", "do i = 1, n, 2\na(i) = i\nend do\ndo i = 2, n + 1, 2\nb(i) = 2*i\nend do"), fuse, 2, false},
        // Turned round first, which keeps the forms of its bounds.
        {"a loop run back over a bound known at run time",
         unit("", "do i = 1, n\na(i) = i\nend do\ndo i = n, 1, -1\nb(i) = a(i) * 2\nend do"),
         {"-Kfuse", "-zmpa=RevLoop:exec:inner"}, 1, true},
        {"a statement between", unit("", first + "a(50) = -1\ndo i = 1, 100\nb(i) = a(i)\nend do"), fuse, 2,
         false},
        {"a scalar of the first loop read by the second",
         unit("", "do i = 1, 100\nt = a(i)\nend do\ndo i = 1, 100\nb(i) = t\nend do"), fuse, 2, false},
        {"a dummy scalar of the first loop read by the second",
         unit("", "do i = 1, 100\nk = i\na(i) = k\nend do\ndo i = 1, 100\nb(i) = k\nend do"), fuse, 2, false},
        // Two DO variables: the second body counts with the first one.
        {"another loop variable", unit("", "do j = 1, 100\na(j) = j\nend do\ndo i = 1, 100\nb(i) = a(i)\nend do"),
         fuse, 1, true},
        {"another loop variable, an element written later",
         unit("", "do j = 1, 100\na(j) = j\nend do\ndo i = 1, 100\nb(i) = a(i+1)\nend do"), fuse, 2, false},
        {"another loop variable, an element written before",
         unit("", "do j = 1, 100\na(j) = j\nend do\ndo i = 1, 100\nb(i) = a(i-1)\nend do"), fuse, 1, true},
        {"another loop variable, a bound known at run time",
         unit("", "do j = 1, n\na(j) = j\nend do\ndo i = 1, n\nb(i) = a(i)\nend do"), fuse, 1, true},
        {"the first loop's variable read by the second",
         unit("", "do j = 1, 100\na(j) = j\nend do\ndo i = 1, 100\nb(i) = a(i) + j\nend do"), fuse, 2, false},
        {"the second loop's variable read by the first",
         unit("", "do j = 1, 100\na(j) = i\nend do\ndo i = 1, 100\nb(i) = a(i)\nend do"), fuse, 2, false},
        {"another loop variable over equivalenced arrays",
         unit("real e(100), f(100)\nequivalence (e, f)",
              "do j = 1, 99\ne(j) = j\nend do\ndo i = 1, 99\nf(i+1) = 2\nend do"),
         fuse, 2, false},
        {"equivalenced arrays",
         unit("real e(100), f(100)\nequivalence (e, f)",
              "do i = 1, 99\ne(i) = i\nend do\ndo i = 1, 99\nf(i+1) = 2\nend do"),
         fuse, 2, false},
        {"two COMMON arrays", unit("real x(0:101), y(0:101); common /k/ x, y",
                                   "do i = 1, 100\nx(i) = i\nend do\ndo i = 1, 100\ny(i) = x(i-1)\nend do"),
         fuse, 1, true},
        {"a COMMON array, an element written later",
         unit("real x(0:101), y(0:101); common /k/ x, y",
              "do i = 1, 100\nx(i) = i\nend do\ndo i = 1, 100\ny(i) = x(i+1)\nend do"),
         fuse, 2, false},
        // v(i) is u(i-1).
        {"equivalenced arrays one element apart, an element written before",
         unit("real u(0:101), v(0:102); equivalence (u(0), v(1))",
              "do i = 1, 100\nu(i) = i\nend do\ndo i = 1, 100\nb(i) = v(i)\nend do"),
         fuse, 1, true},
        {"equivalenced arrays one element apart, an element written later",
         unit("real u(0:101), v(0:102); equivalence (u(0), v(1))",
              "do i = 1, 100\nu(i) = i\nend do\ndo i = 1, 100\nb(i) = v(i+2)\nend do"),
         fuse, 2, false},
        // An internal procedure's name for its host's COMMON array.
        {"a host's COMMON array, an element written later",
         internal_unit("do i = 1, 100\na(i) = i\nend do\ndo i = 1, 100\nc(i) = b(i+1)\nend do"), fuse, 2, false},
        {"a host's COMMON array, an element written before",
         internal_unit("do i = 1, 100\na(i) = i\nend do\ndo i = 1, 100\nc(i) = b(i-1)\nend do"), fuse, 1, true},
        {"a pointer to the first loop's array, an element written later",
         unit("real, target :: x(0:101); real, pointer :: pp(:)",
              "pp => x\ndo i = 1, 100\nx(i) = i\nend do\ndo i = 1, 100\nb(i) = pp(i+1)\nend do"),
         fuse, 2, false},
        {"two inner loops", unit("", "do j = 1, 3\n" + first + "do i = 1, 100\nb(i) = a(i) + j\nend do\nend do"),
         fuse, 2, true},
        {"without the option", unit("", first + "do i = 1, 100\nb(i) = 2*i\nend do"), {}, 2, false},
        {"the MPA letter F", unit("", first + "do i = 1, 100\nb(i) = 2*i\nend do"), {"-zmpa=F"}, 1, true},
        {"LF naming the unit", unit("", first + "do i = 1, 100\nb(i) = 2*i\nend do"), {"-Kfuse", "-zmpa=LF:S"}, 1,
         true},
        {"LF naming another unit", unit("", first + "do i = 1, 100\nb(i) = 2*i\nend do"), {"-Kfuse", "-zmpa=LF:U"},
         2, false},
        {"the MPA letter w2", unit("", first + "do i = 1, 100\nb(i) = 2*i\nend do"), {"-Kfuse", "-zmpa=w2"}, 2,
         false},
    };
    for (const Case& c : cases) {
        const std::string text = compile(c.source, c.options);
        EXPECT_EQ(loops_left(text), c.loops) << c.what << "\n" << text;
        EXPECT_EQ(messages(text), c.fused ? 1 : 0) << c.what << "\n" << text;
        // At the first DO statement, naming the second one's line.
        if (c.fused && c.source.find("do j = 1, 3") == std::string::npos) {
            EXPECT_NE(text.find("line 7: This loop and the loop at line 10 were fused."), std::string::npos)
                << c.what << "\n" << text;
        }
    }
}

}  // namespace

namespace {

// Two nests over one range fuse at the outer level, then their inner loops;
// the outer fusion is refused when an outer iteration reads what a later one
// of the first nest writes.
TEST_F(LoopTransformRun, FusionOfNestsLevelByLevel) {
    const std::string decl = "real c(0:11,0:11), d(0:11,0:11)";
    const std::string first = "do j = 1, 10\ndo i = 1, 10\nc(i,j) = i\nend do\nend do\n";
    const std::string same = unit(decl, first + "do j = 1, 10\ndo i = 1, 10\nd(i,j) = c(i,j)\nend do\nend do");
    std::string text = compile(same, {"-Kfuse"});
    EXPECT_EQ(loops_left(text), 2) << text;
    EXPECT_EQ(messages(text), 2) << text;
    const std::string ahead = unit(decl, first + "do j = 1, 10\ndo i = 1, 10\nd(i,j) = c(i,j+1)\nend do\nend do");
    text = compile(ahead, {"-Kfuse"});
    EXPECT_EQ(loops_left(text), 4) << text;
    EXPECT_EQ(messages(text), 0) << text;
}

// Fusion, interchange and reverse rotation leave their mark in the loop
// descriptors, which the loop-msg lines report.
TEST_F(LoopTransformRun, TransformedLoopsCarryTheirMarkInTheirDescriptors) {
    const struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> options;
        const char* line;  // empty: no such line
    } cases[] = {
        {"fused", unit("", "do j = 1, 100\na(j) = j\nend do\ndo i = 1, 100\nb(i) = a(i)\nend do\nprint *, i"),
         {"-Kfuse"}, "line 7: The loop was fused."},
        {"not fused", unit("", "do j = 1, 100\na(j) = j\nend do\ndo i = 1, 100\nb(i) = a(i+1)\nend do"),
         {"-Kfuse"}, ""},
        {"interchanged",
         unit("real c(10,10)", "do i = 1, 10\ndo j = 1, 10\nc(i,j) = c(i,j) + 1\nend do\nend do"), {},
         "line 8: The loop indexes were exchanged."},
        {"rotated", unit("", "do i = 1, 10\na(i) = i\nend do\ndo i = 1, 10\nb(i) = a(i) * 2\nend do"),
         {"-zmpa=RevLoop:exec:inner"}, "line 7: The rotation of the loop was reversed."},
    };
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        options.push_back("-zmpa=Aloop-msg");
        const std::string text = compile(c.source, options);
        for (const char* mark : {"was fused", "indexes were exchanged", "rotation of the loop was reversed"}) {
            const bool wanted = std::string(c.line).find(mark) != std::string::npos;
            EXPECT_EQ(text.find(mark) != std::string::npos, wanted) << c.what << " " << mark << "\n" << text;
        }
        if (*c.line) {
            EXPECT_NE(text.find(c.line), std::string::npos) << c.what << "\n" << text;
        }
    }
}

std::string nest_unit(const std::string& nest) {
    return "subroutine s()\ninteger i, j, k, m\nreal a(0:11,0:11), b(10,10,10), t\nsave\n" + nest +
           "\nprint *, a(3,4), b(5,4,3), t\nend\n";
}

TEST_F(LoopTransformRun, DistributionOfStatementsInFrontOfAnInnerLoop) {
    struct Case {
        const char* what;
        std::string source;
        int loops;  // loops left
        bool split;
        const char* option = "-zmpa=LD:S";  // restricted to the unit
    };
    const std::string inner = "do k = 1, 10\nb(k,j,i) = ";
    const Case cases[] = {
        {"three loops",
         nest_unit("do i = 1, 10\ndo j = 1, 10\na(i,j) = i - j\n" + inner + "a(i,j) + k\nend do\nend do\nend do"), 5,
         true},
        {"four loops",
         nest_unit("do m = 1, 2\ndo i = 1, 10\ndo j = 1, 10\na(i,j) = i - j\n" + inner +
              "a(i,j) + k\nend do\nend do\nend do\nend do"),
         4, false},
        {"an element the statements write later",
         nest_unit("do i = 1, 10\ndo j = 1, 10\na(i,j) = i - j\n" + inner + "a(i,j+1) + k\nend do\nend do\nend do"), 3,
         false},
        {"an element the statements wrote before",
         nest_unit("do i = 1, 10\ndo j = 1, 10\na(i,j) = i - j\n" + inner + "a(i,j-1) + k\nend do\nend do\nend do"), 5,
         true},
        {"a scalar the inner loop sets",
         nest_unit("do i = 1, 10\ndo j = 1, 10\na(i,j) = t\n" + inner + "k\nt = t + 1\nend do\nend do\nend do"), 3,
         false},
        {"two loops", nest_unit("do j = 1, 10\na(j,1) = j\ndo k = 1, 10\nb(k,j,1) = a(j,1)\nend do\nend do"), 3, true},
        {"a statement after the inner loop",
         nest_unit("do j = 1, 10\na(j,1) = j\ndo k = 1, 10\nb(k,j,1) = a(j,1)\nend do\na(j,2) = 0\nend do"), 2, false},
    };
    for (const Case& c : cases) {
        const std::string text = compile(c.source, {c.option});
        EXPECT_EQ(loops_left(text), c.loops) << c.what << "\n" << text;
        EXPECT_EQ(text.find("Loop distribution. line: ") != std::string::npos, c.split) << c.what << "\n" << text;
    }
}

}  // namespace
