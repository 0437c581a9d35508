// Optimisation-control lines through the built rzq_comp: the records each
// valid line leaves (the "pud-ocl" lines of -zdump=ffe), the message each
// invalid one gets, the compile going on, and what the optimizer's control
// tables answer per unit and per loop (the "OCT" lines of -zmpa=Z8000).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class OclLinesRun : public rzq::testing_support::CompilerRunFixture {
protected:
    rzq::testing_support::CompilerOutcome compile(const std::string& source, bool enabled = true) {
        write("t.f90", source);
        // Optimisation-control lines are honoured when the unit is optimized.
        std::vector<std::string> args = {"-O3", "-Free", "-zdump=ffe", "t.f90"};
        if (enabled) args.push_back("-Kocl");
        return run_compiler(args);
    }
    // The "OCT" lines of the control tables, compiled with the options.
    std::string answers(const std::string& source, const std::string& options) {
        write("t.f90", source);
        const auto r = run_compiler({"-O3", "-Free", "-Kocl," + options, "-zmpa=Z8000", "t.f90"});
        EXPECT_EQ(r.status, 0) << r.output;
        std::string out;
        const std::regex line("(OCT [^\n]*\n)");
        for (auto i = std::sregex_iterator(r.output.begin(), r.output.end(), line); i != std::sregex_iterator(); ++i)
            out += (*i)[1].str();
        return out;
    }
    // The "pud-ocl" lines with their addresses taken out.
    static std::string records(const std::string& out) {
        std::string r;
        const std::regex line("pud-ocl:([A-Z]+)\\([0-9a-f]+\\)([^\n]*)\n");
        for (auto i = std::sregex_iterator(out.begin(), out.end(), line); i != std::sregex_iterator(); ++i)
            r += (*i)[1].str() + (*i)[2].str() + "\n";
        return r;
    }
};

// A loop body: the lines stand before its DO statement.
std::string before_loop(const std::string& lines) {
    return "program p\ninteger :: i, n, a(10), b(10)\nparameter (n = 4)\n" + lines +
           "do i = 1, 10\na(i) = i\nb(i) = i\nend do\nprint *, a(3)\nend\n";
}

struct Valid {
    const char* lines;
    const char* records;
};

TEST_F(OclLinesRun, ValidLinesLeaveTheirRecords) {
    const Valid cases[] = {
        {"!ocl unroll(4)\n", "DOC flags=0x00 taken=1\nDCL code=29 scope=1 flags=0x02 operands=1 4\n"},
        {"!OCL UNROLL('full')\n", "DOC flags=0x00 taken=1\nDCL code=76 scope=1 flags=0x02 operands=0\n"},
        {"!ocl unroll(n)\n", "DOC flags=0x00 taken=1\nDCL code=29 scope=1 flags=0x22 operands=1 N\n"},
        {"*vocl loop,dopt(vl(64),noidx)\n",
         "DOC flags=0x00 taken=1\nDCL code=22 scope=1 flags=0x00 operands=1 64\n"
         "DCL code=27 scope=1 flags=0x00 operands=0\n"},
        {"!ocl repeat\n", "DOC flags=0x00 taken=1\nDCL code=2 scope=1 flags=0x02 operands=3 0 0 0\n"},
        {"!ocl repeat(2, 3)\n", "DOC flags=0x00 taken=1\nDCL code=2 scope=1 flags=0x02 operands=3 2 3 0\n"},
        {"!ocl vect, vect(16), tiling(8), noalias\n",
         "DOC flags=0x00 taken=1\nDCL code=191 scope=1 flags=0x02 operands=0\n"
         "DCL code=191 scope=1 flags=0x02 operands=1 16\nDCL code=174 scope=1 flags=0x02 operands=1 8\n"
         "DCL code=84 scope=1 flags=0x02 operands=0\n"},
        // Patterns that match nothing after a plain name go.
        {"!ocl noalias(a, b*), independent(f, ?x)\n",
         "DOC flags=0x00 taken=1\nDCL code=84 scope=1 flags=0x02 operands=1 A\n"
         "DCL code=92 scope=1 flags=0x02 operands=1 F\n"},
        {"!ocl i > 5, i .le. n\n",
         "DOC flags=0x00 taken=1\nDCL code=12 scope=1 flags=0x02 relation=5 operands=2 I 5\n"
         "DCL code=12 scope=1 flags=0x02 relation=2 operands=2 I N\n"},
        {"!ocl loopslice(cyclic, 2), loopslice(block)\n",
         "DOC flags=0x00 taken=1\nDCL code=184 scope=1 flags=0x02 operands=1 2\n"
         "DCL code=183 scope=1 flags=0x02 operands=0\n"},
        {"!ocl obesw('ab'), pi(a), ixodr(a, b)\n",
         "DOC flags=0x00 taken=1\nDCL code=241 scope=1 flags=0x02 operands=1 'ab'\n"
         "DCL code=192 scope=1 flags=0x02 operands=1 A\nDCL code=83 scope=1 flags=0x02 operands=2 A B\n"},
        // Two lines before one statement share one container.
        {"*vocl loop,serial\n*vocl loop,nounroll\n",
         "DOC flags=0x00 taken=1\nDCL code=69 scope=1 flags=0x00 operands=0\n"
         "DCL code=30 scope=1 flags=0x00 operands=0\n"},
        // A fusion region opened and closed before one statement is empty.
        {"*vocl loop,arrayfusion,endarrayfusion\n", "DOC flags=0x00 taken=1\n"},
        {"*vocl loop,arrayfusion\n", "DOC flags=0x10 taken=1\n"},
    };
    for (const Valid& c : cases) {
        const auto r = compile(before_loop(c.lines));
        EXPECT_EQ(r.status, 0) << c.lines << r.output;
        EXPECT_EQ(r.output.find("rzq12"), std::string::npos) << c.lines << r.output;
        EXPECT_EQ(records(r.output), c.records) << c.lines;
    }
}

struct Expansion {
    const char* lines;
    const char* records;
};

// Operand patterns become the names they match: "*" one or more
// characters, "?" exactly one; variables of the unit and its host (in the
// order of the unit's entity list, newest first), procedures the unit
// calls, COMMON members for SAFE.
TEST_F(OclLinesRun, PatternsBecomeTheNamesTheyMatch) {
    const std::string head = "program p\ninteger :: a, ab, abc, xb, b, c1, c2, i\ncommon /blk/ c1\n";
    const std::string tail = "do i = 1, 2\na = i\nend do\ncall sub1\ncall sub2\ncall other\n"
                             "print *, a, ab, abc, xb, b, c1, c2\ncontains\nsubroutine inner\n"
                             "integer :: q, k\n!ocl noalias(a*, q)\ndo k = 1, 2\nq = k\nend do\nab = q\n"
                             "end subroutine\nend\n"
                             "subroutine sub1\nend\nsubroutine sub2\nend\nsubroutine other\nend\n";
    const Expansion cases[] = {
        {"!ocl noalias(a*)\n", "DCL code=84 scope=1 flags=0x02 operands=2 ABC AB\n"},
        {"!ocl noalias(a?)\n", "DCL code=84 scope=1 flags=0x02 operands=1 AB\n"},
        {"!ocl noalias(?b)\n", "DCL code=84 scope=1 flags=0x02 operands=2 XB AB\n"},
        {"!ocl noalias(*b)\n", "DCL code=84 scope=1 flags=0x02 operands=2 XB AB\n"},
        {"!ocl noalias(b, a*, c2)\n", "DCL code=84 scope=1 flags=0x02 operands=4 B ABC AB C2\n"},
        {"!ocl independent(sub*)\n", "DCL code=92 scope=1 flags=0x02 operands=2 SUB2 SUB1\n"},
        {"*vocl loop,safe(c*)\n", "DCL code=245 scope=1 flags=0x00 operands=1 C1\n"},
    };
    for (const Expansion& c : cases) {
        const auto r = compile(head + c.lines + tail);
        EXPECT_EQ(r.status, 0) << c.lines << r.output;
        EXPECT_EQ(r.output.find("rzq12"), std::string::npos) << c.lines << r.output;
        // The internal procedure's pattern matches the host's AB and ABC.
        EXPECT_EQ(records(r.output), std::string("DOC flags=0x00 taken=1\n") + c.records +
                                         "DOC flags=0x00 taken=1\n"
                                         "DCL code=84 scope=1 flags=0x02 operands=3 ABC AB Q\n")
            << c.lines;
    }
}

// A leading pattern that matches nothing withdraws its item (1202); the
// line's other items stay.
TEST_F(OclLinesRun, AnUnmatchedLeadingPatternDropsItsItem) {
    const auto r = compile(before_loop("!ocl noalias(zz*, a), temp(b)\n"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("rzq1202i-w  \"t.f90\", line 4, column 1: "), std::string::npos) << r.output;
    EXPECT_EQ(records(r.output), "DOC flags=0x00 taken=1\nDCL code=7 scope=1 flags=0x02 operands=1 B\n");
}

TEST_F(OclLinesRun, ALineBeforeAUnitHasTheWholeUnitAsItsScope) {
    const auto r = compile("!ocl noeval, unroll(2)\nprogram p\ninteger :: k\nk = 1\nprint *, k\nend\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(records(r.output), "DCL code=5 scope=0 flags=0x02 operands=0\n"
                                 "DCL code=29 scope=0 flags=0x02 operands=1 2\n");
}

TEST_F(OclLinesRun, LinesAreCommentsUnlessEnabled) {
    const auto r = compile(before_loop("!ocl unroll(4)\n!ocl bogus\n"), false);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(records(r.output), "");
    EXPECT_EQ(r.output.find("rzq12"), std::string::npos) << r.output;
}

struct Placed {
    const char* source;
    int message_line;   // 0: none
    const char* records;
};

// FE2 checks each line's specifiers where they apply: in a loop before a
// DO, in an array statement before an assignment of arrays, else in the
// statement; one not allowed there is 1202 at its line.
TEST_F(OclLinesRun, LinesBeforeOtherStatementsAreCheckedWhereTheyApply) {
    const std::string head = "program p\ninteger :: i, a(4), b(4), x\n";
    const std::string tail = "print *, a, x\nend\n";
    const Placed cases[] = {
        {"!ocl unroll(4)\nx = 1\n", 3, "DOC flags=0x00 taken=1\nDCL code=29 scope=1 flags=0x12 operands=1 4\n"},
        {"!ocl noeval\nx = 1\n", 3, "DOC flags=0x00 taken=1\nDCL code=5 scope=1 flags=0x12 operands=0\n"},
        {"!ocl noeval\na = b + 1\n", 0, "DOC flags=0x40 taken=1\nDCL code=5 scope=1 flags=0x02 operands=0\n"},
        {"x = 1\n*vocl stmt,if(40)\nif (x > 0) x = 2\n", 0,
         "DOC flags=0x00 taken=1\nDCL code=9 scope=2 flags=0x00 operands=1 40\n"},
        {"*vocl stmt,nounroll\ndo i = 1, 4\na(i) = i\nend do\n", 3,
         "DOC flags=0x00 taken=1\nDCL code=30 scope=2 flags=0x10 operands=0\n"},
        {"!ocl if(40)\ndo i = 1, 4\na(i) = i\nend do\n", 3,
         "DOC flags=0x00 taken=1\nDCL code=9 scope=1 flags=0x12 operands=1 40\n"},
    };
    for (const Placed& c : cases) {
        const auto r = compile(head + "b = 1\n" + c.source + tail);
        EXPECT_EQ(r.status, 0) << c.source << r.output;
        if (c.message_line) {
            const std::string message = "rzq1202i-w  \"t.f90\", line " + std::to_string(c.message_line + 1) + ": ";
            EXPECT_NE(r.output.find(message), std::string::npos) << c.source << r.output;
        } else {
            EXPECT_EQ(r.output.find("rzq12"), std::string::npos) << c.source << r.output;
        }
        EXPECT_EQ(records(r.output), c.records) << c.source;
    }
}

struct Invalid {
    const char* lines;
    int number;
    const char* records;   // what stays of the line
};

TEST_F(OclLinesRun, InvalidLinesGetTheirMessageAndTheCompileGoesOn) {
    const Invalid cases[] = {
        {"*vocl unroll(4)\n", 1201, ""},
        {"*vocl\n", 1201, ""},
        {"*vocl loop(unroll)\n", 1202, ""},
        {"*vocl total,noeval\n", 1205, ""},
        {"!ocl frobnicate\n", 1202, "DOC flags=0x00 taken=1\n"},
        {"!ocl\n", 1202, "DOC flags=0x00 taken=1\n"},
        {"!ocl unroll\n", 1202, "DOC flags=0x00 taken=1\n"},
        {"!ocl unroll(-1)\n", 1202, "DOC flags=0x00 taken=1\n"},
        {"!ocl unroll(i)\n", 1202, "DOC flags=0x00 taken=1\n"},
        {"!ocl vect(256)\n", 1202, "DOC flags=0x00 taken=1\n"},
        {"!ocl vect(0)\n", 1202, "DOC flags=0x00 taken=1\n"},
        {"!ocl ixodr\n", 1202, "DOC flags=0x00 taken=1\n"},
        {"*vocl loop,novrec(a)\n", 1202, "DOC flags=0x00 taken=1\n"},
        {"!ocl endarrayfusion\n", 1202, "DOC flags=0x00 taken=1\n"},
        {"!ocl dopt(vl(4),bogus)\n", 1202, "DOC flags=0x00 taken=1\nDCL code=22 scope=1 flags=0x02 operands=1 4\n"},
        // Records made before the error stay.
        {"!ocl noeval, unroll(4) x\n", 1202, "DOC flags=0x00 taken=1\nDCL code=5 scope=1 flags=0x02 operands=0\n"},
    };
    for (const Invalid& c : cases) {
        const auto r = compile(before_loop(c.lines));
        EXPECT_EQ(r.status, 0) << c.lines << r.output;
        const std::string message = "rzq" + std::to_string(c.number) + "i-w  \"t.f90\", line 4: ";
        EXPECT_NE(r.output.find(message), std::string::npos) << c.lines << r.output;
        EXPECT_NE(r.output.find("Encountered 0 errors, 1 warning"), std::string::npos) << c.lines << r.output;
        EXPECT_EQ(records(r.output), c.records) << c.lines;
    }
}

TEST_F(OclLinesRun, BlockDataAndModuleRefuseTheirLines) {
    auto r = compile("block data b\ncommon /c/ k\n!ocl noeval\ndata k /1/\nend\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("rzq1206i-w  \"t.f90\", line 3: "), std::string::npos) << r.output;
    r = compile("module m\ninteger :: k\ncontains\nsubroutine s\n!ocl safe(k)\nk = 1\nend subroutine\n"
                "end module\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("rzq1208i-w  \"t.f90\", line 5: "), std::string::npos) << r.output;
}

// A loop's line decides for the loop and the loops inside it; a loop
// without a line of its own answers as its unit.
TEST_F(OclLinesRun, LoopLinesGiveTheirLoopsOwnAnswers) {
    const std::string source = "!ocl noeval\nprogram p\ninteger :: i, j, k, a(10)\n"
                               "!ocl eval, unroll(4)\ndo i = 1, 10\ndo j = 1, 2\na(i) = i + j\nend do\nend do\n"
                               "!ocl nopreex\ndo k = 1, 10\na(k) = a(k) + 1\nend do\n"
                               "do while (k > 3)\nk = k - 1\nend do\nprint *, a(3), k\nend\n";
    EXPECT_EQ(answers(source, "preex"), "OCT unit P: eval=0 preex=1 reciprocal=0 unroll=yes\n"
                                         "OCT loop level 1 (line 4): eval=1 preex=1 reciprocal=0 unroll=4\n"
                                         "OCT loop level 2 (in line 4): eval=1 preex=1 reciprocal=0 unroll=4\n"
                                         "OCT loop level 1 (line 10): eval=0 preex=0 reciprocal=0 unroll=yes\n"
                                         "OCT loop level 1 (unit): eval=0 preex=1 reciprocal=0 unroll=yes\n");
}

// Each unit of a source answers from its own options (option lines before
// it) and its own whole-unit lines.
TEST_F(OclLinesRun, EachUnitAnswersFromItsOwnOptionsAndLines) {
    const std::string body = "real :: a(4)\na(1) = a(2)\nend\n";
    const std::string source = "@PROCESS XOPT(NOEVAL)\nsubroutine s1(a)\n" + body +
                               "@PROCESS XOPT(PREEX)\nsubroutine s2(a)\n" + body +
                               "!ocl noeval, frecipro\nsubroutine s3(a)\n" + body + "subroutine s4(a)\n" + body;
    EXPECT_EQ(answers(source, "eval"), "OCT unit S1: eval=0 preex=0 reciprocal=0 unroll=yes\n"
                                        "OCT unit S2: eval=1 preex=1 reciprocal=0 unroll=yes\n"
                                        "OCT unit S3: eval=0 preex=0 reciprocal=1 unroll=yes\n"
                                        "OCT unit S4: eval=1 preex=0 reciprocal=0 unroll=yes\n");
}

}  // namespace
