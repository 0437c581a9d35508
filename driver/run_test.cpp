// The drivers as programs, with stand-ins for the tools they run: copies of
// zt95 and rundrv in a bin folder of their own, the catalogue in msg and
// placeholder run-time libraries in win32/lib beside it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/platform.h"

namespace fs = std::filesystem;
namespace p = rzq::platform;
using Words = std::vector<std::string>;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// One logged run of a stand-in: its name and arguments; for an argument
// file, its lines.
struct Logged {
    std::string name;
    Words args, file_lines;
};

class DriverRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rzq_drvrun_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        top_ = pattern;
        for (const char* d : {"bin", "msg", "win32/lib", "work", "tmp", "path"})
            fs::create_directories(top_ + "/" + d);
        install(RZQ_ZT95, "bin/zt95");
        install(RZQ_RUNDRV, "bin/rundrv");
        install(RZQ_STANDIN, "bin/rzq_comp");
        install(RZQ_STANDIN, "bin/dbgjoin");
        install(RZQ_STANDIN, "bin/binwrap");
        install(RZQ_DEPORDER, "bin/deporder");
        install(RZQ_STANDIN, "path/lld-link");
        fs::copy_file(std::string(RZQ_MSG_DIR) + "/rzq_smsg", top_ + "/msg/rzq_smsg");
        for (const char* lib : {"qbruni.lib", "qbrung.lib", "qbrunf.lib", "rzv_xrt0.lib"})
            write("win32/lib/" + std::string(lib), "");
        write("work/t.f90", "program t\nend program t\n");
        saved_path_ = getenv("PATH") ? getenv("PATH") : "";
        ::setenv("PATH", (top_ + "/path").c_str(), 1);
        ::setenv("TMP", (top_ + "/tmp").c_str(), 1);
        ::setenv("STANDIN_LOG", (top_ + "/log").c_str(), 1);
        ::unsetenv("VUDO90Z");
    }
    void TearDown() override
    {
        ::setenv("PATH", saved_path_.c_str(), 1);
        ::unsetenv("TMP");
        ::unsetenv("STANDIN_LOG");
        ::unsetenv("STANDIN_EXPORTS");
        ::unsetenv("STANDIN_PAUSE");
        for (const char* n : {"rzq_comp", "rundrv", "lld_link", "dbgjoin", "binwrap", "deporder"})
            ::unsetenv((std::string("STANDIN_STATUS_") + n).c_str());
        fs::remove_all(top_);
    }
    void install(const std::string& from, const std::string& to)
    {
        fs::copy_file(from, top_ + "/" + to, fs::copy_options::overwrite_existing);
        fs::permissions(top_ + "/" + to, fs::perms::owner_all);
    }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(top_ + "/" + name, std::ios::binary) << text;
    }
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    Outcome zt95(const Words& args, const std::string& program = "bin/zt95")
    {
        Words argv = {top_ + "/" + program};
        argv.insert(argv.end(), args.begin(), args.end());
        p::SpawnOptions opts;
        opts.working_directory = top_ + "/work";
        opts.stdout_path = top_ + "/stdout";
        opts.stderr_path = top_ + "/stderr";
        p::SpawnResult r = p::run_process(argv, opts);
        EXPECT_TRUE(r.started);
        return {r.status, read(top_ + "/stdout"), read(top_ + "/stderr")};
    }
    std::vector<Logged> log() const
    {
        std::vector<Logged> runs;
        std::istringstream in(read(top_ + "/log"));
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty())
                continue;
            if (line.rfind("\t\t", 0) == 0)
                runs.back().file_lines.push_back(line.substr(2));
            else if (line[0] == '\t')
                runs.back().args.push_back(line.substr(1));
            else
                runs.push_back({line, {}, {}});
        }
        return runs;
    }
    bool temp_empty() const { return fs::is_empty(top_ + "/tmp"); }
    bool has(const Words& w, const std::string& word) const
    {
        return std::find(w.begin(), w.end(), word) != w.end();
    }

    std::string top_, saved_path_;
};

TEST_F(DriverRun, NoArgumentsGiveTheUsageAndStatus5)
{
    Outcome r = zt95({});
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.out.rfind("Usage: zt95", 0), 0u) << r.out;
    EXPECT_EQ(zt95({"-help"}).status, 5);
    // A usage that cannot be written is told.
    p::SpawnOptions opts;
    opts.stdout_path = "/dev/full";
    opts.stderr_path = top_ + "/stderr";
    for (const Words& argv : {Words{top_ + "/bin/zt95", "-help"}, Words{top_ + "/bin/zt95"}}) {
        EXPECT_EQ(p::run_process(argv, opts).status, 4);
        EXPECT_EQ(read(top_ + "/stderr"), "ERROR --  The standard output cannot be written.\n");
    }
}

TEST_F(DriverRun, CompileOnlyRunsTheCompilerOnceAndLeavesTheObject)
{
    Outcome r = zt95({"-c", "t.f90"});
    EXPECT_EQ(r.status, 0) << r.err;
    auto runs = log();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, "rzq_comp");
    EXPECT_EQ(runs[0].args, (Words{"-X9", "-Free", "-nobjout", "-ncmdname=rundrv", "-NZelto",
                                   "-Am", "t.f90", "t.obj"}));
    EXPECT_TRUE(fs::exists(top_ + "/work/t.obj"));
    EXPECT_TRUE(temp_empty());
}

TEST_F(DriverRun, ResponseFilesGiveTheSameCompilerLineAsTypedWords)
{
    fs::create_directories(top_ + "/work/my dir");
    write("work/my dir/u.f", "      END\n");
    write("work/one.rsp", "# the options\n-c \"my dir/u.f\" @two.rsp\n");
    write("work/two.rsp", "  # nested\n-O2 -Iinc\n");
    ASSERT_EQ(zt95({"@one.rsp"}).status, 0);
    ASSERT_EQ(zt95({"-c", "my dir/u.f", "-O2", "-Iinc"}).status, 0);
    auto runs = log();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].args, runs[1].args);
    EXPECT_TRUE(has(runs[0].args, "my dir/u.f"));
    EXPECT_TRUE(has(runs[0].args, "-O3"));
    EXPECT_FALSE(has(runs[0].args, "-Free"));   // fixed form
}

TEST_F(DriverRun, ConfigurationFileFromTheCurrentDirectoryThenBesideTheDriver)
{
    write("bin/zt95.fig", "-Wc,-Kbeside\n");
    ASSERT_EQ(zt95({"-c", "t.f90"}).status, 0);
    write("work/zt95.fig", "# here\n-Wc,-Khere\n");
    ASSERT_EQ(zt95({"-c", "t.f90"}).status, 0);
    auto runs = log();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(has(runs[0].args, "-Kbeside"));
    EXPECT_TRUE(has(runs[1].args, "-Khere"));
    EXPECT_FALSE(has(runs[1].args, "-Kbeside"));
}

// An option ending the configuration file without its value takes none from
// the command line: `-o` there named the program "-c" and linked.
TEST_F(DriverRun, ConfigurationFileOptionWithoutItsValue)
{
    for (const char* word : {"-o", "-I", "-D"}) {
        write("work/zt95.fig", std::string("-O3\n") + word + "\n");
        Outcome r = zt95({"-c", "t.f90"});
        EXPECT_EQ(r.status, 4);
        EXPECT_EQ(r.err, std::string("ERROR --  In the configuration file zt95.fig, the option ") + word +
                             " needs a value.\n");
    }
    EXPECT_FALSE(fs::exists(top_ + "/log"));   // no tool ran
    write("work/zt95.fig", "-I\ninc\n");
    EXPECT_EQ(zt95({"-c", "t.f90"}).status, 0);
}

TEST_F(DriverRun, RestartWithSplitOnceOn8694)
{
    install(RZQ_STANDIN, "bin/rundrv");
    ::setenv("STANDIN_STATUS_rundrv", "once:8694", 1);
    EXPECT_EQ(zt95({"-c", "t.f90"}).status, 0);
    auto runs = log();
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& run : runs) {
        EXPECT_EQ(run.name, "rundrv");
        ASSERT_EQ(run.args.size(), 1u);
        // "@" and the quoted name of the argument file.
        EXPECT_EQ(run.args[0].rfind("@\"" + top_ + "/tmp/", 0), 0u) << run.args[0];
        EXPECT_EQ(run.args[0].back(), '"');
    }
    EXPECT_FALSE(has(runs[0].file_lines, "-split"));
    EXPECT_TRUE(has(runs[1].file_lines, "-split"));
    EXPECT_TRUE(has(runs[1].file_lines, "t.f90"));
    EXPECT_TRUE(temp_empty());

    // Always 8694: one retry, then its status.
    fs::remove(top_ + "/log");
    ::setenv("STANDIN_STATUS_rundrv", "8694", 1);
    EXPECT_EQ(zt95({"-c", "t.f90"}).status, 8694);
    EXPECT_EQ(log().size(), 2u);
    EXPECT_TRUE(temp_empty());
}

TEST_F(DriverRun, RealRundrvPassesTheCompilerStatusOn)
{
    ::setenv("STANDIN_STATUS_rzq_comp", "8694", 1);
    EXPECT_EQ(zt95({"-c", "t.f90"}).status, 8694);
    auto runs = log();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(has(runs[1].args, "-nsplt"));
}

TEST_F(DriverRun, FailingToolStatusAndNoLink)
{
    ::setenv("STANDIN_STATUS_rzq_comp", "3", 1);
    Outcome r = zt95({"t.f90"});
    EXPECT_EQ(r.status, 3);
    auto runs = log();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, "rzq_comp");
    EXPECT_TRUE(temp_empty());
}

TEST_F(DriverRun, MissingToolsAreNamed)
{
    fs::remove(top_ + "/bin/rzq_comp");
    Outcome r = zt95({"t.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("rundrv: rzq_comp: not found in " + top_ + "/bin"), std::string::npos)
        << r.err;
    EXPECT_TRUE(temp_empty());

    // An outside tool in the current directory is not taken, even with "."
    // and an empty entry in PATH.
    install(RZQ_STANDIN, "bin/rzq_comp");
    fs::remove(top_ + "/path/lld-link");
    install(RZQ_STANDIN, "work/lld-link");
    ::setenv("PATH", ".::", 1);
    r = zt95({"t.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("rundrv: lld-link: not found in any absolute directory of PATH"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(log().size(), 1u);   // the compiler only
    EXPECT_TRUE(temp_empty());
}

TEST_F(DriverRun, AnOutputNameWithoutAnEndingLinksAnExeOrADll)
{
    struct Case {
        Words args;
        const char* out;
    };
    const Case cases[] = {
        {{"t.f90", "-o", "prog"}, "-out:prog.exe"},
        {{"-dll", "t.f90", "-o", "prog"}, "-out:prog.dll"},
        {{"-g", "t.f90", "-oprog"}, "-out:prog.exe"},
        {{"t.f90", "-o", "app"}, "-out:app.exe"},   // beside a folder app
    };
    fs::create_directories(top_ + "/work/app");
    for (const Case& c : cases) {
        fs::remove(top_ + "/log");
        EXPECT_EQ(zt95(c.args).status, 0) << c.out;
        bool linked = false;
        for (const auto& run : log())
            if (run.name == "lld-link" || run.name == "dbgjoin") {
                EXPECT_TRUE(has(run.args, c.out)) << c.out;
                linked = true;
            }
        EXPECT_TRUE(linked) << c.out;
    }
}

TEST_F(DriverRun, LinkWithTheConsoleSetAndDbgjoinAfterADebugLink)
{
    write("work/extra.obj", "");
    Outcome r = zt95({"-g", "t.f90", "extra.obj", "-o", "prog.exe"});
    EXPECT_EQ(r.status, 0) << r.err;
    auto runs = log();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].name, "rzq_comp");
    EXPECT_TRUE(has(runs[0].args, "-g"));
    EXPECT_EQ(runs[1].name, "lld-link");
    const Words& link = runs[1].args;
    EXPECT_TRUE(has(link, "-out:prog.exe"));
    EXPECT_TRUE(has(link, "t.obj"));
    EXPECT_TRUE(has(link, "extra.obj"));
    for (const char* lib : {"rzv_xrt0.lib", "qbruni.lib", "qbrung.lib", "qbrunf.lib"})
        EXPECT_TRUE(has(link, top_ + "/win32/lib/" + lib)) << lib;
    EXPECT_EQ(runs[2].name, "dbgjoin");
    Words join = {"/TLINK2"};
    join.insert(join.end(), link.begin(), link.end());
    EXPECT_EQ(runs[2].args, join);
    EXPECT_TRUE(fs::exists(top_ + "/work/prog.exe"));

    // A failed link: no dbgjoin, the linker's status.
    fs::remove(top_ + "/log");
    ::setenv("STANDIN_STATUS_lld_link", "7", 1);
    EXPECT_EQ(zt95({"-g", "t.obj"}).status, 7);
    ASSERT_EQ(log().size(), 1u);
    EXPECT_TRUE(temp_empty());
    ::unsetenv("STANDIN_STATUS_lld_link");

    // MASM text has no debug side files: one note, and no dbgjoin.
    install(RZQ_STANDIN, "path/llvm-ml-19");
    fs::remove(top_ + "/log");
    r = zt95({"-g", "-S", "t.f90", "-o", "prog.exe"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "rundrv: Debug information for MASM text (-g with -S) is not available yet; it "
                     "is ignored.\n");
    runs = log();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].name, "lld-link");
}

TEST_F(DriverRun, CompiledResourcesGoThroughBinwrapIntoTheLink)
{
    write("work/app.res", "");
    write("work/menu.rc", "");
    Outcome r = zt95({"t.f90", "app.res", "menu.rc"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("rundrv: Compiling resource scripts (.rc) is not available yet; it is ignored.\n"),
              std::string::npos)
        << r.err;
    auto runs = log();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].name, "binwrap");
    ASSERT_EQ(runs[1].args.size(), 2u);
    EXPECT_EQ(runs[1].args[0], "app.res");
    const std::string object = runs[1].args[1];
    EXPECT_EQ(object.rfind(top_ + "/tmp/", 0), 0u) << object;
    EXPECT_EQ(runs[2].name, "lld-link");
    EXPECT_TRUE(has(runs[2].args, object));
    EXPECT_FALSE(has(runs[2].args, "menu.rc"));
    EXPECT_TRUE(temp_empty());

    // A failed conversion: its status, and no link.
    fs::remove(top_ + "/log");
    ::setenv("STANDIN_STATUS_binwrap", "2", 1);
    EXPECT_EQ(zt95({"t.obj", "app.res"}).status, 2);
    runs = log();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, "binwrap");
    EXPECT_TRUE(temp_empty());
}

TEST_F(DriverRun, PreprocessorAndAssemblerSteps)
{
    install(RZQ_STANDIN, "path/cpp");
    install(RZQ_STANDIN, "path/llvm-ml-19");
    EXPECT_EQ(zt95({"-c", "-cpp", "-DX=1", "-S", "t.f90"}).status, 0);
    auto runs = log();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].name, "cpp");
    ASSERT_EQ(runs[0].args.size(), 6u);
    EXPECT_EQ(runs[0].args[2], "-DX=1");
    EXPECT_EQ(runs[0].args[3], "t.f90");
    const std::string& preprocessed = runs[0].args[5];
    EXPECT_EQ(preprocessed.rfind(top_ + "/tmp/rundrv", 0), 0u) << preprocessed;
    EXPECT_EQ(runs[1].name, "rzq_comp");
    EXPECT_EQ(runs[1].args, (Words{"-X9", "-Free", "-ncmdname=rundrv", "-ncppfile", "-NZelto",
                                   "-Am", preprocessed, "t.obj"}));
    EXPECT_EQ(runs[2].name, "llvm-ml-19");
    // The assembler reads the text rewritten into its subset, from a work file.
    ASSERT_EQ(runs[2].args.size(), 4u);
    EXPECT_EQ(Words(runs[2].args.begin(), runs[2].args.begin() + 3), (Words{"-m32", "/c", "/Fot.obj"}));
    EXPECT_EQ(runs[2].args[3].rfind(top_ + "/tmp/rundrv", 0), 0u) << runs[2].args[3];
    EXPECT_TRUE(runs[2].args[3].ends_with(".asm")) << runs[2].args[3];
    EXPECT_TRUE(fs::exists(top_ + "/work/t.asm"));
    EXPECT_TRUE(temp_empty());

    // A failing preprocessor stops the source there.
    fs::remove(top_ + "/log");
    ::setenv("STANDIN_STATUS_cpp", "2", 1);
    EXPECT_EQ(zt95({"-cpp", "t.f90"}).status, 2);
    ::unsetenv("STANDIN_STATUS_cpp");
    EXPECT_EQ(log().size(), 1u);
    EXPECT_TRUE(temp_empty());
}

// cpp takes -D and -U in the order given, those of zt95.fig first.
TEST_F(DriverRun, DefinesAndUndefinesReachThePreprocessorInTheirOrder)
{
    install(RZQ_STANDIN, "path/cpp");
    write("work/zt95.fig", "-UDEBUG -DN=1\n");
    EXPECT_EQ(zt95({"-c", "-cpp", "-UN", "-DN=4", "-DDEBUG", "t.f90"}).status, 0);
    auto runs = log();
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(runs[0].name, "cpp");
    ASSERT_EQ(runs[0].args.size(), 10u);
    EXPECT_EQ(Words(runs[0].args.begin() + 2, runs[0].args.begin() + 7),
              (Words{"-UDEBUG", "-DN=1", "-UN", "-DN=4", "-DDEBUG"}));
}

TEST_F(DriverRun, MissingRunTimeLibraryIsNamed)
{
    fs::remove(top_ + "/win32/lib/qbrung.lib");
    Outcome r = zt95({"t.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("rundrv: The run-time library " + top_ + "/win32/lib/qbrung.lib is missing."),
              std::string::npos)
        << r.err;
}

TEST_F(DriverRun, EachSetNamesTheFirstLibraryItLacks)
{
    // Only the console set's import libraries and start-up are there.
    struct Case {
        const char* option;
        const char* missing;
    } cases[] = {
        {"-static", "static/qbruni.lib"},
        {"-sse2", "qbrungsse2.lib"},
        {"-window", "rzv_wapp.lib"},
    };
    for (const Case& c : cases) {
        Outcome r = zt95({c.option, "t.f90"});
        EXPECT_EQ(r.status, 1) << c.option;
        EXPECT_NE(r.err.find("rundrv: The run-time library " + top_ + "/win32/lib/" + c.missing + " is missing."),
                  std::string::npos)
            << c.option << ": " << r.err;
    }
}

TEST_F(DriverRun, OptionErrorsAndLaterFeatures)
{
    struct Case {
        Words args;
        int status;
        const char* text;
    } cases[] = {
        {{"-bogus", "t.f90"}, 4, "ERROR --  The option -bogus is not known.\n"},
        {{"t.txt"}, 4, "ERROR --  The file t.txt has an ending"},
        {{"-c"}, 4, "ERROR --  No source, object or library file is named.\n"},
        {{"-o", "x.exe", "-split", "t.f90"}, 4, "ERROR --  -o cannot be combined with -split.\n"},
        {{"@missing.rsp"}, 4, "ERROR --  The response file missing.rsp cannot be read.\n"},
        {{"-c", "-dosx", "t.f90"}, 0,
         "WARNING -- The DOS-extender binder is not available yet; -dosx is ignored.\n"},
        {{"-c", "-net", "-list", "t.f90"}, 0,
         "rundrv: The managed mode (-net) is not available yet; it is ignored.\n"
         "rundrv: The listing (-list) is not available yet; it is ignored.\n"},
    };
    for (const Case& c : cases) {
        Outcome r = zt95(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
        EXPECT_TRUE(temp_empty());
    }
}

#if !defined(__SANITIZE_ADDRESS__)
TEST_F(DriverRun, AResponseFileLargerThanTheMemoryLeftEndsTheRun)
{
    struct Case {
        const char* program;
        int status;
        const char* err;
    } cases[] = {
        {"bin/zt95", 4, "ERROR --  Not enough memory.\n"},
        {"bin/rundrv", 1, "rundrv: Insufficient system swap space.\n"},
    };
    for (const Case& c : cases) {
        Words argv = {"/bin/sh", "-c", "ulimit -v 50000 && exec \"$0\" @/dev/zero", top_ + "/" + c.program};
        p::SpawnOptions opts;
        opts.working_directory = top_ + "/work";
        opts.stderr_path = top_ + "/stderr";
        EXPECT_EQ(p::run_process(argv, opts).status, c.status) << c.program;
        EXPECT_EQ(read(top_ + "/stderr"), c.err);
    }
}
#endif

TEST_F(DriverRun, RundrvReadsVudo90zBeforeItsCommandLine)
{
    ::setenv("VUDO90Z", "-c -Wc,-Kfromenv", 1);
    Words argv = {top_ + "/bin/rundrv", "t.f90"};
    p::SpawnOptions opts;
    opts.working_directory = top_ + "/work";
    EXPECT_EQ(p::run_process(argv, opts).status, 0);
    ::unsetenv("VUDO90Z");
    auto runs = log();
    ASSERT_EQ(runs.size(), 1u);   // -c: no link
    EXPECT_TRUE(has(runs[0].args, "-Kfromenv"));

    // A malformed variable is ignored with a warning.
    ::setenv("VUDO90Z", "\"open", 1);
    opts.stderr_path = top_ + "/stderr";
    argv = {top_ + "/bin/rundrv", "-c", "t.f90"};
    EXPECT_EQ(p::run_process(argv, opts).status, 0);
    ::unsetenv("VUDO90Z");
    EXPECT_EQ(read(top_ + "/stderr"),
              "rundrv: In VUDO90Z, a quoted word is not closed on line 1; the variable is "
              "ignored.\n");
    EXPECT_EQ(log().size(), 2u);
}

TEST_F(DriverRun, LibraryThroughTheLibrarian)
{
    install(RZQ_STANDIN, "path/llvm-lib");
    EXPECT_EQ(zt95({"-lib", "-o", "my.lib", "t.f90"}).status, 0);
    auto runs = log();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].name, "llvm-lib");
    EXPECT_EQ(runs[1].file_lines, (Words{"-nologo", "-out:my.lib", "t.obj"}));
    EXPECT_TRUE(temp_empty());
    ::setenv("STANDIN_STATUS_llvm_lib", "1", 1);
    EXPECT_EQ(zt95({"-lib", "t.f90"}).status, 2);
    ::unsetenv("STANDIN_STATUS_llvm_lib");
}

// A debug library keeps its objects and side files beside it, in the folder
// a later debug link searches; the librarian reads the objects where they
// were compiled.
TEST_F(DriverRun, DebugLibraryKeepsItsObjectsBesideIt)
{
    install(RZQ_STANDIN, "path/llvm-lib");
    fs::create_directories(top_ + "/work/sub");
    write("work/t.dgq", "the compiler's debug side file");
    EXPECT_EQ(zt95({"-lib", "-g", "-o", "sub/x.lib", "t.f90"}).status, 0);
    EXPECT_EQ(log().back().file_lines, (Words{"-nologo", "-out:sub/x.lib", "t.obj"}));
    EXPECT_TRUE(fs::exists(top_ + "/work/sub/t.obj"));
    EXPECT_EQ(read(top_ + "/work/sub/t.dgq"), "the compiler's debug side file");
    EXPECT_FALSE(fs::exists(top_ + "/work/t.obj"));
    EXPECT_FALSE(fs::exists(top_ + "/work/t.dgq"));
    // In the current folder they stay where they are.
    EXPECT_EQ(zt95({"-lib", "-g", "-o", "./y.lib", "t.f90"}).status, 0);
    EXPECT_TRUE(fs::exists(top_ + "/work/t.obj"));
    // On another file system they are copied there.
    std::string other = "/dev/shm";
    struct stat here {}, there {};
    if (::stat(other.c_str(), &there) == 0 && ::stat(top_.c_str(), &here) == 0 &&
        here.st_dev != there.st_dev) {
        std::string pattern = other + "/rzq_drvrun_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        write("work/t.dgq", "the compiler's debug side file");
        Outcome r = zt95({"-lib", "-g", "-o", pattern + "/x.lib", "t.f90"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read(pattern + "/t.dgq"), "the compiler's debug side file");
        EXPECT_TRUE(fs::exists(pattern + "/t.obj"));
        EXPECT_FALSE(fs::exists(top_ + "/work/t.obj"));
        EXPECT_FALSE(fs::exists(top_ + "/work/t.dgq"));
        fs::remove_all(pattern);
    }
    // Without a library nothing keeps them, as without -g.
    ::setenv("STANDIN_STATUS_llvm_lib", "1", 1);
    write("work/t.dgq", "the compiler's debug side file");
    EXPECT_EQ(zt95({"-lib", "-g", "-o", "sub/z.lib", "t.f90"}).status, 2);
    ::unsetenv("STANDIN_STATUS_llvm_lib");
    EXPECT_FALSE(fs::exists(top_ + "/work/t.obj"));
    EXPECT_FALSE(fs::exists(top_ + "/work/t.dgq"));
}

TEST_F(DriverRun, InputsThatNothingTakesAreTold)
{
    install(RZQ_STANDIN, "path/llvm-lib");
    for (const char* f : {"x.obj", "y.lib", "r.res"})
        write("work/" + std::string(f), "");
    Outcome r = zt95({"-c", "t.f90", "x.obj", "y.lib", "r.res"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "rundrv: The file x.obj is not used, as -c links nothing; it is ignored.\n"
              "rundrv: The file y.lib is not used, as -c links nothing; it is ignored.\n"
              "rundrv: The file r.res is not used, as -c links nothing; it is ignored.\n");
    r = zt95({"-lib", "-o", "my.lib", "t.f90", "r.res"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "WARNING -- The resource file r.res cannot go into a library; it is ignored.\n");
    EXPECT_EQ(log().back().file_lines, (Words{"-nologo", "-out:my.lib", "t.obj"}));
}

TEST_F(DriverRun, BothSourceFormsGetFortran95UnlessAnOlderLevelIsAsked)
{
    write("work/u.f", "      END\n");
    ASSERT_EQ(zt95({"-c", "u.f"}).status, 0);
    ASSERT_EQ(zt95({"-c", "t.f90"}).status, 0);
    ASSERT_EQ(zt95({"-c", "-std=f77", "u.f", "-o", "u7.obj"}).status, 0);
    ASSERT_EQ(zt95({"-c", "-std=f66", "u.f", "-o", "u6.obj"}).status, 0);
    auto runs = log();
    ASSERT_EQ(runs.size(), 4u);
    const char* levels[] = {"-X9", "-X9", "-X7", "-X6"};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].args.at(0), levels[i]) << i;
        EXPECT_EQ(std::count_if(runs[i].args.begin(), runs[i].args.end(),
                                [](const std::string& a) { return a.rfind("-X", 0) == 0; }),
                  1);
    }
    Outcome r = zt95({"-c", "-std=f2003", "u.f"});
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err,
              "ERROR --  The option -std=f2003 names no language level (-std=f95, -std=f77 or "
              "-std=f66).\n");
}

TEST_F(DriverRun, AFailedCompileLeavesNoObject)
{
    write("work/t.obj", "old");
    write("work/x.obj", "old");
    ::setenv("STANDIN_STATUS_rzq_comp", "2", 1);
    EXPECT_EQ(zt95({"-c", "t.f90"}).status, 2);
    EXPECT_EQ(zt95({"-c", "t.f90", "-o", "x.obj"}).status, 2);
    install(RZQ_STANDIN, "path/llvm-ml-19");
    EXPECT_EQ(zt95({"-c", "-S", "t.f90"}).status, 2);
    write("work/t.dgq", "debug side file");
    EXPECT_EQ(zt95({"-c", "-g", "t.f90"}).status, 2);
    EXPECT_EQ(log().size(), 4u);
    EXPECT_FALSE(fs::exists(top_ + "/work/t.dgq"));
    EXPECT_FALSE(fs::exists(top_ + "/work/t.obj"));
    EXPECT_FALSE(fs::exists(top_ + "/work/x.obj"));
    EXPECT_FALSE(fs::exists(top_ + "/work/t.asm"));
    EXPECT_TRUE(temp_empty());
}

TEST_F(DriverRun, ObjectsMadeForTheLinkGoAfterIt)
{
    write("work/extra.obj", "");
    write("work/u.f", "      END\n");
    install(RZQ_STANDIN, "path/llvm-lib");
    struct Case {
        Words args;
        int status;
    } cases[] = {
        {{"t.f90", "u.f", "extra.obj"}, 0},              // one run of rundrv
        {{"t.f90", "u.f", "extra.obj", "-o", "p.exe"}, 0},   // compile, then link
        {{"-lib", "t.f90", "u.f", "-o", "my.lib"}, 0},
        {{"-g", "t.f90", "u.f"}, 0},                     // with debug side files
        {{"-g", "t.f90", "u.f", "-o", "p.exe"}, 0},
        {{"t.f90", "u.f", "-o", "p.exe"}, 7},            // a failed link
    };
    for (const Case& c : cases) {
        if (c.status != 0)
            ::setenv("STANDIN_STATUS_lld_link", "7", 1);
        write("work/t.dgq", "the compiler's debug side file");
        EXPECT_EQ(zt95(c.args).status, c.status) << ::testing::PrintToString(c.args);
        EXPECT_FALSE(fs::exists(top_ + "/work/t.dgq")) << ::testing::PrintToString(c.args);
        EXPECT_FALSE(fs::exists(top_ + "/work/t.obj")) << ::testing::PrintToString(c.args);
        EXPECT_FALSE(fs::exists(top_ + "/work/u.obj")) << ::testing::PrintToString(c.args);
        EXPECT_TRUE(fs::exists(top_ + "/work/extra.obj"));
        EXPECT_TRUE(temp_empty());
    }
}

TEST_F(DriverRun, MasmTextLiesBesideTheNamedObject)
{
    install(RZQ_STANDIN, "path/llvm-ml-19");
    fs::create_directories(top_ + "/work/out");
    EXPECT_EQ(zt95({"-c", "-S", "t.f90", "-o", "out/x.obj"}).status, 0);
    auto runs = log();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].args.back(), "out/x.obj");
    ASSERT_EQ(runs[1].args.size(), 4u);
    EXPECT_EQ(runs[1].args[2], "/Foout/x.obj");
    EXPECT_EQ(runs[1].args[3].rfind(top_ + "/tmp/rundrv", 0), 0u) << runs[1].args[3];
    EXPECT_TRUE(fs::exists(top_ + "/work/out/x.asm"));
    EXPECT_TRUE(fs::exists(top_ + "/work/out/x.obj"));
    EXPECT_FALSE(fs::exists(top_ + "/work/t.asm"));

    // A folder that is not there: the text that cannot be written is named.
    Outcome r = zt95({"-c", "-S", "t.f90", "-o", "none/x.obj"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "rundrv: none/x.asm: No such file or directory\n");
}

TEST_F(DriverRun, OutputNamesThatWouldLoseAFileOrCannotBeAnObject)
{
    write("work/b.f90", "program b\nend program b\n");
    struct Case {
        Words args;
        const char* text;
    } cases[] = {
        {{"t.f90", "-o", "t.f90"},
         "ERROR --  The output name t.f90 is one of the input files; nothing is written.\n"},
        {{"t.f90", "-o", "./t.f90"},
         "ERROR --  The output name ./t.f90 is one of the input files; nothing is written.\n"},
        {{"t.f90", "-o", "b.f90"},
         "ERROR --  The output name b.f90 ends like a source file; nothing is written.\n"},
        {{"-c", "t.f90", "-o", "x.txt"},
         "ERROR --  The object name x.txt does not end in .obj; nothing is written.\n"},
        {{"t.f90", "-o", "out/"},
         "ERROR --  The output name out/ names a folder, not a file; nothing is written.\n"},
        {{"t.f90", "-dll", "-o", "sub.dll"},
         "ERROR --  The output name sub.dll names a folder, not a file; nothing is written.\n"},
        // Files that later steps read or write: the side file of a debug
        // object, the MASM text, the debug file dbgjoin writes.
        {{"-g", "t.f90", "-o", "t.dgq"},
         "ERROR --  The output name t.dgq is one of the input files; nothing is written.\n"},
        {{"-g", "u.obj", "-o", "u.dgq"},
         "ERROR --  The output name u.dgq is one of the input files; nothing is written.\n"},
        {{"-S", "t.f90", "-o", "t.asm"},
         "ERROR --  The output name t.asm is one of the input files; nothing is written.\n"},
        {{"-g", "t.f90", "-o", "p.ydg"},
         "ERROR --  The output name p.ydg is the name of the debug file written beside it; "
         "nothing is written.\n"},
        {{"-g", "-dll", "t.f90", "-o", "p.ydg"},
         "ERROR --  The output name p.ydg is the name of the debug file written beside it; "
         "nothing is written.\n"},
    };
    write("work/u.obj", "");
    fs::create_directories(top_ + "/work/sub.dll");
    for (const Case& c : cases) {
        Outcome r = zt95(c.args);
        EXPECT_EQ(r.status, 4);
        EXPECT_EQ(r.err, c.text);
    }
    EXPECT_FALSE(fs::exists(top_ + "/log"));   // no tool ran
    EXPECT_EQ(read(top_ + "/work/t.f90"), "program t\nend program t\n");
    EXPECT_EQ(read(top_ + "/work/b.f90"), "program b\nend program b\n");
    EXPECT_FALSE(fs::exists(top_ + "/work/x.txt"));

    // rundrv run by itself says the same.
    Words argv = {top_ + "/bin/rundrv", "t.f90", "-ot.f90"};
    p::SpawnOptions opts;
    opts.working_directory = top_ + "/work";
    opts.stderr_path = top_ + "/stderr";
    EXPECT_EQ(p::run_process(argv, opts).status, 1);
    EXPECT_EQ(read(top_ + "/stderr"),
              "rundrv: The output name t.f90 is one of the input files; nothing is written.\n");
    EXPECT_EQ(read(top_ + "/work/t.f90"), "program t\nend program t\n");
    argv = {top_ + "/bin/rundrv", "t.f90", "-o."};
    EXPECT_EQ(p::run_process(argv, opts).status, 1);
    EXPECT_EQ(read(top_ + "/stderr"),
              "rundrv: The output name . names a folder, not a file; nothing is written.\n");
    argv = {top_ + "/bin/rundrv", "-g", "u.obj", "-ou.ydg"};
    EXPECT_EQ(p::run_process(argv, opts).status, 1);
    EXPECT_EQ(read(top_ + "/stderr"), "rundrv: The output name u.ydg is the name of the debug file "
                                      "written beside it; nothing is written.\n");
    // Without -g these names are free.
    EXPECT_EQ(zt95({"t.f90", "u.obj", "-o", "u.dgq"}).status, 0);
    EXPECT_EQ(zt95({"t.f90", "-o", "p.ydg"}).status, 0);
    EXPECT_TRUE(fs::exists(top_ + "/work/u.dgq"));
    EXPECT_TRUE(fs::exists(top_ + "/work/p.ydg"));
    // A compiled object's side file goes with it at the end, -g or not.
    Outcome r = zt95({"t.f90", "-o", "t.dgq"});
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, "ERROR --  The output name t.dgq is one of the input files; nothing is written.\n");
}

// A device as an object or library (which the linker or the librarian
// reads without end) is refused before any tool runs.
TEST_F(DriverRun, DevicesAsLinkInputsAreRefused)
{
    fs::create_symlink("/dev/zero", top_ + "/work/z.obj");
    fs::create_symlink("/dev/zero", top_ + "/work/z.lib");
    write("work/a.obj", "user object");
    struct Case {
        Words args;
        int status;
        const char* text;
    } cases[] = {
        {{"z.obj", "-o", "p.exe"}, 1,
         "rundrv: The link input z.obj is a device or a pipe, not a file; nothing is linked.\n"},
        {{"-dll", "a.obj", "z.lib", "-o", "d.dll"}, 1,
         "rundrv: The link input z.lib is a device or a pipe, not a file; nothing is linked.\n"},
        {{"-lib", "a.obj", "z.obj", "-o", "l.lib"}, 4,
         "ERROR --  The library input z.obj is a device or a pipe, not a file; nothing is written.\n"},
        {{"-lib", "z.lib", "-o", "l.lib"}, 4,
         "ERROR --  The library input z.lib is a device or a pipe, not a file; nothing is written.\n"},
    };
    for (const Case& c : cases) {
        Outcome r = zt95(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.text);
    }
    EXPECT_FALSE(fs::exists(top_ + "/log"));   // no linker or librarian ran
}

// cpp reads a device without end: such a source is not preprocessed, and
// the others compile.
TEST_F(DriverRun, ADeviceAsASourceIsNotPreprocessed)
{
    install(RZQ_STANDIN, "path/cpp");
    fs::create_symlink("/dev/zero", top_ + "/work/z.f90");
    Outcome r = zt95({"-c", "-cpp", "z.f90", "t.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "rundrv: The source z.f90 is a device or a pipe, not a file; it is not "
              "preprocessed.\n");
    auto runs = log();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].name, "cpp");
    EXPECT_TRUE(has(runs[0].args, "t.f90"));
    EXPECT_EQ(runs[1].name, "rzq_comp");
    EXPECT_TRUE(temp_empty());
}

TEST_F(DriverRun, SourcesThatWouldShareAnObjectAreRefused)
{
    fs::create_directories(top_ + "/work/x1");
    fs::create_directories(top_ + "/work/x2");
    write("work/x1/u.f90", "subroutine a\nend\n");
    write("work/x2/u.f90", "subroutine b\nend\n");
    write("work/t.obj", "user object");
    struct Case {
        Words args;
        const char* text;
    } cases[] = {
        {{"t.f90", "x1/u.f90", "x2/u.f90"},
         "ERROR --  The sources x1/u.f90 and x2/u.f90 both compile to the object u.obj; nothing is "
         "compiled.\n"},
        {{"-c", "x2/u.f90", "x1/u.f90"},
         "ERROR --  The sources x2/u.f90 and x1/u.f90 both compile to the object u.obj; nothing is "
         "compiled.\n"},
        {{"t.f90", "t.obj", "-o", "p.exe"},
         "ERROR --  The object t.obj is one of the input files, and the source t.f90 compiles to it; "
         "nothing is compiled.\n"},
    };
    for (const Case& c : cases) {
        Outcome r = zt95(c.args);
        EXPECT_EQ(r.status, 4);
        EXPECT_EQ(r.err, c.text);
    }
    EXPECT_FALSE(fs::exists(top_ + "/log"));   // no tool ran
    EXPECT_EQ(read(top_ + "/work/t.obj"), "user object");

    Words argv = {top_ + "/bin/rundrv", "t.f90", "t.obj"};
    p::SpawnOptions opts;
    opts.working_directory = top_ + "/work";
    opts.stderr_path = top_ + "/stderr";
    EXPECT_EQ(p::run_process(argv, opts).status, 1);
    EXPECT_EQ(read(top_ + "/stderr"),
              "rundrv: The object t.obj is one of the input files, and the source t.f90 compiles to "
              "it; nothing is compiled.\n");
    argv = {top_ + "/bin/rundrv", "-c", "x1/u.f90", "x2/u.f90"};
    EXPECT_EQ(p::run_process(argv, opts).status, 1);
    EXPECT_EQ(read(top_ + "/stderr"),
              "rundrv: The sources x1/u.f90 and x2/u.f90 both compile to the object u.obj; nothing is "
              "compiled.\n");
    EXPECT_EQ(read(top_ + "/work/t.obj"), "user object");
    EXPECT_FALSE(fs::exists(top_ + "/log"));
}

TEST_F(DriverRun, ADllWhoseImportLibraryWouldLoseAFileIsRefused)
{
    write("work/t.lib", "user library");
    struct Case {
        Words args;
        const char* text;
    } cases[] = {
        {{"-dll", "-o", "s.lib", "t.f90"},
         "The DLL name s.lib ends in .lib, the name of the import library the link writes beside "
         "it; nothing is written.\n"},
        {{"-dll", "t.f90", "t.lib"},
         "The import library of the DLL t.dll would be written over the input file t.lib; nothing "
         "is written.\n"},
        {{"-dll", "-o", "t", "t.f90", "./t.lib"},
         "The import library of the DLL t.dll would be written over the input file ./t.lib; "
         "nothing is written.\n"},
    };
    p::SpawnOptions opts;
    opts.working_directory = top_ + "/work";
    opts.stderr_path = top_ + "/stderr";
    for (const Case& c : cases) {
        Outcome r = zt95(c.args);
        EXPECT_EQ(r.status, 4);
        EXPECT_EQ(r.err, "ERROR --  " + std::string(c.text));
        Words argv = {top_ + "/bin/rundrv"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(p::run_process(argv, opts).status, 1);
        EXPECT_EQ(read(top_ + "/stderr"), "rundrv: " + std::string(c.text));
    }
    Outcome r = zt95({"-dll"});
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, "ERROR --  No source, object or library file is named.\n");
    EXPECT_FALSE(fs::exists(top_ + "/log"));   // no tool ran
    EXPECT_EQ(read(top_ + "/work/t.lib"), "user library");
    EXPECT_FALSE(fs::exists(top_ + "/work/s.lib"));
}

TEST_F(DriverRun, AProgramsImportLibraryWhoseNameIsTakenIsLeftOut)
{
    // The library beside a program of its name is kept; the import library
    // the link writes for the program's exports goes to a work file.
    write("work/t.lib", "user library");
    struct Case {
        Words args;
        const char* image;
        const char* library;
    } cases[] = {
        {{"t.f90", "t.lib"}, "t.exe", "t.lib"},
        {{"-o", "x.lib", "t.f90"}, "x.lib", "x.lib"},
    };
    for (bool exports : {false, true}) {
        if (exports)
            ::setenv("STANDIN_EXPORTS", "1", 1);
        for (const Case& c : cases) {
            fs::remove(top_ + "/log");
            Outcome r = zt95(c.args);
            EXPECT_EQ(r.status, 0);
            std::string warning = std::string("rundrv: The import library of the program ") + c.image +
                                  " is not written, as its name " + c.library +
                                  " is taken by an input file or the program.\n";
            EXPECT_EQ(r.err, exports ? warning : "");
            auto runs = log();
            ASSERT_FALSE(runs.empty());
            ASSERT_EQ(runs.back().name, "lld-link");
            ASSERT_FALSE(runs.back().args.empty());
            EXPECT_EQ(runs.back().args.back().rfind("-implib:" + top_ + "/tmp/rundrv", 0), 0u);
            EXPECT_TRUE(temp_empty());
        }
    }
    EXPECT_EQ(read(top_ + "/work/t.lib"), "user library");
    // Without a clash the linker names the import library itself.
    fs::remove(top_ + "/log");
    EXPECT_EQ(zt95({"-dll", "t.f90"}).status, 0);
    auto runs = log();
    ASSERT_FALSE(runs.empty());
    for (const std::string& a : runs.back().args)
        EXPECT_NE(a.rfind("-implib:", 0), 0u) << a;
}

TEST_F(DriverRun, AnInterruptedCompileLeavesNoObject)
{
    // A signal to the whole group, as an interrupt from the terminal gives.
    ::setenv("STANDIN_PAUSE", "1", 1);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setpgid(0, 0);
        if (::chdir((top_ + "/work").c_str()) == 0) {
            std::string rundrv = top_ + "/bin/rundrv";
            ::execl(rundrv.c_str(), rundrv.c_str(), "-c", "t.f90", static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    for (int i = 0; i < 6000 && !fs::exists(top_ + "/work/t.obj"); ++i)
        ::usleep(10000);
    EXPECT_TRUE(fs::exists(top_ + "/work/t.obj"));
    ::kill(-pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(fs::exists(top_ + "/work/t.obj"));
    ::unsetenv("STANDIN_PAUSE");
    EXPECT_EQ(zt95({"-c", "t.f90"}).status, 0);   // kept after a normal end
    EXPECT_TRUE(fs::exists(top_ + "/work/t.obj"));
}

TEST_F(DriverRun, NamesThatBeginWithADashStayNames)
{
    fs::create_directories(top_ + "/work/sub");
    write("work/sub/-x.f90", "program x\nend program x\n");
    EXPECT_EQ(zt95({"-c", "sub/-x.f90"}).status, 0);
    EXPECT_EQ(zt95({"sub/-x.f90", "-o", "-x.exe"}).status, 0);
    install(RZQ_STANDIN, "path/llvm-lib");
    EXPECT_EQ(zt95({"-lib", "sub/-x.f90", "-o", "-x.lib"}).status, 0);
    auto runs = log();
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_TRUE(has(runs[4].file_lines, "./-x.obj"));
    Words tail(runs[0].args.end() - 2, runs[0].args.end());
    EXPECT_EQ(tail, (Words{"sub/-x.f90", "./-x.obj"}));
    EXPECT_EQ(runs[2].name, "lld-link");
    EXPECT_TRUE(has(runs[2].args, "./-x.obj"));
    EXPECT_TRUE(has(runs[2].args, "-out:-x.exe"));
    EXPECT_TRUE(fs::exists(top_ + "/work/-x.exe"));
}

// The drivers and the compiler take "\" as a separator; the outside tools
// get the names with "/", where they find the same files.
TEST_F(DriverRun, OutsideToolsGetBackslashNamesWithSlashes)
{
    install(RZQ_STANDIN, "path/cpp");
    install(RZQ_STANDIN, "path/llvm-ml-19");
    install(RZQ_STANDIN, "path/llvm-lib");
    fs::create_directories(top_ + "/work/sub");
    write("work/sub/t.f90", "program t\nend program t\n");
    write("work/sub/x.obj", "");
    write("work/sub/y.lib", "");
    EXPECT_EQ(zt95({"-cpp", "-I", "inc\\h", "sub\\t.f90", "sub\\x.obj", "sub\\y.lib", "-o",
                    "sub\\p"}).status, 0);
    EXPECT_EQ(zt95({"-c", "-S", "sub\\t.f90", "-o", "sub\\s.obj"}).status, 0);
    EXPECT_EQ(zt95({"-lib", "sub\\x.obj", "-o", "sub\\l"}).status, 0);
    auto runs = log();
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].name, "cpp");
    EXPECT_TRUE(has(runs[0].args, "-Iinc/h"));
    EXPECT_TRUE(has(runs[0].args, "sub/t.f90"));
    EXPECT_EQ(runs[2].name, "lld-link");
    for (const char* w : {"-out:sub/p.exe", "sub/x.obj", "sub/y.lib"})
        EXPECT_TRUE(has(runs[2].args, w)) << w;
    EXPECT_TRUE(fs::exists(top_ + "/work/sub/p.exe"));
    EXPECT_EQ(runs[4].name, "llvm-ml-19");
    EXPECT_TRUE(has(runs[4].args, "/Fosub/s.obj"));
    EXPECT_EQ(runs[5].name, "llvm-lib");
    EXPECT_EQ(runs[5].file_lines, (Words{"-nologo", "-out:sub/l.lib", "sub/x.obj"}));
}

TEST_F(DriverRun, ANulInAResponseFileWordIsNamedWhole)
{
    write("work/n.rsp", std::string("-c\0tail t.f90\n", 14));
    Outcome r = zt95({"@n.rsp"});
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err,
              "ERROR --  In the response file n.rsp, the word \"-c\\x00tail\" on line 1 holds a "
              "NUL byte.\n");
    EXPECT_FALSE(fs::exists(top_ + "/log"));
    // Other control bytes in an unknown option are shown escaped.
    r = zt95({"-c\x01\x1b", "t.f90"});
    EXPECT_EQ(r.err, "ERROR --  The option \"-c\\x01\\x1B\" is not known.\n");
}

// The compile order of several sources: modules before their users.
TEST_F(DriverRun, SourcesCompileInModuleOrder)
{
    write("work/main.f90", "program p\n  use m\n  call s\nend program\n");
    write("work/lib.f90", "subroutine s\n  use w\nend subroutine\n");
    write("work/mod.f90", "module m\nend module m\n");
    write("work/two words.f90", "module w\nend module w\n");
    Outcome r = zt95({"-c", "main.f90", "lib.f90", "mod.f90", "two words.f90"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    auto runs = log();
    Words inputs;
    for (const Logged& run : runs) {
        ASSERT_EQ(run.name, "rzq_comp");
        inputs.push_back(run.args[run.args.size() - 2]);
        EXPECT_EQ(has(run.args, "-nnomsg"), inputs.size() > 1);
    }
    EXPECT_EQ(inputs, (Words{"mod.f90", "two words.f90", "main.f90", "lib.f90"}));
    EXPECT_TRUE(temp_empty());

    // A source that is not there compiles last, for the compiler to report;
    // the others are still ordered, without a warning.
    std::size_t before = runs.size();
    fs::create_directories(top_ + "/work/dir.f90");
    r = zt95({"-c", "main.f90", "gone.f90", "lib.f90", "dir.f90", "mod.f90", "two words.f90"});
    EXPECT_EQ(r.err, "");
    runs = log();
    inputs.clear();
    for (std::size_t i = before; i < runs.size(); ++i)
        inputs.push_back(runs[i].args[runs[i].args.size() - 2]);
    EXPECT_EQ(inputs, (Words{"mod.f90", "two words.f90", "main.f90", "lib.f90", "gone.f90", "dir.f90"}));
    EXPECT_TRUE(temp_empty());
}

TEST_F(DriverRun, WithoutAModuleOrderTheSourcesCompileAsGiven)
{
    write("work/main.f90", "program p\n  use m\nend program\n");
    write("work/mod.f90", "module m\nend module m\n");
    install(RZQ_STANDIN, "bin/deporder");
    auto inputs = [&](std::size_t from) {
        Words got;
        auto runs = log();
        for (std::size_t i = from; i < runs.size(); ++i)
            if (runs[i].name == "rzq_comp")
                got.push_back(runs[i].args[runs[i].args.size() - 2]);
        return got;
    };
    // deporder fails.
    ::setenv("STANDIN_STATUS_deporder", "1", 1);
    Outcome r = zt95({"-c", "main.f90", "mod.f90"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "rundrv: The sources cannot be put in module order (deporder ended with "
                     "status 1); they are compiled in the order given.\n");
    auto runs = log();
    ASSERT_EQ(runs[0].name, "deporder");
    ASSERT_EQ(runs[0].args.size(), 7u);
    EXPECT_EQ(Words(runs[0].args.begin(), runs[0].args.begin() + 3),
              (Words{"-X9", "-Am", "-Kpass-unknown"}));
    EXPECT_EQ(runs[0].args[3].rfind("-ndnet=", 0), 0u);
    EXPECT_EQ(Words(runs[0].args.begin() + 4, runs[0].args.begin() + 6), (Words{"-File", "-Z"}));
    EXPECT_EQ(inputs(0), (Words{"main.f90", "mod.f90"}));
    EXPECT_TRUE(temp_empty());
    // deporder ends well but names no source; rundrv alone gives it -Am.
    ::unsetenv("STANDIN_STATUS_deporder");
    std::size_t before = log().size();
    Words argv = {top_ + "/bin/rundrv", "-c", "-Iinc", "main.f90", "mod.f90"};
    p::SpawnOptions opts;
    opts.working_directory = top_ + "/work";
    opts.stderr_path = top_ + "/stderr";
    EXPECT_EQ(p::run_process(argv, opts).status, 0);
    EXPECT_EQ(read(top_ + "/stderr"),
              "rundrv: The sources cannot be put in module order (the order deporder wrote does "
              "not name the sources given); they are compiled in the order given.\n");
    runs = log();
    EXPECT_EQ(Words(runs[before].args.begin(), runs[before].args.begin() + 3),
              (Words{"-X9", "-Iinc", "-Am"}));
    EXPECT_EQ(inputs(before), (Words{"main.f90", "mod.f90"}));
    EXPECT_TRUE(temp_empty());
}

// With the compiler itself behind the drivers.
class DriverRealCompiler : public DriverRun {
protected:
    void SetUp() override
    {
        DriverRun::SetUp();
        install(RZQ_COMP, "bin/rzq_comp");
    }
};

TEST_F(DriverRealCompiler, EveryOptimizationLevelOfTheUsageIsTaken)
{
    for (const char* level : {"-O0", "-O1", "-O2", "-O3", "-O4", "-O"}) {
        Outcome r = zt95({"-c", level, "t.f90"});
        EXPECT_EQ(r.status, 0) << level << r.err;
        EXPECT_EQ(r.err, "") << level;
        EXPECT_GT(fs::file_size(top_ + "/work/t.obj"), 0u) << level;
    }
}

TEST_F(DriverRealCompiler, FixedFormGetsTheFortran95Intrinsics)
{
    // At the FORTRAN 77 level DATE_AND_TIME is an external (warning 2370).
    write("work/d.f", "      CHARACTER*8 D\n      CALL DATE_AND_TIME(D)\n      END\n");
    Outcome r = zt95({"-c", "d.f"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("2370"), std::string::npos) << r.out;
    r = zt95({"-c", "-std=f77", "d.f"});
    EXPECT_NE(r.out.find("2370"), std::string::npos) << r.out;
}

TEST_F(DriverRealCompiler, AFailedCompileLeavesNoObject)
{
    write("work/e.f90", "program e\nx = = 1\nend program e\n");
    Outcome r = zt95({"-c", "e.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("1104"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(top_ + "/work/e.obj"));
}

// Under -cpp the sources are ordered by their preprocessed texts: a USE
// that an #include brings in or an #if chooses counts.
TEST_F(DriverRealCompiler, PreprocessedSourcesCompileInModuleOrder)
{
    ::setenv("PATH", saved_path_.c_str(), 1);
    auto cpp = p::find_program_on_path("cpp");
    ::setenv("PATH", (top_ + "/path").c_str(), 1);
    if (!cpp)
        GTEST_SKIP() << "no cpp";
    fs::create_symlink(*cpp, top_ + "/path/cpp");
    write("work/main.f90", "program m\n#include \"uses.h\"\n#ifdef WITH_C\n  use c\n#else\n  use d\n#endif\n"
                           "  print *, kb + kc\nend program\n");
    write("work/uses.h", "  use b\n");
    write("work/b.f90", "module b\n  integer :: kb = 1\nend module\n");
    write("work/c.f90", "module c\n  integer :: kc = 2\nend module\n");
    Outcome r = zt95({"-c", "-cpp", "-DWITH_C", "main.f90", "b.f90", "c.f90"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::exists(top_ + "/work/main.obj"));
    EXPECT_TRUE(temp_empty());
}

// -S: the assembler gets the compiler's text rewritten into its subset (a
// script in its place keeps a copy), the user its messages.
TEST_F(DriverRealCompiler, MasmTextIsRewrittenForTheAssembler)
{
    fs::copy_file(std::string(RZQ_MSG_DIR) + "/rzq_lmsg", top_ + "/msg/rzq_lmsg");
    // This one also leaves the object /Fo names.
    write("path/llvm-ml-19", "#!/bin/sh\nfor a; do last=$a; done\n/bin/cp \"$last\" ../assembled.asm\n"
                             ": > \"${3#/Fo}\"\n");
    fs::permissions(top_ + "/path/llvm-ml-19", fs::perms::owner_all);
    write("work/w.f90", "program w\nreturn\nend program w\n");
    Outcome r = zt95({"-c", "-S", "w.f90"});
    EXPECT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("rzq1308i-w"), std::string::npos) << r.out;
    std::string text = read(top_ + "/assembled.asm");
    EXPECT_NE(text.find("\n.code\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("SEGMENT"), std::string::npos) << text;
    EXPECT_EQ(text.find("rzq1308"), std::string::npos) << text;
    EXPECT_EQ(text.find("EXTRN"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\nEND\n")) << text;
    // The text beside the object stays the compiler's.
    std::string own = read(top_ + "/work/w.asm");
    EXPECT_NE(own.find("_TEXT SEGMENT\n"), std::string::npos) << own;
    EXPECT_TRUE(temp_empty());
    // Its messages, which rundrv writes, lost: told.
    p::SpawnOptions opts;
    opts.working_directory = top_ + "/work";
    opts.stdout_path = "/dev/full";
    opts.stderr_path = top_ + "/stderr";
    EXPECT_TRUE(fs::exists(top_ + "/work/w.obj"));
    EXPECT_EQ(p::run_process({top_ + "/bin/rundrv", "-c", "-S", "w.f90"}, opts).status, 1);
    EXPECT_EQ(read(top_ + "/stderr"), "rundrv: The standard output cannot be written.\n");
    EXPECT_FALSE(fs::exists(top_ + "/work/w.obj"));   // as when the compiler cannot tell them
    write("path/llvm-ml-19", "#!/bin/sh\nfor a; do last=$a; done\n/bin/cp \"$last\" ../assembled.asm\n");

    // A COMMON block is an undefined external for the assembler, which the
    // driver gives its size in the object: without an object, message 9718.
    fs::remove(top_ + "/assembled.asm");
    write("work/c.f90", "program c\ncommon /blk/ n\nn = 1\nprint *, n\nend program c\n");
    r = zt95({"-c", "-S", "c.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(read(top_ + "/assembled.asm").find("\nEXTERN _blk_:BYTE\n"), std::string::npos);
    EXPECT_NE(r.err.find("rundrv: The COMMON blocks in the object c.obj cannot be given their sizes "
                         "(the object cannot be read); no object is written."),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(top_ + "/work/c.obj"));
    EXPECT_TRUE(temp_empty());

    // A read-only segment has no form the assembler takes: no assembler run.
    fs::remove(top_ + "/assembled.asm");
    r = zt95({"-c", "-S", "-Wc,-zalo=r", "c.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("rundrv: Line 3 of the assembler text c.asm holds the segment _RODATA, which "
                         "llvm-ml-19 cannot assemble; no object is written."),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(top_ + "/assembled.asm"));
    EXPECT_FALSE(fs::exists(top_ + "/work/c.obj"));
    EXPECT_TRUE(temp_empty());

    // A failed compile's messages reach the user too.
    write("work/e.f90", "program e\nx = = 1\nend program e\n");
    r = zt95({"-c", "-S", "e.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("rzq1104i-s"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(".model"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(top_ + "/work/e.asm"));
    EXPECT_FALSE(fs::exists(top_ + "/work/e.obj"));

    // A text that is a device: the compiler's failed write is told, and the
    // device is not read.
    fs::remove(top_ + "/work/w.asm");
    fs::remove(top_ + "/work/w.obj");
    fs::create_symlink("/dev/full", top_ + "/work/w.asm");
    r = zt95({"-c", "-S", "w.f90"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "rundrv: standard output: No space left on device\n");
    EXPECT_FALSE(fs::exists(top_ + "/work/w.obj"));
}

}  // namespace
