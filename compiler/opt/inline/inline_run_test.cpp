// Inline expansion through the built rzq_comp: the calls left in the main
// program of the "Inlining Result" dump (-z mpa=Z1) under -x+.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class InlineRun : public rzq::testing_support::CompilerRunFixture {
protected:
    // The part of the dump of the unit whose heading holds the marker.
    std::string unit_dump(const std::string& source, const std::string& marker, const char* inline_option = "-x+") {
        write("t.f90", source);
        rzq::testing_support::CompilerOutcome r =
            run_compiler({"-O3", inline_option, "-z", "mpa=Z1", "-Free", "-nobjout", "t.f90", "t.obj"});
        EXPECT_EQ(r.status, 0) << r.output;
        const std::size_t at = r.output.find(marker);
        EXPECT_NE(at, std::string::npos) << r.output;
        if (at == std::string::npos) return {};
        const std::size_t end = r.output.find("; Function:", at);
        return r.output.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
    // The main program's part of the dump.
    std::string caller_dump(const std::string& source) { return unit_dump(source, "main, nest=1"); }
};

// The distinct run-time temporaries of a unit's dump (an automatic array,
// named, is one storage that each copy obtains and releases).
int dynamic_count(const std::string& dump) {
    std::vector<std::string> names;
    for (std::size_t at = dump.find("(dynamic"); at != std::string::npos; at = dump.find("(dynamic", at + 1)) {
        const std::size_t from = dump.rfind("var:", at);
        const std::string name = dump.substr(from, at - from);
        if (name.find("(@") == std::string::npos) continue;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return static_cast<int>(names.size());
}

std::string program(const char* declarations, const char* statements, const char* callee) {
    return std::string("program p\n") + declarations + "\n" + statements + "\ncontains\n" + callee + "\nend program\n";
}

// A derived type with a default value and an allocatable component.
constexpr const char* kBag = "type bag\ninteger :: n = 0\nreal, allocatable :: v(:)\nend type bag";

TEST_F(InlineRun, CalleesWhoseBodiesCanBeBoundAreExpanded) {
    struct Case {
        const char* what;
        const char* declarations;
        const char* statements;
        const char* callee;
        bool expanded;
    };
    const Case cases[] = {
        {"complex result", "complex :: z, w", "z = (1.0, 2.0)\nw = f(z) + 1.0\nprint *, w",
         "complex function f(a)\ncomplex :: a\nf = a * 2.0\nend function", true},
        {"complex result into an element", "complex :: c(3)\ninteger :: i",
         "c = (1.0, 2.0)\ndo i = 1, 3\nc(i) = f(c(i))\nend do\nprint *, c",
         "function f(a) result(r)\ncomplex :: a, r\nr = a\nr = r * a\nend function", true},
        {"assumed-length character dummy", "character(len=6) :: s\ninteger :: n", "s = 'abcdef'\ncall f(s(2:5), n)\nprint *, s, n",
         "subroutine f(a, k)\ncharacter(len=*) :: a\ninteger :: k\nk = len(a)\na(k:k) = 'X'\nend subroutine", true},
        {"constant-length character dummy", "character(len=6) :: s", "s = 'abcdef'\ncall f(s)\nprint *, s",
         "subroutine f(b)\ncharacter(len=3) :: b\nb(3:3) = b(1:1)\nend subroutine", true},
        {"character array dummy", "character(len=2) :: s(2)", "s = 'ab'\ncall f(s)\nprint *, s",
         "subroutine f(b)\ncharacter(len=2) :: b(2)\nb(2) = 'x'\nend subroutine", true},
        {"assumed-length character array dummy", "character(len=2) :: s(2)", "s = 'ab'\ncall f(s, 2)\nprint *, s",
         "subroutine f(b, m)\ninteger :: m\ncharacter(len=*) :: b(m)\nb(m) = 'x'\nend subroutine", true},
        {"assumed-length character array of rank 2", "character(len=3) :: s(2, 2)", "s = 'abc'\ncall f(s(:, 2), 2)\nprint *, s",
         "subroutine f(b, m)\ninteger :: m\ncharacter(len=*) :: b(m, 1)\nb(m, 1)(2:3) = 'x'\nend subroutine", true},
        {"assumed-length character array passed on whole", "character(len=2) :: s(2)", "s = 'ab'\ncall f(s, 2)\nprint *, s",
         "subroutine f(b, m)\ninteger :: m\ncharacter(len=*) :: b(m)\nb(m) = 'x'\ncall g(b)\nend subroutine", true},
        {"assumed-length character array passed on in part", "character(len=2) :: s(2)", "s = 'ab'\ncall f(s, 2)\nprint *, s",
         "subroutine f(b, m)\ninteger :: m\ncharacter(len=*) :: b(m)\nb(m) = 'x'\ncall g(b(2:))\nend subroutine", true},
        {"character result", "character(len=8) :: s", "s = f(3) // 'x'\nprint *, s",
         "character(len=4) function f(n)\ninteger :: n\nf = 'ab'\nf(4:4) = achar(48 + n)\nend function", true},
        {"character result of a computed length", "character(len=8) :: s", "s = f('abc')\nprint *, s",
         "function f(a) result(r)\ncharacter(len=*) :: a\ncharacter(len=len(a) + 1) :: r\nr = a // '!'\nend function",
         true},
        {"saved and DATA-initialised locals", "integer :: k, i", "do i = 1, 3\ncall f(k)\nend do\nprint *, k",
         "subroutine f(j)\ninteger :: j, m\ninteger, save :: n = 0\ndata m /5/\nn = n + 1\nm = m + 1\nj = n + m\nend subroutine",
         true},
        {"equivalenced locals", "integer :: k", "call f(3, k)\nprint *, k",
         "subroutine f(n, r)\ninteger :: n, r, w\ninteger(2) :: h(2)\nequivalence (h, w)\nw = 0\nh(1) = int(n, 2)\nr = w\n"
         "end subroutine",
         true},
        {"equivalence extending a COMMON block", "real :: a(2)\ncommon /c/ a", "a = 1.0\ncall f(3.0)\nprint *, a",
         "subroutine f(x)\nreal :: x, w(2), b\ncommon /c/ w\nequivalence (b, w(2))\nb = b + x\nend subroutine", true},
        {"equivalence extending a COMMON block the caller does not declare", "", "call f(3.0)",
         "subroutine f(x)\nreal :: x, v, u(2)\ncommon /d/ v\nequivalence (v, u(1))\nu(2) = x\nprint *, v + u(2)\n"
         "end subroutine",
         true},
        {"equivalence extending a COMMON block laid out otherwise", "real :: a\ninteger :: n\ncommon /c/ a, n",
         "call f(3.0)\nprint *, a, n",
         "subroutine f(x)\nreal :: x, w(2), b\ncommon /c/ w\nequivalence (b, w(2))\nb = b + x\nend subroutine", false},
        {"equivalenced saved locals", "integer :: k", "call f(3, k)\nprint *, k",
         "subroutine f(n, r)\ninteger :: n, r, w\ninteger(2) :: h(2)\nsave h\nequivalence (h, w)\nh(1) = int(n, 2)\n"
         "r = w\nend subroutine",
         true},
        {"default-initialised local with an allocatable component", kBag, "call f(2)\ncall f(3)",
         "subroutine f(n)\ninteger :: n\ntype(bag) :: t\nallocate(t%v(n))\nt%v(n) = 1.0\nprint *, t%v(n), t%n\n"
         "end subroutine",
         true},
        {"local with allocatable components and early returns", "type box\nreal, allocatable :: v(:), w(:)\nend type box",
         "call f(2)\ncall f(0)",
         "subroutine f(n)\ninteger :: n\ntype(box) :: t\nif (n < 1) return\nallocate(t%v(n), t%w(1))\n"
         "t%w(1) = 2.0\nif (n == 2) return\nt%v(n) = t%w(1)\nend subroutine",
         true},
        {"derived-type dummy", "type pt\nreal :: x, y\nend type pt\ntype(pt) :: a(2)", "a = pt(1.0, 2.0)\ncall f(a(2))\nprint *, a",
         "subroutine f(p)\ntype(pt) :: p\np%y = p%x + p%y\nend subroutine", true},
        {"derived-type dummies copied whole", "type pt\nreal :: x, y\nend type pt\ntype(pt) :: a, c",
         "a = pt(1.0, 2.0)\ncall f(a, c)\nprint *, c", "subroutine f(p, q)\ntype(pt) :: p, q\nq = p\nend subroutine",
         true},
        {"derived-type dummy given a constant and a constructor",
         "type pt\nreal :: x, y\nend type pt\ntype(pt), parameter :: k = pt(1.0, 2.0)", "call f(k)\ncall f(pt(3.0, 4.5))",
         "subroutine f(p)\ntype(pt), intent(in) :: p\nprint *, p%x + p%y\nend subroutine", true},
        {"derived-type array dummy", "type pt\nreal :: x, y\nend type pt\ntype(pt) :: a(3)",
         "a = pt(1.0, 2.0)\ncall f(a, 3)\nprint *, a",
         "subroutine f(q, n)\ninteger :: n\ntype(pt) :: q(n)\nq(n)%y = q(1)%x + q(n)%y\nq(1) = q(n)\nend subroutine", true},
        {"adjustable array dummy of rank 2", "real :: a(3, 4)", "a = 1.0\ncall f(a, 3, 4)\nprint *, a",
         "subroutine f(r, n, m)\ninteger :: n, m\nreal :: r(n, m)\nr(n, m) = r(1, 2) + r(n, 1)\nend subroutine", true},
        {"default-initialised INTENT(OUT) derived-type array dummy",
         "type cell\ninteger :: n = 5\nend type cell\ntype(cell) :: c(2)", "c = cell(1)\ncall f(c, 2)\nprint *, c",
         "subroutine f(q, m)\ninteger :: m\ntype(cell), intent(out) :: q(m)\nq(m)%n = q(1)%n + 1\nend subroutine",
         true},
        {"derived-type result", "type pt\nreal :: x, y\nend type pt\ntype(pt) :: a", "a = f(pt(1.0, 2.0))\nprint *, a",
         "function f(p) result(r)\ntype(pt) :: p, r\nr%x = p%y\nr%y = p%x\nend function", true},
        {"default-initialised derived-type result", "type cell\ninteger :: n = 5\nend type cell\ntype(cell) :: c",
         "c = f(2)\nprint *, c", "function f(k) result(r)\ninteger :: k\ntype(cell) :: r\nr%n = r%n + k\nend function",
         true},
        {"default-initialised INTENT(OUT) derived-type dummy",
         "type cell\ninteger :: n = 5\nend type cell\ntype(cell) :: c", "c = cell(1)\ncall f(c)\nprint *, c",
         "subroutine f(q)\ntype(cell), intent(out) :: q\nq%n = q%n + 1\nend subroutine", true},
        {"complex result of a pointer", "complex, pointer :: q\ncomplex, target :: t", "t = 1.0\nq => f(t)\nprint *, q",
         "function f(a)\ncomplex, target :: a\ncomplex, pointer :: f\nf => a\nend function", false},
    };
    for (const Case& c : cases) {
        const std::string dump = caller_dump(program(c.declarations, c.statements, c.callee));
        EXPECT_EQ(dump.find("(\"F\" internal") == std::string::npos, c.expanded) << c.what << "\n" << dump;
    }
}

TEST_F(InlineRun, ExternalProceduresCompiledBeforeTheCallerAreExpandedUnderExternalInlining) {
    // The main program's call of F under -x-: F defined before it (its body
    // kept) or after it (not compiled yet); bodies whose copy reaches no
    // record of the callee's compile unit but its constants, external and
    // intrinsic references, COMMON blocks and module variables (symbols of
    // their own), I/O statements (their argument lists laid out again in the
    // caller) and COMPLEX values are expanded, and so are subroutines with
    // ENTRY points of their own dummies and functions whose ENTRY results
    // have the result's type, by either name; a RECURSIVE one, a unit with
    // an ENTRY of other dummies and a function with an ENTRY of another
    // result type are not.
    struct Case {
        const char* what;
        const char* before;
        const char* use;
        const char* after;
        bool expanded;
    };
    constexpr const char* kTwice = "integer function f(k)\ninteger :: k\nf = 2 * k + 1\nend function";
    constexpr const char* kEntrySame =
        "subroutine f(k)\ninteger :: k\nk = k + 1\nreturn\nentry e(k)\nk = k - 1\nend subroutine";
    constexpr const char* kEntryOther =
        "subroutine f(k, m)\ninteger :: k, m\nk = k + m\nreturn\nentry e(k)\nk = k - 1\nend subroutine";
    constexpr const char* kEntryFunction =
        "integer function f(k)\ninteger :: k, g\nf = k\nreturn\nentry g(k)\ng = -k\nend function";
    const Case cases[] = {
        {"scalar dummy", kTwice, "j = f(3)", "", true},
        {"defined after the caller", "", "j = f(3)", kTwice, false},
        {"character dummy and an intrinsic call",
         "integer function f(s)\ncharacter(len=*) :: s\nf = index('xyz', s) + len(s)\nend function", "j = f('y')", "",
         true},
        {"array dummy and COMMON", "subroutine f(a, n)\ninteger :: n, a(n), t\ncommon /c/ t\nt = t + a(n)\nend subroutine",
         "call f(v, 2)", "", true},
        {"module variable", "module m\ninteger :: q = 4\nend module\ninteger function f(k)\nuse m\ninteger :: k\n"
                            "f = k + q\nend function",
         "j = f(3)", "", true},
        {"recursive", "recursive integer function f(k) result(r)\ninteger :: k\nr = 1\nif (k > 1) r = k * f(k - 1)\n"
                      "end function",
         "j = f(3)", "", false},
        {"printing", "subroutine f(k)\ninteger :: k\nprint *, k\nend subroutine", "call f(3)", "", true},
        {"formatted and namelist output", "subroutine f(k)\ninteger :: k\nnamelist /g/ k\nwrite (*, 1) k, -k\n"
                                          "1 format (2i4)\nwrite (*, nml=g)\nend subroutine",
         "call f(3)", "", true},
        {"internal read", "integer function f(s)\ncharacter(len=*) :: s\nread (s, *) f\nend function", "j = f('12')",
         "", true},
        {"complex", "complex function f(z)\ncomplex :: z\nf = z * (0.0, 1.0)\nend function", "w = f(w)", "", true},
        {"ENTRY of the subroutine's dummies", kEntrySame, "call e(j)", "", true},
        {"subroutine called by its name, ENTRY of the same dummies", kEntrySame, "call f(j)", "", true},
        {"ENTRY of other dummies", kEntryOther, "call e(j)", "", false},
        {"subroutine with an ENTRY of other dummies", kEntryOther, "call f(j, 2)", "", false},
        {"function with an ENTRY", kEntryFunction, "j = f(3)", "", true},
        {"ENTRY of a function", kEntryFunction, "j = g(3)", "", true},
        {"function with an ENTRY of another result type",
         "integer function f(k)\ninteger :: k\nreal :: g\nf = k\nreturn\nentry g(k)\ng = -k\nend function",
         "j = f(3)", "", false},
    };
    for (const Case& c : cases) {
        const std::string source = std::string(c.before) +
                                   "\nprogram p\ninteger :: j, v(2), t\ncomplex :: w\ncommon /c/ t\n" +
                                   (c.use[0] == 'w' ? "complex, " : c.use[0] == 'j' ? "integer, " : "") + "external :: f\nv = 1\nw = (1.0, 2.0)\n" +
                                   c.use + "\nprint *, j, t, w\nend program\n" + c.after + "\n";
        const std::string dump = unit_dump(source, "main, nest=1", "-x-");
        ASSERT_FALSE(dump.empty()) << c.what;
        bool called = false;
        for (std::size_t at = dump.find("callpe"); at != std::string::npos; at = dump.find("callpe", at + 1))
            called = called || dump.substr(at, dump.find('\n', at) - at).find(" erd:") != std::string::npos;
        EXPECT_EQ(!called, c.expanded) << c.what << "\n" << dump;
    }
}

TEST_F(InlineRun, HostsOfContainedProceduresAreExpandedWhenTheContainedOnesReachNoHostFrame) {
    // A callee with contained procedures: an external one kept under -x-
    // (the main program's copy calls the contained procedure) or a module
    // procedure under -x+ (expanded into its module's USER). Expanded when
    // the contained procedures reach only their own dummies and locals, the
    // host's SAVEd locals and COMMON; not when they read or write a host
    // local or dummy, whose storage the copy lays out elsewhere.
    struct Case {
        const char* what;
        const char* host_locals;
        const char* contained_body;
        bool expanded;
    };
    const Case cases[] = {
        {"own dummy", "integer :: w", "m = 2 * m", true},
        {"host SAVEd local", "integer, save :: w = 1", "w = w + m\nm = w", true},
        {"COMMON member", "integer :: w\ncommon /c/ w", "w = w + m", true},
        {"host local written", "integer :: w", "w = m", false},
        {"host dummy read", "integer :: w", "m = m + k", false},
    };
    for (const Case& c : cases) {
        const std::string host = std::string("subroutine h(k)\ninteger :: k\n") + c.host_locals +
                                 "\nw = 0\ncall t(k)\nk = k + w\ncontains\nsubroutine t(m)\ninteger :: m\n" +
                                 c.contained_body + "\nend subroutine t\nend subroutine h\n";
        const std::string external = host + "program p\ninteger :: j\nexternal :: h\nj = 3\ncall h(j)\nprint *, j\nend program\n";
        const std::string dump = unit_dump(external, "main, nest=1", "-x-");
        ASSERT_FALSE(dump.empty()) << c.what;
        EXPECT_EQ(dump.find(" erd:") == std::string::npos, c.expanded) << c.what << "\n" << dump;
        // The copy calls the contained procedure itself.
        if (c.expanded) {
            EXPECT_NE(dump.find("(\"T\" internalsubroutine)"), std::string::npos) << c.what << "\n" << dump;
        }
        const std::string module = "module m\ncontains\n" + host + "subroutine user(j)\ninteger :: j\ncall h(j)\n"
                                   "end subroutine user\nend module m\n";
        const std::string user = unit_dump(module, "(\"USER\" modulesubroutine) modulesubroutine");
        ASSERT_FALSE(user.empty()) << c.what;
        EXPECT_EQ(user.find("(\"H\" modulesubroutine)") == std::string::npos, c.expanded) << c.what << "\n" << user;
    }
}

TEST_F(InlineRun, CalleesWithArrayStatementsAreExpandedWithTheirOwnTemporaries) {
    // Array statements reach MPV in the caller: vector gens between region
    // brackets, and temporaries of run-time size (laid out by MPV) of each
    // copy's own, sized by that copy's values.
    const char* const callees[] = {
        "subroutine f(w, n)\ninteger :: n, w(n)\nw(2:n) = w(1:n-1)\nend subroutine",
        // A temporary of run-time size bounded by an array of constant size:
        // static storage after the callee's MPV.
        "subroutine f(w, n)\ninteger :: n, w(6)\nw(1:n) = w(n:1:-1)\nend subroutine",
        "subroutine f(w, n)\ninteger :: n, w(n)\nwhere (w > 1) w = w + sum(w)\nend subroutine",
        "subroutine f(w, n)\ninteger :: n, w(n), t(n)\nt = w(n:1:-1)\nw = t * 2\nend subroutine",
    };
    for (const char* callee : callees) {
        const std::string once = caller_dump(program("integer :: v(6)", "v = 1\ncall f(v, 6)\nprint *, v", callee));
        const std::string twice =
            caller_dump(program("integer :: v(6)", "v = 1\ncall f(v, 6)\ncall f(v, 5)\nprint *, v", callee));
        EXPECT_EQ(twice.find("(\"F\" internal"), std::string::npos) << callee << "\n" << twice;
        EXPECT_NE(twice.find(" vstore "), std::string::npos) << callee;
        EXPECT_NE(twice.find(" ovcr "), std::string::npos) << callee;
        EXPECT_GE(dynamic_count(once), 1) << callee << "\n" << once;
        EXPECT_EQ(dynamic_count(twice), 2 * dynamic_count(once)) << callee << "\n" << twice;
    }
}

TEST_F(InlineRun, ExternalCalleesWithArrayStatementsAreExpandedFromTheirKeptRecords) {
    // Under -x- an external subroutine compiled before the main program:
    // every copy takes fresh vector temporaries and shapes, and run-time
    // temporaries of its own as they stood before the callee's own MPV
    // gave a temporary of constant size static storage in place.
    const char* const callees[] = {
        "subroutine f(w, n)\ninteger :: n, w(n)\nw(2:n) = w(1:n-1)\nend subroutine",
        // A temporary of run-time size bounded by an array of constant size:
        // static storage after the callee's MPV.
        "subroutine f(w, n)\ninteger :: n, w(6)\nw(1:n) = w(n:1:-1)\nend subroutine",
        "subroutine f(w, n)\ninteger :: n, w(n)\nwhere (w > 1) w = w + sum(w)\nend subroutine",
        "subroutine f(w, n)\ninteger :: n, w(n), t(n)\nt = w(n:1:-1)\nw = t * 2\nend subroutine",
        "subroutine f(w, n)\ninteger :: n, w(n), i\nw = (/(i * i, i = 1, n)/)\nend subroutine",
    };
    auto source = [](const char* callee, const char* calls) {
        return std::string(callee) + "\nprogram p\ninteger :: v(6)\nv = 1\n" + calls + "\nprint *, v\nend program\n";
    };
    for (const char* callee : callees) {
        const std::string once = unit_dump(source(callee, "call f(v, 6)"), "main, nest=1", "-x-");
        const std::string twice = unit_dump(source(callee, "call f(v, 6)\ncall f(v, 5)"), "main, nest=1", "-x-");
        EXPECT_EQ(twice.find(" erd:"), std::string::npos) << callee << "\n" << twice;
        EXPECT_NE(twice.find(" vstore "), std::string::npos) << callee;
        EXPECT_GE(dynamic_count(once), 1) << callee << "\n" << once;
        EXPECT_EQ(dynamic_count(twice), 2 * dynamic_count(once)) << callee << "\n" << twice;
    }
}

TEST_F(InlineRun, AModuleSubroutineWithAnEntryIsExpandedFromItsMainEntry) {
    // The ENTRY's dummies: the same list (expanded) or another (8104, kept).
    for (const bool same : {true, false}) {
        const std::string source = std::string("module m\ncontains\nsubroutine s(k, d)\ninteger :: k, d\n") +
                                   "if (d < 0) return\nk = k + d\nreturn\nentry e(" + (same ? "k, d" : "k") +
                                   ")\nk = k - 1\nend subroutine\nsubroutine user(x)\ninteger :: x\n"
                                   "call s(x, 2)\nend subroutine\nend module\n";
        const std::string user = unit_dump(source, "(\"USER\" modulesubroutine) modulesubroutine");
        ASSERT_FALSE(user.empty());
        EXPECT_EQ(user.find("callpe") == std::string::npos, same) << user;
        // The entries' address fetches and exits are not copied.
        EXPECT_EQ(user.find("getdaa"), std::string::npos) << user;
        EXPECT_EQ(user.find("goext"), std::string::npos) << user;
    }
}

TEST_F(InlineRun, AModuleFunctionWithAnEntryIsExpandedByEitherName) {
    // The function's result shares its storage with the ENTRY's result (a
    // compiler-made EQUIVALENCE set): each copy binds both to one variable,
    // and the calls of F and of the ENTRY are expanded; with other dummies
    // (8104) both calls are kept.
    for (const bool same : {true, false}) {
        const std::string source = std::string("module m\ncontains\ninteger function f(k, d)\ninteger :: k, d, g\n") +
                                   "if (d < 0) then\nf = -1\nreturn\nend if\nf = k + d\nreturn\nentry g(" +
                                   (same ? "k, d" : "k") + ")\ng = k - 1\nend function\nsubroutine user(x)\n" +
                                   "integer :: x\nx = f(x, 2) + g(x" + (same ? ", 1" : "") + ")\nend subroutine\nend module\n";
        const std::string user = unit_dump(source, "(\"USER\" modulesubroutine) modulesubroutine");
        ASSERT_FALSE(user.empty());
        EXPECT_EQ(user.find("(\"F\" modulefunction)") != std::string::npos, !same) << user;
        EXPECT_EQ(user.find("callpe") != std::string::npos, !same) << user;  // the calls of F and G
        EXPECT_EQ(user.find("getdaa"), std::string::npos) << user;
        EXPECT_EQ(user.find("goext"), std::string::npos) << user;
    }
}

TEST_F(InlineRun, ModuleProceduresOfUnseenStorageAreExpanded) {
    // The callee's module variable (POINTER and ALLOCATABLE ones held by
    // descriptor among them), COMMON block or saved local, which the
    // calling module procedure does not declare (a COMMON block it lays out
    // otherwise keeps the call).
    struct Case {
        const char* what;
        const char* caller_declarations;
        const char* callee;
        bool expanded;
    };
    const Case cases[] = {
        {"another module's variable", "", "subroutine s(k)\nuse base\ninteger :: k\nhits = hits + k\nend subroutine",
         true},
        {"another module's ALLOCATABLE variable", "",
         "subroutine s(k)\nuse base\ninteger :: k\nbuf(k) = buf(k) + hits\nend subroutine", true},
        {"another module's POINTER variable", "",
         "subroutine s(k)\nuse base\ninteger :: k\nk = k + p\nend subroutine", true},
        {"a COMMON block", "", "subroutine s(k)\ninteger :: k, n\ncommon /c/ n\nn = n + k\nend subroutine", true},
        {"a COMMON block laid out otherwise", "real :: w\ncommon /c/ w",
         "subroutine s(k)\ninteger :: k, n\ncommon /c/ n\nn = n + k\nend subroutine", false},
        {"a saved local", "",
         "subroutine s(k)\ninteger :: k\ninteger, save :: n = 3\nn = n + k\nk = n\nend subroutine", true},
    };
    for (const Case& c : cases) {
        const std::string source = std::string("module base\ninteger :: hits = 0\ninteger, allocatable :: buf(:)\n") +
                                   "integer, pointer :: p\nend module\nmodule m\ncontains\n" + c.callee +
                                   "\nsubroutine user(x)\ninteger :: x\n" + c.caller_declarations +
                                   "\ncall s(x)\nend subroutine\nend module\n";
        const std::string user = unit_dump(source, "(\"USER\" modulesubroutine) modulesubroutine");
        ASSERT_FALSE(user.empty()) << c.what;
        EXPECT_EQ(user.find("callpe") == std::string::npos, c.expanded) << c.what << "\n" << user;
    }
}

// The loop descriptors of the main program in the dump's record part: its
// root and one per loop.
int main_loop_count(const std::string& output) {
    const std::size_t from = output.find("\" \n", output.find("pud:pud("));
    const std::size_t to = output.find("pud:pud(", from);
    int n = 0;
    for (std::size_t at = output.find("pud-iod:", from); at < to; at = output.find("pud-iod:", at + 1)) ++n;
    return n;
}

TEST_F(InlineRun, TheCopiesOfACalleesLoopsBecomeLoopsOfTheCaller) {
    struct Case {
        const char* what;
        const char* statements;
        int loops;  // the caller's loops after expansion, the root included
    };
    constexpr const char* kCallee =
        "subroutine acc(t, n)\nreal :: t\ninteger :: n, k, m\ndo k = 1, n\ndo m = 1, 2\nt = t + k * m\nend do\n"
        "end do\nend subroutine";
    const Case cases[] = {
        {"a call outside loops", "call acc(s, 4)", 3},
        {"a call in a loop", "do i = 1, 3\ncall acc(s, i)\nend do", 4},
        {"two calls in one loop", "do i = 1, 3\ncall acc(s, i)\ncall acc(s, 2)\nend do", 6},
        {"calls before and after a loop", "call acc(s, 1)\ndo i = 1, 3\ns = s + i\nend do\ncall acc(s, 2)", 6},
    };
    for (const Case& c : cases) {
        write("t.f90", program("real :: s\ninteger :: i", (std::string("s = 0\n") + c.statements + "\nprint *, s").c_str(),
                               kCallee));
        rzq::testing_support::CompilerOutcome r =
            run_compiler({"-O3", "-x+", "-z", "mpa=Z1", "-Free", "-nobjout", "t.f90", "t.obj"});
        ASSERT_EQ(r.status, 0) << c.what << r.output;
        const std::size_t code = r.output.find("main, nest=1");
        const std::string main_code = r.output.substr(code, r.output.find("; Function:", code) - code);
        EXPECT_EQ(main_code.find("\"ACC\""), std::string::npos) << c.what << "\n" << main_code;
        EXPECT_EQ(main_loop_count(r.output), c.loops) << c.what;
    }
}
}  // namespace
