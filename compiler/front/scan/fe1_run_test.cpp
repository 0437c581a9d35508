// FE1 through the built rzq_comp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {


class Fe1Run : public rzq::testing_support::CompilerRunFixture {
protected:
    // Compiles source as t.f90 with the options; standard output and error.
    std::string compile(const std::string& source, const std::vector<std::string>& options) {
        write("t.f90", source);
        std::vector<std::string> args = options;
        args.push_back("t.f90");
        return run_compiler(args).output;
    }
};

TEST_F(Fe1Run, UnitWithoutEndGetsOneMessage) {
    std::string out = compile("program p\nx = 1\n", {"-Free"});
    // A warning alone: the assembler text on standard output is complete,
    // with the unit's code, and the message is given once.
    const std::string message = "Fortran error message:\n"
                                "  rzq1026i-w  \"t.f90\", line 1: The END statement is missing; one is assumed.\n";
    EXPECT_EQ(out.rfind(".386\n.model FLAT\n", 0), 0u) << out;
    EXPECT_NE(out.find("_MAIN__ ENDP\n"), std::string::npos) << out;
    const std::size_t at = out.find(message);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find(message, at + 1), std::string::npos) << out;
    const std::string tail = "END\nEncountered 0 errors, 1 warning, 0 informations in file t.f90.\n";
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), tail.size())), tail) << out;
}

TEST_F(Fe1Run, LineFlagsAndOrderMessagesAtTheirLines) {
    std::string out = compile("program p\nx = 1\ninteger k\nreturn\nend\n", {"-Free"});
    EXPECT_NE(out.find("\"t.f90\", line 3: A specification statement follows"), std::string::npos) << out;
    EXPECT_NE(out.find("rzq1308i-w  \"t.f90\", line 4:"), std::string::npos) << out;
}

TEST_F(Fe1Run, ContainedProcedureWithoutHeader) {
    std::string out = compile("module m\ncontains\ninteger k\nend\nend\n", {"-Free"});
    EXPECT_NE(out.find("rzq1313i-w  \"t.f90\", line 3:"), std::string::npos) << out;
    EXPECT_EQ(out.find("rzq1026"), std::string::npos) << out;
}

TEST_F(Fe1Run, DeveloperSkipOfAnExternalProcedureBody) {
    std::string out = compile("subroutine s\nx = 1\ninteger k\nend\n", {"-Free", "-zffe=e"});
    EXPECT_NE(out.find("rzq1130i-s  \"t.f90\", line 1: SUBROUTINE is not allowed here"), std::string::npos)
        << out;
    // The body is not read: no order message for its specification statement.
    EXPECT_EQ(out.find("rzq1318"), std::string::npos) << out;
}

TEST_F(Fe1Run, FlowMessagesAtTheirLines) {
    std::string out = compile("program p\ngo to 10\nx = 1\n10 continue\nend\n", {"-Free"});
    EXPECT_NE(out.find("rzq1309i-w  \"t.f90\", line 3: This statement cannot be reached"), std::string::npos)
        << out;
    out = compile("program p\nselect case (k)\nx = 1\ncase (1)\nend select\nend\n", {"-Free"});
    EXPECT_NE(out.find("rzq1311i-s  \"t.f90\", line 3: Only a CASE or END SELECT"), std::string::npos) << out;
    EXPECT_EQ(out.find("rzq1309"), std::string::npos) << out;
}

// Each contained procedure starts before its own executable part, whatever
// its host or the procedure before it had reached.
TEST_F(Fe1Run, ContainedProceduresStartTheirOwnSpecificationPart) {
    std::string out = compile("module m\ncontains\nsubroutine s\nx = 1\nend subroutine\n"
                              "subroutine t\ninteger k\nk = 1\nend subroutine\nend module\n"
                              "program p\ny = 1\ncontains\nsubroutine q\ninteger j\nend subroutine\n"
                              "end program\n",
                              {"-Free"});
    EXPECT_EQ(out.find("rzq1"), std::string::npos) << out;
    out = compile("program p\ny = 1\ncontains\nsubroutine q\nj = 1\ninteger k\nend subroutine\nend program\n",
                  {"-Free"});
    EXPECT_NE(out.find("rzq1318i-w  \"t.f90\", line 6:"), std::string::npos) << out;
}

// A directive line with no procedure to come is dropped with its message at
// the line; one before a procedure is taken silently.
TEST_F(Fe1Run, DirectiveLinesBeforeContainedProcedures) {
    std::string out = compile("program p\ncontains\nsubroutine s\nend subroutine\n!OCL UNROLL\nend\n",
                              {"-Free", "-Kocl"});
    EXPECT_NE(out.find("rzq1208i-w  \"t.f90\", line 5: The optimization control line"), std::string::npos)
        << out;
    out = compile("program p\ncontains\n!$PRAGMA C(S)\nsubroutine s\nend subroutine\n!$PRAGMA C(T)\nend\n",
                  {"-Free"});
    EXPECT_NE(out.find("rzq1098i-w  \"t.f90\", line 6: The $PRAGMA line"), std::string::npos) << out;
    EXPECT_EQ(out.find("line 3"), std::string::npos) << out;
}

// Statement messages reach the listing with the statement's line.
TEST_F(Fe1Run, ExecutableStatementMessagesAtTheirLines) {
    std::string out = compile("program p\n" + std::string(241, 'a') + " = 1\nend\n", {"-Free"});
    // The insert is the name as cut.
    EXPECT_NE(out.find("rzq1015i-s  \"t.f90\", line 2, column 1: The name " + std::string(240, 'a') + " is longer"),
              std::string::npos)
        << out;
    out = compile("program p\ny = 1\nx = a * -b\nend\n", {"-Free"});
    EXPECT_NE(out.find("rzq1035i-s  \"t.f90\", line 3, column 9: An operator is not expected here."), std::string::npos)
        << out;
    out = compile("program p\nlogical l\ndo while (l)\nif (l) then\nend\n", {"-Free"});
    EXPECT_NE(out.find("rzq1131i-s  \"t.f90\", line 3, column 1:"), std::string::npos) << out;
    EXPECT_NE(out.find("rzq1131i-s  \"t.f90\", line 4, column 1:"), std::string::npos) << out;
    out = compile("program p\nlogical l\ndo until (l)\nend do\nend\n", {"-Free", "-v95s"});
    EXPECT_NE(out.find("rzq3100i-i  \"t.f90\", line 3, column 1:"), std::string::npos) << out;
}

// A Hollerith format longer than the rest of the statement is read as far
// as the statement goes, blanks after it, with 1004 (and 1007 past 65000);
// counts that fit the statement are formats as usual.
TEST_F(Fe1Run, HollerithFormatLongerThanTheStatement) {
    struct Case {
        const char* count;
        std::vector<std::string> expected;
    } cases[] = {
        {"20000", {"rzq1004i-s"}},
        {"65000", {"rzq1004i-s"}},
        {"99999", {"rzq1007i-s", "rzq1004i-s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        write("t.f", std::string("      PRINT ") + c.count + "H, I\n      END\n");
        const auto r = run_compiler({"-Fixed", "t.f"});
        EXPECT_EQ(r.signal, 0) << r.output;
        for (const std::string& m : c.expected) EXPECT_NE(r.output.find(m), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("rzq0101"), std::string::npos) << r.output;
        // No byte from beyond the statement reaches a message.
        EXPECT_EQ(r.output.find("rzq1511"), std::string::npos) << r.output;
    }
    write("t.f", "      PRINT 7H(1X,I2), 5\n      END\n");
    const std::string out = run_compiler({"-Fixed", "t.f"}).output;
    EXPECT_EQ(out.find("rzq1"), std::string::npos) << out;
}

// A COMMON block named in an OpenMP list: one of the unit's blocks is
// found (in a main program too), another name is message 1837 naming the
// clause and the block (1838 naming the block in THREADPRIVATE).
TEST_F(Fe1Run, OpenMpListsNameTheUnitsCommonBlocks) {
    std::string out = compile("program p\ninteger a, b\ncommon /blk/ a, b\n!$omp threadprivate(/blk/)\n"
                              "!$omp parallel copyin(/blk/)\na = 1\n!$omp end parallel\nend\n",
                              {"-Free", "-Nopenmp"});
    EXPECT_EQ(out.find("rzq1"), std::string::npos) << out;
    out = compile("program p\ninteger a\ncommon /blk/ a\n!$omp parallel private(/other/)\na = 1\n"
                  "!$omp end parallel\nend\n",
                  {"-Free", "-Nopenmp"});
    EXPECT_NE(out.find("The name other in the PRIVATE clause is not a common block of this unit."), std::string::npos)
        << out;
    // In THREADPRIVATE it is 1838, at the directive.
    out = compile("subroutine s\ninteger, save :: a\n!$omp threadprivate(/other/)\na = 1\nend\n", {"-Free", "-Nopenmp"});
    EXPECT_NE(out.find("rzq1838i-s  \"t.f90\", line 3: other cannot be THREADPRIVATE"), std::string::npos) << out;
    EXPECT_EQ(out.find("rzq1837"), std::string::npos) << out;
}

// A THREADPRIVATE local of a procedure that the unit never saves is 1838
// at its directive; a SAVE after the directive is taken without 1794.
TEST_F(Fe1Run, ThreadprivateLocalMustBeSaved) {
    struct Case {
        const char* source;
        const char* message;   // null: no message
    } const cases[] = {
        {"subroutine s\ninteger :: a\nreal :: b\n!$omp threadprivate(a, b)\nsave b\na = 1\nend\n",
         "rzq1838i-s  \"t.f90\", line 4: a cannot be THREADPRIVATE"},
        {"subroutine s\ninteger :: a\n!$omp threadprivate(a)\nsave a\na = 1\nend\n", nullptr},
        {"subroutine s\ninteger :: a = 1\n!$omp threadprivate(a)\nend\n", nullptr},
        {"program p\ninteger :: a\n!$omp threadprivate(a)\na = 1\nend\n", nullptr},
    };
    for (const Case& c : cases) {
        const std::string out = compile(c.source, {"-Free", "-Nopenmp"});
        if (c.message) EXPECT_NE(out.find(c.message), std::string::npos) << c.source << out;
        else EXPECT_EQ(out.find("rzq1"), std::string::npos) << c.source << out;
        EXPECT_EQ(out.find("rzq0101"), std::string::npos) << c.source << out;
    }
    EXPECT_EQ(compile("subroutine s\ninteger :: a\n!$omp threadprivate(a)\nend\n", {"-Free", "-Nopenmp", "-Nsave"})
                  .find("rzq1838"),
              std::string::npos);
}

// A construct left open at the unit's END or CONTAINS: 1806 naming the END
// directive, at the opening directive (none for a combined construct's
// PARALLEL or for a SECTION); one left open when an OpenMP DO's loop ends:
// 1816. A loop left open is then closed (1131).
TEST_F(Fe1Run, OpenMpLoopOpenAtTheEnd) {
    struct Case {
        const char* source;
        const char* message;
    } const cases[] = {
        {"program p\n!$omp parallel do\ndo i = 1, 4\nend program\n",
         "rzq1806i-s  \"t.f90\", line 2: The OpenMP construct has no END PARALLEL DO directive.\n  rzq1131"},
        {"subroutine s\n!$omp parallel\n!$omp do\ndo i = 1, 4\nx = 1\nend\n",
         "rzq1806i-s  \"t.f90\", line 2: The OpenMP construct has no END PARALLEL directive.\n"
         "  rzq1806i-s  \"t.f90\", line 3: The OpenMP construct has no END DO directive."},
        {"subroutine s\n!$omp parallel sections\n!$omp section\nx = 1\ncontains\nsubroutine t\nend subroutine\nend\n",
         "rzq1806i-s  \"t.f90\", line 2: The OpenMP construct has no END PARALLEL SECTIONS directive.\n"
         "Encountered 1 error"},
        {"subroutine s\n!$omp parallel\n!$omp do\ndo i = 1, 4\n!$omp critical\nend do\nend\n",
         "rzq1816i-s  \"t.f90\", line 5: CRITICAL is not allowed here."},
        {"subroutine s\n!$omp do\ndo i = 1, 4\ndo j = 1, 2\nend do\ncontains\nsubroutine t\nend subroutine\nend\n",
         "rzq1131i-s  \"t.f90\", line 3, column 1: The construct is not properly nested"},
    };
    for (const Case& c : cases) {
        const std::string out = compile(c.source, {"-Free", "-Nopenmp"});
        EXPECT_NE(out.find(c.message), std::string::npos) << c.source << out;
        EXPECT_EQ(out.find("rzq0101"), std::string::npos) << c.source << out;
    }
}

}  // namespace
