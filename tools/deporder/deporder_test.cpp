#include "tools/deporder/deporder.h"

#include <algorithm>

#include "tools/common/test_support.h"

namespace {

namespace d = rzq::deporder;
using tools::test::Outcome;
using tools::test::Scratch;
using Words = std::vector<std::string>;

TEST(Statements, CodesDecideWhatEndsAndStartsUnits)
{
    struct Case {
        const char* text;
        int state;
        int code;
    } cases[] = {
        {"END", 2, 30}, {"END SUBROUTINE S", 2, 30}, {"end module m", 2, 30}, {"ENDFUNCTION", 2, 30},
        {"END IF", 2, 11}, {"ENDIF", 2, 11}, {"END DO", 2, 15}, {"END TYPE", 2, 72},
        {"END SELECT", 2, 22}, {"END INTERFACE", 2, 71}, {"END WHERE", 2, 25},
        {"USER = 5", 1, 1}, {"USEFUL(I) = 1", 1, 1}, {"USE MOD_A, ONLY: X", 1, 97},
        {"use m, only: tw => twice", 1, 97}, {"P => Q", 2, 37},
        {"DO 10 I = 1, 10", 2, 12}, {"DOUBLE = 1, 10", 2, 12}, {"DOUBLE PRECISION X", 2, 69},
        {"DOUBLE PRECISION FUNCTION D(X)", 1, 78},
        {"IF (X) THEN", 2, 8}, {"IF (X) 10, 20, 30", 2, 6}, {"IF (X) Y = 1", 2, 7},
        {"if (a == b) call s", 2, 7}, {"outer: do i = 1, n", 2, 12},
        {"INTEGER FUNCTION F(X)", 1, 78}, {"INTEGER FUNCTION F(X)", 2, 81},
        {"CHARACTER*8 FUNCTION C(X)", 3, 78}, {"TYPE(POINT) FUNCTION T(X)", 5, 78},
        {"INTEGER, PARAMETER :: N = 5", 1, 81}, {"REAL X(10)", 1, 94},
        {"RECURSIVE SUBROUTINE S", 1, 96}, {"PURE ELEMENTAL REAL FUNCTION G(Y)", 1, 78},
        {"RECURSIVE X", 1, 0}, {"MODULE PROCEDURE P", 1, 85}, {"MODULE PROCEDURE P", 7, 134},
        {"TYPE(POINT) :: P", 2, 99}, {"TYPE POINT", 2, 98}, {"CONTAINS", 2, 65},
        {"INTERFACE", 2, 80}, {"PRINT '(A)', 'USE M'", 2, 42}, {"X", 2, 0}, {"NONE", 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d::statement_code(d::normalized_statement(c.text), c.state), c.code) << c.text;
    EXPECT_EQ(d::normalized_statement("call s('a b', \"it\"\"s\", 3Habc, x)"), "CALLS(',',',X)");
}

struct Expected {
    int kind;
    std::string name;
    Words uses;
};

void expect_units(const std::vector<d::Unit>& got, const std::vector<Expected>& want,
                  const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << what << " unit " << i;
        EXPECT_EQ(got[i].name, want[i].name) << what << " unit " << i;
        EXPECT_EQ(got[i].uses, want[i].uses) << what << " unit " << i;
    }
}

TEST(Units, KindsNamesAndUsesOfFreeFormSources)
{
    struct Case {
        const char* what;
        const char* text;
        std::vector<Expected> units;
    } cases[] = {
        {"ends of constructs are no ends of units",
         "subroutine s(x)\n  use a\n  if (x > 0) then\n    x = 1\n  end if\n  do i = 1, 2\n  end do\n"
         "  select case (i)\n  end select\n  where (v > 0) v = 0\nend subroutine s\n"
         "module m\n  type t\n    integer :: k\n  end type\nend module m\n"
         "integer function f(x)\n  use b\n  f = 1\nendfunction\nprogram p\n  use c\nend\n",
         {{5, "S", {"A"}}, {7, "M", {}}, {6, "F", {"B"}}, {1, "P", {"C"}}}},
        {"a module with procedures and their internal procedures is one unit",
         "module m\n  use a\ncontains\n  subroutine s\n    use b\n    call t\n  contains\n"
         "    subroutine t\n      use c\n    end subroutine t\n  end subroutine s\n"
         "  function g()\n  end function\nend module m\nsubroutine after\n  use d\nend\n",
         {{7, "M", {"A", "B", "C"}}, {5, "AFTER", {"D"}}}},
        {"interface bodies belong to the main program",
         "program p\n  interface\n    function f(x)\n      use a\n      real f, x\n    end function f\n"
         "    subroutine s\n      use b\n    end\n  end interface\n  use c\n  print *, f(1.0)\nend\n"
         "subroutine next\nend\n",
         {{1, "P", {"A", "B", "C"}}, {5, "NEXT", {}}}},
        {"assignments are no USE statements",
         "useful(i) = 1\nuser = 5\nuse mod_a, only: x\nuse, intrinsic :: iso_c_binding\nend\n",
         {{1, "main", {"MOD_A"}}}},
        {"headers with types and prefixes",
         "integer function f(x)\nend\nrecursive subroutine s\nend\npure elemental real function g(y)\nend\n",
         {{6, "F", {}}, {5, "S", {}}, {6, "G", {}}}},
        {"no PROGRAM statement", "x = 1\nprint *, x\nend\n", {{1, "main", {}}}},
        {"MODULE PROCEDURE first", "module procedure p\nend\n", {{7, "PROCEDUREP", {}}}},
        {"a generic interface in a module",
         "module m\n  interface twice\n    module procedure ti, tr\n  end interface\ncontains\n"
         "  integer function ti(k)\n  end function\n  real function tr(r)\n  end function\nend module\n"
         "program main\n  use m\nend program\n",
         {{7, "M", {}}, {1, "MAIN", {"M"}}}},
        {"block data without a name", "block data\n  common /c/ k\nend\n", {{2, "__BLKDT__", {}}}},
        {"continuations, comments, labels and separators",
         "! use nothing\n\"use quoted\n+use plus\nuse &\n  ! between\n  & first ; use second\n"
         "print *, 'use x' ! use y\n100 end\nsubroutine t\nend\n",
         {{1, "main", {"FIRST", "SECOND"}}, {5, "T", {}}}},
    };
    for (const Case& c : cases)
        expect_units(d::scan_text(c.text, "x.f90", {true, false, {}}), c.units, c.what);
}

TEST(Units, FixedFormColumnsCommentsAndContinuation)
{
    std::string wide = "      USE A" + std::string(61, ' ') + "B\n";   // B stands in column 73
    struct Case {
        const char* what;
        std::string text;
        bool wide;
        std::vector<Expected> units;
    } cases[] = {
        {"column 72", wide + "      END\n", false, {{1, "main", {"A"}}}},
        {"column 255 with -w", wide + "      END\n", true, {{1, "main", {"AB"}}}},
        {"comments and continuation",
         "C     USE NOT\n*     USE NOT\n      SUBROUTINE S\n      USE\n     1 MODX\n"
         "D     USE NOT\n      CALL T ! USE NOT\n   10 END\n\tPROGRAM P\n\tUSE Q\n\t1, ONLY: Z\n      END\n",
         false,
         {{5, "S", {"MODX"}}, {1, "P", {"Q"}}}},
    };
    for (const Case& c : cases)
        expect_units(d::scan_text(c.text, "x.f", {false, c.wide, {}}), c.units, c.what);
}

TEST(Order, LevelsAcrossSources)
{
    auto source = [](std::string name, std::vector<Expected> units) {
        d::Source s;
        s.name = name;
        for (const Expected& e : units) {
            d::Unit u;
            u.kind = e.kind;
            u.name = e.name;
            u.uses = e.uses;
            s.units.push_back(u);
        }
        return s;
    };
    struct Case {
        const char* what;
        std::vector<d::Source> sources;
        Words order;
    } cases[] = {
        {"no modules", {source("x", {{1, "main", {}}}), source("y", {{5, "S", {}}})}, {"x", "y"}},
        {"a module used in its own source does not raise it",
         {source("m", {{1, "main", {"A"}}, {7, "A", {}}}), source("x", {{5, "S", {}}})}, {"m", "x"}},
        {"the first of two sources defining a module",
         {source("u", {{1, "main", {"A"}}}), source("a1", {{7, "A", {}}}), source("a2", {{7, "A", {}}})},
         {"a1", "u", "a2"}},
        {"an undefined module stops the unit's walk",
         {source("u", {{1, "main", {"NONE", "A"}}}), source("a", {{7, "A", {}}})}, {"u", "a"}},
        {"a cycle still lists every source once",
         {source("a", {{7, "A", {"B"}}}), source("b", {{7, "B", {"A"}}})}, {"b", "a"}},
        {"a subroutine beside a used module lifts what it uses",
         {source("main", {{1, "main", {"B"}}}), source("b", {{7, "B", {}}, {5, "S", {"C"}}}),
          source("c", {{7, "C", {}}})},
         {"c", "b", "main"}},
    };
    for (Case& c : cases) {
        std::vector<std::size_t> order = d::module_order(c.sources, nullptr);
        Words names;
        for (std::size_t i : order) names.push_back(c.sources[i].name);
        EXPECT_EQ(names, c.order) << c.what;
    }

    // With -Kpass-unknown a module no source defines is passed over; a
    // cycle still stops the walk.
    Case passing[] = {
        {"an undefined module is passed over",
         {source("u", {{1, "main", {"OMP_LIB", "A"}}}), source("a", {{7, "A", {"NONE", "B"}}}),
          source("b", {{7, "B", {}}})},
         {"b", "a", "u"}},
        {"a cycle still lists every source once",
         {source("a", {{7, "A", {"B"}}}), source("b", {{7, "B", {"A", "C"}}}), source("c", {{7, "C", {}}})},
         {"b", "a", "c"}},
    };
    for (Case& c : passing) {
        std::vector<std::size_t> order = d::module_order(c.sources, nullptr, true);
        Words names;
        for (std::size_t i : order) names.push_back(c.sources[i].name);
        EXPECT_EQ(names, c.order) << c.what;
    }
}

// Without cycles a source's level (one above each user in another source)
// does not depend on where it stands among the sources; the order lists
// higher levels first and keeps the given order
// among sources of one level. Each case runs over every order of its sources.
TEST(Order, LevelsDoNotDependOnTheSourceOrder)
{
    struct Spec {
        const char* name;
        std::vector<Expected> units;
        std::uint32_t level;
    };
    struct Case {
        const char* what;
        std::vector<Spec> sources;
    } cases[] = {
        {"a chain",
         {{"a", {{7, "A", {"B"}}}, 1}, {"b", {{7, "B", {"C"}}}, 2}, {"c", {{7, "C", {}}}, 3},
          {"d", {{7, "D", {"A"}}}, 0}}},
        {"a diamond with a long side",
         {{"top", {{1, "main", {"L", "R"}}}, 0}, {"l", {{7, "L", {"X"}}}, 1},
          {"r", {{7, "R", {"Q"}}}, 1}, {"q", {{7, "Q", {"X"}}}, 2}, {"x", {{7, "X", {}}}, 3}}},
        {"modules of one source do not lift each other",
         {{"pair", {{7, "P", {"Q"}}, {7, "Q", {"Z"}}}, 1}, {"z", {{7, "Z", {}}}, 2},
          {"user", {{1, "main", {"P"}}}, 0}}},
        {"a subroutine beside a used module lifts what it uses",
         {{"main", {{1, "main", {"B"}}}, 0}, {"b", {{7, "B", {}}, {5, "S", {"C"}}}, 1},
          {"c", {{7, "C", {}}}, 2}}},
        {"a source raised after its modules were walked lifts what they use",
         {{"main", {{1, "main", {"C", "B"}}}, 0}, {"c", {{7, "C", {"E"}}, {7, "D", {}}}, 2},
          {"b", {{7, "B", {"D"}}}, 1}, {"e", {{7, "E", {}}}, 3}}},
        {"an undefined module stops its unit's later USE names",
         {{"u", {{1, "main", {"A", "NONE", "B"}}}, 0}, {"a", {{7, "A", {}}}, 1},
          {"b", {{7, "B", {}}}, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> at(c.sources.size());
        for (std::size_t i = 0; i < at.size(); ++i) at[i] = i;
        do {
            std::vector<d::Source> sources;
            for (std::size_t i : at) {
                d::Source s;
                s.name = c.sources[i].name;
                for (const Expected& e : c.sources[i].units) {
                    d::Unit u;
                    u.kind = e.kind;
                    u.name = e.name;
                    u.uses = e.uses;
                    s.units.push_back(u);
                }
                sources.push_back(s);
            }
            std::vector<std::size_t> order = d::module_order(sources, nullptr);
            std::vector<std::size_t> expected(at.size());
            for (std::size_t i = 0; i < at.size(); ++i) expected[i] = i;
            std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
                return c.sources[at[a]].level > c.sources[at[b]].level;
            });
            EXPECT_EQ(order, expected) << c.what << ", first " << sources[0].name;
            for (std::size_t i = 0; i < at.size(); ++i)
                EXPECT_EQ(sources[i].level, c.sources[at[i]].level) << c.what << ": " << sources[i].name;
        } while (std::next_permutation(at.begin(), at.end()));
    }
}

// A long chain of modules named last to first, and the same chain closed
// into a cycle: every module is one level above its user, and the cycle
// stops where it comes back to the first module walked.
TEST(Order, LongChainsInReverse)
{
    const std::size_t n = 400;
    for (bool cycle : {false, true}) {
        std::vector<d::Source> sources(n);
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t m = n - 1 - i;   // sources[i] defines module m, which uses m + 1
            sources[i].name = "m" + std::to_string(m);
            d::Unit u;
            u.kind = d::kModuleUnit;
            u.name = "M" + std::to_string(m);
            if (m + 1 < n || cycle)
                u.uses = {"M" + std::to_string((m + 1) % n)};
            sources[i].units.push_back(u);
        }
        std::vector<std::size_t> order = d::module_order(sources, nullptr);
        ASSERT_EQ(order.size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            // Without the cycle module m has level m; with it the walk starts
            // at the last module, which reaches module 0 at level 1.
            std::uint32_t m = static_cast<std::uint32_t>(n - 1 - i);
            std::uint32_t level = !cycle ? m : m == n - 1 ? 0 : m + 1;
            EXPECT_EQ(sources[i].level, level) << "cycle " << cycle << ", module " << m;
        }
        EXPECT_EQ(sources[order.front()].name, cycle ? "m398" : "m399");
    }
}

class DeporderRun : public Scratch {
protected:
    Outcome deporder(const Words& args, bool join_error = true)
    {
        Words argv = {RZQ_DEPORDER};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_program(argv, "", join_error);
    }
    void example()
    {
        write("a.z90", "module a\n  integer :: k\nend module a\n");
        write("b.z90", "module b\n  use a\nend module b\n");
        write("main.z90", "program main\n  use b\n  print *, k\nend program main\n");
    }
};

TEST_F(DeporderRun, TheExampleInAnyOrder)
{
    example();
    Words names = {"a.z90", "b.z90", "main.z90"};
    std::sort(names.begin(), names.end());
    do {
        Words args = {"-Am", "-Z", "out"};
        args.insert(args.end(), names.begin(), names.end());
        Outcome r = deporder(args);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(read("out"),
                  "FOBJECT = a.obj b.obj main.obj \na.obj: a.z90\nb.obj: b.z90\nmain.obj: main.z90\n")
            << ::testing::PrintToString(names);
    } while (std::next_permutation(names.begin(), names.end()));
}

TEST_F(DeporderRun, PassUnknownFollowsTheModulesAfterAnUndefinedOne)
{
    write("main.f90", "program p\n  use omp_lib\n  use grid\nend program\n");
    write("grid.f90", "module grid\nend module\n");
    EXPECT_EQ(deporder({"-Am", "-File", "-Z", "out", "main.f90", "grid.f90"}).status, 0);
    EXPECT_EQ(read("out"), "main.f90 grid.f90 \n");
    EXPECT_EQ(deporder({"-Am", "-Kpass-unknown", "-File", "-Z", "out", "main.f90", "grid.f90"}).status, 0);
    EXPECT_EQ(read("out"), "grid.f90 main.f90 \n");
}

TEST_F(DeporderRun, PlainListsQuoteNamesWithBlanks)
{
    write("dir/a b.f90", "module a\nend module\n");
    write("main.f", "      USE A\n      END\n");
    write("list", "main.f\n\ndir/a b.f90\n");
    Outcome r = deporder({"-ndnet=list", "-File", "-Am", "-Z", "out"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read("out"), "\"dir/a b.f90\"\nmain.f\n");
    // A list file named with backslash separators.
    write("dir/list", "main.f\n");
    EXPECT_EQ(deporder({"-ndnet=dir\\list", "-File", "-Am", "-Z", "out"}).status, 0);
    EXPECT_EQ(read("out"), "main.f\n");
    // Without a list file, one line; make-style names are not quoted.
    r = deporder({"-File", "-Am", "-Z", "out", "main.f", "dir/a b.f90"});
    EXPECT_EQ(read("out"), "\"dir/a b.f90\" main.f \n");
    r = deporder({"-Am", "-Zout", "main.f", "dir/a b.f90"});
    EXPECT_EQ(read("out"), "FOBJECT = a b.obj main.obj \na b.obj: dir/a b.f90\nmain.obj: main.f\n");
    // Without -Z the list goes to standard error.
    r = deporder({"-Am", "-File", "main.f", "notes.txt"});
    EXPECT_EQ(r.out, "main.f \n");
}

TEST_F(DeporderRun, ResponseFilesAndSourceForms)
{
    // A fixed-form name gets the default form: free after -Free.
    write("c.f", "module c\nend module c\n");
    write("d.z90", "program d\n  use c\nend program\n");
    write("inner", "-Z \"res ult\"\n");
    write("outer", "-Am @inner \"d.z90\"\tc.f\n");
    Outcome r = deporder({"-Free", "@outer", "-File"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read("res ult"), "c.f d.z90 \n");
    // Fixed form again after -Fixed: the free-form text is no module there.
    r = deporder({"-Free", "-Fixed", "@outer", "-File"});
    EXPECT_EQ(read("res ult"), "d.z90 c.f \n");
}

TEST_F(DeporderRun, ExitStatuses)
{
    example();
    struct Case {
        const char* what;
        Words args;
        int status;
        bool result;   // the -Z file "out" is left
    } cases[] = {
        {"no sources", {"-Z", "out", "x.txt"}, 0, false},
        {"no module-order mode", {"-Z", "out", "a.z90"}, 1, true},
        {"-Z without a value", {"-Am", "a.z90", "-Z"}, 1, false},
        {"-Z without a value and no sources", {"-Am", "-Z"}, 1, false},
        {"-M without a value and no sources", {"-Am", "-M"}, 1, false},
        {"a missing response file and no sources", {"-Am", "-Z", "out", "@none"}, 1, false},
        {"a missing response file", {"-Am", "-Z", "out", "a.z90", "@none"}, 1, true},
        {"an unreadable list file", {"-Am", "-ndnet=none", "a.z90", "-Z", "out"}, 1, false},
        {"a missing source", {"-Am", "gone.f90", "-Z", "out"}, 1, false},
        {"a result file that cannot be opened", {"-Am", "a.z90", "-Z", "no/such/out"}, 1, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("out");
        Outcome r = deporder(c.args);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out;
        EXPECT_EQ(exists("out"), c.result) << c.what;
        if (c.result) {
            EXPECT_EQ(read("out"), "") << c.what;
        }
    }
    // Each file that cannot be read is named, and an option without its value.
    struct Told {
        Words args;
        const char* text;
    } told[] = {
        {{"-Am", "-ndnet=none", "a.z90"}, "deporder: none: No such file or directory\n"},
        {{"-Am", "a.z90", "@none"}, "deporder: none: No such file or directory\n"},
        {{"-Am", "a.z90", "@"}, "deporder: @ names no response file\n"},
        {{"-Am", "none.f90"}, "deporder: none.f90: No such file or directory\n"},
        {{"-Am", "-File", "a.z90", "none.f90"}, "deporder: none.f90: No such file or directory\n"},
        {{"-Am", "a.z90", "-Z"}, "deporder: -Z needs a value\n"},
        {{"-Am", "a.z90", "-M"}, "deporder: -M needs a value\n"},
        {{"-Am", "a.z90", "@/dev/zero"}, "deporder: /dev/zero: File too large\n"},
        {{"-Am", "a.z90", "b.z90", "-Z", "./b.z90"}, "deporder: ./b.z90: the result file is one of the sources\n"},
    };
    for (const Told& t : told) {
        Outcome r = deporder(t.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, t.text);
    }
    EXPECT_EQ(read("b.z90"), "module b\n  use a\nend module b\n");
#if !defined(__SANITIZE_ADDRESS__)
    // A response file larger than the memory there is.
    Outcome no_memory =
        run_program({"/bin/sh", "-c", "ulimit -v 50000 && exec \"$0\" -Am a.z90 @/dev/zero", RZQ_DEPORDER});
    EXPECT_EQ(no_memory.status, 1);
    EXPECT_EQ(no_memory.out, "deporder: not enough memory\n");
#endif
    // A result name with backslash separators names the file in that directory.
    std::filesystem::create_directory("sub");
    EXPECT_EQ(deporder({"-Am", "-File", "-Z", "sub\\out", "a.z90"}).status, 0);
    EXPECT_EQ(read("sub/out"), "a.z90 \n");
    // A trace that cannot be written fails the run.
    rzq::platform::SpawnOptions full;
    full.stdout_path = "/dev/full";
    full.stderr_path = dir_ + "/err";
    EXPECT_EQ(rzq::platform::run_process({RZQ_DEPORDER, "-Am", "-debug", "-Z", "out", "a.z90"}, full).status, 1);
    EXPECT_EQ(read("err"), "deporder: stdout: No space left on device\n");
}

TEST_F(DeporderRun, ResponseFilesNest64Deep)
{
    example();
    for (int i = 0; i < 65; ++i)
        write("r" + std::to_string(i), i + 1 < 65 ? "@r" + std::to_string(i + 1) + "\n" : "a.z90\n");
    EXPECT_EQ(deporder({"-Am", "-Z", "out", "@r1"}).status, 0);
    EXPECT_EQ(read("out"), "FOBJECT = a.obj \na.obj: a.z90\n");
    Outcome r = deporder({"-Am", "-Z", "out", "a.z90", "@r0"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "deporder: r64: response files nest more than 64 deep\n");
}

TEST_F(DeporderRun, PreprocessorRunsFromAnArgumentVector)
{
    example();
    // A stand-in preprocessor: logs its arguments, one a line, and copies
    // its source (the last but one) into the work file (the last).
    script("pp/cpp",
           "for a in \"$@\"; do printf '%s\\n' \"$a\" >> log; done\n"
           "eval src=\\${$(($# - 1))}; eval out=\\${$#}\n"
           "[ -n \"$FAIL\" ] && exit 3\ncp \"$src\" \"$out\"\n");
    ::setenv("tmp", dir_.c_str(), 1);
    Outcome r = deporder({"-Am", "-Cpp", "-Yp,pp", "-DNAME=a b", "-I", "inc dir", "-Wp,-P,-C",
                          "-Z", "out", "main.z90", "a.z90", "b.z90"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read("out"),
              "FOBJECT = a.obj b.obj main.obj \na.obj: a.z90\nb.obj: b.z90\nmain.obj: main.z90\n");
    std::string log = read("log");
    EXPECT_EQ(log.substr(0, log.find("/D_M_IX86")),
              "-DNAME=a b\n-I\ninc dir\n-P\n-C\n/D_WIN32\n");
    EXPECT_NE(log.find("\nmain.z90\n" + dir_ + "/"), std::string::npos) << log;
    // The work files are gone.
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        files += e.path().extension() == ".dep";
    EXPECT_EQ(files, 0u);
    // A failing preprocessor: status 1 and no result file.
    ::setenv("FAIL", "1", 1);
    EXPECT_EQ(deporder({"-Am", "-Cpp", "-Yp,pp", "-Z", "out", "a.z90"}).status, 1);
    EXPECT_FALSE(exists("out"));
    ::unsetenv("FAIL");
    EXPECT_EQ(deporder({"-Am", "-Cpp", "-Yp,none", "-Z", "out", "a.z90"}).out,
              "none/cpp: exec error\n");
    ::setenv("tmp", (dir_ + "/none").c_str(), 1);
    Outcome r2 = deporder({"-Am", "-Cpp", "-Yp,pp", "-Z", "out", "a.z90"});
    EXPECT_EQ(r2.status, 1);
    EXPECT_EQ(r2.out, "deporder: no work file can be made: No such file or directory\n");
    ::unsetenv("tmp");
}

TEST_F(DeporderRun, IncludeFilesCountForTheirUnit)
{
    write("m.f90", "module m\nend module\n");
    write("inc/mods.inc", "      USE M\n");
    write("inc/self.inc", "      INCLUDE 'self.inc'\n");
    write("inc/p.f", "      PROGRAM P\n      INCLUDE 'mods.inc'\n      INCLUDE 'self.inc'\n      END\n");
    Outcome r = deporder({"-Am", "-File", "-Z", "out", "inc/p.f", "m.f90"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read("out"), "m.f90 inc/p.f \n");
    std::string trace = deporder({"-Am", "-debug", "-File", "-Z", "out", "inc/p.f", "m.f90"}).out;
    EXPECT_NE(trace.find("== second searching ==\nfile name = inc/p.f , module_level = 0\n"
                         " | proc name = P , prco kind = 1 , module_level = 0\n"
                         "file name = m.f90 , module_level = 1\n"),
              std::string::npos)
        << trace;
}

// An INCLUDE file found only in a -I directory counts too, as the compiler
// finds it there.
TEST_F(DeporderRun, IncludeFilesOfTheIncludeDirectories)
{
    write("m.f90", "module m\nend module\n");
    write("dir one/uses.inc", "  use m\n");
    write("p.f90", "program p\n  include 'uses.inc'\nend program\n");
    for (const Words& dirs : {Words{"-Idir one"}, Words{"-I", "dir one"}, Words{"-Inone", "/Idir one"}}) {
        Words args = dirs;
        args.insert(args.end(), {"-Am", "-File", "-Z", "out", "p.f90", "m.f90"});
        Outcome r = deporder(args);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(read("out"), "m.f90 p.f90 \n") << dirs[0];
    }
}

}  // namespace
