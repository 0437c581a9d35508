// The built rzq_comp on sources, command lines and surroundings that users
// bring: card sequence numbers, absolute paths, backslashes, directories,
// locales, closed pipes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

namespace fs = std::filesystem;

using Outcome = rzq::testing_support::CompilerOutcome;

class RzqCompSources : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string rzq_comp() const { return std::string(RZQ_BIN_DIR) + "/rzq_comp"; }
    // The diagnostic lines of a run, without the assembler text frame.
    static std::string messages(const Outcome& r) {
        std::string out;
        std::size_t p = 0;
        while (p < r.output.size()) {
            std::size_t e = r.output.find('\n', p);
            if (e == std::string::npos) e = r.output.size();
            std::string line = r.output.substr(p, e - p);
            if (line.rfind("  rzq", 0) == 0) out += line + "\n";
            p = e + 1;
        }
        return out;
    }
    static std::string summary(int errors, int warnings, int informations, const std::string& file) {
        auto plural = [](int n, const char* one, const char* many) {
            return std::to_string(n) + " " + (n == 1 ? one : many);
        };
        return "Encountered " + plural(errors, "error", "errors") + ", " +
               plural(warnings, "warning", "warnings") + ", " +
               plural(informations, "information", "informations") + " in file " + file + ".\n";
    }
};

// Columns 73-80 carry a card sequence number.
std::string card(const std::string& text, int number) {
    std::string line = text;
    line.resize(72, ' ');
    std::string digits = std::to_string(number);
    return line + std::string(8 - digits.size(), '0') + digits + "\n";
}

TEST_F(RzqCompSources, SequenceNumbersOnEveryLineGiveOnly1444) {
    const std::vector<std::string> lines = {"      PROGRAM P", "      X = 1.0", "", "C comment",
                                            "      END",       ""};
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += card(lines[i], static_cast<int>(i + 1) * 10);
    write("p.f", text);
    Outcome r = run_compiler({"-Fixed", "p.f"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(messages(r),
              "  rzq1444i-w  \"p.f\", line 1: Characters after column 72 are ignored.\n"
              "  rzq1444i-w  \"p.f\", line 2: Characters after column 72 are ignored.\n"
              "  rzq1444i-w  \"p.f\", line 5: Characters after column 72 are ignored.\n");
    EXPECT_NE(r.output.find(summary(0, 3, 0, "p.f")), std::string::npos) << r.output;
}

TEST_F(RzqCompSources, AbsolutePathsWithFileEndingsAreNames) {
    write("a.f", "      X = 1\n      END\n");
    const std::string source = (dir_ / "a.f").string(), object = (dir_ / "a.obj").string();
    Outcome r = run_compiler({"-nobjout", source, object});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, summary(0, 0, 0, source));
    EXPECT_TRUE(fs::exists(object));
}

// -AE (the default) turns backslash escapes on in FE0 and FE1 alike; -Ae
// makes the backslash an ordinary character.
TEST_F(RzqCompSources, BackslashEscapesReadAlikeByBothPhases) {
    write("t.f", "      INCLUDE 'a\\tb'\n      END\n");
    struct Case {
        std::vector<std::string> options;
        std::string name;
        bool escape_message;
    };
    for (const Case& c : {Case{{}, "a\tb", true}, Case{{"-AE"}, "a\tb", true}, Case{{"-Ae"}, "a\\tb", false}}) {
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"-Fixed", "-v95s", "t.f"});
        Outcome r = run_compiler(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find("The INCLUDE file " + c.name + " cannot be found"), std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find("rzq3115i-i") != std::string::npos, c.escape_message) << r.output;
    }
    // With escapes on the constant takes the quote after the backslash, and the END with it.
    write("s.f", "      CHARACTER*4 S\n      S = 'C:\\' ; END\n");
    Outcome on = run_compiler({"-Fixed", "s.f"});
    EXPECT_NE(on.output.find("rzq1026i-w"), std::string::npos) << on.output;
    Outcome off = run_compiler({"-Fixed", "-Ae", "s.f"});
    EXPECT_EQ(off.status, 0);
    EXPECT_EQ(messages(off), "") << off.output;
}

TEST_F(RzqCompSources, DirectoryAsSourceIsAFileError) {
    fs::create_directories(dir_ / "d.f");
    Outcome r = run_compiler({"d.f"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "qcx: d.f: Is a directory\n");
}

// A source name longer than the line chain's records hold is a file error;
// a shorter long one compiles.
TEST_F(RzqCompSources, OverlongSourceNameIsAFileError) {
    std::string part(200, 'd');
    std::string deep;
    for (int i = 0; i < 19; ++i) deep += part + "/";
    fs::create_directories(dir_ / deep);
    std::string shorter = deep + "s.f90";   // 3824 characters
    write(shorter, "subroutine s\nend\n");
    std::string longer;                      // the same file in 4084 characters
    for (int i = 0; i < 130; ++i) longer += "./";
    longer += shorter;
    EXPECT_EQ(run_compiler({"-Free", shorter}).status, 0);
    Outcome r = run_compiler({"-Free", longer});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "qcx: " + longer + ": File name too long\n");
}

// A device that never ends, and a regular file past 32-bit positions, are
// refused with 0016 instead of being read until memory or time runs out.
TEST_F(RzqCompSources, EndlessOrHugeSourceIsRefused) {
    fs::create_symlink("/dev/zero", dir_ / "z.f90");
    {
        std::FILE* f = std::fopen((dir_ / "h.f90").string().c_str(), "w");
        ASSERT_TRUE(f);
        ASSERT_EQ(::ftruncate(::fileno(f), 0x80000000LL), 0);
        std::fclose(f);
    }
    struct Row {
        const char* source;
        const char* limit;
    } rows[] = {{"z.f90", "67108864"}, {"h.f90", "2147483647"}};
    for (const Row& row : rows) {
        Outcome r = run_compiler({row.source});
        EXPECT_EQ(r.status, 1) << row.source;
        const std::string told = std::string("qcx: The source file ") + row.source + " has more than " +
                                 row.limit + " bytes; the compilation is stopped.\n";
        EXPECT_TRUE(r.output.ends_with(told)) << r.output;
    }
}

// Character classes come from the compiler's own table, whatever LC_ALL says:
// 0xE9 after a TAB is no letter, so the line is a continuation line.
TEST_F(RzqCompSources, CharacterClassesDoNotDependOnTheLocale) {
    write("t.f", "      X = 1\n      END\n\t\xe9Y = 2\n");
    const std::string locales = (dir_ / "locales").string();
    fs::create_directories(locales);
    Outcome made = run_program("/bin/sh", {"-c", "localedef -i fr_FR -f ISO-8859-1 '" + locales +
                                                     "/fr_FR.ISO-8859-1' >/dev/null 2>&1"});
    if (made.status != 0 && !fs::exists(locales + "/fr_FR.ISO-8859-1"))
        GTEST_SKIP() << "no ISO-8859-1 locale can be made here";
    Outcome plain = run_compiler({"-Fixed", "t.f"});
    Outcome latin = run_program("/usr/bin/env", {"LOCPATH=" + locales, "LC_ALL=fr_FR.ISO-8859-1",
                                                 rzq_comp(), "-Fixed", "t.f"});
    EXPECT_NE(plain.output.find("rzq1012i-s  \"t.f\", line 3:"), std::string::npos) << plain.output;
    EXPECT_EQ(latin.output, plain.output);
    EXPECT_EQ(latin.status, plain.status);
}

// A reader that has gone: the write fails and is reported, status 2.
TEST_F(RzqCompSources, ClosedPipeIsAWriteError) {
    write("t.f", "      X = 1\n      END\n");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    const std::string program = rzq_comp(), source = (dir_ / "t.f").string(),
                      errors = (dir_ / "err.txt").string();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(fds[1], 1);
        FILE* e = std::fopen(errors.c_str(), "w");
        if (e) ::dup2(fileno(e), 2);
        ::execl(program.c_str(), program.c_str(), "-Fixed", source.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(errors);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, "qcx: standard output: Broken pipe\n");
}

// 3104 names the continuation limit of the source form in use.
TEST_F(RzqCompSources, ContinuationLimitMessageNamesTheFormsLimit) {
    std::string fixed = "      X = 1\n";
    for (int i = 0; i < 20; ++i) fixed += "     1+1\n";
    fixed += "      END\n";
    write("f.f", fixed);
    std::string free_text = "x = 1 &\n";
    for (int i = 0; i < 39; ++i) free_text += "+1 &\n";
    free_text += "+1\nend\n";
    write("g.f90", free_text);
    Outcome f = run_compiler({"-Fixed", "-v95s", "f.f"});
    EXPECT_EQ(messages(f),
              "  rzq3104i-i  \"f.f\", line 21: More than 19 continuation lines are an extension.\n")
        << f.output;
    Outcome g = run_compiler({"-Free", "-v95s", "g.f90"});
    EXPECT_EQ(messages(g),
              "  rzq3104i-i  \"g.f90\", line 41: More than 39 continuation lines are an extension.\n")
        << g.output;
}

// An ENTRY after RETURN starts a reachable flow: no 1309 on what follows.
TEST_F(RzqCompSources, EntryAfterReturnIsReachable) {
    write("t.f", "      SUBROUTINE M\n      RETURN\n      ENTRY O\n      X = 2.0\n      END\n");
    Outcome r = run_compiler({"-Fixed", "t.f"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(messages(r), "") << r.output;
    // Without the ENTRY the assignment is unreachable.
    write("u.f", "      SUBROUTINE M(X)\n      RETURN\n      X = 2.0\n      END\n");
    EXPECT_NE(run_compiler({"-Fixed", "u.f"}).output.find("rzq1309i-w  \"u.f\", line 3:"), std::string::npos);
}

// 99,999 labels in ascending order compile without a message (their speed
// is measured by scripts/bench-compile).
TEST_F(RzqCompSources, ManyLabelsCompile) {
    std::string text = "      PROGRAM P\n";
    for (int i = 1; i < 100000; ++i) {
        std::string label = std::to_string(i);
        text += std::string(5 - label.size(), ' ') + label + " CONTINUE\n";
    }
    text += "      END\n";
    write("t.f", text);
    Outcome r = run_compiler({"-Fixed", "t.f"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(messages(r), "");
}

}  // namespace
