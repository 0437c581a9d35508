// The built rzq_comp, run as a program.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

using Outcome = rzq::testing_support::CompilerOutcome;

class RzqComp : public rzq::testing_support::CompilerRunFixture {
protected:
    Outcome compile(const std::vector<std::string>& args) { return run_compiler(args); }
};

const std::string kClean = "Encountered 0 errors, 0 warnings, 0 informations in file t.f90.\n";
// Assembler text goes to standard output unless an output file is named: its
// opening lines come before the first unit, its end line after the last unit
// of a file without serious messages.
const std::string kFrame = ".386\n.model FLAT\n";
const std::string kEnd = "END\n";
// The assembler text of an empty main program: the frame, the program's
// code, the end, then what follows it (the summary).
void expect_empty_main(const std::string& output, const std::string& after) {
    EXPECT_EQ(output.rfind(kFrame, 0), 0u) << output;
    EXPECT_NE(output.find("PUBLIC _MAIN__\n"), std::string::npos) << output;
    const std::string tail = kEnd + after;
    ASSERT_GE(output.size(), tail.size()) << output;
    EXPECT_EQ(output.substr(output.size() - tail.size()), tail) << output;
}

TEST_F(RzqComp, VersionBanner) {
    write("t.f90", "      program p\n      end\n");
    Outcome r = compile({"-V", "t.f90"});
    EXPECT_EQ(r.status, 0);
    const std::string banner = "rzq_comp: Tessuro Fortran Compiler Version 4.010 (Oct 18 2003 00:06:31)\n";
    ASSERT_EQ(r.output.rfind(banner, 0), 0u) << r.output;
    expect_empty_main(r.output.substr(banner.size()), kClean);
}

TEST_F(RzqComp, CleanSourceEndsWithTheSummary) {
    write("t.f90", "      program p\r\n      x = 1\r\n      end program p\r\n");
    Outcome r = compile({"-nobjout", "t.f90", "t.obj"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, kClean);
    EXPECT_TRUE(fs::exists(dir_ / "t.obj"));
}

TEST_F(RzqComp, AssemblerTextFramesTheFileOnStandardOutput) {
    write("t.f90", "      program p\n      end\n");
    Outcome r = compile({"t.f90"});
    EXPECT_EQ(r.status, 0);
    expect_empty_main(r.output, kClean);
}

TEST_F(RzqComp, ObjectOutputIsAnI386CoffObject) {
    write("t.f90", "      program p\n      x = 1\n      end\n");
    Outcome r = compile({"-nobjout", "t.f90", "t.obj"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, kClean);
    std::ifstream in(dir_ / "t.obj", std::ios::binary);
    std::string obj{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(obj.size(), 20u);
    EXPECT_EQ(static_cast<unsigned char>(obj[0]) | static_cast<unsigned char>(obj[1]) << 8, 0x14c);
    const std::string readobj = "/usr/bin/llvm-readobj";
    if (!rzq::platform::file_exists(readobj)) GTEST_SKIP() << "no llvm-readobj";
    Outcome h = run_program(readobj, {"--file-headers", "t.obj"});
    EXPECT_EQ(h.status, 0) << h.output;
    EXPECT_NE(h.output.find("Machine: IMAGE_FILE_MACHINE_I386 (0x14C)"), std::string::npos) << h.output;
}

TEST_F(RzqComp, MissingMessageDirectory) {
    fs::create_directories(dir_ / "bin");
    fs::copy_file(fs::path(RZQ_BIN_DIR) / "rzq_comp", dir_ / "bin" / "rzq_comp");
    write("t.f90", "      end\n");
    Outcome r = run_program((dir_ / "bin" / "rzq_comp").string(), {"-ncmdname=zt95", "t.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "qcx: Message directory not found.\n");
}

TEST_F(RzqComp, MissingSourceIsAFileError) {
    Outcome r = compile({"nope.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "qcx: nope.f90: No such file or directory\n");
    r = compile({"-V"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("qcx: Source file: No such file or directory\n"), std::string::npos);
}

TEST_F(RzqComp, SeriousMessageFailsTheFile) {
    write("t.f90", "      program p\n      include 'missing.h'\n      end\n");
    Outcome r = compile({"t.f90"});
    EXPECT_EQ(r.status, 1);
    // The failed file gets no end line.
    EXPECT_EQ(r.output,
              kFrame +
              "Fortran error message:\n"
              "  rzq1431i-s  \"t.f90\", line 2: The INCLUDE file missing.h cannot be found in the "
              "directory of the including file, the current directory or the -I directories.\n"
              "Encountered 1 error, 0 warnings, 0 informations in file t.f90.\n");
}

TEST_F(RzqComp, WarningAloneSucceeds) {
    write("t.f90", "! " + std::string(298, 'x') + "\n      end\n");
    Outcome r = compile({"t.f90"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("  rzq1048i-w  \"t.f90\", line 1: "), std::string::npos);
    EXPECT_NE(r.output.find("Encountered 0 errors, 1 warning, 0 informations in file t.f90.\n"),
              std::string::npos);
}

TEST_F(RzqComp, DiagnosticsGoByFileThenLine) {
    write("inc.h", "      include 'gone1.h'\n! " + std::string(300, 'y') + "\n");
    write("t.f90", "      include 'inc.h'\n      include 'gone2.h'\n      include 'gone2.h'\n      end\n");
    Outcome r = compile({"t.f90"});
    EXPECT_EQ(r.status, 1);
    auto at = [&](const std::string& s) { return r.output.find(s); };
    ASSERT_NE(at("\"inc.h\", line 1: The INCLUDE file gone1.h"), std::string::npos) << r.output;
    EXPECT_LT(at("\"inc.h\", line 1:"), at("\"inc.h\", line 2:"));
    EXPECT_LT(at("\"inc.h\", line 2:"), at("\"t.f90\", line 2:"));
    EXPECT_LT(at("\"t.f90\", line 2:"), at("\"t.f90\", line 3:"));
    EXPECT_NE(r.output.find("Encountered 3 errors, 1 warning, 0 informations in file t.f90.\n"),
              std::string::npos);
}

TEST_F(RzqComp, SixteenIncludeLevelsOpenAndTheNextIsRefused) {
    write("t.f90", "      include 'n1.h'\n      end\n");
    for (int i = 1; i <= 16; ++i)
        write("n" + std::to_string(i) + ".h", "      include 'n" + std::to_string(i + 1) + ".h'\n");
    write("n17.h", "      include 'never.h'\n");
    Outcome r = compile({"t.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output,
              kFrame +
              "Fortran error message:\n"
              "  rzq1434i-s  \"n16.h\", line 1: INCLUDE files are nested more than 16 levels "
              "deep; the INCLUDE line is ignored.\n"
              "Encountered 1 error, 0 warnings, 0 informations in file t.f90.\n");
}

TEST_F(RzqComp, SelfIncludeIsRefused) {
    write("t.f90", "      program p\n      include 't.f90'\n      end\n");
    Outcome r = compile({"t.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("  rzq1433i-s  \"t.f90\", line 2: The INCLUDE file t.f90 is already "
                            "being read"),
              std::string::npos)
        << r.output;
}

TEST_F(RzqComp, CarriageReturnsDroppedAndTheEndMarkEndsTheFile) {
    write("t.f90", "      include 'a.h'\r\n\x1a      include 'b.h'\n");
    Outcome r = compile({"t.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("The INCLUDE file a.h cannot be found"), std::string::npos);
    EXPECT_EQ(r.output.find("b.h"), std::string::npos);
}

TEST_F(RzqComp, ObjectOutputNeedsAnObjectName) {
    write("t.f90", "      end\n");
    Outcome r = compile({"-nobjout", "t.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "qcx: Object file: No such file or directory\n");
    r = compile({"-nobjout", "t.f90", "t.obj"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::exists(dir_ / "t.obj"));
}

TEST_F(RzqComp, AbsoluteSourcePathIsAName) {
    write("t.f90", "      end\n");
    Outcome r = compile({(dir_ / "t.f90").string()});
    EXPECT_EQ(r.status, 0);
    expect_empty_main(r.output, "Encountered 0 errors, 0 warnings, 0 informations in file " +
                                    (dir_ / "t.f90").string() + ".\n");
}

// ---- signals, through a program that starts as the compiler does ----

const std::string kNotice = "\nInternal compiler error.\nPlease forward the code to:\n";

TEST_F(RzqComp, FatalSignals) {
    struct {
        const char* which;
        int status;
        const char* name;   // null: nothing printed
    } cases[] = {
        {"SEGV", SIGSEGV, "SIGSEGV"}, {"ILL", SIGILL, "SIGILL"}, {"FPE", SIGFPE, "SIGFPE"},
        {"TERM", SIGTERM, "SIGTERM"}, {"ABRT", SIGABRT, "SIG????"}, {"INT", SIGINT, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.which);
        write("m.mod", "module file");
        Outcome r = run_program(RZQ_PROBE_PATH, {c.which, (dir_ / "m.mod").string()});
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.status, c.status);
        if (c.name)
            EXPECT_EQ(r.output.substr(0, r.output.find('\n') + 1 + kNotice.size()),
                      std::string("qcx: The compilation was stopped by the signal ") + c.name +
                          ".\n" + kNotice);
        else
            EXPECT_EQ(r.output, "");
        EXPECT_FALSE(fs::exists(dir_ / "m.mod"));
    }
}

TEST_F(RzqComp, NoSignalMustBeAWholeArgument) {
    Outcome r = run_program(RZQ_PROBE_PATH, {"SEGV", "-", "-znosignal"});
    EXPECT_EQ(r.signal, SIGSEGV);
    EXPECT_EQ(r.output, "");
    r = run_program(RZQ_PROBE_PATH, {"SEGV", "-", "-znosignalx", "x-znosignal"});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, SIGSEGV);
    EXPECT_NE(r.output.find("SIGSEGV"), std::string::npos);
}

TEST_F(RzqComp, FatalUnitError8694LeavesItsWholeStatus) {
    write("m.mod", "module file");
    Outcome r = run_program(RZQ_PROBE_PATH, {"8694", (dir_ / "m.mod").string()});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 8694);
    EXPECT_NE(r.output.find("rzq8694i-u "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Encountered 1 error, 0 warnings, 0 informations"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "m.mod"));
}

TEST_F(RzqComp, IgnoredSignalStaysIgnored) {
    // run_process children start with default dispositions; a shell that
    // ignores SIGINT passes the disposition on.
    Outcome r = run_program("/bin/sh", {"-c", std::string("trap '' INT; exec '") + RZQ_PROBE_PATH +
                                              "' INT -"});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.output, "no signal\n");
}

}  // namespace
