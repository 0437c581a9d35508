// zt95 links an object of the compiler's object writer (a main program
// _MAIN__) with lld-link into a Win32 image that imports from the DLLs of
// its run-time set, or with -static from no run-time DLL; a debug link
// joins the objects' debug side files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "dwarf1_reader.h"
#include "platform/platform.h"

namespace fs = std::filesystem;
namespace p = rzq::platform;

namespace {

std::string read(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The DLLs an image imports from, and llvm-readobj's whole listing.
std::set<std::string> imported_dlls(const std::string& image, std::string& text)
{
    p::SpawnOptions opts;
    opts.stdout_path = image + ".imports";
    EXPECT_EQ(p::run_process({RZQ_READOBJ, "--coff-imports", image}, opts).status, 0);
    text = read(image + ".imports");
    std::set<std::string> dlls;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t at = line.find("Name: ");
        if (at != std::string::npos)
            dlls.insert(line.substr(at + 6));
    }
    return dlls;
}

// zt95 with words links the main-program object hello.obj in a new
// folder, with lld-link from its own directory only, and without a warning;
// returns the folder.
std::string link_hello(const std::vector<std::string>& words)
{
    std::string pattern = (fs::temp_directory_path() / "rzq_drvlink_XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    std::string dir = pattern;
    EXPECT_EQ(p::run_process({RZQ_MAIN_OBJECT_TOOL, dir + "/hello.obj"}).status, 0);
    std::string saved = getenv("PATH") ? getenv("PATH") : "";
    ::setenv("PATH", p::directory_part(RZQ_LLD_LINK).c_str(), 1);
    p::SpawnOptions opts;
    opts.working_directory = dir;
    opts.stdout_path = dir + "/out";
    opts.stderr_path = "&1";
    std::vector<std::string> command = {RZQ_ZT95};
    command.insert(command.end(), words.begin(), words.end());
    command.push_back("hello.obj");
    p::SpawnResult r = p::run_process(command, opts);
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(r.status, 0) << read(dir + "/out");
    EXPECT_TRUE(fs::exists(dir + "/hello.exe")) << read(dir + "/out");
    // The set's own libraries link without a linker warning.
    EXPECT_EQ(read(dir + "/out").find("warning"), std::string::npos) << read(dir + "/out");
    return dir;
}

TEST(DriverLink, ConsoleImageImportsTheConsoleSet)
{
    std::string dir = link_hello({});
    std::string text;
    std::set<std::string> dlls = imported_dlls(dir + "/hello.exe", text);
    EXPECT_EQ(dlls, (std::set<std::string>{"qbruni.dll", "qbrung.dll", "qbrunf.dll"})) << text;
    EXPECT_NE(text.find("Symbol: rzv_xint"), std::string::npos) << text;
    EXPECT_NE(text.find("Symbol: rzv_glid"), std::string::npos) << text;
    EXPECT_NE(text.find("Symbol: rzv_flid"), std::string::npos) << text;
    fs::remove_all(dir);
}

TEST(DriverLink, Sse2ImageImportsTheSse2Set)
{
    std::string dir = link_hello({"-sse2"});
    std::string text;
    std::set<std::string> dlls = imported_dlls(dir + "/hello.exe", text);
    EXPECT_EQ(dlls, (std::set<std::string>{"qbruni.dll", "qbrungsse2.dll", "qbrunfsse2.dll"})) << text;
    fs::remove_all(dir);
}

TEST(DriverLink, StaticImageImportsOnlyFromTheSystem)
{
    std::string dir = link_hello({"-static"});
    std::string text;
    std::set<std::string> dlls = imported_dlls(dir + "/hello.exe", text);
    EXPECT_EQ(dlls, (std::set<std::string>{"KERNEL32.dll", "msvcrt.dll", "USER32.dll"})) << text;
    fs::remove_all(dir);
}

TEST(DriverLink, DebugLinksOfEverySetGiveNoWarning)
{
    // lld-link -debug keeps the DWARF sections of what it links: the run
    // time's archives carry none (link_hello checks the output).
    std::vector<std::vector<std::string>> sets = {
        {}, {"-static"}, {"-sse2", "-static"}, {"-window"}, {"-window", "-static"}};
    for (std::vector<std::string> words : sets) {
        words.push_back("-Wl,-debug");
        fs::remove_all(link_hello(words));
    }
}

TEST(DriverLink, WindowImageImportsTheWindowSet)
{
    // With -static the window set's archives bring only system imports.
    struct Case {
        std::vector<std::string> words;
        std::set<std::string> dlls;
    } cases[] = {
        {{"-window"}, {"qbrunvi.dll", "qbrunvg.dll", "qbrunvf.dll", "KERNEL32.dll", "USER32.dll", "GDI32.dll",
                       "msvcrt.dll"}},
        {{"-window", "-static"}, {"KERNEL32.dll", "USER32.dll", "GDI32.dll", "COMDLG32.DLL", "msvcrt.dll"}},
    };
    for (const Case& c : cases) {
        std::string dir = link_hello(c.words);
        std::string text;
        EXPECT_EQ(imported_dlls(dir + "/hello.exe", text), c.dlls) << c.words.size() << text;
        p::SpawnOptions opts;
        opts.stdout_path = dir + "/headers";
        EXPECT_EQ(p::run_process({RZQ_READOBJ, "--file-headers", dir + "/hello.exe"}, opts).status, 0);
        EXPECT_NE(read(dir + "/headers").find("IMAGE_SUBSYSTEM_WINDOWS_GUI"), std::string::npos);
        fs::remove_all(dir);
    }
}

// The DLL each imported symbol comes from, in llvm-readobj's listing.
std::map<std::string, std::string> symbol_sources(const std::string& text)
{
    std::map<std::string, std::string> from;
    std::istringstream in(text);
    std::string line, dll;
    while (std::getline(in, line)) {
        if (std::size_t at = line.find("Name: "); at != std::string::npos)
            dll = line.substr(at + 6);
        else if (std::size_t at = line.find("Symbol: "); at != std::string::npos)
            from[line.substr(at + 8, line.find(' ', at + 8) - (at + 8))] = dll;
    }
    return from;
}

TEST(DriverLink, EachSetServesTheProgramsOwnCalls)
{
    // TANH and ** reach the set's math library, INDEX its intrinsic
    // library; with -static no run-time DLL is left.
    std::string pattern = (fs::temp_directory_path() / "rzq_drvsets_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::string dir = pattern;
    std::ofstream(dir + "/calls.f90") << "program calls\n"
                                         "  double precision :: x, y\n"
                                         "  character(len=10) :: s\n"
                                         "  read *, x, y, s\n"
                                         "  print *, tanh(x), x**y, index(s, 'b')\n"
                                         "end program calls\n";
    struct Case {
        std::vector<std::string> words;
        std::string math, intrinsic;   // "" with -static
        std::set<std::string> runtime_dlls;
        bool window;
    } cases[] = {
        {{}, "qbrung.dll", "qbrunf.dll", {"qbruni.dll", "qbrung.dll", "qbrunf.dll"}, false},
        {{"-sse2"}, "qbrungsse2.dll", "qbrunfsse2.dll", {"qbruni.dll", "qbrungsse2.dll", "qbrunfsse2.dll"}, false},
        {{"-window"}, "qbrunvg.dll", "qbrunvf.dll", {"qbrunvi.dll", "qbrunvg.dll", "qbrunvf.dll"}, true},
        {{"-static"}, "", "", {}, false},
        {{"-sse2", "-static"}, "", "", {}, false},
        {{"-window", "-static"}, "", "", {}, true},
    };
    std::string saved = getenv("PATH") ? getenv("PATH") : "";
    ::setenv("PATH", p::directory_part(RZQ_LLD_LINK).c_str(), 1);
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& w : c.words)
            label += w + " ";
        fs::remove(dir + "/calls.exe");
        p::SpawnOptions opts;
        opts.working_directory = dir;
        opts.stdout_path = dir + "/out";
        opts.stderr_path = "&1";
        std::vector<std::string> command = {RZQ_ZT95};
        command.insert(command.end(), c.words.begin(), c.words.end());
        command.push_back("calls.f90");
        ASSERT_EQ(p::run_process(command, opts).status, 0) << label << read(dir + "/out");
        std::string text;
        std::set<std::string> runtime;
        for (const std::string& dll : imported_dlls(dir + "/calls.exe", text))
            if (dll.rfind("qbrun", 0) == 0)
                runtime.insert(dll);
        EXPECT_EQ(runtime, c.runtime_dlls) << label << text;
        std::map<std::string, std::string> from = symbol_sources(text);
        int math = 0, intrinsic = 0;
        for (const auto& [symbol, dll] : from) {
            if (symbol.find("tanh") != std::string::npos || symbol == "g_adxd") {
                ++math;
                EXPECT_EQ(dll, c.math) << label << symbol;
            }
            if (symbol.find("index") != std::string::npos) {
                ++intrinsic;
                EXPECT_EQ(dll, c.intrinsic) << label << symbol;
            }
        }
        EXPECT_EQ(math, c.math.empty() ? 0 : 2) << label << text;
        EXPECT_EQ(intrinsic, c.intrinsic.empty() ? 0 : 1) << label << text;
        p::SpawnOptions headers;
        headers.stdout_path = dir + "/headers";
        EXPECT_EQ(p::run_process({RZQ_READOBJ, "--file-headers", dir + "/calls.exe"}, headers).status, 0);
        EXPECT_EQ(read(dir + "/headers").find("IMAGE_SUBSYSTEM_WINDOWS_GUI") != std::string::npos, c.window)
            << label;
    }
    ::setenv("PATH", saved.c_str(), 1);
    fs::remove_all(dir);
}

// Two units compiled with -g and linked by zt95 -g: the joined debug file
// holds both side files, and each procedure's address fields resolve,
// through its object's table in the image, to the procedure's address. A
// side file that no longer matches its object is left out with a warning.
TEST(DriverLink, DebugLinkJoinsTheSideFilesOfTheObjects)
{
    namespace d1 = rzq::testing_support::dwarf1;
    std::string pattern = (fs::temp_directory_path() / "rzq_drvdbg_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::string dir = pattern;
    std::ofstream(dir + "/a.f90") << "program main\n  integer :: k\n  k = 1\n10 call t(k)\n  print *, k\nend\n";
    std::ofstream(dir + "/b.f90") << "subroutine t(x)\n  integer :: x\n  x = 2 * x\nend\n";
    std::string saved = getenv("PATH") ? getenv("PATH") : "";
    ::setenv("PATH", p::directory_part(RZQ_LLD_LINK).c_str(), 1);
    p::SpawnOptions opts;
    opts.working_directory = dir;
    opts.stdout_path = dir + "/out";
    opts.stderr_path = "&1";
    auto zt95 = [&](const std::vector<std::string>& words) {
        std::vector<std::string> command = {RZQ_ZT95};
        command.insert(command.end(), words.begin(), words.end());
        return p::run_process(command, opts).status;
    };
    ASSERT_EQ(zt95({"-g", "-c", "a.f90", "b.f90"}), 0) << read(dir + "/out");
    ASSERT_EQ(zt95({"-g", "a.obj", "b.obj", "-o", "app.exe"}), 0) << read(dir + "/out");
    EXPECT_EQ(read(dir + "/out").find("dbgjoin"), std::string::npos) << read(dir + "/out");

    const d1::Bytes image = d1::read_file(dir + "/app.exe");
    d1::JoinedFile joined = d1::read_joined_file(d1::read_file(dir + "/app.ydg"));
    EXPECT_EQ(joined.time_stamp, d1::coff_time_stamp(image));
    ASSERT_EQ(joined.parts.size(), 2u);
    struct Case {
        std::string side_file, compile_unit, procedure;
    };
    std::size_t resolved = 0;
    for (const Case& c : {Case{"a.dgq", "a.f90", "_MAIN__"}, Case{"b.dgq", "b.f90", "_T_"}}) {
        const std::string identification = d1::read_side_file(d1::read_file(dir + "/" + c.side_file)).identification;
        std::size_t start = 0;
        const d1::JoinedPart* part = nullptr;
        for (const d1::JoinedPart& jp : joined.parts) {
            if (jp.identification == identification) {
                part = &jp;
                break;
            }
            start += jp.second_size;
        }
        ASSERT_TRUE(part) << c.side_file;
        const d1::Entry* unit = d1::entry_at(joined.entries, start);
        ASSERT_TRUE(unit) << c.side_file;
        EXPECT_EQ(unit->name(), c.compile_unit);
        for (const d1::Entry& e : joined.entries) {
            if (e.offset < start || e.offset >= start + part->second_size || e.tag != 0x06) continue;
            ASSERT_EQ(e.name(), c.procedure);
            const std::uint32_t low = d1::relocation_table_entry(image, identification, e.find(0x0111)->value);
            const std::uint32_t high = d1::relocation_table_entry(image, identification, e.find(0x0121)->value);
            EXPECT_EQ(low, d1::image_symbol_address(image, c.procedure)) << c.procedure;
            EXPECT_GT(high, low) << c.procedure;
            // The compile unit starts at or before its procedure.
            EXPECT_LE(d1::relocation_table_entry(image, identification, unit->find(0x0111)->value), low);
            ++resolved;
        }
    }
    EXPECT_EQ(resolved, 2u);

    // b's side file no longer matches its object.
    std::string stale = read(dir + "/b.dgq");
    stale[24] = static_cast<char>(stale[24] ^ 1);
    std::ofstream(dir + "/b.dgq", std::ios::binary) << stale;
    ASSERT_EQ(zt95({"-g", "a.obj", "b.obj", "-o", "app.exe"}), 0) << read(dir + "/out");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_NE(read(dir + "/out").find("dbgjoin:[warning] "), std::string::npos) << read(dir + "/out");
    EXPECT_NE(read(dir + "/out").find("file newest b.obj file. Can not debug b.obj file."), std::string::npos)
        << read(dir + "/out");
    joined = d1::read_joined_file(d1::read_file(dir + "/app.ydg"));
    ASSERT_EQ(joined.parts.size(), 1u);
    EXPECT_EQ(joined.parts[0].identification, d1::read_side_file(d1::read_file(dir + "/a.dgq")).identification);
    fs::remove_all(dir);
}

// A source through the preprocessor keeps its own name and line numbers
// in the messages, and its INCLUDE lines find files beside it.
TEST(DriverLink, PreprocessedSourcesKeepTheirNamesAndLines)
{
    if (!p::find_program_on_path("cpp")) GTEST_SKIP() << "no cpp";
    std::string pattern = (fs::temp_directory_path() / "rzq_drvcpp_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::string dir = pattern;
    fs::create_directory(dir + "/src");
    std::ofstream(dir + "/src/k.inc") << "      integer, parameter :: k = 3\n";
    std::ofstream(dir + "/src/a.F90") << "program a\n"
                                          "  implicit none\n"
                                          "  include 'k.inc'\n"
                                          "#ifdef WIDE\n"
                                          "  integer(8) :: n\n"
                                          "#else\n"
                                          "  integer :: n\n"
                                          "#endif\n"
                                          "  n = k +\n"
                                          "end program\n";
    p::SpawnOptions opts;
    opts.working_directory = dir;
    opts.stdout_path = dir + "/out";
    opts.stderr_path = "&1";
    EXPECT_EQ(p::run_process({RZQ_ZT95, "-cpp", "-DWIDE", "-c", "src/a.F90"}, opts).status, 1);
    const std::string out = read(dir + "/out");
    EXPECT_NE(out.find("\"src/a.F90\", line 9, column"), std::string::npos) << out;
    EXPECT_NE(out.find("in file src/a.F90."), std::string::npos) << out;
    EXPECT_EQ(out.find("1431"), std::string::npos) << out;
    EXPECT_EQ(out.find("rundrv"), std::string::npos) << out;
    fs::remove_all(dir);
}

TEST(DriverLink, CompiledResourcesLinkIntoTheImage)
{
    if (!fs::exists(RZQ_LLVM_RC))
        GTEST_SKIP() << "no llvm-rc to compile the resources";
    std::string pattern = (fs::temp_directory_path() / "rzq_drvres_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::string dir = pattern;
    {
        std::ofstream(dir + "/hello.f90") << "print *, 'hello'\nend\n";
        std::ofstream(dir + "/app.rc") << "1 MYDATA { \"abcde\" }\nNOTE RCDATA { \"xyz\" }\n";
    }
    p::SpawnOptions opts;
    opts.working_directory = dir;
    opts.stdout_path = dir + "/out";
    opts.stderr_path = "&1";
    ASSERT_EQ(p::run_process({RZQ_LLVM_RC, "-no-preprocess", "-fo", "app.res", "app.rc"}, opts).status, 0)
        << read(dir + "/out");

    std::string saved = getenv("PATH") ? getenv("PATH") : "";
    ::setenv("PATH", p::directory_part(RZQ_LLD_LINK).c_str(), 1);
    p::SpawnResult r = p::run_process({RZQ_ZT95, "hello.f90", "app.res"}, opts);
    ::setenv("PATH", saved.c_str(), 1);
    ASSERT_EQ(r.status, 0) << read(dir + "/out");
    ASSERT_TRUE(fs::exists(dir + "/hello.exe")) << read(dir + "/out");

    opts.working_directory.clear();
    opts.stdout_path = dir + "/resources";
    opts.stderr_path.clear();
    ASSERT_EQ(p::run_process({RZQ_READOBJ, "--coff-resources", dir + "/hello.exe"}, opts).status, 0);
    std::string text = read(dir + "/resources");
    EXPECT_NE(text.find("Type: MYDATA"), std::string::npos) << text;
    EXPECT_NE(text.find("Name: NOTE"), std::string::npos) << text;
    EXPECT_NE(text.find("Type: RCDATA (ID 10)"), std::string::npos) << text;
    fs::remove_all(dir);
}

// zt95 -S links the assembled text of a program whose intrinsics ACHAR and
// SIZE are expanded inline: their external names stay out of the object,
// as out of the object the compiler writes (the run time has no f_achar).
TEST(DriverLink, MasmTextImageNeedsNoInlineIntrinsics)
{
    if (!fs::exists(RZQ_LLVM_ML))
        GTEST_SKIP() << "no llvm-ml-19 to assemble the text";
    std::string pattern = (fs::temp_directory_path() / "rzq_drvmasm_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::string dir = pattern;
    std::ofstream(dir + "/w.f90") << "character(len=2) :: w\ninteger :: k(3) = 1\n"
                                     "w = achar(65 + sum(k)) // achar(size(k))\nprint *, w\nend\n";
    std::string saved = getenv("PATH") ? getenv("PATH") : "";
    std::string path = p::directory_part(RZQ_LLD_LINK) + ":" + p::directory_part(RZQ_LLVM_ML);
    ::setenv("PATH", path.c_str(), 1);
    p::SpawnOptions opts;
    opts.working_directory = dir;
    opts.stdout_path = dir + "/out";
    opts.stderr_path = "&1";
    p::SpawnResult r = p::run_process({RZQ_ZT95, "-S", "w.f90"}, opts);
    ::setenv("PATH", saved.c_str(), 1);
    ASSERT_EQ(r.status, 0) << read(dir + "/out");
    std::string text;
    EXPECT_FALSE(imported_dlls(dir + "/w.exe", text).empty());
    EXPECT_EQ(text.find("f_achar"), std::string::npos) << text;
    EXPECT_EQ(text.find("f_size"), std::string::npos) << text;
    fs::remove_all(dir);
}

}  // namespace
