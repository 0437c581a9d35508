#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "driver/messages.h"
#include "driver/options.h"
#include "driver/response_file.h"
#include "driver/rundrv.h"
#include "driver/work_files.h"
#include "driver/zt95.h"

namespace d = rzq::drv;
using Words = std::vector<std::string>;

namespace {

TEST(DriverFiles, KindsByEndingApartFromCase)
{
    struct Case {
        const char* name;
        d::FileKind kind;
    } cases[] = {
        {"a.f", d::FileKind::kFixedSource},  {"A.FOR", d::FileKind::kFixedSource},
        {"b.f90", d::FileKind::kFreeSource}, {"dir.f/b.Z90", d::FileKind::kFreeSource},
        {"c.obj", d::FileKind::kObject},     {"x.LIB", d::FileKind::kLibrary},
        {"r.rc", d::FileKind::kResourceScript}, {"r.res", d::FileKind::kResource},
        {".f90", d::FileKind::kUnknown},     {"t.f95", d::FileKind::kUnknown},
        {"noext", d::FileKind::kUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d::classify_file(c.name), c.kind) << c.name;
    EXPECT_EQ(d::replace_extension("src/dir.x/t.f90", ".obj"), "t.obj");
    EXPECT_EQ(d::replace_extension("noext", ".exe"), "noext.exe");
    EXPECT_EQ(d::replace_extension_in_place("out/x.obj", ".asm"), "out/x.asm");
    EXPECT_EQ(d::replace_extension_in_place("a.b/noext", ".asm"), "a.b/noext.asm");
    EXPECT_EQ(d::file_argument("-x.obj"), "./-x.obj");
    EXPECT_EQ(d::file_argument("sub/-x.f90"), "sub/-x.f90");
    EXPECT_EQ(d::file_argument("/abs/-x.obj"), "/abs/-x.obj");
}

TEST(DriverFiles, SameFileThroughDotsAndSeparators)
{
    EXPECT_TRUE(d::same_file("a.f90", "./a.f90"));
    EXPECT_TRUE(d::same_file("sub/../a.f90", "a.f90"));
    EXPECT_TRUE(d::same_file("sub\\a.f90", "sub/a.f90"));
    EXPECT_FALSE(d::same_file("a.f90", "b.f90"));
    EXPECT_FALSE(d::same_file("sub/a.f90", "a.f90"));
}

TEST(DriverMessages, WordsWithBlanksOrControlBytesAreQuotedAndEscaped)
{
    struct Case {
        std::string word, shown;
    } cases[] = {
        {"-c", "-c"},
        {"dir\\a.f90", "dir\\a.f90"},
        {std::string("-c\0x.f90", 8), "\"-c\\x00x.f90\""},
        {"my file.f90", "\"my file.f90\""},
        {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
        {"\x1b[2J\x7f", "\"\\x1B[2J\\x7F\""},
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d::shown_word(c.word), c.shown) << c.shown;
}

TEST(DriverResponseFile, WordsQuotesAndComments)
{
    struct Case {
        const char* text;
        Words words;
    } cases[] = {
        {"-c  a.f90\n\tb.f90\r\n", {"-c", "a.f90", "b.f90"}},
        {"# all of this\n  # and this\n-g # not a comment here\n", {"-g", "#", "not", "a", "comment", "here"}},
        {"\"my file.f90\" x\"y z\"w", {"my file.f90", "xy zw"}},
        {"\"say \\\"hi\\\"\" \"\"", {"say \"hi\"", ""}},
        {"", {}},
        // A byte-order mark opening the text (an editor's) is no word.
        {"\xEF\xBB\xBF-c a.f90", {"-c", "a.f90"}},
        {"\xEF\xBB\xBF# options\n-g", {"-g"}},
        {"x\xEF\xBB\xBFy", {"x\xEF\xBB\xBFy"}},
    };
    for (const Case& c : cases) {
        Words w;
        std::string error;
        ASSERT_TRUE(d::split_response_text(c.text, w, error)) << c.text;
        EXPECT_EQ(w, c.words) << c.text;
    }
    Words w;
    std::string error;
    EXPECT_FALSE(d::split_response_text("ok\n\"open\nclose\"", w, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    // A NUL cannot reach a command line: the whole word is named.
    w.clear();
    EXPECT_FALSE(d::split_response_text(std::string("t.f90\n-c\0tail x", 15), w, error));
    EXPECT_EQ(error, "the word \"-c\\x00tail\" on line 2 holds a NUL byte");
}

class DriverScratch : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rzq_drv_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& n) const { return dir_ + "/" + n; }
    void write(const std::string& n, const std::string& text)
    {
        std::ofstream(path(n), std::ios::binary) << text;
    }
    std::string dir_;
};

TEST_F(DriverScratch, NestedResponseFilesExpandInPlace)
{
    write("outer.rsp", "# options\n-c \"" + path("inner.rsp").insert(0, "@") + "\" last\n");
    write("inner.rsp", "\"a b.f90\"\n-g\n");
    Words w = {"first", "@" + path("outer.rsp"), "end"};
    std::string error;
    ASSERT_TRUE(d::expand_response_files(w, error)) << error;
    EXPECT_EQ(w, (Words{"first", "-c", "a b.f90", "-g", "last", "end"}));
    // A name with backslash separators finds the same file.
    w = {"@" + dir_ + "\\inner.rsp"};
    ASSERT_TRUE(d::expand_response_files(w, error)) << error;
    EXPECT_EQ(w, (Words{"a b.f90", "-g"}));
}

TEST_F(DriverScratch, ResponseFileErrors)
{
    write("self.rsp", "@" + path("self.rsp"));
    Words w = {"@" + path("self.rsp")};
    std::string error;
    EXPECT_FALSE(d::expand_response_files(w, error));
    EXPECT_NE(error.find("nested more than 16"), std::string::npos) << error;
    // Missing, or a device that never ends.
    for (const std::string& name : {path("none.rsp"), std::string("/dev/zero")}) {
        w = {"@" + name};
        EXPECT_FALSE(d::expand_response_files(w, error));
        EXPECT_EQ(error, "The response file " + name + " cannot be read.");
    }
    // "@" alone, typed or in a response file.
    write("at.rsp", "-c @\n");
    for (const Words& typed : {Words{"a.f90", "@"}, Words{"@" + path("at.rsp")}}) {
        w = typed;
        EXPECT_FALSE(d::expand_response_files(w, error));
        EXPECT_EQ(error, "An @ names no response file.");
    }
}

TEST_F(DriverScratch, ResponseFilesThatMultiplyStopAtTheWordBound)
{
    // outer.rsp names inner.rsp 1024 times, inner.rsp holds 1024 words: the
    // 1023rd reading of inner.rsp passes 1048576 words in all. (Files that
    // name the next one four times, 16 deep, would be read 4**16 times.)
    std::string outer, inner;
    for (int k = 0; k < 1024; ++k) {
        outer += "@" + path("inner.rsp") + "\n";
        inner += "-g ";
    }
    write("outer.rsp", outer);
    write("inner.rsp", inner);
    Words w = {"a.f90", "@" + path("outer.rsp")};
    std::string error;
    EXPECT_FALSE(d::expand_response_files(w, error));
    EXPECT_EQ(error, "The response files hold more than 1048576 words together (at " + path("inner.rsp") +
                         ").");
    // A file of 1024 words is far inside it.
    w = {"@" + path("inner.rsp")};
    EXPECT_TRUE(d::expand_response_files(w, error)) << error;
    EXPECT_EQ(w.size(), 1024u);
}

TEST_F(DriverScratch, ArgumentFileOneArgumentALineRemovedAtEnd)
{
    ::setenv("TMP", dir_.c_str(), 1);
    std::string error;
    Words args = {"-c", "with blank.f90", "@x", "\"quoted\""};
    auto file = d::write_argument_file(args, "zt95", error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->rfind(dir_, 0), 0u);
    std::ifstream in(*file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "-c\nwith blank.f90\n@x\n\"quoted\"\n");
    Words back;
    ASSERT_TRUE(d::read_argument_file(*file, back));
    EXPECT_EQ(back, args);
    EXPECT_FALSE(d::write_argument_file({"two\nlines"}, "zt95", error));
    d::remove_work_files();
    EXPECT_FALSE(std::filesystem::exists(*file));
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
    ::unsetenv("TMP");
}

TEST_F(DriverScratch, WorkFilesGoWhenASignalEndsTheProgram)
{
    ::setenv("TMP", dir_.c_str(), 1);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto file = d::create_work_file("zt95", ".arg");
        ::raise(file && std::filesystem::exists(*file) ? SIGTERM : SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);   // the default action after the removal
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
    ::unsetenv("TMP");
}

// Under -cpp every source's text is a work file until the last compile.
TEST_F(DriverScratch, WorkFilesHaveNoFixedCount)
{
    ::setenv("TMP", dir_.c_str(), 1);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool all = true;
        for (int i = 0; i < 1000 && all; ++i)
            all = d::create_work_file("rundrv", ".f90").has_value();
        ::raise(all ? SIGTERM : SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
    ::unsetenv("TMP");
}

TEST(DriverOptions, ParsesWordsValuesNegationsAndFiles)
{
    d::DriverOptions o;
    std::vector<d::OptionError> errors;
    d::parse_driver_options({"/c", "-o", "x.exe", "-Iinc", "-I", "inc2", "-g", "-nog", "-cpp",
                             "-DA=1", "-O2", "-Wc,-Ab,-Kfast", "-Wl,-map", "-static", "-nostatic",
                             "-split", "a.f", "/abs/b.f90", "/usr/c.f", "/out/d.f", "/I", "i3",
                             "c.obj", "d.lib", "e.rc"},
                            true, o, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(o.compile_only);
    EXPECT_EQ(o.output, "x.exe");
    EXPECT_EQ(o.include_dirs, (Words{"inc", "inc2", "i3"}));
    EXPECT_FALSE(o.debug);
    EXPECT_TRUE(o.preprocess);
    EXPECT_FALSE(o.static_link);
    EXPECT_EQ(o.macros, (Words{"-DA=1"}));
    EXPECT_EQ(o.compiler_args, (Words{"-O3", "-Ab", "-Kfast"}));
    EXPECT_EQ(o.linker_args, (Words{"-map"}));
    EXPECT_EQ(o.sources, (Words{"a.f", "/abs/b.f90", "/usr/c.f", "/out/d.f"}));
    EXPECT_EQ(o.objects, (Words{"c.obj"}));
    EXPECT_EQ(o.libraries, (Words{"d.lib"}));
    EXPECT_EQ(o.resources, (Words{"e.rc"}));
}

TEST(DriverOptions, Errors)
{
    struct Case {
        Words args;
        bool zt95;
        d::OptionError::Kind kind;
        const char* argument;
    } cases[] = {
        {{"-x"}, true, d::OptionError::kUnknownOption, "-x"},
        {{"-o"}, true, d::OptionError::kMissingValue, "-o"},
        {{"-Wc,"}, true, d::OptionError::kMissingValue, "-Wc,"},
        // An empty value, which would go on as "-I" alone (taking the next word).
        {{"-I", "", "t.f90"}, true, d::OptionError::kMissingValue, "-I"},
        {{"-D", "", "t.f90"}, false, d::OptionError::kMissingValue, "-D"},
        {{"/o", "", "t.f90"}, true, d::OptionError::kMissingValue, "/o"},
        {{"t.txt"}, true, d::OptionError::kUnknownFileKind, "t.txt"},
        {{"/nothing"}, true, d::OptionError::kUnknownFileKind, "/nothing"},
        {{"-lib"}, false, d::OptionError::kUnknownOption, "-lib"},   // zt95 only
        {{"-O9"}, true, d::OptionError::kUnknownOption, "-O9"},
        {{"-std=f03"}, true, d::OptionError::kBadValue, "-std=f03"},
        {{"-std=", "F77"}, false, d::OptionError::kBadValue, "-std="},
        {{"-sse3"}, true, d::OptionError::kUnknownOption, "-sse3"},
        {{"-nowindow"}, false, d::OptionError::kUnknownOption, "-nowindow"},
    };
    for (const Case& c : cases) {
        d::DriverOptions o;
        std::vector<d::OptionError> errors;
        d::parse_driver_options(c.args, c.zt95, o, errors);
        ASSERT_EQ(errors.size(), 1u) << c.args[0];
        EXPECT_EQ(errors[0].kind, c.kind) << c.args[0];
        EXPECT_EQ(errors[0].argument, c.argument);
        EXPECT_EQ(o.sources.size(), c.args.back() == "t.f90" ? 1u : 0u) << c.args[0];
    }
}

TEST(DriverOptions, TheLastSetOptionChoosesTheSetAndReachesRundrv)
{
    struct Case {
        Words args;
        d::RuntimeSet set;
        Words passed;   // the set words in rundrv's argument file
    } cases[] = {
        {{"a.f90"}, d::RuntimeSet::kConsole, {}},
        {{"-window", "a.f90"}, d::RuntimeSet::kWindow, {"-window"}},
        {{"/sse2", "a.f90"}, d::RuntimeSet::kSse2, {"-sse2"}},
        {{"-window", "-sse2", "a.f90"}, d::RuntimeSet::kSse2, {"-sse2"}},
        {{"-sse2", "-static", "-window", "a.f90"}, d::RuntimeSet::kWindow, {"-static", "-window"}},
    };
    for (const Case& c : cases) {
        d::DriverOptions o;
        std::vector<d::OptionError> errors;
        d::parse_driver_options(c.args, true, o, errors);
        EXPECT_TRUE(errors.empty()) << c.args[0];
        EXPECT_EQ(o.runtime_set, c.set) << c.args[0];
        Words passed;
        for (const std::string& w : d::rundrv_arguments(o, false))
            if (w == "-static" || w == "-window" || w == "-sse2")
                passed.push_back(w);
        EXPECT_EQ(passed, c.passed) << c.args[0];
        d::DriverOptions back;
        d::parse_driver_options(d::rundrv_arguments(o, true), false, back, errors);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(back.runtime_set, c.set) << c.args[0];
    }
}

TEST(DriverOptions, EveryOptimizationLevelMapsToOneOfTheCompilers)
{
    struct Case {
        const char* word;
        const char* compiler;
    } cases[] = {
        {"-O0", "-O0"}, {"-O1", "-O3"}, {"-O2", "-O3"}, {"-O3", "-O3"}, {"-O4", "-O3"}, {"-O", "-O3"},
    };
    for (const Case& c : cases) {
        d::DriverOptions o;
        std::vector<d::OptionError> errors;
        d::parse_driver_options({c.word}, true, o, errors);
        EXPECT_TRUE(errors.empty()) << c.word;
        EXPECT_EQ(o.compiler_args, (Words{c.compiler})) << c.word;
    }
}

// -openmp reaches the compiler as -Nopenmp through rundrv.
TEST(DriverOptions, OpenmpIsACompilerWord)
{
    d::DriverOptions o;
    std::vector<d::OptionError> errors;
    d::parse_driver_options({"-openmp", "a.f90"}, true, o, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(o.compiler_args, (Words{"-Nopenmp"}));
    d::DriverOptions back;
    d::parse_driver_options(d::rundrv_arguments(o, true), false, back, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(back.compiler_args, (Words{"-Nopenmp"}));
}

TEST(DriverOptions, LanguageLevelIsFortran95UnlessAsked)
{
    struct Case {
        Words args;
        char level;
    } cases[] = {
        {{}, '9'}, {{"-std=f95"}, '9'}, {{"-std=f90"}, '9'}, {{"-std=f77"}, '7'},
        {{"-std=f66"}, '6'}, {{"-std=f66", "-std=f95"}, '9'},
    };
    for (const Case& c : cases) {
        d::DriverOptions o;
        std::vector<d::OptionError> errors;
        d::parse_driver_options(c.args, true, o, errors);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(o.language_level, c.level) << ::testing::PrintToString(c.args);
    }
}

TEST(DriverOptions, OutputNameFaults)
{
    struct Case {
        Words args;
        d::OutputFault fault;
    } cases[] = {
        {{"a.f90", "-o", "a.exe"}, d::OutputFault::kNone},
        {{"a.f90", "-o", "a.f90"}, d::OutputFault::kIsAnInput},
        {{"sub/a.f90", "-o", "sub/../sub/a.f90"}, d::OutputFault::kIsAnInput},
        {{"a.f90", "b.obj", "-o", "b.obj"}, d::OutputFault::kIsAnInput},
        {{"a.f90", "l.lib", "-lib", "-o", "l.lib"}, d::OutputFault::kIsAnInput},
        {{"sub/a.f90", "-lib", "-o", "a.obj"}, d::OutputFault::kIsAnInput},   // the object it compiles to
        {{"a.f90", "-o", "./a.obj"}, d::OutputFault::kIsAnInput},
        {{"-c", "a.f90", "-o", "a.obj"}, d::OutputFault::kNone},
        {{"a.f90", "-o", "b.f90"}, d::OutputFault::kIsASource},
        {{"a.f90", "-o", "b.FOR"}, d::OutputFault::kIsASource},
        {{"a.f90", "-o", "dir/b.f95"}, d::OutputFault::kIsASource},
        {{"a.f90", "-o", "b.F08"}, d::OutputFault::kIsASource},
        {{"-c", "a.f90", "-o", "b.f"}, d::OutputFault::kIsASource},
        {{"-c", "a.f90", "-o", "x.txt"}, d::OutputFault::kNotAnObject},
        {{"-c", "a.f90", "-o", "x.OBJ"}, d::OutputFault::kNone},
        {{"-c", "-S", "a.f90", "-o", "out/x.obj"}, d::OutputFault::kNone},
        {{"a.f90"}, d::OutputFault::kNone},
        {{"a.f90", "-o", "out/"}, d::OutputFault::kNamesAFolder},
        {{"a.f90", "-lib", "-o", "out\\"}, d::OutputFault::kNamesAFolder},
        {{"-c", "a.f90", "-o", "."}, d::OutputFault::kNamesAFolder},
        {{"a.f90", "-dll", "-o", "sub/.."}, d::OutputFault::kNamesAFolder},
        {{"-c", "a.f90", "-o", "/tmp"}, d::OutputFault::kNamesAFolder},
        {{"a.f90", "-o", "/tmp"}, d::OutputFault::kNone},   // written as /tmp.exe
        {{"-g", "sub/a.f90", "-lib", "-o", "a.dgq"}, d::OutputFault::kIsAnInput},
        {{"-g", "o/b.obj", "-o", "o/b.dgq"}, d::OutputFault::kIsAnInput},
        {{"o/b.obj", "-o", "o/b.dgq"}, d::OutputFault::kNone},
        {{"a.f90", "-o", "a.dgq"}, d::OutputFault::kIsAnInput},   // removed with a.obj
        {{"-S", "a.f90", "-o", "./a.asm"}, d::OutputFault::kIsAnInput},
        {{"-c", "-S", "a.f90", "-o", "a.obj"}, d::OutputFault::kNone},
        {{"-g", "a.f90", "-o", "p.ydg"}, d::OutputFault::kIsTheDebugFile},
        {{"-g", "a.f90", "-o", "p.x"}, d::OutputFault::kNone},   // its debug file is p.ydg
        {{"-g", "-lib", "a.f90", "-o", "p.ydg"}, d::OutputFault::kNone},
        {{"-g", "-lib", "sub/a.f90", "-o", "lib/a.obj"}, d::OutputFault::kIsAnInput},   // moved there
        {{"-g", "-lib", "a.f90", "-o", "lib/a.dgq"}, d::OutputFault::kIsAnInput},
        {{"-lib", "a.f90", "-o", "lib/a.obj"}, d::OutputFault::kNone},
    };
    for (const Case& c : cases) {
        d::DriverOptions o;
        std::vector<d::OptionError> errors;
        d::parse_driver_options(c.args, true, o, errors);
        ASSERT_TRUE(errors.empty());
        EXPECT_EQ(d::output_fault(o), c.fault) << ::testing::PrintToString(c.args);
    }
}

TEST(DriverOptions, DebugFileNamedAsDbgjoinNamesIt)
{
    struct Case {
        const char* image;
        bool dll;
        const char* debug_file;
    } cases[] = {
        {"p.exe", false, "p.ydg"},     {"d/p.EXE", false, "d/p.ydg"},
        {"p.v2.x", false, "p.ydg"},    {"p.v2.x", true, "p.v2.ydg"},
        {"l.dll", true, "l.ydg"},      {"l.dll", false, "l.ydg"},
        {"p.ydg", false, "p.ydg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d::debug_file_name(c.image, c.dll), c.debug_file) << c.image;
}

TEST(DriverOptions, RundrvReadsBackWhatZt95Writes)
{
    d::DriverOptions o;
    std::vector<d::OptionError> errors;
    d::parse_driver_options({"-g", "-cpp", "-S", "-free", "-dll", "-v", "-o", "my lib.dll",
                             "-Ia b", "-Mmods", "-DX", "-UY", "-Wc,-Am,-Nsave", "-Wl,-map",
                             "-std=f77", "s.f", "o.obj", "l.lib"},
                            true, o, errors);
    ASSERT_TRUE(errors.empty());
    d::DriverOptions back;
    d::parse_driver_options(d::rundrv_arguments(o, true), false, back, errors);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(d::rundrv_arguments(back, true), d::rundrv_arguments(o, true));
    EXPECT_EQ(back.compiler_args, (Words{"-Am", "-Nsave"}));
    EXPECT_EQ(back.output, "my lib.dll");
    EXPECT_EQ(back.language_level, '7');
}

TEST(DriverCompilerLine, FixedSwitchesUserOptionsAndNames)
{
    d::DriverOptions o;
    o.debug = true;
    o.include_dirs = {"inc"};
    o.compiler_args = {"-Am", "-O2"};
    EXPECT_EQ(d::compiler_arguments(o, "rundrv", 0, true, false, "t.f90", "t.obj"),
              (Words{"-X9", "-Free", "-nobjout", "-ncmdname=rundrv", "-NZelto", "-g", "-Iinc",
                     "-Am", "-O2", "t.f90", "t.obj"}));
    // A fixed-form second source that went through the preprocessor, MASM
    // text: the same language level as free form.
    o = {};
    o.masm = true;
    o.split = true;
    EXPECT_EQ(d::compiler_arguments(o, "rundrv", 1, false, true, "/tmp/p.for", "u.obj"),
              (Words{"-X9", "-nnomsg", "-ncmdname=rundrv", "-ncppfile", "-NZelto", "-nsplt",
                     "/tmp/p.for", "u.obj"}));
    // The older levels on request; names that begin with "-" stay names.
    o = {};
    o.language_level = '7';
    EXPECT_EQ(d::compiler_arguments(o, "rundrv", 0, false, false, "-a.f", "-a.obj"),
              (Words{"-X7", "-nobjout", "-ncmdname=rundrv", "-NZelto", "./-a.f", "./-a.obj"}));
    // The window set tells the compiler it compiles a window program; a DLL is none.
    o = {};
    o.runtime_set = d::RuntimeSet::kWindow;
    EXPECT_EQ(d::compiler_arguments(o, "rundrv", 0, true, false, "w.f90", "w.obj"),
              (Words{"-X9", "-Free", "-nobjout", "-ncmdname=rundrv", "-NZelto", "-Nwindow", "w.f90", "w.obj"}));
    o.dll = true;
    EXPECT_EQ(d::compiler_arguments(o, "rundrv", 0, true, false, "w.f90", "w.obj"),
              (Words{"-X9", "-Free", "-nobjout", "-ncmdname=rundrv", "-NZelto", "w.f90", "w.obj"}));
}

TEST(DriverLinkLine, EachSetLinksItsLibrariesStartUpAndSubsystem)
{
    using S = d::RuntimeSet;
    struct Case {
        S set;
        bool static_link, dll;
        Words files;
        const char* subsystem;
    } cases[] = {
        {S::kConsole, false, false,
         {"/rt/rzv_xrt0.lib", "/rt/qbruni.lib", "/rt/qbrung.lib", "/rt/qbrunf.lib"},
         "-subsystem:console"},
        {S::kConsole, true, false,
         {"/rt/static/qbruni.lib", "/rt/static/qbrung.lib", "/rt/static/qbrunf.lib"},
         "-subsystem:console"},
        {S::kSse2, false, false,
         {"/rt/rzv_xrt0.lib", "/rt/qbruni.lib", "/rt/qbrungsse2.lib", "/rt/qbrunfsse2.lib"},
         "-subsystem:console"},
        {S::kSse2, true, false,
         {"/rt/static/qbruni.lib", "/rt/static/qbrungsse2.lib", "/rt/static/qbrunfsse2.lib"},
         "-subsystem:console"},
        {S::kWindow, false, false,
         {"/rt/rzv_wapp.lib", "/rt/rzv_wapp.res", "/rt/qbrunvi.lib", "/rt/qbrunvg.lib",
          "/rt/qbrunvf.lib"},
         "-subsystem:windows"},
        {S::kWindow, true, false,
         {"/rt/rzv_wapp.lib", "/rt/rzv_wapp.res", "/rt/static/qbrunvi.lib",
          "/rt/static/qbrunvg.lib", "/rt/static/qbrunvf.lib"},
         "-subsystem:windows"},
        {S::kWindow, false, true, {"/rt/qbrunvi.lib", "/rt/qbrunvg.lib", "/rt/qbrunvf.lib"},
         "-subsystem:console"},
    };
    for (const Case& c : cases) {
        d::DriverOptions o;
        o.runtime_set = c.set;
        o.static_link = c.static_link;
        o.dll = c.dll;
        auto rt = d::runtime_link_files(o, "/rt");
        EXPECT_EQ(rt, c.files) << c.files.back();
        auto args = d::linker_arguments(o, {"hello.obj"}, "hello.exe", rt);
        ASSERT_GE(args.size(), 3u);
        EXPECT_EQ(args[2], c.subsystem) << c.files.back();
    }
}

TEST(DriverLinkLine, ConsoleSetStartUpAndImage)
{
    d::DriverOptions o;
    o.sources = {"hello.f90"};
    o.libraries = {"my.lib"};
    o.linker_args = {"-map"};
    auto rt = d::runtime_link_files(o, "/rt");
    EXPECT_EQ(rt, (Words{"/rt/rzv_xrt0.lib", "/rt/qbruni.lib", "/rt/qbrung.lib", "/rt/qbrunf.lib"}));
    EXPECT_EQ(d::image_name(o), "hello.exe");
    EXPECT_EQ(d::linker_arguments(o, {"hello.obj"}, "hello.exe", rt),
              (Words{"-nologo", "-machine:x86", "-subsystem:console", "-nodefaultlib",
                     "-safeseh:no", "-debug:symtab", "-entry:main", "-out:hello.exe", "hello.obj", "my.lib",
                     "/rt/rzv_xrt0.lib", "/rt/qbruni.lib", "/rt/qbrung.lib", "/rt/qbrunf.lib",
                     "-map"}));
    o.dll = true;
    o.static_link = true;
    EXPECT_EQ(d::runtime_link_files(o, "/rt"),
              (Words{"/rt/static/qbruni.lib", "/rt/static/qbrung.lib", "/rt/static/qbrunf.lib"}));
    EXPECT_EQ(d::image_name(o), "hello.dll");
    o.compile_only = true;
    o.output = "x.obj";
    EXPECT_EQ(d::object_name(o, "dir/hello.f90"), "x.obj");
}

TEST(DriverLinkLine, AnImageNameWithoutAnEndingGetsOne)
{
    struct Case {
        const char* output;
        bool dll;
        const char* image;
    };
    const Case cases[] = {
        {"prog", false, "prog.exe"},        {"prog", true, "prog.dll"},
        {"out/prog", false, "out/prog.exe"}, {"a.b/prog", false, "a.b/prog.exe"},
        {"out\\prog", true, "out\\prog.dll"}, {"prog.exe", false, "prog.exe"},
        {"prog.bin", false, "prog.bin"},    {"prog.exe", true, "prog.exe"},
    };
    for (const Case& c : cases) {
        d::DriverOptions o;
        o.sources = {"hello.f90"};
        o.output = c.output;
        o.dll = c.dll;
        EXPECT_EQ(d::image_name(o), c.image) << c.output;
    }
}

TEST(DriverZt95, ALibraryNameWithoutAnEndingGetsOne)
{
    const std::pair<const char*, const char*> cases[] = {
        {"mylib", "-out:mylib.lib"}, {"out/mylib", "-out:out/mylib.lib"}, {"a.b/m", "-out:a.b/m.lib"},
        {"m.lib", "-out:m.lib"},     {"m.a", "-out:m.a"},                 {"", "-out:a.lib"},
    };
    for (const auto& [output, out] : cases) {
        d::DriverOptions o;
        o.library = true;
        o.sources = {"src/a.f90"};
        o.output = output;
        EXPECT_EQ(d::librarian_lines(o).at(1), out) << output;
    }
    d::DriverOptions o;   // libraries alone: the first names the result
    o.library = true;
    o.libraries = {"lib/x.lib", "y.lib"};
    EXPECT_EQ(d::librarian_lines(o), (Words{"-nologo", "-out:x.lib", "lib/x.lib", "y.lib"}));
}

TEST(DriverZt95, RunsForAnOutputNameAndALibrary)
{
    d::DriverOptions o;
    o.sources = {"a.f90", "b.f"};
    o.objects = {"c.obj"};
    o.output = "p.exe";
    auto runs = d::rundrv_runs(o);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (Words{"-c", "a.f90", "b.f"}));
    EXPECT_EQ(runs[1], (Words{"-op.exe", "a.obj", "b.obj", "c.obj"}));
    o.managed = true;
    runs = d::rundrv_runs(o);
    EXPECT_EQ(runs[0], (Words{"-c", "-net", "a.f90", "b.f"}));   // told once, by the compile run
    EXPECT_EQ(runs[1], (Words{"-op.exe", "a.obj", "b.obj", "c.obj"}));
    o.managed = false;
    o.output.clear();
    EXPECT_EQ(d::rundrv_runs(o).size(), 1u);
    o.library = true;
    o.output = "my lib.lib";
    runs = d::rundrv_runs(o);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (Words{"-c", "a.f90", "b.f"}));
    EXPECT_EQ(d::librarian_lines(o),
              (Words{"-nologo", "\"-out:my lib.lib\"", "a.obj", "b.obj", "c.obj"}));
}

TEST(DriverZt95, ObjectsMadeOnlyForTheSecondRunAreIntermediate)
{
    d::DriverOptions o;
    o.sources = {"src/a.f90", "b.f"};
    o.objects = {"c.obj"};
    EXPECT_TRUE(d::intermediate_objects(o, true).empty());   // one run: rundrv's
    o.output = "p.exe";
    EXPECT_EQ(d::intermediate_objects(o, true), (Words{"a.obj", "b.obj"}));
    o.output.clear();
    o.library = true;
    EXPECT_EQ(d::intermediate_objects(o, true), (Words{"a.obj", "b.obj"}));
    o.debug = true;   // kept with their debug side files
    EXPECT_TRUE(d::intermediate_objects(o, true).empty());
    // No library was made: nothing keeps them.
    EXPECT_EQ(d::intermediate_objects(o, false), (Words{"a.obj", "b.obj"}));
    o.debug = false;
    o.library = false;
    o.compile_only = true;
    o.output = "x.obj";
    EXPECT_TRUE(d::intermediate_objects(o, true).empty());
}

TEST(DriverOptions, SourcesWhoseObjectsClash)
{
    struct Case {
        Words args;
        bool clash, input;
        const char* source;
        const char* other;
    } cases[] = {
        {{"x1/u.f90", "x2/u.f90"}, true, false, "x1/u.f90", "x2/u.f90"},
        {{"u.f90", "sub/u.for", "-c"}, true, false, "u.f90", "sub/u.for"},
        {{"t.f90", "a.f90", "./t.obj"}, true, true, "t.f90", "./t.obj"},
        {{"t.f90", "sub/t.obj"}, false, false, "", ""},
        {{"t.f90", "t.f90"}, false, false, "", ""},
        {{"-c", "t.f90", "-o", "u.obj", "t.obj"}, false, false, "", ""},
        {{"a.f90", "b.f90", "c.obj"}, false, false, "", ""},
    };
    for (const Case& c : cases) {
        d::DriverOptions o;
        std::vector<d::OptionError> errors;
        d::parse_driver_options(c.args, true, o, errors);
        ASSERT_TRUE(errors.empty());
        auto clash = d::object_clash(o);
        ASSERT_EQ(clash.has_value(), c.clash) << ::testing::PrintToString(c.args);
        if (!clash)
            continue;
        EXPECT_EQ(clash->other_is_input, c.input);
        EXPECT_EQ(clash->source, c.source);
        EXPECT_EQ(clash->other, c.other);
    }
}

TEST(DriverOptions, ImportLibrariesThatWouldLoseAFile)
{
    struct Case {
        Words args;
        const char* library;   // "" for no clash
        bool is_image;
    } cases[] = {
        {{"-dll", "-o", "s.lib", "s.f90"}, "s.lib", true},
        {{"-o", "sub/p.lib", "s.f90"}, "sub/p.lib", true},
        {{"-dll", "s.f90", "s.lib"}, "s.lib", false},
        {{"s.f90", "x.obj", "./s.lib"}, "./s.lib", false},
        {{"-dll", "-o", "out/s.dll", "s.f90", "s.lib"}, "", false},
        {{"-dll", "s.f90", "t.lib"}, "", false},
        {{"-c", "s.f90", "s.lib"}, "", false},
        {{"-lib", "-o", "s.lib", "s.f90"}, "", false},
        {{"-dll", "-o", "s.lib"}, "", false},   // no input: told otherwise
        {{"-dll", "s.f90", "s.lib", "-Wl,-IMPLIB:imp.lib"}, "", false},
    };
    for (const Case& c : cases) {
        d::DriverOptions o;
        std::vector<d::OptionError> errors;
        d::parse_driver_options(c.args, true, o, errors);
        ASSERT_TRUE(errors.empty());
        auto clash = d::import_library_clash(o);
        ASSERT_EQ(clash.has_value(), *c.library != 0) << ::testing::PrintToString(c.args);
        if (!clash)
            continue;
        EXPECT_EQ(clash->library, c.library);
        EXPECT_EQ(clash->is_image, c.is_image);
    }
}

TEST(DriverMessages, InsertsAndCatalogueFallback)
{
    EXPECT_EQ(d::fill_inserts("%s: %s is 100%% %s", {"rundrv", "x"}), "rundrv: x is 100% ");
    // The catalogue in ../msg beside the test program; a number without a
    // text gets the notice.
    EXPECT_EQ(d::rundrv_message_text(9704), "%s: No source, object or library file is named.");
    EXPECT_EQ(d::rundrv_message_text(9698),
              "%s: message 9698 (the message catalogue cannot be read)\n");
}

}  // namespace
