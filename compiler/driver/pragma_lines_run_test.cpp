// $PRAGMA lines through rzq_comp: a C convention changes the code of the
// call (and of the procedure), a bad line is reported and leaves it alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

using Outcome = rzq::testing_support::CompilerOutcome;

class PragmaLines : public rzq::testing_support::CompilerRunFixture {
protected:
    // The assembler text of a program that calls f, with the line before it.
    Outcome compile_call(const std::string& line) {
        write("t.f90", "program p\n" + line + "\ninteger :: k\nk = 1\ncall f(k, k)\nend program\n");
        return run_compiler({"-Free", "t.f90"});
    }
};

TEST_F(PragmaLines, CConventionChangesTheCall) {
    const Outcome plain = compile_call("");
    const Outcome c = compile_call("!$PRAGMA C (f)");
    ASSERT_EQ(plain.status, 0) << plain.output;
    ASSERT_EQ(c.status, 0) << c.output;
    EXPECT_EQ(c.output.find("rzq1098"), std::string::npos) << c.output;
    // The C spelling of the name, without the compiler's own underscore.
    EXPECT_NE(plain.output.find("call\t_F_\n"), std::string::npos) << plain.output;
    EXPECT_NE(c.output.find("call\t_F\n"), std::string::npos) << c.output;
    // Another name's convention leaves the call alone.
    const Outcome other = compile_call("!$PRAGMA C (g)");
    EXPECT_NE(other.output.find("call\t_F_\n"), std::string::npos) << other.output;
}

TEST_F(PragmaLines, WrittenSpellingUnderAg) {
    // Under -Ag the procedure is linked by its name as written; without it
    // by the folded name. Another name is left alone.
    write("t.f90", "program p\n!$PRAGMA C (MixedCase)\ninteger :: k\nk = 1\ncall mixedcase(k)\ncall Other(k)\nend\n");
    const Outcome ag = run_compiler({"-Free", "-Ag", "t.f90"});
    ASSERT_EQ(ag.status, 0) << ag.output;
    EXPECT_NE(ag.output.find("call\t_MixedCase\n"), std::string::npos) << ag.output;
    EXPECT_NE(ag.output.find("call\t_OTHER_\n"), std::string::npos) << ag.output;
    const Outcome plain = run_compiler({"-Free", "t.f90"});
    EXPECT_NE(plain.output.find("call\t_MIXEDCASE\n"), std::string::npos) << plain.output;
}

TEST_F(PragmaLines, StdcallWinMainOfAWindowProgram) {
    // STDCALL for a function named exactly WinMain is the entry point's
    // convention (no leading "_", no "@n") in a window program only.
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* linker_name;
    };
    const Case cases[] = {
        {"WinMain", {"-AU", "-Nwindow"}, "PUBLIC WinMain\n"},
        {"WinMain", {"-AU"}, "PUBLIC _WinMain@16\n"},
        {"WinMain", {"-Nwindow"}, "PUBLIC _WINMAIN@16\n"},
        {"WinMainX", {"-AU", "-Nwindow"}, "PUBLIC _WinMainX@16\n"},
    };
    for (const Case& c : cases) {
        const std::string n = c.name;
        SCOPED_TRACE(n + " " + c.options.front());
        write("w.f90", "integer function " + n + "(a, b, c, d)\n!$PRAGMA STDCALL (" + n +
                           ")\ninteger :: a, b, c, d\n" + n + " = a + b + c + d\nend function\n");
        std::vector<std::string> args = c.options;
        args.insert(args.begin(), "-Free");
        args.push_back("w.f90");
        const Outcome r = run_compiler(args);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.linker_name), std::string::npos) << r.output;
    }
}

TEST_F(PragmaLines, StdcallCalleesRemoveTheirArgumentsAndCallersDoNot) {
    // A unit of the file and an external the file does not define, both
    // STDCALL: the unit returns with ret N, no call is followed by a pop.
    write("t.f90",
          "subroutine add2(a, b, c, tag)\n!$PRAGMA STDCALL (add2)\ninteger :: a, b, c\ncharacter(len=3) :: tag\n"
          "c = a + b\nend subroutine\n"
          "integer function pick(a)\n!$PRAGMA STDCALL (pick)\ninteger :: a\npick = a\nend function\n"
          "program p\n!$PRAGMA STDCALL (add2, pick, ext)\ninteger :: k, pick\nk = 1\n"
          "call add2(k, k, k, 'abc')\nk = pick(k)\ncall ext(k, 'abc')\nprint *, k\nend program\n");
    for (const char* level : {"-O0", "-O3"})
        for (const char* variant : {"-O0", "-zra=new", "-KSSE2"}) {
            SCOPED_TRACE(std::string(level) + " " + variant);
            const Outcome r = run_compiler({"-Free", variant, level, "t.f90"});
            ASSERT_EQ(r.status, 0) << r.output;
            EXPECT_NE(r.output.find("PUBLIC _ADD2@16\n"), std::string::npos) << r.output;
            EXPECT_NE(r.output.find("\tret\t010h\n"), std::string::npos) << r.output;
            EXPECT_NE(r.output.find("PUBLIC _PICK@4\n"), std::string::npos) << r.output;
            EXPECT_NE(r.output.find("\tret\t04h\n"), std::string::npos) << r.output;
            EXPECT_NE(r.output.find("EXTRN\t_EXT@8:NEAR\n"), std::string::npos) << r.output;
            for (const char* call : {"call\t_ADD2@16\n", "call\t_PICK@4\n", "call\t_EXT@8\n"}) {
                const std::size_t at = r.output.find(call);
                ASSERT_NE(at, std::string::npos) << call << r.output;
                const std::size_t next = at + std::string(call).size();
                EXPECT_NE(r.output.compare(next, 9, "\tadd\tesp,"), 0) << call << r.output;
            }
        }
}

TEST_F(PragmaLines, BadLinesAreReportedAndIgnored) {
    const Outcome plain = compile_call("");
    for (const char* line : {"!$PRAGMA PASCAL (f)", "!$PRAGMA C f", "!$PRAGMA C (f", "!$PRAGMA C (1)",
                             "!$PRAGMA C (f) STDCALL (g)"}) {
        SCOPED_TRACE(line);
        const Outcome r = compile_call(line);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("rzq1098i-w"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
    }
    // A second convention for the same name.
    const Outcome twice = compile_call("!$PRAGMA C (f), STDCALL (f)");
    EXPECT_NE(twice.output.find("rzq1098i-w"), std::string::npos) << twice.output;
}

}  // namespace
