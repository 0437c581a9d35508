#include <initializer_list>

#include "tools/common/guard_word.h"
#include "tools/common/test_support.h"

namespace {

using tools::test::Outcome;
using tools::test::Scratch;

// A listing line of a statement or keyword at line n of file.
std::string at(const std::string& kind, const std::string& file, long n)
{
    return "{(" + kind + ")} (\"" + file + "\"," + std::to_string(n) + ",1)\n";
}
std::string name(const std::string& text, const std::string& file, long n)
{
    return "{(name)} (\"" + text + "\",\"" + file + "\"," + std::to_string(n) + ",7)\n";
}
const char kEnd[] = "Highest error level is ZERO\n";

std::string lines(std::initializer_list<const char*> l)
{
    std::string s;
    for (const char* x : l) s += std::string(x) + "\n";
    return s;
}

// Lines from..to (from 1) of text.
std::string cut(const std::string& text, int from, int to)
{
    std::string out;
    int n = 1;
    for (std::size_t at = 0; at < text.size(); ++n) {
        std::size_t end = text.find('\n', at);
        if (n >= from && n <= to)
            out += text.substr(at, end - at + 1);
        at = end + 1;
    }
    return out;
}

const std::string kSource = lines({
    "! leading comment",       // 1
    "program P",               // 2
    "  print *, 'hi'",         // 3
    "end program P",           // 4
    "! between",               // 5
    "subroutine S(x)",         // 6
    "  include 'inc.h'",       // 7
    "  real x",                // 8
    "end subroutine S",        // 9
    "module M",                // 10
    "contains",                // 11
    "  subroutine inner",      // 12
    "  end subroutine inner",  // 13
    "end module M",            // 14
});

std::string listing_of(const std::string& f)
{
    return at("main_program_stmt", f, 2) + at("PROGRAM", f, 2) + name("P", f, 2) +
           at("end_program_unit_stmt", f, 4) + name("P", f, 4) + at("subprogram_stmt", f, 6) +
           name("S", f, 6) + name("x", f, 6) + at("subprogram_stmt", "inc.h", 1) +
           at("end_program_unit_stmt", "inc.h", 2) + at("end_program_unit_stmt", f, 9) +
           at("module_stmt", f, 10) + name("M", f, 10) + at("CONTAINS", f, 11) + at("subprogram_stmt", f, 12) +
           name("inner", f, 12) + at("end_program_unit_stmt", f, 13) + at("end_program_unit_stmt", f, 14) +
           at("END_MODULE", f, 14) + kEnd;
}

std::string written(const std::string& file, int from, int to)
{
    return " Writing program unit: " + file + "\n   Starting line: " + std::string(12 - std::to_string(from).size(), ' ') +
           std::to_string(from) + "\n   Ending line  : " + std::string(12 - std::to_string(to).size(), ' ') +
           std::to_string(to) + "\n";
}

class ZtcarveTest : public Scratch {
protected:
    void SetUp() override
    {
        Scratch::SetUp();
        std::filesystem::create_directory("bin");
        std::filesystem::copy_file(RZQ_ZTCARVE, "bin/ztcarve");
        // The stand-in front end records its arguments and prints the
        // listing the test wrote.
        script("bin/tokscan", "printf '%s\\n' \"$@\" > \"" + dir_ + "/args.txt\"\ncat \"" + dir_ + "/listing.txt\"\n");
    }
    Outcome split(const std::vector<std::string>& args, const std::string& listing = kEnd, const std::string& answers = "")
    {
        write("listing.txt", listing);
        std::vector<std::string> argv = {dir_ + "/bin/ztcarve"};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_program(argv, answers);
    }
};

TEST_F(ZtcarveTest, UsageExtensionsAndForm)
{
    Outcome usage = split({});
    EXPECT_EQ(usage.status, 0);
    EXPECT_EQ(std::count(usage.out.begin(), usage.out.end(), '\n'), 27);
    EXPECT_EQ(cut(usage.out, 2, 2).rfind(" ztcarve v1.1", 0), 0u);
    EXPECT_EQ(cut(usage.out, 20, 20), "   Usage: ztcarve [filename.ext] [options]\n");
    EXPECT_EQ(split({"prog.f", "-HELP"}).out, usage.out);

    write("prog.f", "      subroutine s\n      end\n");
    const std::string one = at("subprogram_stmt", "prog.f", 1) + name("s", "prog.f", 1) +
                            at("end_program_unit_stmt", "prog.f", 2) + kEnd;
    struct Ext {
        std::vector<std::string> args;
        const char* file;
    };
    const Ext exts[] = {
        {{"prog.f", "-extfor"}, "s.for"}, {{"-extfor", "prog.f"}, "s.for"}, {{"prog.f", "-ext", "FOR"}, "s.FOR"},
        {{"prog.f", "-ext", ".inc"}, "s.inc"}, {{"prog.f"}, "s.f"},
    };
    for (const Ext& e : exts) {
        Outcome r = split(e.args, one);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, written(e.file, 1, 2));
        EXPECT_EQ(read(e.file), "      subroutine s\n      end\n");
        std::filesystem::remove(e.file);
    }
    const std::string ext_error =
        " Error: The \"-ext\" switch was specified but no \n        extension was supplied.\n";
    for (const auto& args : {std::vector<std::string>{"prog.f", "-ext"}, {"prog.f", "-ext", "-fix"}}) {
        Outcome r = split(args, one);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, ext_error);
    }

    struct Form {
        std::vector<std::string> args;
        bool free;
    };
    const Form forms[] = {
        {{"b.z90"}, true},  {{"b.z90.old"}, true}, {{"b.for"}, false}, {{"b.for", "-fix", "-free"}, true},
        {{"b.z90", "-free", "-fix"}, false}, {{"--DEBUG", "b.F95", "--Atom"}, true},
    };
    for (const Form& f : forms) {
        split(f.args);
        std::string expected = std::string(tools::kGuardWord) + "\n" + (f.free ? "-free\n" : "") + f.args[0] + "\n";
        if (f.args[0] == "--DEBUG")
            expected = std::string(tools::kGuardWord) + "\n-free\nb.F95\n";
        EXPECT_EQ(read("args.txt"), expected);
    }
}

TEST_F(ZtcarveTest, SplitsUnitsAtTheirLines)
{
    write("test.f90", kSource);
    Outcome r = split({"test.f90"}, listing_of("test.f90"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, written("P.f90", 2, 4) + written("S.f90", 6, 9) + written("M.f90", 10, 14));
    EXPECT_EQ(read("P.f90"), cut(kSource, 2, 4));
    EXPECT_EQ(read("S.f90"), cut(kSource, 6, 9));
    EXPECT_EQ(read("M.f90"), cut(kSource, 10, 14));

    // Existing files: overwrite, an alternate name, then a blank one.
    write("S.f90", "old S");
    write("M.f90", "old M");
    r = split({"test.f90"}, listing_of("test.f90"), "y\nn\nalt.f90\n'n'\n\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, " The file P.f90 already exists, overwrite? (y,n):\n" + written("P.f90", 2, 4) +
                         " The file S.f90 already exists, overwrite? (y,n):\n Enter alternate file name:\n" +
                         written("alt.f90", 6, 9) +
                         " The file M.f90 already exists, overwrite? (y,n):\n Enter alternate file name:\n"
                         " Exiting.\n");
    EXPECT_EQ(read("alt.f90"), cut(kSource, 6, 9));
    EXPECT_EQ(read("S.f90"), "old S");
    EXPECT_EQ(read("M.f90"), "old M");

    // A source in a folder: its listing names it as given.
    write("src/a.f90", kSource);
    std::filesystem::remove("P.f90");
    r = split({"src/a.f90", "-ext", "f"}, listing_of("src/a.f90"), "y\ny\ny\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read("P.f"), cut(kSource, 2, 4));
    EXPECT_EQ(read("M.f"), cut(kSource, 10, 14));
}

// Blank and all-blank lines inside a unit are written as empty lines.
TEST_F(ZtcarveTest, BlankLinesInAUnitAreWrittenEmpty)
{
    write("b.f90", lines({"subroutine s", "", "   ", "end subroutine s"}));
    std::string l = at("subprogram_stmt", "b.f90", 1) + name("s", "b.f90", 1) +
                    at("end_program_unit_stmt", "b.f90", 4) + kEnd;
    Outcome r = split({"b.f90"}, l);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read("s.f90"), lines({"subroutine s", "", "", "end subroutine s"}));
}

TEST_F(ZtcarveTest, UnnamedUnitsSharedLinesAndLongSources)
{
    const std::string u = lines({"x = 1", "print *, x", "end", "block data", "common /c/ y", "end block data",
                                 "subroutine a", "end subroutine a; subroutine b", "end subroutine b",
                                 "subroutine &", "  longname(x)", "end", "block data bd", "end"});
    write("u.f90", u);
    std::string l = at("main_program_stmt", "u.f90", 1) + at("PROGRAM_IMPLICIT", "u.f90", 1) + name("x", "u.f90", 1) +
                    at("end_program_unit_stmt", "u.f90", 3) + at("block_data_stmt", "u.f90", 4) +
                    name("c", "u.f90", 5) + at("end_program_unit_stmt", "u.f90", 6) +
                    at("END_BLOCK_DATA", "u.f90", 6) + at("subprogram_stmt", "u.f90", 7) + name("a", "u.f90", 7) +
                    at("end_program_unit_stmt", "u.f90", 8) + at("subprogram_stmt", "u.f90", 8) +
                    name("b", "u.f90", 8) + at("end_program_unit_stmt", "u.f90", 9) +
                    at("subprogram_stmt", "u.f90", 10) + name("longname", "u.f90", 11) + name("x", "u.f90", 11) +
                    at("end_program_unit_stmt", "u.f90", 12) + at("block_data_stmt", "u.f90", 13) +
                    name("bd", "u.f90", 13) + at("end_program_unit_stmt", "u.f90", 14) + kEnd;
    Outcome r = split({"u.f90"}, l);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read("main.f90"), cut(u, 1, 3));
    EXPECT_EQ(read("blkdata.f90"), cut(u, 4, 6));
    EXPECT_EQ(read("a.f90"), cut(u, 7, 8));
    EXPECT_EQ(read("b.f90"), cut(u, 9, 9));
    EXPECT_EQ(read("longname.f90"), cut(u, 10, 12));
    EXPECT_EQ(read("bd.f90"), cut(u, 13, 14));

    // More than 65535 lines: the listing's line numbers wrap at 65536.
    std::string big;
    for (int i = 1; i <= 70000; ++i)
        big += i == 60000 ? "subroutine a\n" : i == 60002 ? "end\n" : i == 65540 ? "subroutine b\n"
               : i == 65542 ? "end\n" : "! " + std::to_string(i) + "\n";
    write("big.f90", big);
    l = at("subprogram_stmt", "big.f90", 60000) + name("a", "big.f90", 60000) +
        at("end_program_unit_stmt", "big.f90", 60002) + at("subprogram_stmt", "big.f90", 4) +
        name("b", "big.f90", 4) + at("end_program_unit_stmt", "big.f90", 6) + kEnd;
    r = split({"big.f90", "-ext", "x"}, l);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read("a.x"), cut(big, 60000, 60002));
    EXPECT_EQ(read("b.x"), cut(big, 65540, 65542));
    EXPECT_EQ(r.out, written("a.x", 60000, 60002) + written("b.x", 65540, 65542));

    // A heading whose keyword stands on line 65536 (listed as 0), its type
    // on the line before, after a gap without records.
    std::string gap = "subroutine c\nend\n";
    for (int i = 3; i <= 65538; ++i)
        gap += i == 65535 ? "real(wp) &\n" : i == 65536 ? "  function f()\n" : i == 65538 ? "end\n" : "!\n";
    write("gap.f90", gap);
    const std::string g = "gap.f90";
    l = at("subprogram_stmt", g, 1) + name("c", g, 1) + at("end_program_unit_stmt", g, 2) +
        "{(subprogram_stmt)} (\"gap.f90\",0,3)\n{(no_stmt_label)} ('\\x20',\"gap.f90\",65535,1)\n" +
        "{(name)} (\"wp\",\"gap.f90\",65535,6)\n{(name)} (\"f\",\"gap.f90\",0,12)\n" +
        at("end_program_unit_stmt", g, 2) + kEnd;
    r = split({"gap.f90", "-ext", "x"}, l);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, written("c.x", 1, 2) + written("f.x", 65535, 65538));
    EXPECT_EQ(read("f.x"), cut(gap, 65535, 65538));
}

TEST_F(ZtcarveTest, InterfaceBodiesWithInterfaceBlocksStayInTheirHost)
{
    const std::string src = lines({"program p", "  interface", "    real function fold(f)", "      interface",
                                   "        real function f(x)", "        end function f", "      end interface",
                                   "    end function fold", "    real function g(x)", "    end function g",
                                   "  end interface", "end program p", "subroutine s", "end subroutine s"});
    write("n.f90", src);
    const std::string f = "n.f90";
    std::string l = at("main_program_stmt", f, 1) + at("PROGRAM", f, 1) + name("p", f, 1) + at("INTERFACE", f, 2) +
                    at("subprogram_stmt", f, 3) + name("fold", f, 3) + at("INTERFACE", f, 4) +
                    at("subprogram_stmt", f, 5) + name("f", f, 5) + at("end_program_unit_stmt", f, 6) +
                    at("END_INTERFACE", f, 7) + at("end_program_unit_stmt", f, 8) + at("subprogram_stmt", f, 9) +
                    name("g", f, 9) + at("end_program_unit_stmt", f, 10) + at("END_INTERFACE", f, 11) +
                    at("end_program_unit_stmt", f, 12) + at("subprogram_stmt", f, 13) + name("s", f, 13) +
                    at("end_program_unit_stmt", f, 14) + kEnd;
    Outcome r = split({"n.f90"}, l);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, written("p.f90", 1, 12) + written("s.f90", 13, 14));
    EXPECT_EQ(read("p.f90"), cut(src, 1, 12));
    EXPECT_FALSE(std::filesystem::exists("g.f90"));
}

TEST_F(ZtcarveTest, BadSourcesAndListings)
{
    const std::string longline = "  x = 1" + std::string(293, ' ') + "+ 2";
    const std::string src = lines({"module m", "contains", "subroutine s", longline.c_str(), "end subroutine s", "end"});
    write("mod.f90", src);
    std::string l = at("module_stmt", "mod.f90", 1) + name("m", "mod.f90", 1) + at("CONTAINS", "mod.f90", 2) +
                    at("subprogram_stmt", "mod.f90", 3) + name("s", "mod.f90", 3) +
                    at("end_program_unit_stmt", "mod.f90", 5) + at("end_program_unit_stmt", "mod.f90", 6) + kEnd;
    // A module that ends with a bare END is written, long lines whole.
    Outcome r = split({"mod.f90"}, l);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read("m.f90"), src);

    struct Case {
        std::string listing;
        std::string out;
    };
    const Case cases[] = {
        {at("subprogram_stmt", "mod.f90", 3) + at("module_stmt", "mod.f90", 4) + kEnd,
         " Syntax error -- split aborted.\n"},
        {at("subprogram_stmt", "mod.f90", 3) + kEnd,
         " An error may have occurred in splitting the file.\n The split may be incomplete.\n"},
        {"tokscan: Unable to open include file 'x.h'\n" + at("subprogram_stmt", "mod.f90", 3),
         "tokscan: Unable to open include file 'x.h'\n"},
        {"{(subprogram_stmt)} (\"mod.f90\",x,1)\n" + std::string(kEnd),
         " Internal read error 7\n The listing field is not in the expected form.\n"
         "{(subprogram_stmt)} (\"mod.f90\",x,1)\n,x,1)\n\n"
         " An error may have occurred in splitting the file.\n The split may be incomplete.\n"},
        // Line numbers no listing gives.
        {"{(subprogram_stmt)} (\"mod.f90\",-9223372036854775808,1)\n" + std::string(kEnd),
         " Internal read error 7\n The listing field is not in the expected form.\n"
         "{(subprogram_stmt)} (\"mod.f90\",-9223372036854775808,1)\n,-9223372036854775808,1)\n\n"
         " An error may have occurred in splitting the file.\n The split may be incomplete.\n"},
        {at("subprogram_stmt", "mod.f90", 3) + "{(end_program_unit_stmt)} (\"mod.f90\",9223372036854775807,1)\n" +
             kEnd,
         " Internal read error 11\n The listing field is not in the expected form.\n"
         "{(end_program_unit_stmt)} (\"mod.f90\",9223372036854775807,1)\n\n"},
        {"{(module_stmt)} (mod.f90)\n" + std::string(kEnd),
         " Internal read error 4\n The listing field is not in the expected form.\n"
         "{(module_stmt)} (mod.f90)\n{(module_stmt)} (mod.f90)\n\n"},
        // The front end could not read the source.
        {"Highest error level is FATAL\n",
         " An error may have occurred in splitting the file.\n The split may be incomplete.\n"},
        {"Highest error level is ABORT  \n",
         " An error may have occurred in splitting the file.\n The split may be incomplete.\n"},
        // The listing stops without its last line.
        {at("subprogram_stmt", "mod.f90", 3),
         " An error may have occurred in splitting the file.\n The split may be incomplete.\n"},
    };
    for (const Case& c : cases) {
        r = split({"mod.f90", "-ext", "y"}, c.listing);
        EXPECT_EQ(r.status, 1) << c.listing;
        EXPECT_EQ(r.out, c.out);
    }

    // A unit's file that cannot be written whole is not left behind.
    std::string big = "subroutine big\n";
    for (int i = 0; i < 300; ++i)
        big += "  x = " + std::to_string(i) + "\n";
    write("big.f90", big + "end\n");
    write("listing.txt", at("subprogram_stmt", "big.f90", 1) + name("big", "big.f90", 1) +
                             at("end_program_unit_stmt", "big.f90", 302) + kEnd);
    r = run_program(with_file_limit({dir_ + "/bin/ztcarve", "big.f90", "-ext", "out"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, written("big.out", 1, 302) + " Error occurred writing file: big.out\n");
    EXPECT_FALSE(exists("big.out"));

    r = split({"gone.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, " Error occurred opening source file: gone.f90\n The specified file does not exist.\n");
    // A device that never ends is refused, not read until memory runs out.
    std::filesystem::create_symlink("/dev/zero", "zero.f90");
    r = split({"zero.f90"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, " Error occurred opening source file: zero.f90\n File too large\n");

    // Without a front end beside ztcarve or on PATH.
    std::filesystem::remove("bin/tokscan");
    std::string path = std::getenv("PATH");
    ::setenv("PATH", "/nonexistent", 1);
    r = split({"mod.f90"});
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, " Error opening pipe\n tokscan " + std::string(tools::kGuardWord) +
                         " -free mod.f90\n Process creation failed. Win32 error code =    2\n");
}

// Through the real front end: a unit is named after the first name after
// its keyword (a type or kind before FUNCTION names no unit), and starts on
// the first line of its heading.
TEST_F(ZtcarveTest, UnitsNamedAfterTheirKeywordThroughTheFrontEnd)
{
    std::filesystem::copy_file(RZQ_TOKSCAN, "bin/tokscan", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(RZQ_TOKSCAN_CER, "bin/fend_x.cer");
    struct Case {
        const char* file;
        std::string source;
        std::vector<std::string> units;   // written, in order
    };
    const Case cases[] = {
        {"f.f90",
         lines({"real(wp) function f(x)", "end function f", "type(t) function g()", "end function g",
                "character(len=n) function h(n)", "end function h", "real(kind=8) function k8()", "end function",
                "integer*4 function i4()", "end function", "recursive real(wp) function rf(n)", "end function",
                "pure elemental real(wp) function pe(x)", "end function", "module m", "end module m",
                "block data bd", "end block data", "program p", "end program p"}),
         {"f", "g", "h", "k8", "i4", "rf", "pe", "m", "bd", "p"}},
        {"c.f90",
         lines({"real(kind=8) &", "  & function cf(x)", "end function cf", "real(wp) &", "  function w(x)",
                "end function w", "subroutine s", "end"}),
         {"cf", "w", "s"}},
        {"c.f", lines({"      PROGRAM P", "      END", "  100 REAL*8", "     &  FUNCTION FF(X)", "      END"}),
         {"P", "FF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file, c.source);
        std::vector<std::string> argv = {dir_ + "/bin/ztcarve", c.file, "-ext", "out"};
        Outcome r = run_program(argv, "");
        EXPECT_EQ(r.status, 0) << r.out;
        std::string all;
        for (const std::string& u : c.units) {
            std::string name = u + ".out";
            EXPECT_NE(r.out.find(" Writing program unit: " + name + "\n"), std::string::npos) << r.out;
            all += read(name);
            std::filesystem::remove(name);
        }
        EXPECT_EQ(all, c.source);
    }

    // A unit longer than the listing's 65536 lines is cut at its END's true
    // line past the wrap: of statements only, with 40,000 comment lines
    // before its END, and with 70,000 comment lines (more than the range
    // with no statement between) before its END or before the next unit.
    struct Big {
        const char* file;
        int statements, comments, between;
    };
    const Big bigs[] = {{"big.f90", 69998, 0, 0}, {"big.f90", 29998, 40000, 0}, {"big.f90", 0, 70000, 0},
                        {"big.f90", 0, 0, 70000}, {"big.f", 0, 70000, 70000}};
    for (const Big& b : bigs) {
        SCOPED_TRACE(std::string(b.file) + " " + std::to_string(b.statements) + " " + std::to_string(b.comments) +
                     " " + std::to_string(b.between));
        bool fixed = std::string(b.file) == "big.f";
        std::string big = fixed ? "      program p\n" : "program p\n";
        for (int i = 0; i < b.statements; ++i)
            big += "  x = " + std::to_string(i) + "\n";
        for (int i = 0; i < b.comments + b.between; ++i) {
            if (i == b.comments)
                big += fixed ? "      end\n" : "end program p\n";
            big += fixed ? (i % 2 ? "C\n" : "*\n") : (i % 2 ? "!\n" : "  ! c\n");
        }
        if (b.between == 0)
            big += "end program p\n";
        big += fixed ? "      subroutine s\n      end\n" : "subroutine s\nend subroutine s\n";
        write(b.file, big);
        Outcome r = run_program({dir_ + "/bin/ztcarve", b.file, "-ext", "out"}, "");
        EXPECT_EQ(r.status, 0) << r.out;
        int p_end = 2 + b.statements + b.comments, s_from = p_end + b.between + 1;
        EXPECT_EQ(r.out, written("p.out", 1, p_end) + written("s.out", s_from, s_from + 1));
        EXPECT_EQ(read("p.out"), cut(big, 1, p_end));
        EXPECT_EQ(read("s.out"), cut(big, s_from, s_from + 1));
        std::filesystem::remove("p.out");
        std::filesystem::remove("s.out");
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// The source is read as its units are written: one larger than the memory
// there is splits, and a line that does not fit is told.
TEST_F(ZtcarveTest, ASourceLargerThanTheMemoryThereIsIsReadAsItGoes)
{
    const std::string f = "big.f";
    // 60 MB: 600,000 comment lines of 100 bytes in the second unit, right
    // after its heading.
    const long comments = 600000, end = 3 + comments + 1;
    {
        std::string text = "      subroutine a\n      end\n      subroutine b\n";
        const std::string comment = "C" + std::string(98, 'x') + "\n";
        text.reserve(text.size() + comment.size() * comments + 4);
        for (long i = 0; i < comments; ++i)
            text += comment;
        write(f, text + "      end\n");
    }
    write("listing.txt", at("subprogram_stmt", f, 1) + name("a", f, 1) + at("end_program_unit_stmt", f, 2) +
                             at("subprogram_stmt", f, 3) + name("b", f, 3) +
                             at("end_program_unit_stmt", f, end % 65536) + kEnd);
    auto limited = [&](const std::string& source) {
        return run_program({"/bin/sh", "-c", "ulimit -v 100000 && exec \"$0\" \"$1\" -ext x", dir_ + "/bin/ztcarve",
                            source});
    };
    Outcome r = limited(f);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, written("a.x", 1, 2) + written("b.x", 3, end));
    EXPECT_EQ(std::filesystem::file_size("b.x"), 19u + 100u * comments + 10u);
    std::filesystem::remove(f);
    std::filesystem::remove("b.x");

    // One line of 70 MB.
    const std::string g = "line.f90";
    write(g, "subroutine c\n!" + std::string(70 << 20, 'x') + "\nend\n");
    write("listing.txt", at("subprogram_stmt", g, 1) + name("c", g, 1) + at("end_program_unit_stmt", g, 3) + kEnd);
    r = limited(g);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, written("c.x", 1, 3) + " Error occurred reading source file\n Not enough memory\n");
    EXPECT_FALSE(exists("c.x"));
}
#endif

}  // namespace
