// Source lines through the built rzq_comp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {


class LinesRun : public rzq::testing_support::CompilerRunFixture {
protected:
    // Standard output and error of rzq_comp with args; its status in *status.
    std::string compile(const std::vector<std::string>& args, int* status = nullptr) {
        auto r = run_compiler(args);
        if (status) *status = r.status;
        return r.output;
    }
};

const std::string kClean = "Encountered 0 errors, 0 warnings, 0 informations in file ";
// The assembler text on standard output: its opening lines, and the end line
// that only a file without serious messages gets.
const std::string kFrame = ".386\n.model FLAT\n";
const std::string kEnd = "END\n";
// The data segment of a unit without static data.
const std::string kEmptyData = "_DATA\tSEGMENT PUBLIC 'DATA'\n$S1\tDB\t0 DUP (?)\n_DATA\tENDS\n";

TEST_F(LinesRun, FreeFormIncludesNestToSixteen) {
    write("t.f90", "program p\nx = 1; include 'n1.h'\nend\n");
    for (int i = 1; i <= 16; ++i)
        write("n" + std::to_string(i) + ".h",
              "y = 1\ninclude 'n" + std::to_string(i + 1) + ".h'\n");
    write("n17.h", "include 'never.h'\n");
    int status = 0;
    std::string out = compile({"-Free", "t.f90"}, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out,
              kFrame +
              "Fortran error message:\n"
              "  rzq1434i-s  \"n16.h\", line 2: INCLUDE files are nested more than 16 levels "
              "deep; the INCLUDE line is ignored.\n"
              "Encountered 1 error, 0 warnings, 0 informations in file t.f90.\n");
}

TEST_F(LinesRun, IncludeWithParenthesesAndAnEqualsSignIsAnAssignment) {
    write("f.f", "      PROGRAM P\n      INTEGER INCLUDE(2)\n      INCLUDE(1) = 2\n      END\n");
    write("g.f90", "program p\ninteger include(2)\ninclude (1) = 2\nend\n");
    // No INCLUDE line: the unit compiles clean, and its code stores 2 into INCLUDE(1).
    for (auto [options, file] : {std::pair{"-Fixed", "f.f"}, std::pair{"-Free", "g.f90"}}) {
        const std::string out = compile({options, file});
        EXPECT_EQ(out.rfind(kFrame, 0), 0u) << out;
        // Through a register or straight into memory, as the optimizer chooses.
        EXPECT_NE(out.find("\tmov\t"), std::string::npos) << out;
        EXPECT_NE(out.find(",02h\n"), std::string::npos) << out;
        EXPECT_NE(out.find(kEnd + kClean + file + ".\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("rzq"), std::string::npos) << out;
    }
}

TEST_F(LinesRun, NulInAnIncludeNameOpensNothing) {
    // "a\0b" must not open "a".
    write("a", "include 'missing.h'\n");
    write("t.f90", "program p\ninclude 'a\\0b'\nend\n");
    std::string out = compile({"-Free", "t.f90"});
    EXPECT_EQ(out.find("missing.h"), std::string::npos) << out;
}

TEST_F(LinesRun, NulBytesInALineAreReadAsItsCharacters) {
    // A NUL byte does not end the line: outside a constant it is an invalid
    // character (1006 where it stands), inside one a character of it.
    using namespace std::string_literals;
    write("t.f90", "program p\nk = 1\0 + 5\nprint *, 'a\0b', k\nend\n"s);
    write("f.f", "      PROGRAM P\n      K = 1\0 + 5\n      END\n"s);
    for (auto [options, file, column] : {std::tuple{"-Free", "t.f90", 6}, std::tuple{"-Fixed", "f.f", 12}}) {
        int status = 0;
        const std::string out = compile({options, "-nobjout", file, "t.obj"}, &status);
        EXPECT_EQ(status, 1) << out;
        EXPECT_NE(out.find("rzq1006i-s  \"" + std::string(file) + "\", line 2, column " + std::to_string(column) +
                           ": The character is not valid here"),
                  std::string::npos)
            << out;
        EXPECT_EQ(out.find("rzq1003"), std::string::npos) << out;
    }
}

TEST_F(LinesRun, FixedFormColumnsAndTabForm) {
    // Column 73 on is dropped: the ';' part there is never read.
    std::string line = "      X = 1";
    line += std::string(72 - line.size(), ' ') + "; INCLUDE 'cut.h'";
    write("t.f", "      PROGRAM P\n10\tX = 1\n" + line + "\n\tINCLUDE 'tab.h'\n      END\n");
    int status = 0;
    std::string out = compile({"-Fixed", "t.f"}, &status);
    EXPECT_EQ(out.find("cut.h"), std::string::npos) << out;
    EXPECT_NE(out.find("\"t.f\", line 4: The INCLUDE file tab.h cannot be found"), std::string::npos)
        << out;
}

}  // namespace

TEST_F(LinesRun, BadOptionLineIsAWarningOfItsUnit) {
    // At the head of the first unit (before any statement) and of a later one.
    const std::string warning =
        " The keyword NOSUCHWORD is unknown, ambiguous or not accepted here; it is ignored.\n";
    struct Case {
        const char* source;
        const char* line;
    } cases[] = {
        {"@PROCESS NOSUCHWORD\nprogram p\nend\n", "1"},
        {"program p\nend\n@PROCESS NOSUCHWORD\nsubroutine s\nend\n", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        write("t.f90", c.source);
        int status = -1;
        std::string out = compile({"-Free", "t.f90"}, &status);
        EXPECT_EQ(status, 0);
        EXPECT_NE(out.find(std::string("rzq0041i-w  \"t.f90\", line ") + c.line + ":" + warning),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("Encountered 0 errors, 1 warning, 0 informations in file t.f90."),
                  std::string::npos)
            << out;
    }
}
