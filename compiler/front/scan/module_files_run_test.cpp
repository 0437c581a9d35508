// Module information files through the built rzq_comp: the file a module
// leaves, the USE of a module whose file is missing or spoilt, and the
// ONLY items checked against the module's entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "il/records.h"
#include "modfile/module_file.h"

namespace {

class ModuleFileRun : public rzq::testing_support::CompilerRunFixture {
protected:
    rzq::testing_support::CompilerOutcome compile(const std::string& name, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"-Free", "-nobjout"};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(name);
        args.push_back(name + ".obj");
        return run_compiler(args);
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void overwrite(const std::string& name, const std::string& bytes) {
        std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // user.f90's USE on line 2 is refused with 1742, never a crash.
    void expect_use_refused(const std::string& module) {
        const auto r = compile("user.f90");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("rzq1742i-s  \"user.f90\", line 2: The module " + module + " cannot be used"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(r.signal, 0);
    }
    // Each list of words, after a constant 1, as the first bound of the
    // entity at `place` of the module's file: user.f90's USE is refused
    // with 1742, never a crash.
    void expect_spoilt_bounds_refused(const rzq::modfile::Image& good, std::size_t place, const std::string& module,
                                      const std::vector<std::vector<std::int64_t>>& spoils) {
        for (const auto& words : spoils) {
            rzq::modfile::Image spoilt = good;
            rzq::modfile::Dimension& d = spoilt.entities[place].object.dims[0];
            d.code = {rzq::modfile::bound_code::kConstant, 1};
            d.code.insert(d.code.end(), words.begin(), words.end());
            d.upper = static_cast<std::int64_t>(words.size());
            ASSERT_TRUE(rzq::modfile::write_file((dir_ / (module + ".mod")).string(), spoilt));
            expect_use_refused(module);
        }
    }
    struct UseCase {
        const char* uses;  // the USE part of a subroutine, and statements after it
        bool refused;      // with 1742
        int line = 2;      // at the USE of this line
    };
    // Each case in a subroutine: refused with 1742 (exit status 1), or
    // compiled; never a module not found.
    void expect_use_cases(const std::vector<UseCase>& cases) {
        for (const auto& c : cases) {
            write("user.f90", std::string("subroutine s\n  ") + c.uses + "\nend subroutine\n");
            const auto r = compile("user.f90");
            EXPECT_EQ(r.status, c.refused ? 1 : 0) << c.uses << "\n" << r.output;
            const std::string refusal =
                "rzq1742i-s  \"user.f90\", line " + std::to_string(c.line) + ": The module ";
            EXPECT_EQ(r.output.find(refusal) != std::string::npos, c.refused)
                << c.uses << "\n" << r.output;
            EXPECT_EQ(r.output.find("rzq1743i"), std::string::npos) << c.uses << "\n" << r.output;
        }
    }
    // Each set of value bytes in place of the member's, written back into
    // the module's file: user.f90's USE on line 2 is refused with 1742,
    // never a crash.
    void expect_spoilt_lengths_refused(const rzq::modfile::Image& good, const std::string& module, std::size_t place,
                                       std::size_t member, const std::vector<std::vector<std::uint8_t>>& spoils) {
        for (const auto& bytes : spoils) {
            rzq::modfile::Image spoilt = good;
            spoilt.entities[place].members[member].value = bytes;
            ASSERT_TRUE(rzq::modfile::write_file((dir_ / (module + ".mod")).string(), spoilt));
            expect_use_refused(module);
        }
    }
    // A length's bound-operand item: the item, the u16 count of words,
    // each i64 word, then the operator. Its words:
    static std::vector<std::int64_t> operand_words(const std::vector<std::uint8_t>& b) {
        std::vector<std::int64_t> w;
        const std::size_t n = b.size() < 3 ? 0 : b[1] | (b[2] << 8);
        for (std::size_t i = 0; i < n && 3 + 8 * i + 8 <= b.size(); ++i) {
            std::uint64_t v = 0;
            for (int j = 0; j < 8; ++j) v |= static_cast<std::uint64_t>(b[3 + 8 * i + j]) << (8 * j);
            w.push_back(static_cast<std::int64_t>(v));
        }
        return w;
    }
    // The item with the word `offset` after the first word w changed to value.
    static std::vector<std::uint8_t> operand_word_changed(const std::vector<std::uint8_t>& b, std::int64_t w,
                                                          std::size_t offset, std::int64_t value) {
        const std::vector<std::int64_t> all = operand_words(b);
        const auto at = static_cast<std::size_t>(std::find(all.begin(), all.end(), w) - all.begin()) + offset;
        EXPECT_LT(at, all.size());
        std::vector<std::uint8_t> spoilt = b;
        for (int j = 0; j < 8 && 3 + 8 * at + 8 <= b.size(); ++j)
            spoilt[3 + 8 * at + j] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * j));
        return spoilt;
    }
    // Compiles the modules of the source, then takes away the file of the
    // first, so that its users reach it only through the modules using it.
    void compile_then_drop(const std::string& name, const std::string& source, const std::string& first) {
        write(name, source);
        ASSERT_EQ(compile(name).status, 0);
        std::filesystem::remove(dir_ / (first + ".mod"));
    }
    // Compiles <module>.f90 and reads the file it leaves: its image and
    // the place of its first procedure record.
    struct ModuleProcedure {
        rzq::modfile::Image image;
        std::size_t place = 0;
        const rzq::modfile::Entity* procedure() const { return &image.entities[place]; }
    };
    void compile_procedure_record(const std::string& module, ModuleProcedure& out,
                                  const std::vector<std::string>& more = {}) {
        ASSERT_EQ(compile(module + ".f90", more).status, 0);
        auto file = rzq::modfile::read_file((dir_ / (module + ".mod")).string());
        ASSERT_EQ(file.error, rzq::modfile::ReadError::kNone);
        const auto& entities = file.image.entities;
        const auto at = std::find_if(entities.begin(), entities.end(), [](const rzq::modfile::Entity& e) {
            return e.kind == rzq::modfile::RecordKind::kProcedure;
        });
        ASSERT_NE(at, entities.end());
        out.place = static_cast<std::size_t>(at - entities.begin());
        out.image = std::move(file.image);
    }
    static constexpr const char* kModule =
        "module alpha\n"
        "  integer :: total = 0\n"
        "  integer, private :: hidden = 1\n"
        "contains\n"
        "  integer function twice(k)\n"
        "    integer, intent(in) :: k\n"
        "    twice = 2 * k + hidden\n"
        "  end function\n"
        "end module\n";
};

// Under whole-file compilation (-Am) the file goes to the module directory.
TEST_F(ModuleFileRun, ModuleDirectoryReceivesTheFileAndNothingElse) {
    write("alpha.f90", kModule);
    std::filesystem::create_directories(dir_ / "out");
    const auto r = compile("alpha.f90", {"-Am", "-M", "out"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out" / "alpha.mod"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "alpha.mod"));
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_ / "out")) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(ModuleFileRun, SpoiltModuleFilesAreRefusedNamingTheFile) {
    write("alpha.f90", kModule);
    ASSERT_EQ(compile("alpha.f90").status, 0);
    const std::string good = read("alpha.mod");
    ASSERT_GT(good.size(), 100u);
    write("user.f90", "program p\n  use alpha\n  print *, total\nend program\n");
    std::string flipped = good;
    flipped[good.size() - 9] = static_cast<char>(flipped[good.size() - 9] ^ 0x40);
    std::string other_version = good;
    other_version[44] = 9;
    write("beta.f90", "module beta\n  integer :: total = 2\nend module\n");
    ASSERT_EQ(compile("beta.f90").status, 0);
    const std::string other_module = read("beta.mod");
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "rzq1744i-s  \"user.f90\", line 2: The module information file ./alpha.mod is empty or truncated"},
        {"13 bytes", good.substr(0, 13), "rzq1744i-s"},
        {"one flipped byte", flipped, "rzq1746i-s  \"user.f90\", line 2: The module information file ./alpha.mod is "
                                      "damaged: its contents do not match its check sum."},
        {"version changed", other_version, "rzq1745i-s"},
        {"a text file", "module alpha\nend module\n", "rzq1747i-s  \"user.f90\", line 2: The file ./alpha.mod is not"},
        {"another module's file", other_module,
         "rzq1747i-s  \"user.f90\", line 2: The file ./alpha.mod is not a module information file."},
    };
    for (const auto& c : cases) {
        overwrite("alpha.mod", c.bytes);
        const auto r = compile("user.f90");
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_EQ(r.signal, 0) << c.what;
    }
}

TEST_F(ModuleFileRun, MissingModuleAndOnlyItemsTheModuleDoesNotOffer) {
    write("user.f90", "program p\n  use beta\nend program\n");
    auto r = compile("user.f90");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("rzq1743i-s  \"user.f90\", line 2: The module beta cannot be found: there is no "
                            "module information file ./beta.mod or "),
              std::string::npos)
        << r.output;
    write("alpha.f90", kModule);
    ASSERT_EQ(compile("alpha.f90").status, 0);
    write("user.f90", "program p\n  use alpha, only: hidden\n  use alpha, only: nothing, total\nend program\n");
    r = compile("user.f90");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("rzq1749i-s  \"user.f90\", line 2: The name hidden is PRIVATE in the module alpha"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("rzq1748i-s  \"user.f90\", line 3: The name nothing is not an entity of the module alpha."),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("total"), std::string::npos) << r.output;
}

TEST_F(ModuleFileRun, ModuleWithErrorsLeavesNoFileAndItsUserIsTold) {
    write("both.f90",
          "module gamma\n  integer :: n\n  n = 1\nend module\n"
          "program p\n  use gamma\nend program\n");
    const auto r = compile("both.f90");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("rzq1751i-s  \"both.f90\", line 6: The module gamma cannot be used because its "
                            "compilation had errors."),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "gamma.mod"));
}

// Modules after their users in one file: with or without whole-file
// compilation (-Am) each module is compiled before its users.
TEST_F(ModuleFileRun, ModuleAfterItsUserIsCompiledFirst) {
    write("after.f90", std::string("program p\n  use alpha, only: total\n  total = 1\nend program\n") + kModule);
    for (const std::vector<std::string>& options : {std::vector<std::string>{"-Am"}, std::vector<std::string>{}}) {
        std::filesystem::remove(dir_ / "alpha.mod");
        const auto r = compile("after.f90", options);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("rzq17"), std::string::npos) << r.output;
    }
}

// What USE cannot associate yet is refused at the USE, never left out:
// a type of old-style initial values, an array result with a bound that
// is neither a constant nor an expression of the dummies' values and of
// SIZE, LBOUND and UBOUND of dummy arrays (LEN of a dummy), a local name
// the scope already has. Named constants,
// explicit-shape arrays and CHARACTER variables in the storage, POINTER and
// ALLOCATABLE variables, derived types (of POINTER, ALLOCATABLE and
// initialized components) and their variables, array constants, array
// results of constant bounds or of bound expressions of the dummies, and
// assumed-shape, adjustable, assumed-size,
// POINTER and ALLOCATABLE dummy arguments, and CHARACTER dummies of a
// length expression of the dummies are associated.
TEST_F(ModuleFileRun, EntitiesNotAssociableYetAreRefusedAtTheUse) {
    write("delta.f90",
          "module delta\n  integer, parameter :: k = 2\n  type t\n    integer :: c\n  end type\n"
          "  integer :: n\nend module\n"
          "module epsilon\n  integer :: a(3)\n  character(len=4) :: str(0:1)\n  integer :: n\nend module\n"
          "module zeta\n  integer, allocatable :: a(:)\n  integer :: n\nend module\n"
          "module eta\n  type t\n    integer :: c\n  end type\n  type(t) :: v\n  integer :: n\nend module\n"
          "module theta\ncontains\n  subroutine fixed(a)\n    integer :: a(2, 3)\n  end subroutine\n"
          "  subroutine open(a, b)\n    integer :: a(:), b(0:, 2:)\n  end subroutine\n"
          "  subroutine loose(n, a, b)\n    integer :: n, a(n, *), b(2, n)\n  end subroutine\nend module\n"
          "module iota\n  type seeded\n    integer :: c = 1\n  end type\n"
          "  type linked\n    integer, pointer :: p\n  end type\n  integer :: n\nend module\n"
          "module kappa\n  integer, parameter :: primes(3) = (/ 2, 3, 5 /), none(0) = 0\n"
          "  character(len=2), parameter :: tags(0:1, 2) = 'ab'\nend module\n"
          "module nu\n  type old\n    integer :: c /3/\n  end type\n"
          "  type short\n    integer :: c(3) /2*1/\n  end type\n"
          "  type tied\n    integer, allocatable :: a(:)\n    type(tied), pointer :: self\n"
          "    real :: r = 2.5\n  end type\n  integer :: width\n  integer, private :: secret = 2\n"
          "  interface\n    subroutine outer(n, c)\n      integer :: n\n      character(len=n) :: c\n"
          "    end subroutine\n  end interface\ncontains\n  function row(n)\n    integer :: n, row(2)\n"
          "    row = n\n  end function\n  function span(n)\n    integer :: n, span(n)\n"
          "    span = n\n  end function\n  function wide(n)\n    integer :: n, wide(n:2)\n"
          "    wide = n\n  end function\n  function grow(n, m)\n    integer :: n, m, grow(-n:2*(n+m)-1, m)\n"
          "    grow = n\n  end function\n  function far(c)\n    character(len=*) :: c\n    integer :: far(len(c))\n"
          "    far = 1\n  end function\n  function tally(c, k)\n    character(len=*) :: c\n    integer :: k(2)\n"
          "    integer :: tally(len(c) + k(2))\n    tally = 1\n  end function\n  function sized(v)\n    integer :: v(:, :), sized(size(v, 2), 0:ubound(v, 1))\n"
          "    sized = 1\n  end function\n  subroutine take(p, a)\n    real, pointer :: p(:, :)\n"
          "    integer, allocatable :: a(:)\n  end subroutine\n"
          "  function upper(s)\n    character(len=*) :: s\n    character(len=len(s)) :: upper\n"
          "    upper = s\n  end function\n"
          "  function padded(s, n)\n    character(len=*) :: s\n    integer :: n\n"
          "    character(len=-(len_trim(s) - n) * 2) :: padded\n    padded = s\n  end function\n"
          "  function counted(a, m)\n    character(len=*) :: a(:)\n    real :: m(:, :)\n"
          "    character(len=size(a) + size(m, 2)) :: counted\n    counted = a(1)\n  end function\n"
          "  function widened(s)\n    character(len=*) :: s\n    character(len=width) :: widened\n"
          "    widened = s\n  end function\n"
          "  function labels(n)\n    integer :: n\n    character(len=4) :: labels(n)\n"
          "    labels = 'ab'\n  end function\n"
          "  subroutine named(n, c, s)\n    integer :: n\n    character(len=*) :: s\n"
          "    character(len=2*n+len(s)) :: c(n)\n  end subroutine\n"
          "  subroutine kept(n, p, q)\n    integer :: n\n    character(len=n+1), pointer :: p\n"
          "    character(len=n), allocatable :: q(:)\n  end subroutine\n"
          "  subroutine roomy(c)\n    character(len=width) :: c\n  end subroutine\n"
          "  function veiled(n)\n    integer :: n, veiled(n + secret)\n    veiled = 1\n  end function\n"
          "  function hushed()\n    character(len=secret) :: hushed\n    hushed = 'ab'\n  end function\n"
          "  function picked(k)\n    integer :: k(:)\n    character(len=k(2)) :: picked\n"
          "    picked = 'a'\n  end function\n"
          "  function ranged(k)\n    integer :: k(0:, :), ranged(k(1, 2):k(0, 1))\n    ranged = 1\n  end function\n"
          "  function shifted(n, k)\n    integer :: n, k(n:)\n    character(len=k(n)) :: shifted\n"
          "    shifted = 'a'\n  end function\n"
          "  function positives(v)\n    integer :: v(4), positives(count(v > 0))\n    positives = 1\n  end function\n"
          "  function summed(v, w)\n    integer :: v(3), w(:)\n    integer :: summed(sum(v) + maxval(abs(w)))\n"
          "    summed = 1\n  end function\n"
          "  function halves(x)\n    real :: x(:)\n    integer :: halves(count(x > 0.5))\n"
          "    halves = 1\n  end function\n"
          "  function cut(w, i)\n    character(len=*) :: w(:)\n    integer :: i\n"
          "    integer :: cut(count(w(:)(i:i) /= ' '))\n    cut = 1\n  end function\n"
          "  function doubled(v)\n    integer :: v(:)\n    integer :: doubled(sum(2 * v(:)))\n"
          "    doubled = 1\n  end function\n"
          "  function signed(v, n)\n    integer :: v(:), n\n    integer :: signed(sum(sign(v, n)))\n"
          "    signed = 1\n  end function\n"
          "  function masked(v, n)\n    integer :: v(:), n\n    integer :: masked(sum(iand(v, n)))\n"
          "    masked = 1\n  end function\n"
          "  function slid(n, k)\n    integer :: n, k(n:)\n    integer :: slid(sum(k(n + 1:)))\n"
          "    slid = 1\n  end function\n"
          "  function chosen(v, n)\n    integer :: v(*), n\n    integer :: chosen(sum(v(1:n)))\n"
          "    chosen = 1\n  end function\n"
          "  function merged(v, n)\n    integer :: v(:), n\n    integer :: merged(sum(merge(v, 0, v > n)))\n"
          "    merged = 1\n  end function\n"
          "  function listed(v, n)\n    integer :: v(:), n\n    integer :: listed(sum(v((/ 1, n /))))\n"
          "    listed = 1\n  end function\n"
          "  function pointed(n, v)\n    integer :: n, v(n:)\n    integer :: pointed(sum(v((/ n, n /))))\n"
          "    pointed = 1\n  end function\n"
          "  function paged(v, n)\n    integer :: v(2, *), n\n    integer :: paged(sum(v(1, 1:n)))\n"
          "    paged = 1\n  end function\n"
          "  function based(n, v)\n    integer :: n, v(0:n)\n    integer :: based(sum(v(1:n)))\n"
          "    based = 1\n  end function\n"
          "  function whole(v, n)\n    integer :: n, v(n)\n    integer :: whole(sum(v))\n"
          "    whole = 1\n  end function\n"
          "  function paired(v, n)\n    integer :: v(2, *), n\n    integer :: paired(sum(v(1:2, 1:n)))\n"
          "    paired = 1\n  end function\n"
          "  function crossed(v, n)\n    integer :: v(2, *), n\n    integer :: crossed(sum(v(1:2, (/ 1, n /))))\n"
          "    crossed = 1\n  end function\n"
          "  pure integer function twice(n)\n    integer, intent(in) :: n\n    twice = 2 * n\n  end function\n"
          "  function specified(n)\n    integer :: n\n    integer :: specified(twice(n))\n"
          "    specified = 1\n  end function\n"
          "  function looped(v, n)\n    integer :: v(:), n, i\n    integer :: looped(sum(v((/ (i, i = 1, n) /))))\n"
          "    looped = 1\n  end function\n"
          "end module\n");
    ASSERT_EQ(compile("delta.f90").status, 0);
    expect_use_cases({
        {"use delta", false},
        {"use delta, only: k", false},
        {"use delta, only: t", false},
        {"use delta, only: n", false},
        {"use delta, only: m => n", false},
        {"use epsilon, only: n", false},
        {"use epsilon", false},
        {"use zeta, only: n", false},
        {"use zeta\n  allocate(a(2))", false},
        {"use eta, only: n", false},
        {"use eta, only: v", false},
        {"use theta, only: fixed", false},
        {"use theta, only: open", false},
        {"use theta, only: loose", false},
        {"use iota, only: n", false},
        {"use iota, only: seeded", false},
        {"use iota, only: linked", false},
        {"use nu, only: old", false},       // an old-style initial value the file holds
        {"use nu, only: short", true},      // an old-style value list that does not fill its array
        {"use nu, only: tied", false},
        {"use nu, only: row", false},       // an array result of constant bounds
        {"use nu, only: span", false},      // an array result whose upper bound is a dummy
        {"use nu, only: wide", false},      // an array result whose lower bound is a dummy
        {"use nu, only: grow", false},      // an array result of bound expressions of dummies
        {"use nu, only: sized", false},     // ... and of SIZE and UBOUND of a dummy array
        {"use nu, only: far", false},       // ... and of LEN of a dummy
        {"use nu, only: tally\n  print *, tally('ab', (/ 1, 2 /))", false},  // ... of LEN with an element
        {"use nu, only: take", false},
        {"use nu, only: upper", false},     // a CHARACTER result of length LEN of a dummy
        {"use nu, only: padded", false},    // ... of an expression of the dummies
        {"use nu, only: counted", false},   // ... of SIZE of dummy arrays
        {"use nu, only: widened", false},   // ... of a module variable
        {"use nu, only: labels", false},    // a CHARACTER array result whose upper bound is a dummy
        {"use nu, only: named", false},     // CHARACTER dummies of a length of the dummies
        {"use nu, only: kept", false},      // ... POINTER and ALLOCATABLE ones
        {"use nu, only: roomy", false},     // ... of a module variable
        {"use nu, only: outer", false},     // ... of an interface body
        {"use nu, only: veiled", false},    // an array result's bound of a PRIVATE module variable
        {"use nu, only: hushed", false},    // ... a CHARACTER result's length
        {"use nu, only: picked", false},    // ... of an element of an assumed-shape dummy
        {"use nu, only: ranged", false},    // ... and of one of constant lower bounds
        {"use nu, only: shifted\n  print *, shifted(2, (/ 1, 2 /))", false},  // ... and of one whose lower bound is not
        {"use nu, only: positives", false}, // an array result's bound of COUNT of a dummy compared
        {"use nu, only: summed", false},    // ... of a reduction of an elemental function's value
        {"use nu, only: halves\n  print *, halves((/ 0.5, 0.75 /))", false},  // ... of a comparison with a REAL constant
        {"use nu, only: cut\n  print *, cut((/ 'ab', '  ' /), 2)", false},   // ... of substrings compared
        {"use nu, only: doubled\n  print *, doubled((/ 1, 2 /))", false},     // ... of a section
        {"use nu, only: slid\n  print *, slid(2, (/ 1, 2 /))", false},    // ... of a section of a dummy whose lower bound is not constant
        {"use nu, only: signed\n  print *, signed((/ 1, 2 /), 1)", false},  // ... of SIGN of dummy arrays
        {"use nu, only: masked\n  print *, masked((/ 1, 2 /), 1)", false},  // ... of IAND of dummy arrays
        {"use nu, only: chosen\n  print *, chosen((/ 1, 2 /), 2)", false},  // ... of a section of an assumed-size dummy
        {"use nu, only: merged\n  print *, merged((/ 1, 5 /), 2)", false},  // ... of MERGE of dummy arrays
        {"use nu, only: listed\n  print *, listed((/ 1, 2 /), 2)", false},  // ... of a vector-subscripted dummy
        {"use nu, only: pointed", true},    // ... not of one whose lower bound is not constant
        {"use nu, only: paged\n  integer :: a(2, 3)\n  print *, paged(a, 2)", false},  // ... of a section of an assumed-size dummy of rank 2
        {"use nu, only: based\n  print *, based(2, (/ 1, 2, 3 /))", false},  // ... of one of an adjustable dummy whose lower bound is not 1
        {"use nu, only: whole\n  print *, whole((/ 1, 2 /), 2)", false},  // ... of a whole adjustable dummy
        {"use nu, only: paired\n  integer :: a(2, 3)\n  print *, paired(a, 2)", false},  // ... of one with two triplets
        {"use nu, only: crossed", true},    // ... not of one with a triplet and a vector
        {"use nu, only: looped\n  print *, looped((/ 1, 2 /), 2)", false},  // ... of a vector subscript with an implied DO
        {"use nu, only: specified\n  print *, specified(3)", false},  // ... of a PURE function of the module
        {"use kappa\n  integer :: k(3)\n  character(len=2) :: t\n  k = primes\n  t = tags(1, 2)", false},
    });
    // The PRIVATE variable a bound reads stays PRIVATE: 1749 by name, an
    // implicit local of the user otherwise.
    write("user.f90", "subroutine s\n  use nu, only: secret\nend subroutine\n");
    const auto hidden = compile("user.f90");
    EXPECT_EQ(hidden.status, 1) << hidden.output;
    EXPECT_NE(hidden.output.find("rzq1749i-s"), std::string::npos) << hidden.output;
    // (Its readers taken: a refused USE would leave out every name.)
    write("user.f90", "subroutine s\n  use nu, only: veiled, hushed\n  implicit none\n  secret = 1\nend subroutine\n");
    const auto undeclared = compile("user.f90");
    EXPECT_EQ(undeclared.status, 1) << undeclared.output;
    EXPECT_NE(undeclared.output.find("The name secret has no type"), std::string::npos) << undeclared.output;
    EXPECT_EQ(undeclared.output.find("rzq1742"), std::string::npos) << undeclared.output;
    // A refused USE is the unit's one message: its names left out make no
    // more (a type, a variable, a procedure, a missing module's names); the
    // next unit's messages stay.
    for (const char* uses : {"use nu", "use nu, only: tied, width, pointed", "use missing"}) {
        write("user.f90", std::string("subroutine s\n  ") + uses +
                              "\n  implicit none\n  type(tied) :: t\n  t%r = width\n  print *, size(pointed(2))\n"
                              "  call outer(1, 'a')\nend subroutine\nsubroutine q\n  implicit none\n  k = 1\n"
                              "end subroutine\n");
        const auto cascade = compile("user.f90");
        EXPECT_EQ(cascade.status, 1) << cascade.output;
        EXPECT_NE(cascade.output.find(std::string(uses) == "use missing" ? "rzq1743i-s  \"user.f90\", line 2"
                                                                         : "rzq1742i-s  \"user.f90\", line 2"),
                  std::string::npos)
            << cascade.output;
        EXPECT_NE(cascade.output.find("rzq2018i-s  \"user.f90\", line 11: The name k has no type"), std::string::npos)
            << cascade.output;
        EXPECT_NE(cascade.output.find("Encountered 2 errors"), std::string::npos) << cascade.output;
    }
    // The local name is the subroutine's own: 1755 says so.
    write("user.f90", "subroutine s\n  use delta, only: s => n\nend subroutine\n");
    const auto r = compile("user.f90");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("rzq1755i-s  \"user.f90\", line 2: The name s of the module delta is the name of an "
                            "entity of this unit already."),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("rzq1742"), std::string::npos) << r.output;
}

// A CHARACTER dummy's length expression that does not fit the procedure's
// dummies (a position past them, a REAL dummy, bytes cut short or left
// over) refuses the USE, never a crash.
TEST_F(ModuleFileRun, DummyLengthExpressionsThatDoNotFitAreRefused) {
    write("mu.f90",
          "module mu\ncontains\n  subroutine s(n, x, c, e, d)\n    integer :: n\n    real :: x\n"
          "    character(len=n) :: c\n    character(len=*) :: e\n    character(len=len(e)) :: d\n"
          "  end subroutine\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("mu", good));
    const rzq::modfile::Entity* at = good.procedure();
    const std::size_t place = good.place;
    const std::vector<std::uint8_t> written = at->members.at(2).value;
    // One node: the dummy item, its u32 position and the closing operator.
    ASSERT_EQ(written.size(), 6u);
    ASSERT_NE(at->members.at(2).flags & rzq::modfile::entity_flag::kLengthFromDummies, 0u);
    std::vector<std::uint8_t> past = written, real = written, shorter = written, longer = written;
    past[1] = 9;
    real[1] = 2;
    shorter.pop_back();
    longer.push_back(0);
    // LEN of the dummy itself.
    std::vector<std::uint8_t> itself = at->members.at(4).value;
    ASSERT_GT(itself.size(), 1u);
    itself[1] = 3;
    write("user.f90", "program p\n  use mu\nend program\n");
    expect_spoilt_lengths_refused(good.image, "mu", place, 2,
                                  {past, real, shorter, longer, itself, std::vector<std::uint8_t>{}});
}

// LEN of a dummy whose own length is an expression is written as that
// expression, MAX(0, (n)), so that the dummy of length LEN(c) + 1 is
// taken by its user.
TEST_F(ModuleFileRun, LengthOfADummyOfALengthExpressionIsItsExpression) {
    write("tau.f90",
          "module tau\ncontains\n  subroutine s(n, c, d)\n    integer :: n\n    character(len=n) :: c\n"
          "    character(len=len(c) + 1) :: d\n  end subroutine\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("tau", good));
    const rzq::modfile::Entity* at = good.procedure();
    namespace item = rzq::modfile::length_item;
    const std::vector<std::uint8_t> written = at->members.at(2).value;
    // MAX of 2: the constant 0 and the group of the dummy n, then + 1.
    const std::vector<std::uint8_t> head{item::kMax, 2, item::kConstant, 0, 0, 0, 0, 0, 0, 0, 0, 21, item::kGroup,
                                         item::kDummy, 1, 0, 0, 0, 37, 37, 3, item::kConstant};
    ASSERT_GE(written.size(), head.size());
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
    write("user.f90",
          "program p\n  use tau\n  character(len=4) :: d\n  call s(3, 'abcdefgh', d)\nend program\n");
    const auto r = compile("user.f90");
    EXPECT_EQ(r.status, 0) << r.output;
}

// A length naming a module variable whose record is no scalar INTEGER
// variable of the module (a REAL one, a procedure, past the last record)
// refuses the USE, never a crash.
TEST_F(ModuleFileRun, ModuleVariableLengthsThatDoNotFitAreRefused) {
    write("omicron.f90",
          "module omicron\n  integer :: width = 3\n  real :: x\ncontains\n  subroutine s(c)\n"
          "    character(len=width) :: c\n  end subroutine\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("omicron", good));
    const rzq::modfile::Entity* at = good.procedure();
    const std::size_t place = good.place;
    const std::vector<std::uint8_t> written = at->members.at(0).value;
    // The variable item, the u32 record index and the closing operator.
    ASSERT_EQ(written.size(), 6u);
    ASSERT_EQ(written[0], rzq::modfile::length_item::kVariable);
    ASSERT_EQ(good.image.entities.at(written[1] - rzq::modfile::first_entity_record).object.name, "WIDTH");
    write("user.f90", "program p\n  use omicron\n  character(len=3) :: c\n  call s(c)\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const auto record = [&](const char* name) {
        for (std::size_t i = 0; i < good.image.entities.size(); ++i)
            if (good.image.entities[i].object.name == name) return static_cast<std::uint8_t>(i + rzq::modfile::first_entity_record);
        return std::uint8_t{0};
    };
    std::vector<std::uint8_t> real = written, procedure = written, past = written;
    real[1] = record("X");
    procedure[1] = static_cast<std::uint8_t>(place + rzq::modfile::first_entity_record);
    past[1] = static_cast<std::uint8_t>(good.image.entities.size() + rzq::modfile::first_entity_record);
    expect_spoilt_lengths_refused(good.image, "omicron", place, 0, {real, procedure, past});
}

// A module whose type record passes the largest block of the file is
// refused with 1780 at its END statement and leaves no file; its user is
// told the module had errors.
TEST_F(ModuleFileRun, ModuleTooLargeForItsFileIsRefused) {
    std::string text = "module huge9\n  type t\n";
    for (int i = 0; i < 3000; ++i) text += "    integer :: component_" + std::to_string(i) + "\n";
    text += "  end type\nend module\nprogram p\n  use huge9\nend program\n";
    write("huge9.f90", text);
    const auto r = compile("huge9.f90");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(r.signal, 0);
    EXPECT_NE(r.output.find("rzq1780i-s  \"huge9.f90\", line 3004: The module huge9 is too large"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("rzq1751i-s  \"huge9.f90\", line 3006"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "huge9.mod"));
}

// A length whose reference is closed by another operator than the right
// parenthesis (LEN, LEN_TRIM of TRIM, ADJUSTL and of an element, SUM of
// LEN_TRIM, SIZE, LEN of a component) refuses the USE, never a crash.
TEST_F(ModuleFileRun, LengthsOfReferencesClosedOtherwiseAreRefused) {
    write("rho9.f90",
          "module rho9\n  type t\n    character(len=4) :: s\n  end type\ncontains\n"
          "  subroutine s(c, w, v, k, x, d1, d2, d3, d4, d5, d6)\n"
          "    character(len=*) :: c, w(:)\n    real :: v(:)\n    integer :: k\n    type(t) :: x\n"
          "    character(len=len(c)) :: d1\n    character(len=len_trim(adjustl(c))) :: d2\n"
          "    character(len=len_trim(w(k))) :: d3\n    character(len=sum(len_trim(w))) :: d4\n"
          "    character(len=size(v, 1)) :: d5\n    character(len=len(x%s)) :: d6\n"
          "  end subroutine\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("rho9", good));
    write("user.f90", "program p\n  use rho9\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    constexpr std::uint8_t kRightParen = 37, kOther = 39;
    for (std::size_t member = 5; member < 11; ++member) {
        const std::vector<std::uint8_t>& written = good.procedure()->members.at(member).value;
        std::vector<std::vector<std::uint8_t>> spoils;
        for (std::size_t i = 0; i < written.size(); ++i)
            if (written[i] == kRightParen) {
                spoils.push_back(written);
                spoils.back()[i] = kOther;
            }
        EXPECT_FALSE(spoils.empty()) << member;
        expect_spoilt_lengths_refused(good.image, "rho9", good.place, member, spoils);
    }
}

// A length of SIZE of a dummy array whose dimension passes the array's
// rank, or whose dummy is no array, refuses the USE, never a crash.
TEST_F(ModuleFileRun, SizeLengthsThatDoNotFitAreRefused) {
    write("xi.f90",
          "module xi\ncontains\n  subroutine s(v, c)\n    real :: v(:)\n"
          "    character(len=size(v, 1)) :: c\n  end subroutine\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("xi", good));
    const rzq::modfile::Entity* at = good.procedure();
    const std::size_t place = good.place;
    const std::vector<std::uint8_t> written = at->members.at(1).value;
    // The SIZE item, the u32 position, the dimension, the closing operator and the node's operator.
    ASSERT_EQ(written.size(), 8u);
    ASSERT_EQ(written[0], rzq::modfile::length_item::kSize);
    ASSERT_EQ(written[5], 1u);
    write("user.f90", "program p\n  use xi\n  character(len=3) :: c\n  call s((/ 1.0, 2.0, 3.0 /), c)\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    std::vector<std::uint8_t> past = written, scalar = written, shorter = written;
    past[5] = 2;
    scalar[1] = 2;
    shorter.resize(6);
    expect_spoilt_lengths_refused(good.image, "xi", place, 1, {past, scalar, shorter});
}

// A result length of SUM, MAXVAL or MINVAL of LEN_TRIM of a dummy array
// whose reduction code is unknown, or whose dummy is a scalar or no
// CHARACTER array, refuses the USE, never a crash.
TEST_F(ModuleFileRun, ReducedLengthsThatDoNotFitAreRefused) {
    write("sigma.f90",
          "module sigma\ncontains\n  function f(w, k, t)\n    character(len=*) :: w(:), t\n"
          "    integer :: k(2)\n    character(len=sum(len_trim(w)) + maxval(len_trim(w))) :: f\n"
          "    f = t\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("sigma", good));
    const rzq::modfile::Entity* at = good.procedure();
    const std::size_t place = good.place;
    // Per node: the item, the reduction, the u32 position, the closing operators and the node's operator.
    const std::vector<std::uint8_t> written = at->object.value;
    ASSERT_NE(at->object.flags & rzq::modfile::entity_flag::kLengthFromDummies, 0u);
    ASSERT_EQ(written.size(), 18u);
    ASSERT_EQ(written[0], rzq::modfile::length_item::kReductionOfLenTrim);
    ASSERT_EQ(written[1], rzq::modfile::length_item::kSum);
    ASSERT_EQ(written[2], 1u);
    ASSERT_EQ(written[10], rzq::modfile::length_item::kMaxval);
    write("user.f90",
          "program p\n  use sigma\n  character(len=3) :: w(2) = (/ 'ab ', 'c  ' /)\n"
          "  print *, len(f(w, (/ 1, 2 /), 'x'))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    std::vector<std::uint8_t> unknown = written, integer = written, scalar = written, shorter = written;
    unknown[1] = 4;
    integer[2] = 2;
    scalar[2] = 3;
    shorter.resize(7);
    for (const auto& bytes : {unknown, integer, scalar, shorter}) {
        rzq::modfile::Image spoilt = good.image;
        spoilt.entities[place].object.value = bytes;
        ASSERT_TRUE(rzq::modfile::write_file((dir_ / "sigma.mod").string(), spoilt));
        const auto r = compile("user.f90");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("rzq1742i-s  \"user.f90\", line 2: The module sigma cannot be used"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(r.signal, 0);
    }
}

// INDEX, SCAN and VERIFY in lengths and bounds are written as their
// function, each argument's keyword and form (a dummy, TRIM of one, a
// constant; BACK a LOGICAL dummy or constant); bytes of another form (an
// unknown function, a count or keyword out of range, an argument twice or
// of the wrong type, a position past the dummies, cut off) refuse the USE,
// never a crash.
TEST_F(ModuleFileRun, SearchLengthsAndBoundsThatDoNotFitAreRefused) {
    write("isv.f90",
          "module isv\ncontains\n  function f(s, t, back, d) result(r)\n    character(*) :: s, t\n"
          "    logical :: back\n    character(len=scan(s, 'ab')) :: d\n"
          "    character(len=len_trim(s) - index(trim(s), t, back)) :: r\n    r = s\n  end function\n"
          "  function g(s) result(r)\n    character(*) :: s\n"
          "    integer :: r(verify(set='xy', string=s, back=.true.))\n    r = 1\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("isv", good));
    namespace item = rzq::modfile::length_item;
    const std::size_t place = good.place;
    ASSERT_EQ(good.procedure()->object.name, "F");
    // LEN_TRIM(s) -, then INDEX of 3: TRIM of dummy 1, dummy 2, dummy 3.
    const std::vector<std::uint8_t> length{item::kLenTrim, 1, 0, 0, 0, 37, 4, item::kSearch, item::kIndex, 3,
                                           0, item::kSearchOfFunction, item::kTrim, 1, 0, 0, 0,
                                           0, item::kSearchDummy, 2, 0, 0, 0,
                                           0, item::kSearchDummy, 3, 0, 0, 0, 48};
    ASSERT_EQ(good.procedure()->object.value, length);
    // SCAN of dummy 1 and the constant 'ab'.
    const std::vector<std::uint8_t> dummy{item::kSearch, item::kScan, 2, 0, item::kSearchDummy, 1, 0, 0, 0,
                                          0, item::kSearchCharacter, 2, 'a', 'b', 48};
    ASSERT_EQ(good.procedure()->members.at(3).value, dummy);
    const rzq::modfile::Entity& g = good.image.entities.at(place + 1);
    ASSERT_EQ(g.object.name, "G");
    ASSERT_EQ(g.object.dims.size(), 1u);
    using namespace rzq::modfile::bound_code;
    // The lower bound's words 1, the upper's the search.
    const auto lower = static_cast<std::size_t>(g.object.dims[0].lower);
    ASSERT_EQ(lower, 2u);
    ASSERT_GE(g.object.dims[0].code.size(), lower + 2);
    EXPECT_EQ(g.object.dims[0].code[lower], kSearch);
    write("user.f90",
          "program p\n  use isv\n  character(len=3) :: d\n  print *, f('a b c', ' ', .true., d), size(g('xxyz'))\n"
          "end program\n");
    const auto used = compile("user.f90");
    ASSERT_EQ(used.status, 0) << used.output;
    auto with = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = length;
        b.at(at) = value;
        return b;
    };
    std::vector<std::uint8_t> cut = length, long_text = dummy, short_text = dummy;
    cut.resize(20);
    long_text[11] = 65;
    short_text[11] = 5;
    const std::vector<std::vector<std::uint8_t>> spoils = {
        with(8, 4),                          // no such function
        with(9, 1), with(9, 4),              // count out of range
        with(10, 4),                         // no such keyword
        with(17, 1),                         // STRING twice
        with(23, 2),                         // keyword then none: the SET twice
        with(11, item::kSearchLogical),      // STRING a LOGICAL constant's form
        with(24, item::kSearchCharacter),    // BACK a CHARACTER constant's form
        with(12, 4),                         // no such function of the dummy
        with(19, 9),                         // past the dummies
        with(19, 3),                         // the SET a LOGICAL dummy
        with(25, 1),                         // BACK a CHARACTER dummy
        with(25, 0),                         // no dummy 0
        with(24, 7),                         // no such form
        cut,
    };
    expect_spoilt_lengths_refused(good.image, "isv", place, 3, {long_text, short_text});
    for (const auto& bytes : spoils) {
        rzq::modfile::Image spoilt = good.image;
        spoilt.entities[place].object.value = bytes;
        ASSERT_TRUE(rzq::modfile::write_file((dir_ / "isv.mod").string(), spoilt));
        expect_use_refused("isv");
    }
    // The bound's words: a byte count out of range or past the words,
    // bytes of another form.
    const std::vector<std::int64_t> words(g.object.dims[0].code.begin() + 2, g.object.dims[0].code.end());
    std::vector<std::int64_t> unknown = words, few = words, many = words, past = words;
    unknown[2] = static_cast<std::int64_t>((static_cast<std::uint64_t>(words[2]) & ~0xffull) | 7);
    few[1] = 2;
    many[1] = kSearchBytesLimit + 1;
    past[1] = 8 * static_cast<std::int64_t>(words.size());
    expect_spoilt_bounds_refused(good.image, place + 1, "isv", {unknown, few, many, past, {kSearch}});
}

// INDEX, SCAN and VERIFY of substrings, elements and concatenations are
// written as the wider search item: each argument's pieces (a substring
// with its parts given, an element with its subscripts) joined by
// concatenations; bytes of another form (an unknown form or part mask, a
// piece of the wrong dummy, a level closed wrongly, BACK concatenated, cut
// off) refuse the USE, never a crash. The bound code holds the same bytes.
TEST_F(ModuleFileRun, SearchPiecesThatDoNotFitAreRefused) {
    write("isp.f90",
          "module isp\ncontains\n  function f(s, w, n, d) result(r)\n    character(*) :: s, w(:)\n"
          "    integer :: n\n    character(len=verify(w(n)(2:), s)) :: d\n"
          "    character(len=index(s(n:) // w(2)(:3), ',', .true.)) :: r\n    r = s\n  end function\n"
          "  function g(s) result(r)\n    character(*) :: s\n"
          "    integer :: r(scan(s(2:), 'x'))\n    r = 1\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("isp", good));
    namespace item = rzq::modfile::length_item;
    const std::size_t place = good.place;
    ASSERT_EQ(good.procedure()->object.name, "F");
    constexpr std::uint8_t kColon = 22, kComma = 21, kRight = 37, kEnd = 48, kConcat = 20;
    // INDEX of 3: s(n:) // w(2)(:3), ',' and .TRUE.
    const std::vector<std::uint8_t> length{
        item::kSearchExpression, item::kIndex, 3,
        0, item::kSearchSubstring, 1, 0, 0, 0, item::kStartGiven, item::kDummy, 3, 0, 0, 0, kColon, kConcat,
        item::kSearchElementSubstring, 2, 0, 0, 0, 1, item::kConstant, 2, 0, 0, 0, 0, 0, 0, 0, kRight,
        item::kEndGiven, item::kConstant, 3, 0, 0, 0, 0, 0, 0, 0, kRight, kComma,
        0, item::kSearchCharacter, 1, ',', kComma,
        0, item::kSearchLogical, rzq::il::type::kL4, 1, 0, 0, 0, kRight, kEnd};
    ASSERT_EQ(good.procedure()->object.value, length);
    // VERIFY of w(n)(2:) and s.
    const std::vector<std::uint8_t> dummy{item::kSearchExpression, item::kVerify, 2,
                                          0, item::kSearchElementSubstring, 2, 0, 0, 0, 1, item::kDummy, 3, 0, 0, 0,
                                          kRight, item::kStartGiven, item::kConstant, 2, 0, 0, 0, 0, 0, 0, 0, kColon,
                                          kComma, 0, item::kSearchDummy, 1, 0, 0, 0, kRight, kEnd};
    ASSERT_EQ(good.procedure()->members.at(3).value, dummy);
    const rzq::modfile::Entity& g = good.image.entities.at(place + 1);
    ASSERT_EQ(g.object.name, "G");
    using namespace rzq::modfile::bound_code;
    const auto lower = static_cast<std::size_t>(g.object.dims.at(0).lower);
    ASSERT_GE(g.object.dims[0].code.size(), lower + 2);
    EXPECT_EQ(g.object.dims[0].code[lower], kSearchExpression);
    write("user.f90",
          "program p\n  use isp\n  character(len=4) :: w(2) = (/ 'ab,c', 'x,yz' /), d\n"
          "  print *, f('a,b', w, 2, d), size(g('axx'))\nend program\n");
    const auto used = compile("user.f90");
    ASSERT_EQ(used.status, 0) << used.output;
    auto with = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = length;
        b.at(at) = value;
        return b;
    };
    std::vector<std::uint8_t> cut = length;
    cut.resize(30);
    const std::vector<std::vector<std::uint8_t>> spoils = {
        with(4, 9),                          // no such form
        with(9, 4),                          // no such part mask
        with(5, 2),                          // a substring of the dummy array
        with(18, 1),                         // an element of a scalar dummy
        with(22, 2),                         // an element of rank 2 for rank 1
        with(15, kComma),                    // the start closed by a comma
        with(16, kRight),                    // the first argument closed by the right parenthesis
        with(44, kConcat),                   // the next argument's keyword read as a piece
        with(49, kRight),                    // the second of three closed as the last
        with(57, kConcat),                   // BACK concatenated
        with(51, item::kSearchElement),      // BACK an element's form
        with(52, 3),                         // BACK a constant of no LOGICAL type
        cut,
    };
    for (const auto& bytes : spoils) {
        rzq::modfile::Image spoilt = good.image;
        spoilt.entities[place].object.value = bytes;
        ASSERT_TRUE(rzq::modfile::write_file((dir_ / "isp.mod").string(), spoilt));
        expect_use_refused("isp");
    }
    // The dummy's length: the element of an OPTIONAL dummy.
    rzq::modfile::Image optional = good.image;
    optional.entities[place].members.at(1).flags |= rzq::modfile::entity_flag::kOptional;
    ASSERT_TRUE(rzq::modfile::write_file((dir_ / "isp.mod").string(), optional));
    expect_use_refused("isp");
    // The bound's words: a keyword out of range, a count out of range.
    const std::vector<std::int64_t> words(g.object.dims[0].code.begin() + 2, g.object.dims[0].code.end());
    std::vector<std::int64_t> unknown = words, few = words, many = words;
    unknown[2] = static_cast<std::int64_t>((static_cast<std::uint64_t>(words[2]) & ~0xff0000ull) | 0x090000);
    few[1] = 2;
    many[1] = kSearchBytesLimit + 1;
    expect_spoilt_bounds_refused(good.image, place + 1, "isp", {unknown, few, many, {kSearchExpression}});
}

// A length of LEN_TRIM of an element of a CHARACTER dummy array is written
// as its item; bytes that do not fit the dummies refuse the USE, never a
// crash.
TEST_F(ModuleFileRun, ElementLengthTrimsThatDoNotFitAreRefused) {
    write("omega.f90",
          "module omega\ncontains\n  function f(w, k, n)\n    character(len=*) :: w(:)\n"
          "    integer :: k(2), n\n    character(len=len_trim(w(n))) :: f\n    f = w(n)\n  end function\n"
          "end module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("omega", good));
    const rzq::modfile::Entity* at = good.procedure();
    const std::size_t place = good.place;
    namespace item = rzq::modfile::length_item;
    // The item, w's position, one subscript (n's item, position and
    // closing operator), LEN_TRIM's closing operator, the node's operator.
    const std::vector<std::uint8_t> written = at->object.value;
    ASSERT_NE(at->object.flags & rzq::modfile::entity_flag::kLengthFromDummies, 0u);
    ASSERT_EQ(written, (std::vector<std::uint8_t>{item::kLenTrimOfElement, 1, 0, 0, 0, 1, item::kDummy, 3, 0, 0, 0,
                                                  37, 37, 48}));
    write("user.f90",
          "program p\n  use omega\n  character(len=4) :: w(2) = (/ 'ab  ', 'c   ' /)\n"
          "  print *, len(f(w, (/ 1, 2 /), 2))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    std::vector<std::uint8_t> integer = written, scalar = written, past = written, rank = written, shorter = written,
                              element = written;
    integer[1] = 2;   // an INTEGER array
    scalar[1] = 3;    // a scalar
    past[1] = 4;      // past the dummies
    rank[5] = 2;      // more subscripts than w's rank
    shorter.resize(12);
    element[0] = item::kElement;  // an element of a CHARACTER array as an INTEGER
    for (const auto& bytes : {integer, scalar, past, rank, shorter, element}) {
        rzq::modfile::Image spoilt = good.image;
        spoilt.entities[place].object.value = bytes;
        ASSERT_TRUE(rzq::modfile::write_file((dir_ / "omega.mod").string(), spoilt));
        const auto r = compile("user.f90");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("rzq1742i-s  \"user.f90\", line 2: The module omega cannot be used"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(r.signal, 0);
    }
}

// A length of a component of a derived-type dummy or of an element of a
// dummy array whose place, dummy or subscript count does not fit refuses
// the USE, never a crash.
TEST_F(ModuleFileRun, ComponentAndElementLengthsThatDoNotFitAreRefused) {
    write("pi.f90",
          "module pi\n  type box\n    integer :: n\n    real :: x\n  end type\ncontains\n"
          "  subroutine s(m, k, c, d)\n    type(box) :: m\n    integer :: k(3)\n"
          "    character(len=m%n) :: c\n    character(len=k(2)) :: d\n  end subroutine\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("pi", good));
    const rzq::modfile::Entity* at = good.procedure();
    const std::size_t place = good.place;
    // The component item, the u32 position, the count, the u32 place and the node's operator.
    const std::vector<std::uint8_t> component = at->members.at(2).value;
    ASSERT_EQ(component.size(), 11u);
    ASSERT_EQ(component[0], rzq::modfile::length_item::kComponent);
    ASSERT_EQ(component[1], 1u);
    ASSERT_EQ(component[6], 1u);
    // The element item, the u32 position, the count, the subscript's level and the node's operator.
    const std::vector<std::uint8_t> element = at->members.at(3).value;
    ASSERT_EQ(element.size(), 17u);
    ASSERT_EQ(element[0], rzq::modfile::length_item::kElement);
    ASSERT_EQ(element[1], 2u);
    ASSERT_EQ(element[5], 1u);
    write("user.f90",
          "program p\n  use pi\n  character(len=2) :: c, d\n  integer :: k(3) = (/ 1, 2, 3 /)\n"
          "  call s(box(2, 0.0), k, c, d)\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    std::vector<std::uint8_t> beyond = component, real = component, array = component;
    beyond[6] = 3;
    real[6] = 2;
    array[1] = 2;
    expect_spoilt_lengths_refused(good.image, "pi", place, 2, {beyond, real, array});
    std::vector<std::uint8_t> rank = element, scalar = element, past = element;
    rank[5] = 2;
    scalar[1] = 1;
    past[1] = 9;
    expect_spoilt_lengths_refused(good.image, "pi", place, 3, {rank, scalar, past});
}

// SIZE of an array component of a derived-type dummy in a length is
// written as the dummy, the components' places, the dimension and the
// closing operator; bytes whose path ends at no array component, whose
// dimension exceeds its rank or that start at a dummy of no derived type
// refuse the USE, never a crash.
TEST_F(ModuleFileRun, ComponentSizeLengthsThatDoNotFitAreRefused) {
    write("sigma2.f90",
          "module sigma2\n  type grid\n    integer :: n\n    real, pointer :: v(:, :)\n  end type\ncontains\n"
          "  subroutine s(g, k, c)\n    type(grid) :: g\n    integer :: k\n"
          "    character(len=size(g%v, 2)) :: c\n  end subroutine\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("sigma2", good));
    const rzq::modfile::Entity* at = good.procedure();
    const std::size_t place = good.place;
    // The item, the u32 position, the count, the u32 place, the dimension,
    // the closing operator and the node's operator.
    const std::vector<std::uint8_t> written = at->members.at(2).value;
    ASSERT_EQ(written.size(), 13u);
    ASSERT_EQ(written[0], rzq::modfile::length_item::kSizeOfComponent);
    ASSERT_EQ(written[1], 1u);
    ASSERT_EQ(written[5], 1u);
    ASSERT_EQ(written[6], 2u);
    ASSERT_EQ(written[10], 2u);
    write("user.f90",
          "subroutine u(g)\n  use sigma2\n  type(grid) :: g\n  character(len=3) :: c\n  call s(g, 1, c)\n"
          "end subroutine\n");
    const auto r = compile("user.f90");
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<std::uint8_t> scalar = written, wide = written, integer = written;
    scalar[6] = 1;
    wide[10] = 3;
    integer[1] = 2;
    expect_spoilt_lengths_refused(good.image, "sigma2", place, 2, {scalar, wide, integer});
}

// Lengths of UBOUND of an array component, of SIZE along a dimension
// that is a dummy and of CEILING and NINT of a REAL dummy are written as
// bound code; bytes whose count is zero or runs past the bytes, whose code
// is unknown, or whose words name a component, a dummy or a type that does
// not fit refuse the USE, never a crash.
TEST_F(ModuleFileRun, BoundOperandLengthsThatDoNotFitAreRefused) {
    namespace bc = rzq::modfile::bound_code;
    write("tau.f90",
          "module tau\n  type grid\n    integer :: n\n    real, pointer :: v(:)\n  end type\ncontains\n"
          "  subroutine s(g, x, k, a, c, d, e)\n    type(grid) :: g\n    real :: x\n    integer :: k\n"
          "    real :: a(:, :)\n    character(len=ubound(g%v, 1)) :: c\n    character(len=size(a, k)) :: d\n"
          "    character(len=ceiling(x) + nint(x / 2)) :: e\n  end subroutine\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("tau", good));
    write("user.f90",
          "subroutine u(g, a)\n  use tau\n  type(grid) :: g\n  real :: a(3, 4)\n  character(len=9) :: c\n"
          "  call s(g, 2.5, 2, a, c, c, c)\nend subroutine\n");
    const auto r = compile("user.f90");
    EXPECT_EQ(r.status, 0) << r.output;
    struct Row {
        std::size_t member;
        std::int64_t code;  // a word the bytes hold
        std::size_t offset;  // from it, the word spoilt
        std::int64_t value;
    };
    const Row rows[] = {
        {4, bc::kComponentInquiry, 5, 9},  // a place past the type's components
        {4, bc::kComponentInquiry, 3, 2},  // the REAL dummy x as the holder
        {5, bc::kSize, 1, 3},              // SIZE of the scalar k
        {5, bc::kDummy, 1, 2},             // the REAL x as the dimension
        {6, bc::kRealDummy, 1, 3},         // the INTEGER k as a REAL dummy
        {6, bc::kRealDummy, 1, 8},         // past the dummies
        {6, bc::kRealDummy, 0, 9999},      // no code
    };
    for (const Row& row : rows) {
        const std::vector<std::uint8_t>& written = good.procedure()->members.at(row.member).value;
        ASSERT_GT(written.size(), 3u);
        ASSERT_EQ(written[0], rzq::modfile::length_item::kBoundOperand) << row.member;
        std::vector<std::uint8_t> none = written, long_count = written;
        none[1] = none[2] = 0;
        long_count[1] = static_cast<std::uint8_t>(long_count[1] + 1);
        expect_spoilt_lengths_refused(good.image, "tau", good.place, row.member,
                                      {operand_word_changed(written, row.code, row.offset, row.value), none,
                                       long_count});
    }
}

// A dummy's length of bound forms that read CHARACTER dummies of assumed
// or constant length (COUNT of a comparison, MERGE by one) is written as
// bound code; bytes that read a dummy whose own length is an expression,
// or of another type or rank, refuse the USE, as does a module whose
// dummy's length reads such a dummy, never a crash.
TEST_F(ModuleFileRun, DummyLengthsReadingCharacterDummiesThatDoNotFitAreRefused) {
    namespace bc = rzq::modfile::bound_code;
    write("tau2.f90",
          "module tau2\ncontains\n  subroutine s(w, c, n, e, d, f, g)\n    character(len=*) :: w(:)\n"
          "    character(len=3) :: c\n    integer :: n\n    character(len=n) :: e(2), g\n"
          "    character(len=count(w /= ' ')) :: d\n    character(len=merge(len_trim(c), 1, c /= ' ')) :: f\n"
          "  end subroutine\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("tau2", good));
    write("user.f90",
          "subroutine u(w)\n  use tau2\n  character(len=2) :: w(3), e(2)\n  character(len=9) :: d\n"
          "  call s(w, 'ab ', 2, e, d, d, d)\nend subroutine\n");
    const auto r = compile("user.f90");
    EXPECT_EQ(r.status, 0) << r.output;
    struct Row {
        std::size_t member;
        std::int64_t code;   // a word the bytes hold
        std::size_t offset;  // from it, the word spoilt
        std::int64_t value;
    };
    const Row rows[] = {
        {4, bc::kCharacterArray, 1, 4},  // the array e, of a length expression
        {4, bc::kCharacterArray, 1, 2},  // the scalar c
        {5, bc::kLenTrim, 1, 7},         // LEN_TRIM of the scalar g, of a length expression
        {5, bc::kCharacterDummy, 1, 7},  // g compared
        {5, bc::kCharacterDummy, 1, 3},  // the INTEGER n compared
    };
    for (const Row& row : rows) {
        const std::vector<std::uint8_t>& written = good.procedure()->members.at(row.member).value;
        ASSERT_GT(written.size(), 3u);
        ASSERT_EQ(written[0], rzq::modfile::length_item::kBoundOperand) << row.member;
        expect_spoilt_lengths_refused(good.image, "tau2", good.place, row.member,
                                      {operand_word_changed(written, row.code, row.offset, row.value)});
    }
    // A module whose dummy's length reads a dummy of a length expression.
    write("tau2.f90",
          "module tau2\ncontains\n  subroutine s(n, e, d)\n    integer :: n\n    character(len=n) :: e(2)\n"
          "    character(len=count(e /= ' ')) :: d\n  end subroutine\nend module\n");
    ASSERT_EQ(compile("tau2.f90").status, 0);
    write("user.f90", "subroutine u\n  use tau2\nend subroutine\n");
    expect_use_refused("tau2");
}

// LEN and LEN_TRIM of a CHARACTER component of a derived-type dummy in a
// length are written as the dummy, the components' places and the
// function; bytes whose path ends at no CHARACTER component, runs past
// the components, starts at a dummy of no derived type, names another
// function or stops short refuse the USE, never a crash.
TEST_F(ModuleFileRun, ComponentLengthFunctionsThatDoNotFitAreRefused) {
    write("rho.f90",
          "module rho\n  type tag\n    integer :: n\n    character(len=5) :: s\n  end type\ncontains\n"
          "  subroutine s(m, c)\n    type(tag) :: m\n    character(len=len_trim(m%s)) :: c\n"
          "    c = m%s\n  end subroutine\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("rho", good));
    const std::size_t place = good.place;
    // The item, the function, the u32 position, the count, the u32 place,
    // the operator closing the argument and the node's operator.
    const std::vector<std::uint8_t> written = good.procedure()->members.at(1).value;
    ASSERT_EQ(written.size(), 13u);
    ASSERT_EQ(written[0], rzq::modfile::length_item::kLenOfComponent);
    ASSERT_EQ(written[1], rzq::modfile::length_item::kLenTrim);
    ASSERT_EQ(written[2], 1u);
    ASSERT_EQ(written[6], 1u);
    ASSERT_EQ(written[7], 2u);
    write("user.f90",
          "program p\n  use rho\n  character(len=2) :: c\n  call s(tag(1, 'ab'), c)\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    std::vector<std::uint8_t> integer = written, beyond = written, character = written, function = written,
                              shorter = written;
    integer[7] = 1;
    beyond[7] = 3;
    character[2] = 2;
    function[1] = rzq::modfile::length_item::kSize;
    shorter.resize(11);
    expect_spoilt_lengths_refused(good.image, "rho", place, 1, {integer, beyond, character, function, shorter});
}

// An element of an INTEGER array component of a derived-type dummy in a
// length is written as the dummy, the components' places and the
// subscripts' levels; bytes whose path ends at a scalar or a REAL
// component, runs past the components, starts at a dummy of no derived
// type, gives fewer subscripts than the rank or stops short refuse the
// USE, never a crash.
TEST_F(ModuleFileRun, ComponentElementLengthsThatDoNotFitAreRefused) {
    write("eps.f90",
          "module eps\n  type tag\n    integer :: n\n    integer :: w(2, 2)\n    real :: x(2)\n  end type\n"
          "contains\n  subroutine s(m, k, c)\n    type(tag) :: m\n    integer :: k\n"
          "    character(len=m%w(k, 2)) :: c\n    c = 'a'\n  end subroutine\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("eps", good));
    const std::size_t place = good.place;
    // The item, the u32 position, the count, the u32 place, the count of
    // subscripts, then their levels.
    const std::vector<std::uint8_t> written = good.procedure()->members.at(2).value;
    ASSERT_GT(written.size(), 11u);
    ASSERT_EQ(written[0], rzq::modfile::length_item::kComponentElement);
    ASSERT_EQ(written[1], 1u);
    ASSERT_EQ(written[5], 1u);
    ASSERT_EQ(written[6], 2u);
    ASSERT_EQ(written[10], 2u);
    write("user.f90",
          "program p\n  use eps\n  type(tag) :: m\n  character(len=4) :: c\n  m%w = 3\n"
          "  call s(m, 1, c)\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    std::vector<std::uint8_t> scalar = written, real = written, beyond = written, integer = written,
                              fewer = written, shorter = written;
    scalar[6] = 1;
    real[6] = 3;
    beyond[6] = 4;
    integer[1] = 2;
    fewer[10] = 1;
    shorter.resize(11);
    expect_spoilt_lengths_refused(good.image, "eps", place, 2, {scalar, real, beyond, integer, fewer, shorter});
}

// An array result's bound of LEN or LEN_TRIM whose dummy is no CHARACTER
// one, is past the dummies, or (for LEN_TRIM) is an array refuses the
// USE, never a crash; the words as written are used.
TEST_F(ModuleFileRun, LengthBoundsThatDoNotFitAreRefused) {
    write("rho.f90",
          "module rho\ncontains\n  function f(s, n, w)\n    character(len=*) :: s, w(:)\n    integer :: n\n"
          "    integer :: f(len_trim(s) + len(w))\n    f = n\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("rho", good));
    const rzq::modfile::Entity* at = good.procedure();
    const std::size_t place = good.place;
    using namespace rzq::modfile::bound_code;
    ASSERT_EQ(at->object.dims.size(), 1u);
    // The lower bound 1, then the upper bound's words.
    const rzq::modfile::Dimension& written = at->object.dims[0];
    ASSERT_EQ(written.code, (std::vector<std::int64_t>{kConstant, 1, kLenTrim, 1, kLen, 3, kAdd}));
    ASSERT_EQ(written.lower, 2);
    write("user.f90",
          "program p\n  use rho\n  character(len=2) :: w(3)\n  print *, size(f('ab ', 1, w))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kLenTrim, 2, kLen, 3, kAdd},  // an INTEGER dummy
        {kLenTrim, 1, kLen, 4, kAdd},  // past the dummies
        {kLenTrim, 3, kLen, 3, kAdd},  // LEN_TRIM of an array
        {kLenTrim, 1, kLen, kAdd},     // a position missing
    };
    expect_spoilt_bounds_refused(good.image, place, "rho", spoils);
}

// A bound of SIZE, LBOUND or UBOUND of an array component of a
// derived-type dummy is written as the inquiry, its dimension, the dummy
// and the components' places; words whose path ends at no array (for
// LEN_TRIM no CHARACTER scalar), whose
// dimension is past the component's rank, whose place is past the
// components or whose dummy is of no derived type refuse the USE, never
// a crash.
TEST_F(ModuleFileRun, ComponentInquiryBoundsThatDoNotFitAreRefused) {
    write("tau.f90",
          "module tau\n  type t\n    integer :: n\n    real, allocatable :: v(:)\n    integer :: g(2, 3)\n"
          "  end type\ncontains\n  function f(m, k)\n    type(t) :: m\n    integer :: k\n"
          "    integer :: f(size(m%v) + ubound(m%g, 2))\n    f = k\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("tau", good));
    const std::size_t place = good.place;
    using namespace rzq::modfile::bound_code;
    ASSERT_EQ(good.procedure()->object.dims.size(), 1u);
    const rzq::modfile::Dimension& written = good.procedure()->object.dims[0];
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    ASSERT_EQ(upper, (std::vector<std::int64_t>{kComponentInquiry, kSize, 0, 1, 1, 2, kComponentInquiry, kUbound, 2,
                                                1, 1, 3, kAdd}));
    write("user.f90",
          "program p\n  use tau\n  type(t) :: m\n  allocate (m%v(2))\n  print *, size(f(m, 1))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kComponentInquiry, kSize, 0, 1, 1, 1},  // a scalar component
        {kComponentInquiry, kSize, 2, 1, 1, 2},  // past the component's rank
        {kComponentInquiry, kSize, 0, 1, 1, 4},  // past the components
        {kComponentInquiry, kSize, 0, 2, 1, 2},  // an INTEGER dummy
        {kComponentInquiry, kSize, 0, 1, 1},     // cut off
        {kComponentInquiry, kLenTrim, 0, 1, 1, 2},  // LEN_TRIM of an array
    };
    expect_spoilt_bounds_refused(good.image, place, "tau", spoils);
}

// A bound of an element of an INTEGER array component of a derived-type
// dummy is written as its subscripts, the dummy, the components' places
// and the count of subscripts; words whose path ends at a scalar or a REAL
// component, whose subscripts do not match the component's rank, whose
// place is past the components, whose dummy is of no derived type or
// which stop short refuse the USE, never a crash.
TEST_F(ModuleFileRun, ComponentElementBoundsThatDoNotFitAreRefused) {
    write("eta.f90",
          "module eta\n  type t\n    integer :: n\n    integer :: g(2, 3)\n    real :: x(2)\n  end type\n"
          "contains\n  function f(m, k)\n    type(t) :: m\n    integer :: k\n"
          "    integer :: f(m%g(k, 2))\n    f = k\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("eta", good));
    const std::size_t place = good.place;
    using namespace rzq::modfile::bound_code;
    ASSERT_EQ(good.procedure()->object.dims.size(), 1u);
    const rzq::modfile::Dimension& written = good.procedure()->object.dims[0];
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    ASSERT_EQ(upper, (std::vector<std::int64_t>{kDummy, 2, kConstant, 2, kComponentElement, 1, 1, 2, 2}));
    write("user.f90",
          "program p\n  use eta\n  type(t) :: m\n  m%g = 1\n  print *, size(f(m, 1))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kDummy, 2, kConstant, 2, kComponentElement, 1, 1, 1, 2},  // a scalar component
        {kDummy, 2, kComponentElement, 1, 1, 2, 1},                // fewer subscripts than the rank
        {kDummy, 2, kComponentElement, 1, 1, 3, 1},                // a REAL component
        {kDummy, 2, kConstant, 2, kComponentElement, 1, 1, 4, 2},  // past the components
        {kDummy, 2, kConstant, 2, kComponentElement, 2, 1, 2, 2},  // an INTEGER dummy
        {kDummy, 2, kConstant, 2, kComponentElement, 1, 1},        // cut off
        {kComponentElement, 1, 1, 2, 2},                           // no subscripts
    };
    expect_spoilt_bounds_refused(good.image, place, "eta", spoils);
}

// A bound of an element of the module's INTEGER array and of a component
// of its structure is written as the variables' records; words that name
// another variable, rank or component, or are cut off, refuse the USE,
// never a crash.
TEST_F(ModuleFileRun, ModuleVariableElementAndComponentBoundsThatDoNotFitAreRefused) {
    write("theta.f90",
          "module theta\n  type t\n    integer :: n\n    real :: x\n    integer :: g(2)\n  end type\n"
          "  integer :: dims(3) = 1\n  integer :: grid(2, 2)\n  real :: w(2)\n  integer :: s\n  type(t) :: cfg\n"
          "contains\n  function f(k)\n    integer :: k\n    integer :: f(dims(k) + cfg%n)\n    f = k\n"
          "  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("theta", good));
    auto record = [&](const char* name) -> std::int64_t {
        for (std::size_t i = 0; i < good.image.entities.size(); ++i)
            if (good.image.entities[i].object.name == name)
                return rzq::modfile::first_entity_record + static_cast<std::int64_t>(i);
        return 0;
    };
    const std::int64_t dims = record("DIMS"), grid = record("GRID"), w = record("W"), s = record("S"),
                       cfg = record("CFG");
    ASSERT_TRUE(dims && grid && w && s && cfg);
    using namespace rzq::modfile::bound_code;
    const rzq::modfile::Dimension& written = good.procedure()->object.dims[0];
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    ASSERT_EQ(upper, (std::vector<std::int64_t>{kDummy, 1, kVariableElement, dims, 1, kVariableComponent, cfg, 1, 1,
                                                kAdd}));
    write("user.f90", "program p\n  use theta\n  dims = 2\n  cfg%n = 3\n  print *, size(f(1))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kDummy, 1, kVariableElement, grid, 1},   // of another rank
        {kDummy, 1, kVariableElement, w, 1},      // a REAL array
        {kDummy, 1, kVariableElement, s, 1},      // a scalar
        {kDummy, 1, kVariableElement, cfg, 1},    // a structure
        {kDummy, 1, kVariableElement, 9999, 1},   // past the records
        {kDummy, 1, kVariableElement, 1, 1},      // before the first record
        {kVariableElement, dims, 1},              // no subscripts
        {kDummy, 1, kVariableElement, dims},      // cut off
        {kVariableComponent, cfg, 1, 2},          // a REAL component
        {kVariableComponent, cfg, 1, 3},          // an array component
        {kVariableComponent, cfg, 1, 9},          // past the components
        {kVariableComponent, dims, 1, 1},         // no structure
        {kVariableComponent, cfg, 2, 1},          // cut off
        {kVariableComponent, cfg, 0},             // no components
    };
    expect_spoilt_bounds_refused(good.image, good.place, "theta", spoils);
}

// A bound of a section of the module's INTEGER array and of a component
// of an element of its structure array is written as the variables'
// records; words that name another variable, rank or component, or are cut
// off, refuse the USE, never a crash.
TEST_F(ModuleFileRun, ModuleVariableSectionAndElementComponentBoundsThatDoNotFitAreRefused) {
    write("iota.f90",
          "module iota\n  type t\n    integer :: n\n    real :: x\n  end type\n"
          "  integer :: dims(3) = 1\n  integer :: grid(2, 2)\n  integer(8) :: wide(2)\n  real :: w(2)\n"
          "  type(t) :: cfg(2)\n  type(t) :: one\ncontains\n  function f(k)\n    integer :: k\n"
          "    integer :: f(sum(dims(k:)) + cfg(k)%n)\n    f = k\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("iota", good));
    auto record = [&](const char* name) -> std::int64_t {
        for (std::size_t i = 0; i < good.image.entities.size(); ++i)
            if (good.image.entities[i].object.name == name)
                return rzq::modfile::first_entity_record + static_cast<std::int64_t>(i);
        return 0;
    };
    const std::int64_t dims = record("DIMS"), grid = record("GRID"), wide = record("WIDE"), w = record("W"),
                       cfg = record("CFG"), one = record("ONE");
    ASSERT_TRUE(dims && grid && wide && w && cfg && one);
    using namespace rzq::modfile::bound_code;
    namespace bs = rzq::modfile::bound_section;
    const std::int64_t kFrom = bs::kTriplet | bs::kLowerGiven;
    const rzq::modfile::Dimension& written = good.procedure()->object.dims[0];
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    ASSERT_EQ(upper, (std::vector<std::int64_t>{kDummy, 1, kVariableSection, kArray, dims, 1, kFrom, 0, kReduction,
                                                rzq::modfile::bound_reduction::kSum, kDummy, 1,
                                                kVariableElementComponent, cfg, 1, 1, 1, kAdd}));
    write("user.f90", "program p\n  use iota\n  dims = 2\n  cfg%n = 3\n  print *, size(f(1))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    auto sum_of = [&](std::int64_t array, std::int64_t code, std::int64_t rank) {
        return std::vector<std::int64_t>{kConstant, 1, kVariableSection, code, array, rank, kFrom, 0, kReduction,
                                         rzq::modfile::bound_reduction::kSum};
    };
    const std::vector<std::vector<std::int64_t>> spoils = {
        sum_of(grid, kArray, 1),          // of another rank
        sum_of(wide, kArray, 1),          // an INTEGER(8) array
        sum_of(w, kArray, 1),             // a REAL array
        sum_of(w, kRealArray, 1),         // ... named as one
        sum_of(cfg, kArray, 1),           // a structure array
        sum_of(9999, kArray, 1),          // past the records
        sum_of(1, kArray, 1),             // before the first record
        {kConstant, 1, kVariableSection, kArray, dims, 1, bs::kSubscript, 0, kReduction,
         rzq::modfile::bound_reduction::kSum},   // no triplet
        {kConstant, 1, kVariableSection, kArray, dims},   // cut off
        {kConstant, 1, kVariableElementComponent, cfg, 1, 1, 2},   // a REAL component
        {kConstant, 1, kVariableElementComponent, cfg, 1, 1, 9},   // past the components
        {kConstant, 1, kVariableElementComponent, cfg, 2, 1, 1},   // more subscripts than the rank
        {kConstant, 1, kVariableElementComponent, one, 1, 1, 1},   // a scalar structure
        {kConstant, 1, kVariableElementComponent, dims, 1, 1, 1},  // no structure
        {kVariableElementComponent, cfg, 1, 1, 1},                 // no subscripts
        {kConstant, 1, kVariableElementComponent, cfg, 1, 0},      // no components
        {kConstant, 1, kVariableElementComponent, cfg, 1, 2, 1},   // cut off
    };
    expect_spoilt_bounds_refused(good.image, good.place, "iota", spoils);
}

// A bound of COUNT of a LOGICAL dummy array is written as the array and
// the reduction; words that name a dummy of another type or rank, a
// sequence dummy or another reduction refuse the USE, never a crash.
TEST_F(ModuleFileRun, LogicalCountBoundsThatDoNotFitAreRefused) {
    write("psi.f90",
          "module psi\ncontains\n  function f(mask, v, n, seq)\n    logical :: mask(:)\n    integer :: v(:), n\n"
          "    logical :: seq(n)\n    integer :: f(count(mask))\n    f = n\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("psi", good));
    const std::size_t place = good.place;
    using namespace rzq::modfile::bound_code;
    namespace reduction = rzq::modfile::bound_reduction;
    ASSERT_EQ(good.procedure()->object.dims.size(), 1u);
    const rzq::modfile::Dimension& written = good.procedure()->object.dims[0];
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    ASSERT_EQ(upper, (std::vector<std::int64_t>{kLogicalArray, 1, kReduction, reduction::kCount}));
    write("user.f90",
          "program p\n  use psi\n  logical :: s(1) = .true.\n"
          "  print *, size(f((/ .true., .false. /), (/ 1 /), 1, s))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kLogicalArray, 2, kReduction, reduction::kCount},  // an INTEGER array
        {kLogicalArray, 3, kReduction, reduction::kCount},  // a scalar
        {kLogicalArray, 4, kReduction, reduction::kCount},  // a sequence dummy
        {kLogicalArray, 5, kReduction, reduction::kCount},  // past the dummies
        {kLogicalArray, 1, kReduction, reduction::kSum},    // SUM of a LOGICAL array
        {kLogicalArray, 1},                                 // an array bound
    };
    expect_spoilt_bounds_refused(good.image, place, "psi", spoils);
}

// A bound of reductions of dummy arrays (COUNT of a comparison, SUM of
// LEN_TRIM) is written as words of the dummies; words that do not fit the
// dummies refuse the USE, never a crash.
TEST_F(ModuleFileRun, ReductionBoundsThatDoNotFitAreRefused) {
    write("chi.f90",
          "module chi\ncontains\n  function f(v, n, w, x)\n    integer :: v(4), n\n    character(len=*) :: w(:)\n"
          "    real :: x(2)\n    integer :: f(count(v > n) + sum(len_trim(w)))\n    f = n\n  end function\n"
          "end module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("chi", good));
    const rzq::modfile::Entity* at = good.procedure();
    const std::size_t place = good.place;
    using namespace rzq::modfile::bound_code;
    namespace relation = rzq::modfile::bound_relation;
    namespace reduction = rzq::modfile::bound_reduction;
    ASSERT_EQ(at->object.dims.size(), 1u);
    const rzq::modfile::Dimension& written = at->object.dims[0];
    ASSERT_EQ(written.code, (std::vector<std::int64_t>{kConstant, 1, kArray, 1, kDummy, 2, kCompare, relation::kGt,
                                                       kReduction, reduction::kCount, kArrayLenTrim, 3, kReduction,
                                                       reduction::kSum, kAdd}));
    write("user.f90",
          "program p\n  use chi\n  character(len=3) :: w(2) = (/ 'a  ', 'bc ' /)\n"
          "  print *, size(f((/ 1, 5, 2, 7 /), 2, w, (/ 1.0, 2.0 /)))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kArray, 2, kReduction, reduction::kSum},            // a scalar dummy
        {kArray, 4, kReduction, reduction::kMaxval},         // a REAL array
        {kArrayLenTrim, 1, kReduction, reduction::kSum},     // LEN_TRIM of an INTEGER array
        {kArray, 3, kReduction, reduction::kSum},            // SUM of a CHARACTER array
        {kArray, 5, kReduction, reduction::kSum},            // past the dummies
        {kArray, 1, kReduction, reduction::kCount},          // COUNT of an INTEGER array
        {kArray, 1, kDummy, 2, kCompare, 7, kReduction, reduction::kCount},  // no such relation
        {kArray, 1, kReduction, 6},                          // no such reduction
        {kArray, 1, kArray, 3, kCompare, relation::kLt, kReduction, reduction::kCount},  // INTEGER with CHARACTER
        {kArray, 1},                                         // an array bound
        {kArray, 1, kConstant, 1, kAdd},                     // an array operand of +
        {kArray, 1, kDummy, 2, kCompare, relation::kEq},     // a LOGICAL bound
        {kArray, 1, kReduction},                             // its reduction missing
    };
    expect_spoilt_bounds_refused(good.image, place, "chi", spoils);
}

// Elementwise operations inside reductions (ABS, signs, arithmetic with
// scalars and other dummy arrays, comparisons of REAL and CHARACTER
// elements) are written as words of the dummies; words that do not fit
// the dummies' types or are cut short refuse the USE, and a cut file
// is refused as truncated, never a crash.
TEST_F(ModuleFileRun, ElementwiseReductionBoundsThatDoNotFitAreRefused) {
    write("phi.f90",
          "module phi\ncontains\n  function f(v, n, w, x, c)\n    integer :: v(:), n\n    character(len=*) :: w(3), c\n"
          "    real :: x(:)\n    integer :: f(maxval(abs(v - n)) + count(w /= 'ab') + count(n < x * 2) + count(w == c))\n"
          "    f = n\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("phi", good));
    const rzq::modfile::Entity* at = good.procedure();
    const std::size_t place = good.place;
    using namespace rzq::modfile::bound_code;
    namespace relation = rzq::modfile::bound_relation;
    namespace reduction = rzq::modfile::bound_reduction;
    ASSERT_EQ(at->object.dims.size(), 1u);
    const std::int64_t ab = 'a' | ('b' << 8);
    ASSERT_EQ(at->object.dims[0].code,
              (std::vector<std::int64_t>{kConstant, 1, kArray, 1, kDummy, 2, kSubtract, kAbs, kReduction,
                                         reduction::kMaxval, kCharacterArray, 3, kCharacterConstant, 2, ab, kCompare,
                                         relation::kNe, kReduction, reduction::kCount, kAdd, kDummy, 2, kRealArray, 4,
                                         kConstant, 2, kMultiply, kCompare, relation::kLt, kReduction,
                                         reduction::kCount, kAdd, kCharacterArray, 3, kCharacterDummy, 5, kCompare,
                                         relation::kEq, kReduction, reduction::kCount, kAdd}));
    write("user.f90",
          "program p\n  use phi\n  character(len=2) :: w(3) = (/ 'ab', 'c ', 'ab' /)\n"
          "  print *, size(f((/ 1, 5, -2 /), 2, w, (/ 0.5, 2.0 /), 'c'))\nend program\n");
    const auto used = compile("user.f90");
    EXPECT_EQ(used.status, 0) << used.output;
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kRealArray, 1, kConstant, 0, kCompare, relation::kGt, kReduction, reduction::kCount},  // an INTEGER dummy
        {kArray, 4, kReduction, reduction::kSum},                   // a REAL one
        {kCharacterArray, 4, kCharacterDummy, 5, kCompare, relation::kEq, kReduction, reduction::kCount},
        {kCharacterArray, 3, kCharacterDummy, 2, kCompare, relation::kEq, kReduction, reduction::kCount},
        {kCharacterArray, 3, kCharacterDummy, 3, kCompare, relation::kEq, kReduction, reduction::kCount},  // an array
        {kRealArray, 6, kDummy, 2, kCompare, relation::kGt, kReduction, reduction::kCount},  // past the dummies
        {kRealArray, 4, kReduction, reduction::kMaxval},            // MAXVAL of a REAL array
        {kArray, 1, kAbs},                                          // an array bound
        {kCharacterArray, 3, kCharacterConstant, 2},                // the constant's text cut short
        {kCharacterArray, 3, kCharacterConstant, 65, ab, kCompare, relation::kEq, kReduction, reduction::kCount},
        {kArray, 1, kDummy, 2, kSubtract, kAbs, kReduction},        // its reduction missing
        {kCharacterDummy},                                          // its position missing
    };
    expect_spoilt_bounds_refused(good.image, place, "phi", spoils);
    // The good file cut short: truncated, never a crash.
    ASSERT_TRUE(rzq::modfile::write_file((dir_ / "phi.mod").string(), good.image));
    const std::string whole = read("phi.mod");
    for (const std::size_t cut : {whole.size() / 2, whole.size() - 5}) {
        overwrite("phi.mod", whole.substr(0, cut));
        const auto r = compile("user.f90");
        EXPECT_EQ(r.status, 1) << cut;
        EXPECT_NE(r.output.find("rzq1744i-s"), std::string::npos) << cut << "\n" << r.output;
        EXPECT_EQ(r.signal, 0) << cut;
    }
}

// Sections (CHARACTER ones with substrings), REAL constants and scalar
// REAL dummies, MOD, MODULO, and MAX and MIN of arrays inside reductions
// are written as words of the dummies; words that do not fit the dummies'
// types and ranks or are cut short refuse the USE, never a crash.
TEST_F(ModuleFileRun, SectionAndElementalBoundsThatDoNotFitAreRefused) {
    write("psi2.f90",
          "module psi2\ncontains\n  function f(v, n, w, x, t)\n    integer :: v(:), n\n    character(len=*) :: w(3)\n"
          "    real :: x(:), t\n    integer :: f(sum(v(2:n)) + count(w(::2)(:n) == 'a') + count(x > 0.5) +"
          " sum(modulo(max(v, n), 3)) + count(x < t))\n"
          "    f = n\n  end function\nend module\n");
    ASSERT_EQ(compile("psi2.f90").status, 0);
    const auto good = rzq::modfile::read_file((dir_ / "psi2.mod").string());
    ASSERT_EQ(good.error, rzq::modfile::ReadError::kNone);
    const auto at = std::find_if(good.image.entities.begin(), good.image.entities.end(),
                                 [](const rzq::modfile::Entity& e) { return e.kind == rzq::modfile::RecordKind::kProcedure; });
    ASSERT_NE(at, good.image.entities.end());
    const auto place = static_cast<std::size_t>(at - good.image.entities.begin());
    using namespace rzq::modfile::bound_code;
    namespace relation = rzq::modfile::bound_relation;
    namespace reduction = rzq::modfile::bound_reduction;
    namespace section = rzq::modfile::bound_section;
    constexpr std::int64_t kFrom = section::kTriplet | section::kLowerGiven;
    constexpr std::int64_t kFromTo = kFrom | section::kUpperGiven;
    constexpr std::int64_t kStep = section::kTriplet | section::kStrideGiven;
    constexpr std::int64_t kTo = section::kTriplet | section::kUpperGiven;
    constexpr std::int64_t kHalf = 0x3f000000;  // 0.5 as a REAL(4)
    ASSERT_EQ(at->object.dims.size(), 1u);
    ASSERT_EQ(at->object.dims[0].code,
              (std::vector<std::int64_t>{kConstant, 1, kConstant, 2, kDummy, 2, kSection, kArray, 1, 1, kFromTo, 0,
                                         kReduction, reduction::kSum, kConstant, 2, kDummy, 2, kSection,
                                         kCharacterArray, 3, 1, kStep, kTo, kCharacterConstant, 1, 'a', kCompare,
                                         relation::kEq, kReduction, reduction::kCount, kAdd, kRealArray, 4,
                                         kRealConstant, 4, kHalf, kCompare, relation::kGt, kReduction,
                                         reduction::kCount, kAdd, kArray, 1, kDummy, 2, kMax, 2, kConstant, 3,
                                         kModulo, kReduction, reduction::kSum, kAdd, kRealArray, 4, kRealDummy, 5,
                                         kCompare, relation::kLt, kReduction, reduction::kCount, kAdd}));
    write("user.f90",
          "program p\n  use psi2\n  character(len=2) :: w(3) = (/ 'ab', 'c ', 'a ' /)\n"
          "  print *, size(f((/ 1, 5, -2 /), 2, w, (/ 0.5, 2.0 /), 1.0))\nend program\n");
    const auto used = compile("user.f90");
    EXPECT_EQ(used.status, 0) << used.output;
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kConstant, 2, kSection, kRealArray, 1, 1, kFrom, 0, kConstant, 0, kCompare, relation::kGt, kReduction,
         reduction::kCount},                                                   // an INTEGER dummy as REAL
        {kConstant, 2, kConstant, 1, kSection, kArray, 1, 2, kFrom, kFrom, 0, kReduction, reduction::kSum},  // rank 2
        {kConstant, 2, kSection, kArray, 1, 1, section::kSubscript, 0, kReduction, reduction::kSum},  // no triplet
        {kConstant, 1, kConstant, 1, kSection, kArray, 1, 1, section::kTriplet, kFromTo, kReduction,
         reduction::kSum},                                                     // a substring of INTEGERs
        {kSection, kArray, 1, 1, kFrom, 0, kReduction, reduction::kSum},      // its part missing
        {kSection, kArray, 1, 1, 32, 0, kReduction, reduction::kSum},         // no such section word
        {kConstant, 1, kSection, kCharacterArray, 3, 1, section::kTriplet, section::kTriplet | kStep, kConstant, 0,
         kCompare, relation::kEq, kReduction, reduction::kCount},             // a substring's stride
        {kSection, kArray, 1},                                                 // cut short
        {kSection, kArray, 6, 1, section::kTriplet, 0, kReduction, reduction::kSum},  // past the dummies
        {kRealArray, 4, kRealDummy, 2, kCompare, relation::kLt, kReduction, reduction::kCount},  // an INTEGER dummy
        {kRealArray, 4, kRealDummy, 4, kCompare, relation::kLt, kReduction, reduction::kCount},  // an array
        {kRealArray, 4, kRealConstant, 16, 0, kCompare, relation::kLt, kReduction, reduction::kCount},  // kind 16
        {kRealArray, 4, kRealConstant, 4},                                     // its bytes missing
        {kRealConstant, 4, kHalf},                                             // a REAL bound
        {kCharacterArray, 3, kConstant, 2, kMod, kReduction, reduction::kSum}, // MOD of CHARACTER
        {kArray, 1, kMod, kReduction, reduction::kSum},                        // ... of one operand
        {kRealArray, 4, kConstant, 2, kMod, kReduction, reduction::kSum},      // SUM of a REAL one
        {kArray, 1, kRealDummy, 5, kMax, 2, kReduction, reduction::kSum},      // ... of a REAL MAX
    };
    expect_spoilt_bounds_refused(good.image, place, "psi2", spoils);
}

// Bit intrinsics, CEILING and FLOOR of dummy arrays and sections of
// assumed-size and adjustable dummies (an adjustable one's left-out upper
// bound written as declared) are written as words of the dummies; words
// of other types, counts or shapes refuse the USE, never a crash.
TEST_F(ModuleFileRun, BitAndSequenceSectionBoundsThatDoNotFitAreRefused) {
    write("psi3.f90",
          "module psi3\ncontains\n  function f(v, n, x, s, a)\n    integer :: v(:), n, s(*), a(n)\n    real :: x(:)\n"
          "    integer :: f(sum(iand(v, n)) + count(btest(v, 0)) + sum(ishftc(v, 1, 4)) + sum(ceiling(x)) +"
          " sum(s(2:n)) + sum(a(2:)))\n"
          "    f = n\n  end function\nend module\n");
    ModuleProcedure good;
    compile_procedure_record("psi3", good);
    using namespace rzq::modfile::bound_code;
    namespace reduction = rzq::modfile::bound_reduction;
    namespace section = rzq::modfile::bound_section;
    constexpr std::int64_t kFrom = section::kTriplet | section::kLowerGiven;
    constexpr std::int64_t kFromTo = kFrom | section::kUpperGiven;
    ASSERT_EQ(good.procedure()->object.dims.size(), 1u);
    ASSERT_EQ(good.procedure()->object.dims[0].code,
              (std::vector<std::int64_t>{kConstant, 1, kArray, 1, kDummy, 2, kIand, kReduction, reduction::kSum,
                                         kArray, 1, kConstant, 0, kBtest, kReduction, reduction::kCount, kAdd,
                                         kArray, 1, kConstant, 1, kConstant, 4, kIshftc, 3, kReduction,
                                         reduction::kSum, kAdd, kRealArray, 3, kCeiling, kReduction,
                                         reduction::kSum, kAdd, kConstant, 2, kDummy, 2, kSection, kArray, 4, 1,
                                         kFromTo, 0, kReduction, reduction::kSum, kAdd, kConstant, 2, kDummy, 2,
                                         kSection, kArray, 5, 1, kFromTo, 0, kReduction, reduction::kSum, kAdd}));
    write("user.f90",
          "program p\n  use psi3\n  integer :: k(4) = (/ 1, 2, 3, 4 /)\n"
          "  print *, size(f(k, 3, (/ 0.5, 2.0 /), k, k))\nend program\n");
    const auto used = compile("user.f90");
    EXPECT_EQ(used.status, 0) << used.output;
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kRealArray, 3, kConstant, 1, kIand, kReduction, reduction::kSum},         // IAND of REAL
        {kArray, 1, kIor, kReduction, reduction::kSum},                            // ... of one operand
        {kDummy, 2, kConstant, 0, kBtest, kReduction, reduction::kCount},          // BTEST of scalars
        {kArray, 1, kConstant, 0, kBtest, kReduction, reduction::kSum},            // SUM of LOGICAL
        {kArray, 1, kConstant, 0, kCompare, 5, kNot, kReduction, reduction::kSum},  // NOT of LOGICAL
        {kArray, 1, kConstant, 1, kIbits, kReduction, reduction::kSum},            // IBITS of two
        {kArray, 1, kConstant, 1, kConstant, 2, kConstant, 3, kIshftc, 4, kReduction, reduction::kSum},
        {kArray, 1, kConstant, 1, kIshftc},                                        // its count cut off
        {kArray, 1, kCeiling, kReduction, reduction::kSum},                        // CEILING of INTEGER
        {kRealArray, 3, kFloor},                                                   // an array bound
        {kConstant, 2, kSection, kArray, 4, 1, kFrom, 0, kReduction, reduction::kSum},  // no upper bound
        {kConstant, 2, kSection, kArray, 5, 1, kFrom, 0, kReduction, reduction::kSum},  // ... of an adjustable
        {kArray, 4, kReduction, reduction::kSum},                                  // a whole assumed-size
        {kArray, 5, kReduction, reduction::kSum},                                  // ... and adjustable
    };
    expect_spoilt_bounds_refused(good.image, good.place, "psi3", spoils);
}

// Vector subscripts of dummy arrays, array constructors of bound
// expressions and sections, are written as words of the dummies; words
// whose vector is no INTEGER array, or whose constructor's count does not
// fit, refuse the USE, never a crash.
TEST_F(ModuleFileRun, VectorSubscriptBoundsThatDoNotFitAreRefused) {
    write("psi4.f90",
          "module psi4\ncontains\n  function f(v, n)\n    integer :: v(:), n\n"
          "    integer :: f(sum(v((/ 1, n /))) + maxval(v(v(2:3))))\n    f = n\n  end function\nend module\n");
    ModuleProcedure good;
    compile_procedure_record("psi4", good);
    using namespace rzq::modfile::bound_code;
    namespace reduction = rzq::modfile::bound_reduction;
    namespace section = rzq::modfile::bound_section;
    constexpr std::int64_t kFromTo = section::kTriplet | section::kLowerGiven | section::kUpperGiven;
    ASSERT_EQ(good.procedure()->object.dims.size(), 1u);
    ASSERT_EQ(good.procedure()->object.dims[0].code,
              (std::vector<std::int64_t>{kConstant, 1, kConstant, 1, kDummy, 2, kConstructor, 2, kSection, kArray, 1,
                                         1, section::kVector, 0, kReduction, reduction::kSum, kConstant, 2,
                                         kConstant, 3, kSection, kArray, 1, 1, kFromTo, 0, kSection, kArray, 1, 1,
                                         section::kVector, 0, kReduction, reduction::kMaxval, kAdd}));
    write("user.f90",
          "program p\n  use psi4\n  print *, size(f((/ 3, 1, 2 /), 2))\nend program\n");
    const auto used = compile("user.f90");
    EXPECT_EQ(used.status, 0) << used.output;
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kDummy, 2, kSection, kArray, 1, 1, section::kVector, 0, kReduction, reduction::kSum},  // a scalar vector
        {kRealArray, 1, kSection, kArray, 1, 1, section::kVector, 0, kReduction, reduction::kSum},  // of REALs
        {kSection, kArray, 1, 1, section::kVector, 0, kReduction, reduction::kSum},  // its part missing
        {kConstant, 1, kSection, kArray, 1, 1, section::kVector | section::kTriplet, 0, kReduction,
         reduction::kSum},                                                     // a vector triplet
        {kConstant, 1, kConstructor, 0, kReduction, reduction::kSum},          // a count of 0
        {kConstant, 1, kConstructor, 2, kReduction, reduction::kSum},          // ... past the values
        {kConstant, 1, kConstructor},                                          // ... cut off
        {kArray, 1, kConstructor, 1, kReduction, reduction::kSum},             // of an array
        {kConstant, 1, kConstructor, 1},                                       // an array bound
    };
    expect_spoilt_bounds_refused(good.image, good.place, "psi4", spoils);
}

// Sections of a dummy its users make of assumed size are written as the
// section of their (1, ..., 1, *) over the same elements, and MERGE of
// dummy arrays as its code; such words of another form (a triplet before
// the last subscript, a last one without its upper bound, another rank, a
// mask that is no LOGICAL array, sources of two types) refuse the USE,
// never a crash.
TEST_F(ModuleFileRun, SequenceSectionAndMergeBoundsThatDoNotFitAreRefused) {
    write("psi5.f90",
          "module psi5\ncontains\n  function f(w, v, n)\n    integer :: n, w(n, *), v(:)\n"
          "    integer :: f(sum(w(:, 2)) + sum(merge(v, 0, v > n)))\n    f = n\n  end function\nend module\n");
    ModuleProcedure good;
    compile_procedure_record("psi5", good);
    using namespace rzq::modfile::bound_code;
    namespace reduction = rzq::modfile::bound_reduction;
    namespace section = rzq::modfile::bound_section;
    constexpr std::int64_t kFromTo = section::kTriplet | section::kLowerGiven | section::kUpperGiven;
    // MAX(0, n - 1 + 1): the first extent, the multiplier of the second subscript.
    const std::vector<std::int64_t> extent = {kConstant, 1, kDummy, 3, kConstant, 1, kSubtract, kConstant, 1,
                                              kAdd, kConstant, 0, kMax, 2, kMultiply};
    // 1 + (2 - 1) * extent: the place of column 2 in element order.
    std::vector<std::int64_t> base = {kConstant, 1, kConstant, 2, kConstant, 1, kSubtract};
    base.insert(base.end(), extent.begin(), extent.end());
    base.insert(base.end(), {kMultiply, kAdd});
    // The result's lower bound 1, the first subscript 1.
    std::vector<std::int64_t> words = {kConstant, 1, kConstant, 1};
    // base + (1 - 1) * 1 and base + (n - 1) * 1; the stride left out.
    for (std::int64_t bound : {kConstant, kDummy}) {
        words.insert(words.end(), base.begin(), base.end());
        words.insert(words.end(), {bound, bound == kDummy ? 3 : 1, kConstant, 1, kSubtract, kConstant, 1, kMultiply,
                                   kAdd});
    }
    words.insert(words.end(), {kSection, kArray, 1, 2, section::kSubscript, kFromTo, 0, kReduction, reduction::kSum});
    words.insert(words.end(), {kArray, 2, kConstant, 0, kArray, 2, kDummy, 3, kCompare, 5, kMerge, kReduction,
                               reduction::kSum, kAdd});
    ASSERT_EQ(good.procedure()->object.dims.size(), 1u);
    ASSERT_EQ(good.procedure()->object.dims[0].code, words);
    write("user.f90",
          "program p\n  use psi5\n  integer :: a(3, 2)\n  print *, size(f(a, (/ 3, 1, 2 /), 2))\nend program\n");
    const auto used = compile("user.f90");
    EXPECT_EQ(used.status, 0) << used.output;
    const std::vector<std::int64_t> merged = {kArray, 2, kConstant, 0, kArray, 2, kDummy, 3, kCompare, 5};
    auto with = [&merged](std::initializer_list<std::int64_t> tail) {
        std::vector<std::int64_t> w = merged;
        w.insert(w.end(), tail);
        return w;
    };
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kConstant, 1, kConstant, 1, kConstant, 2, kSection, kArray, 1, 2, kFromTo, section::kSubscript, 0,
         kReduction, reduction::kSum},                                         // the triplet first
        {kConstant, 1, kConstant, 1, kSection, kArray, 1, 2, section::kSubscript,
         section::kTriplet | section::kLowerGiven, 0, kReduction, reduction::kSum},  // no upper bound
        {kConstant, 1, kConstant, 2, kSection, kArray, 1, 1, kFromTo, 0, kReduction, reduction::kSum},  // rank 1
        {kArray, 2, kConstant, 0, kArray, 2, kMerge, kReduction, reduction::kSum},   // an INTEGER mask
        {kArray, 2, kRealConstant, 4, 0, kArray, 2, kDummy, 3, kCompare, 5, kMerge, kReduction,
         reduction::kSum},                                                     // INTEGER and REAL sources
        {kConstant, 0, kArray, 2, kDummy, 3, kCompare, 5, kMerge, kReduction, reduction::kSum},  // two values
        {kArray, 2, kDummy, 3, kCompare, 5, kArray, 2, kDummy, 3, kCompare, 5, kArray, 2, kDummy, 3, kCompare, 5,
         kMerge, kReduction, reduction::kCount},                               // LOGICAL sources
        with({kMerge}),                                                        // an array bound
        with({kMerge + 1, kReduction, reduction::kSum}),                       // a code past the last
    };
    expect_spoilt_bounds_refused(good.image, good.place, "psi5", spoils);
}

// Implied DOs of a vector subscript's constructor are written as their
// control, items and DO variables by level; words of another form (a DO
// variable past the DOs open, an implied DO whose values are no
// constructor's, one never closed) refuse the USE, never a crash.
TEST_F(ModuleFileRun, ImpliedDoBoundsThatDoNotFitAreRefused) {
    write("psi6.f90",
          "module psi6\ncontains\n  function f(v, n)\n    integer :: v(:), n, i, j\n"
          "    integer :: f(sum(v((/ ((i + j, j = 0, i - 1), i = 1, n, 2) /))))\n    f = n\n  end function\n"
          "end module\n");
    ModuleProcedure good;
    compile_procedure_record("psi6", good);
    using namespace rzq::modfile::bound_code;
    namespace reduction = rzq::modfile::bound_reduction;
    namespace section = rzq::modfile::bound_section;
    ASSERT_EQ(good.procedure()->object.dims.size(), 1u);
    ASSERT_EQ(good.procedure()->object.dims[0].code,
              (std::vector<std::int64_t>{kConstant, 1, kConstant, 1, kDummy, 2, kConstant, 2, kDoStart, kConstant, 0,
                                         kDoVariable, 1, kConstant, 1, kSubtract, kConstant, 1, kDoStart, kDoVariable,
                                         2, kDoVariable, 1, kAdd, kImpliedDo, 1, kImpliedDo, 1, kConstructor, 1,
                                         kSection, kArray, 1, 1, section::kVector, 0, kReduction, reduction::kSum}));
    write("user.f90",
          "program p\n  use psi6\n  print *, size(f((/ 3, 1, 2, 5, 7 /), 3))\nend program\n");
    const auto used = compile("user.f90");
    EXPECT_EQ(used.status, 0) << used.output;
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kConstant, 1, kConstant, 2, kConstant, 1, kDoStart, kDoVariable, 2, kImpliedDo, 1, kConstructor, 1,
         kSection, kArray, 1, 1, section::kVector, 0, kReduction, reduction::kSum},   // past the DOs open
        {kConstant, 1, kConstant, 2, kConstant, 1, kDoStart, kDoVariable, 1, kImpliedDo, 1, kReduction,
         reduction::kSum},                                                             // no constructor
        {kConstant, 1, kConstant, 2, kConstant, 1, kDoStart, kDoVariable, 1, kConstructor, 1, kSection, kArray, 1, 1,
         section::kVector, 0, kReduction, reduction::kSum},                            // never closed
        {kConstant, 1, kConstant, 2, kDoStart, kDoVariable, 1, kImpliedDo, 1, kConstructor, 1, kSection, kArray, 1,
         1, section::kVector, 0, kReduction, reduction::kSum},                         // no stride
        {kConstant, 1, kConstant, 2, kConstant, 1, kDoStart, kDoVariable},             // cut off
    };
    expect_spoilt_bounds_refused(good.image, good.place, "psi6", spoils);
}

// DOT_PRODUCT of INTEGER dummy arrays is written as SUM of their product;
// words that put a REAL array, a scalar or a sequence dummy in it, or
// leave the product unreduced, refuse the USE, never a crash.
TEST_F(ModuleFileRun, DotProductBoundsThatDoNotFitAreRefused) {
    write("psi9.f90",
          "module psi9\ncontains\n  function f(v, w, x, n, s)\n    integer :: v(:), w(3), n, s(n)\n    real :: x(:)\n"
          "    integer :: f(dot_product(v, w))\n    f = n\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("psi9", good));
    using namespace rzq::modfile::bound_code;
    namespace reduction = rzq::modfile::bound_reduction;
    ASSERT_EQ(good.procedure()->object.dims.size(), 1u);
    const rzq::modfile::Dimension& written = good.procedure()->object.dims[0];
    ASSERT_EQ(written.lower, 2);
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    ASSERT_EQ(upper, (std::vector<std::int64_t>{kArray, 1, kArray, 2, kMultiply, kReduction, reduction::kSum}));
    write("user.f90",
          "program p\n  use psi9\n  integer :: s(2)\n"
          "  print *, size(f((/ 1, 2, 3 /), (/ 3, 2, 1 /), (/ 1.0 /), 2, s))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kArray, 1, kRealArray, 3, kMultiply, kReduction, reduction::kSum},  // a REAL array
        {kArray, 1, kArray, 4, kMultiply, kReduction, reduction::kSum},      // a scalar dummy
        {kArray, 1, kArray, 5, kMultiply, kReduction, reduction::kSum},      // a sequence dummy
        {kArray, 1, kArray, 2, kMultiply},                                   // an array bound
        {kArray, 1, kArray, 2, kMultiply, kReduction, reduction::kCount},    // COUNT of INTEGER values
    };
    expect_spoilt_bounds_refused(good.image, good.place, "psi9", spoils);
}

// SIZE of a section of a dummy array and of PACK of one by a mask is
// written as SIZE of the array value; words whose SIZE is of a scalar or
// whose PACK has no LOGICAL mask or packs a scalar refuse the USE, never a
// crash.
TEST_F(ModuleFileRun, SectionAndPackSizeBoundsThatDoNotFitAreRefused) {
    write("psi10.f90",
          "module psi10\ncontains\n  function f(v, x, m, n)\n    integer :: v(:), n\n    real :: x(:)\n"
          "    logical :: m(:)\n    integer :: f(size(v(2:n)) + size(pack(x, m)))\n    f = n\n  end function\n"
          "end module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("psi10", good));
    using namespace rzq::modfile::bound_code;
    namespace section = rzq::modfile::bound_section;
    ASSERT_EQ(good.procedure()->object.dims.size(), 1u);
    const rzq::modfile::Dimension& written = good.procedure()->object.dims[0];
    ASSERT_EQ(written.lower, 2);
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    ASSERT_EQ(upper, (std::vector<std::int64_t>{kConstant, 2, kDummy, 4, kSection, kArray, 1, 1,
                                                section::kTriplet | section::kLowerGiven | section::kUpperGiven, 0,
                                                kArraySize, kRealArray, 2, kLogicalArray, 3, kPack, kArraySize,
                                                kAdd}));
    write("user.f90",
          "program p\n  use psi10\n"
          "  print *, size(f((/ 1, 2, 3 /), (/ 1.0, 2.0 /), (/ .true., .false. /), 3))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kDummy, 4, kArraySize},                                 // SIZE of a scalar
        {kArray, 1, kArraySize, kArraySize},                     // SIZE of SIZE
        {kRealArray, 2, kArray, 1, kPack, kArraySize},           // an INTEGER mask
        {kDummy, 4, kLogicalArray, 3, kPack, kArraySize},        // a scalar packed
        {kRealArray, 2, kLogicalArray, 3, kPack},                // an array bound
        {kLogicalArray, 2, kArraySize},                          // a REAL array as LOGICAL
        {kLogicalArray, 3, kPack, kArraySize},                   // an operand missing
    };
    expect_spoilt_bounds_refused(good.image, good.place, "psi10", spoils);
}

// REAL of an INTEGER dummy and SQRT of REAL values under NINT and FLOOR
// are written as their codes, REAL with the kind written (0 none); words
// that take SQRT of an INTEGER, REAL of a CHARACTER dummy or of another
// kind, or leave a REAL bound, refuse the USE, never a crash.
TEST_F(ModuleFileRun, RealAndRootBoundsThatDoNotFitAreRefused) {
    write("psi11.f90",
          "module psi11\ncontains\n  function f(n, x, c)\n    integer :: n\n    real :: x\n    character :: c\n"
          "    integer :: f(nint(sqrt(real(n))) + floor(sqrt(real(n, 8) * x)))\n    f = n\n  end function\n"
          "end module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("psi11", good));
    using namespace rzq::modfile::bound_code;
    ASSERT_EQ(good.procedure()->object.dims.size(), 1u);
    const rzq::modfile::Dimension& written = good.procedure()->object.dims[0];
    ASSERT_EQ(written.lower, 2);
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    ASSERT_EQ(upper, (std::vector<std::int64_t>{kDummy, 1, kRealOf, 0, kSqrt, kNint, kDummy, 1, kRealOf, 8,
                                                kRealDummy, 2, kMultiply, kSqrt, kFloor, kAdd}));
    write("user.f90", "program p\n  use psi11\n  print *, size(f(17, 2.0, 'c'))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kDummy, 1, kSqrt, kNint},                 // SQRT of an INTEGER
        {kDummy, 1, kRealOf, 16, kSqrt, kNint},    // a kind not written
        {kCharacterDummy, 3, kRealOf, 0, kNint},   // REAL of a CHARACTER dummy
        {kDummy, 3, kRealOf, 0, kNint},            // the CHARACTER c as an INTEGER dummy
        {kRealDummy, 1, kSqrt, kNint},             // the INTEGER n as a REAL dummy
        {kDummy, 1, kRealOf, 0, kSqrt},            // a REAL bound
        {kDummy, 1, kRealOf},                      // cut off
    };
    expect_spoilt_bounds_refused(good.image, good.place, "psi11", spoils);
}

// MERGE by a scalar mask, a comparison of INTEGER dummies or a LOGICAL
// dummy, is written as its sources and mask; words whose mask is no
// LOGICAL scalar dummy or comparison, or that leave a LOGICAL bound or
// merge LOGICAL sources, refuse the USE, never a crash.
TEST_F(ModuleFileRun, ScalarMergeBoundsThatDoNotFitAreRefused) {
    write("psi12.f90",
          "module psi12\ncontains\n  function f(n, m, flag, x)\n    integer :: n, m\n    logical :: flag\n"
          "    real :: x(:)\n    integer :: f(merge(n, m, n > m) + merge(1, 2, flag))\n    f = n\n  end function\n"
          "end module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("psi12", good));
    using namespace rzq::modfile::bound_code;
    namespace relation = rzq::modfile::bound_relation;
    ASSERT_EQ(good.procedure()->object.dims.size(), 1u);
    const rzq::modfile::Dimension& written = good.procedure()->object.dims[0];
    ASSERT_EQ(written.lower, 2);
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    ASSERT_EQ(upper, (std::vector<std::int64_t>{kDummy, 1, kDummy, 2, kDummy, 1, kDummy, 2, kCompare, relation::kGt,
                                                kMerge, kConstant, 1, kConstant, 2, kLogicalDummy, 3, kMerge, kAdd}));
    write("user.f90", "program p\n  use psi12\n  print *, size(f(3, 4, .true., (/ 1.0 /)))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kDummy, 1, kDummy, 2, kLogicalDummy, 1, kMerge},                      // the INTEGER n as the mask
        {kDummy, 1, kDummy, 2, kLogicalDummy, 4, kMerge},                      // the array x as the mask
        {kDummy, 1, kDummy, 2, kLogicalDummy, 5, kMerge},                      // past the dummies
        {kDummy, 1, kDummy, 2, kDummy, 1, kMerge},                             // an INTEGER mask
        {kDummy, 1, kDummy, 2, kCompare, relation::kGt},                       // a LOGICAL bound
        {kLogicalDummy, 3, kDummy, 2, kLogicalDummy, 3, kMerge},               // a LOGICAL source
        {kDummy, 1, kLogicalDummy, 3, kMerge},                                 // a source missing
    };
    expect_spoilt_bounds_refused(good.image, good.place, "psi12", spoils);
}

// SHAPE of a dummy array under a reduction is written as the constructor
// of its extents as SIZE writes them; words whose extents are along a
// dimension past the rank or of a scalar, or whose constructor counts
// other values, refuse the USE, never a crash.
TEST_F(ModuleFileRun, ShapeBoundsThatDoNotFitAreRefused) {
    write("psi13.f90",
          "module psi13\ncontains\n  function f(a, n)\n    integer :: a(:, :), n\n"
          "    integer :: f(product(shape(a)))\n    f = n\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("psi13", good));
    using namespace rzq::modfile::bound_code;
    namespace reduction = rzq::modfile::bound_reduction;
    ASSERT_EQ(good.procedure()->object.dims.size(), 1u);
    const rzq::modfile::Dimension& written = good.procedure()->object.dims[0];
    ASSERT_EQ(written.lower, 2);
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    ASSERT_EQ(upper, (std::vector<std::int64_t>{kSize, 1, 1, kSize, 1, 2, kConstructor, 2, kReduction,
                                                reduction::kProduct}));
    write("user.f90", "program p\n  use psi13\n  integer :: g(2, 3)\n  print *, size(f(g, 1))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kSize, 1, 1, kSize, 1, 3, kConstructor, 2, kReduction, reduction::kProduct},  // past the rank
        {kSize, 2, 1, kSize, 1, 2, kConstructor, 2, kReduction, reduction::kProduct},  // of the scalar n
        {kSize, 1, 1, kSize, 1, 2, kConstructor, 3, kReduction, reduction::kProduct},  // more values than given
        {kSize, 1, 1, kSize, 1, 2, kConstructor, 2},                                   // an array bound
    };
    expect_spoilt_bounds_refused(good.image, good.place, "psi13", spoils);
}

// A whole INTEGER array component of a derived-type dummy under a
// reduction is written as the dummy and the component's place; words
// whose component is REAL, a scalar or past the type's, or whose holder
// is no derived-type dummy, refuse the USE, never a crash.
TEST_F(ModuleFileRun, ComponentArrayBoundsThatDoNotFitAreRefused) {
    write("psi14.f90",
          "module psi14\n  type t\n    integer, allocatable :: v(:)\n    real :: w(2)\n    integer :: n\n"
          "  end type\ncontains\n  function f(x, k)\n    type(t) :: x\n    integer :: k\n"
          "    integer :: f(maxval(x%v) + k)\n    f = k\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("psi14", good));
    using namespace rzq::modfile::bound_code;
    namespace reduction = rzq::modfile::bound_reduction;
    const auto at = std::find_if(good.image.entities.begin(), good.image.entities.end(), [](const auto& e) {
        return e.kind == rzq::modfile::RecordKind::kProcedure && e.object.name == "F";
    });
    ASSERT_NE(at, good.image.entities.end());
    const std::size_t place = static_cast<std::size_t>(at - good.image.entities.begin());
    ASSERT_EQ(at->object.dims.size(), 1u);
    const rzq::modfile::Dimension& written = at->object.dims[0];
    ASSERT_EQ(written.lower, 2);
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    ASSERT_EQ(upper, (std::vector<std::int64_t>{kComponentArray, 1, 1, 1, kReduction, reduction::kMaxval, kDummy, 2,
                                                kAdd}));
    write("user.f90",
          "program p\n  use psi14\n  type(t) :: x\n  allocate (x%v(2))\n  x%v = 3\n  print *, size(f(x, 1))\n"
          "end program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kComponentArray, 1, 1, 2, kReduction, reduction::kMaxval},  // a REAL component
        {kComponentArray, 1, 1, 3, kReduction, reduction::kMaxval},  // the scalar n
        {kComponentArray, 1, 1, 4, kReduction, reduction::kMaxval},  // past the type's components
        {kComponentArray, 2, 1, 1, kReduction, reduction::kMaxval},  // the INTEGER k as the holder
        {kComponent, 1, 1, 1},                                       // the array as a scalar
        {kComponentArray, 1, 1, 1},                                  // an array bound
    };
    expect_spoilt_bounds_refused(good.image, place, "psi14", spoils);
}

// An element of a named-constant INTEGER array (the procedure's own, of
// rank 2) subscripted by the dummies is written as the value its place
// selects: SUM(MERGE(values, 0, (/ (p, p = 1, n) /) == place)); the user,
// which has no such constant, sizes the result from it. Words that spoil
// the selection or the values' count refuse the USE, never a crash.
TEST_F(ModuleFileRun, ConstantElementBoundsAreWrittenAsTheirValues) {
    write("psi15.f90",
          "module psi15\ncontains\n  function f(k)\n    integer :: k\n"
          "    integer, parameter :: w(2, 0:1) = reshape((/ 5, 6, 7, 8 /), (/ 2, 2 /))\n"
          "    integer :: f(w(k, 2 - k))\n    f = k\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("psi15", good, {"-X9"}));
    using namespace rzq::modfile::bound_code;
    namespace reduction = rzq::modfile::bound_reduction;
    ASSERT_EQ(good.image.entities[good.place].object.dims.size(), 1u);
    const rzq::modfile::Dimension& written = good.image.entities[good.place].object.dims[0];
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    const std::vector<std::int64_t> expected = {
        kConstantArray, 4, 5, 6, 7, 8, kConstant, 0,
        kConstant, 1, kConstant, 4, kConstant, 1, kDoStart, kDoVariable, 1, kImpliedDo, 1, kConstructor, 1,
        kConstant, 1, kDummy, 1, kConstant, 1, kSubtract, kAdd,
        kConstant, 2, kDummy, 1, kSubtract, kConstant, 0, kSubtract, kConstant, 2, kMultiply, kAdd,
        kCompare, 1, kMerge, kReduction, reduction::kSum};
    ASSERT_EQ(upper, expected);
    write("user.f90", "program p\n  use psi15\n  print *, size(f(1)), size(f(2))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::int64_t> values = {kConstantArray, 2, 5, 6, kConstant, 0};
    const std::vector<std::int64_t> index = {kConstant, 1, kConstant, 2, kConstant, 1, kDoStart, kDoVariable, 1,
                                             kImpliedDo, 1, kConstructor, 1};
    auto join = [](std::vector<std::vector<std::int64_t>> parts) {
        std::vector<std::int64_t> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const std::vector<std::int64_t> place = {kDummy, 1, kCompare, 1};
    const std::vector<std::vector<std::int64_t>> spoils = {
        join({values, index, {kDummy, 1, kMerge, kReduction, reduction::kSum}}),  // an INTEGER mask
        join({values, index, place, {kMerge}}),                                   // an array bound
        join({{kConstantArray, 2, 5, kConstant, 0}, index, place, {kMerge, kReduction, 1}}),  // one value short
        join({{kConstantArray, 0, kConstant, 0}, index, place, {kMerge, kReduction, 1}}),     // no values
        join({{kConstantArray, kConstantArrayLimit + 1}, std::vector<std::int64_t>(kConstantArrayLimit + 1, 1),
              {kConstant, 0}, index, place, {kMerge, kReduction, 1}}),                        // too many values
        join({{kConstantArray, 2, 5, std::int64_t{1} << 40, kConstant, 0}, index, place,
              {kMerge, kReduction, 1}}),                                                       // no default INTEGER
        {kConstantArray, 2, 5, 6, kReduction, reduction::kSum, kConstantArray},               // cut off
        join({values, {kConstant, 1, kConstant, 2, kConstant, 1, kDoStart, kDoVariable, 2, kImpliedDo, 1,
                       kConstructor, 1},
              place, {kMerge, kReduction, 1}}),  // the DO variable of no implied DO
        join({values, index, place, {kReduction, reduction::kSum}}),  // MERGE left out
    };
    expect_spoilt_bounds_refused(good.image, good.place, "psi15", spoils);
}

// Masks joined by .NOT. and .AND., PACK with a VECTOR and SUM of a REAL
// array under NINT are written as their codes; words whose LOGICAL
// operators take other values or operand counts, whose vector is of
// another type, or that reduce REAL arrays to COUNT or leave a REAL bound,
// refuse the USE, never a crash.
TEST_F(ModuleFileRun, MaskPackAndRealSumBoundsThatDoNotFitAreRefused) {
    write("psi17.f90",
          "module psi17\ncontains\n  function f(v, m, n, x, w)\n    integer :: v(:), n, w(:)\n    logical :: m(:)\n"
          "    real :: x(:)\n    integer :: f(count(.not. m .and. v > n) + size(pack(v, m, w)) + nint(sum(x)))\n"
          "    f = n\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("psi17", good));
    using namespace rzq::modfile::bound_code;
    namespace reduction = rzq::modfile::bound_reduction;
    namespace logical = rzq::modfile::bound_logical;
    namespace relation = rzq::modfile::bound_relation;
    ASSERT_EQ(good.procedure()->object.dims.size(), 1u);
    const rzq::modfile::Dimension& written = good.procedure()->object.dims[0];
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    ASSERT_EQ(upper, (std::vector<std::int64_t>{kLogicalArray, 2, kLogical, logical::kNot, kArray, 1, kDummy, 3,
                                                kCompare, relation::kGt, kLogical, logical::kAnd, kReduction,
                                                reduction::kCount, kArray, 1, kLogicalArray, 2, kArray, 5,
                                                kPackVector, kArraySize, kAdd, kRealArray, 4, kReduction,
                                                reduction::kSum, kNint, kAdd}));
    write("user.f90",
          "program p\n  use psi17\n"
          "  print *, size(f((/ 1, 2 /), (/ .true., .false. /), 1, (/ 1.0 /), (/ 1, 2, 3 /)))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kArray, 1, kLogical, logical::kNot, kReduction, reduction::kCount},                // .NOT. of INTEGER
        {kLogicalArray, 2, kLogical, logical::kAnd, kReduction, reduction::kCount},         // an operand short
        {kLogicalArray, 2, kLogicalArray, 2, kLogical, 0, kReduction, reduction::kCount},   // no operator
        {kLogicalArray, 2, kLogicalArray, 2, kLogical, logical::kNeqv + 1, kReduction, reduction::kCount},
        {kLogicalArray, 2, kDummy, 3, kLogical, logical::kOr, kReduction, reduction::kCount},  // an INTEGER
        {kLogicalArray, 2, kLogical},                                                        // cut off
        {kArray, 1, kLogicalArray, 2, kRealArray, 4, kPackVector, kArraySize},              // a REAL vector
        {kArray, 1, kArray, 5, kArray, 5, kPackVector, kArraySize},                         // an INTEGER mask
        {kLogicalArray, 2, kArray, 5, kPackVector, kArraySize},                             // an operand short
        {kArray, 1, kLogicalArray, 2, kArray, 5, kPackVector},                              // an array bound
        {kRealArray, 4, kReduction, reduction::kSum},                                       // a REAL bound
        {kRealArray, 4, kReduction, reduction::kCount, kNint},                              // COUNT of REAL
        {kLogicalArray, 2, kReduction, reduction::kSum, kNint},                             // SUM of LOGICAL
    };
    expect_spoilt_bounds_refused(good.image, good.place, "psi17", spoils);
}

// A scalar INTEGER component of each element of a derived-type dummy
// array is written as the dummy and the component's places (an array
// value), one element's (s(k)%n) as the value of those its place selects;
// words whose holder is a scalar, of assumed size or no derived-type
// dummy, or whose component is REAL or past the type's, refuse the USE.
TEST_F(ModuleFileRun, ElementComponentBoundsThatDoNotFitAreRefused) {
    write("psi16.f90",
          "module psi16\n  type t\n    real :: w\n    integer :: n\n  end type\ncontains\n"
          "  function f(s, k, x, z)\n    type(t) :: s(:), x, z(*)\n    integer :: k\n"
          "    integer :: f(maxval(s%n) + s(k)%n)\n    f = k\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("psi16", good));
    using namespace rzq::modfile::bound_code;
    namespace reduction = rzq::modfile::bound_reduction;
    ASSERT_EQ(good.image.entities[good.place].object.dims.size(), 1u);
    const rzq::modfile::Dimension& written = good.image.entities[good.place].object.dims[0];
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    const std::vector<std::int64_t> expected = {
        kElementsComponent, 1, 1, 2, kReduction, reduction::kMaxval,
        kElementsComponent, 1, 1, 2, kConstant, 0, kConstant, 1, kSize, 1, 0, kConstant, 1, kDoStart,
        kDoVariable, 1, kImpliedDo, 1, kConstructor, 1, kDummy, 2, kCompare, 1, kMerge, kReduction, reduction::kSum, kAdd};
    ASSERT_EQ(upper, expected);
    write("user.f90",
          "program p\n  use psi16\n  type(t) :: s(2), z(1)\n  s%n = (/ 3, 4 /)\n  print *, size(f(s, 1, s(1), z))\n"
          "end program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kElementsComponent, 1, 1, 1, kReduction, reduction::kMaxval},  // a REAL component
        {kElementsComponent, 1, 1, 3, kReduction, reduction::kMaxval},  // past the type's components
        {kElementsComponent, 2, 1, 2, kReduction, reduction::kMaxval},  // the INTEGER k as the holder
        {kElementsComponent, 3, 1, 2, kReduction, reduction::kMaxval},  // the scalar x as the holder
        {kElementsComponent, 4, 1, 2, kReduction, reduction::kMaxval},  // z of assumed size
        {kComponent, 1, 1, 2},                                          // the array as a scalar
        {kElementsComponent, 1, 1, 2},                                  // an array bound
    };
    expect_spoilt_bounds_refused(good.image, good.place, "psi16", spoils);
}

// LEN and LEN_TRIM of REPEAT of a CHARACTER dummy are written as DIM of
// the copies' length and the trailing blanks (times MIN(1, LEN_TRIM) when
// trimmed); words that read a dummy that is no CHARACTER one, or past the
// dummies, or leave DIM an operand short refuse the USE.
TEST_F(ModuleFileRun, RepeatLengthBoundsThatDoNotFitAreRefused) {
    write("psi17.f90",
          "module psi17\ncontains\n  function f(s, k)\n    character(len=*) :: s\n    integer :: k\n"
          "    integer :: f(len(trim(repeat(s, k))))\n    f = k\n  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("psi17", good));
    using namespace rzq::modfile::bound_code;
    ASSERT_EQ(good.image.entities[good.place].object.dims.size(), 1u);
    const rzq::modfile::Dimension& written = good.image.entities[good.place].object.dims[0];
    const std::vector<std::int64_t> upper(written.code.end() - written.upper, written.code.end());
    ASSERT_EQ(upper, (std::vector<std::int64_t>{kDummy, 2, kLen, 1, kMultiply, kLen, 1, kLenTrim, 1, kSubtract, kDim,
                                                kConstant, 1, kLenTrim, 1, kMin, 2, kMultiply}));
    write("user.f90", "program p\n  use psi17\n  print *, size(f('ab ', 2))\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kDummy, 2, kLen, 2, kMultiply, kConstant, 0, kDim},  // LEN of the INTEGER k
        {kDummy, 2, kLenTrim, 3, kMultiply, kConstant, 0, kDim},  // past the dummies
        {kDummy, 2, kLen, 1, kMultiply, kDim},                    // DIM of one operand
    };
    expect_spoilt_bounds_refused(good.image, good.place, "psi17", spoils);
}

// A bound that calls PURE and ELEMENTAL functions of the module is written
// as their records and arguments (a dummy passed whole); words of another
// form (a record of no such function, arguments that do not fit its
// dummies, a dummy passed elsewhere) refuse the USE, never a crash. A
// PRIVATE function's reference is a hidden one, which its USE takes.
// A variable a USE made visible takes no attribute again: a declaration,
// DIMENSION, TARGET, POINTER, DATA, COMMON, EQUIVALENCE, PARAMETER or SAVE
// naming it is refused with 1763; a NAMELIST group may hold it, and a
// module may make it PRIVATE.
TEST_F(ModuleFileRun, AttributesOfUseAssociatedVariablesAreRefused) {
    write("holder.f90", "module holder\n  integer :: x = 1, y(2)\nend module\n");
    ASSERT_EQ(compile("holder.f90").status, 0);
    const struct {
        const char* statement;
        bool refused;
    } cases[] = {
        {"integer :: x", true},       {"real x(2)", true},          {"dimension x(3)", true},
        {"target :: x", true},        {"pointer :: y", true},       {"data x /3/", true},
        {"common /c/ x", true},       {"equivalence (x, y)", true}, {"parameter (x = 3)", true},
        {"save x", true},             {"namelist /nl/ x, y", false},
    };
    for (const auto& c : cases) {
        write("user.f90", std::string("subroutine s\n  use holder\n  ") + c.statement + "\nend subroutine\n");
        const auto r = compile("user.f90");
        EXPECT_EQ(r.status != 0, c.refused) << c.statement << r.output;
        EXPECT_EQ(r.output.find("rzq1763i-s  \"user.f90\", line 3") != std::string::npos, c.refused)
            << c.statement << r.output;
    }
    write("relay.f90", "module relay\n  use holder\n  private :: x\nend module\n");
    const auto r = compile("relay.f90");
    EXPECT_EQ(r.status, 0) << r.output;
}

// Array result bounds over INTEGER(8) dummies and named constants are
// written as expressions of them, and a user takes the functions.
TEST_F(ModuleFileRun, WideIntegerDummiesInResultBoundsReachUsers) {
    write("wide.f90",
          "module wide\n  integer, parameter :: ik = 8\n  integer(ik), parameter :: g = 1\n"
          "contains\n  function ramp(n)\n    integer(ik), intent(in) :: n\n    integer :: ramp(n)\n    ramp = 1\n"
          "  end function\n  function span(lo, hi, m)\n    integer(ik), intent(in) :: lo, hi\n    integer :: m\n"
          "    real :: span(lo:hi + g, 2 * m)\n    span = 0\n  end function\nend module\n");
    ASSERT_EQ(compile("wide.f90").status, 0);
    write("user.f90", "subroutine s(k)\n  use wide\n  integer(ik) :: k\n  print *, ramp(k), size(span(k, k + 1, 2))\n"
                      "end subroutine\n");
    const auto r = compile("user.f90");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("rzq1742"), std::string::npos) << r.output;
}

TEST_F(ModuleFileRun, FunctionBoundsThatDoNotFitAreRefused) {
    write("psi7.f90",
          "module psi7\n  type t\n    integer :: k\n  end type\n  private :: hidden\ncontains\n"
          "  pure integer function twice(n)\n    integer, intent(in) :: n\n    twice = 2 * n\n  end function\n"
          "  elemental integer function kk(x)\n    type(t), intent(in) :: x\n    kk = x%k\n  end function\n"
          "  pure integer function hidden(n)\n    integer, intent(in) :: n\n    hidden = n\n  end function\n"
          "  integer function plain(n)\n    integer, intent(in) :: n\n    plain = n\n  end function\n"
          "  function f(x, n)\n    type(t), intent(in) :: x\n    integer, intent(in) :: n\n"
          "    integer :: f(twice(n - 1) + kk(x))\n    f = n\n  end function\n"
          "  function g(n)\n    integer, intent(in) :: n\n    integer :: g(hidden(n))\n    g = n\n  end function\n"
          "end module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("psi7", good));
    auto record_of = [&](const char* name) {
        for (std::size_t i = 0; i < good.image.entities.size(); ++i)
            if (std::equal(good.image.entities[i].object.name.begin(), good.image.entities[i].object.name.end(),
                           name, name + std::char_traits<char>::length(name),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                return i;
        ADD_FAILURE() << name;
        return std::size_t{0};
    };
    const std::size_t place = record_of("f");
    const auto twice = static_cast<std::int64_t>(rzq::modfile::first_entity_record + record_of("twice"));
    const auto kk = static_cast<std::int64_t>(rzq::modfile::first_entity_record + record_of("kk"));
    const auto plain = static_cast<std::int64_t>(rzq::modfile::first_entity_record + record_of("plain"));
    const auto type = static_cast<std::int64_t>(rzq::modfile::first_entity_record + record_of("t"));
    using namespace rzq::modfile::bound_code;
    ASSERT_EQ(good.image.entities[place].object.dims.size(), 1u);
    EXPECT_EQ(good.image.entities[place].object.dims[0].code,
              (std::vector<std::int64_t>{kConstant, 1, kDummy, 2, kConstant, 1, kSubtract, kFunction, twice, 1, kActualDummy, 1,
                                         kFunction, kk, 1, kAdd}));
    // The user names neither function, nor the type.
    write("user.f90", "program p\n  use psi7, only: f\n  print *, size(f(mk(), 3))\ncontains\n"
                      "  function mk()\n    use psi7, only: t\n    type(t) :: mk\n    mk%k = 5\n  end function\n"
                      "end program\n");
    const auto used = compile("user.f90");
    EXPECT_EQ(used.status, 0) << used.output;
    const auto hidden = static_cast<std::int64_t>(rzq::modfile::first_entity_record + record_of("hidden"));
    const std::size_t g = record_of("g");
    ASSERT_EQ(good.image.entities[g].object.dims.size(), 1u);
    EXPECT_EQ(good.image.entities[g].object.dims[0].code,
              (std::vector<std::int64_t>{kConstant, 1, kDummy, 1, kHiddenFunction, hidden, 1}));
    EXPECT_EQ(good.image.entities[static_cast<std::size_t>(hidden) - rzq::modfile::first_entity_record].access,
              rzq::modfile::Access::kPrivate);
    expect_use_cases({{"use psi7, only: g", false}, {"use psi7, only: g\n  integer :: hidden", false}});
    write("user.f90", "subroutine s\n  use psi7, only: f\nend subroutine\n");
    ASSERT_EQ(compile("user.f90").status, 0);
    const auto itself = static_cast<std::int64_t>(rzq::modfile::first_entity_record + place);
    const std::vector<std::vector<std::int64_t>> spoils = {
        {kDummy, 2, kFunction, twice, 2},                  // fewer arguments than the count
        {kDummy, 2, kDummy, 2, kFunction, twice, 2},       // more than its dummies
        {kDummy, 2, kFunction, plain, 1},                  // a function neither PURE nor ELEMENTAL
        {kDummy, 2, kFunction, type, 1},                   // no procedure's record
        {kDummy, 2, kFunction, 99999, 1},                  // past the records
        {kDummy, 2, kFunction, 0, 1},                      // record 0
        {kDummy, 2, kFunction, twice, 0},                  // no arguments
        {kDummy, 2, kFunction, twice},                     // cut off
        {kActualDummy, 1, kFunction, twice, 1},            // a derived-type dummy to an INTEGER one
        {kDummy, 2, kFunction, kk, 1},                     // an INTEGER value to a derived-type one
        {kActualDummy, 3, kFunction, kk, 1},               // a position past the dummies
        {kActualDummy, 1},                                 // a dummy passed to nothing
        {kActualDummy, 1, kConstant, 1, kAdd},             // ... added
        {kFunction, itself, 2},                           // the procedure itself, no values
        {kDummy, 2, kFunction, hidden, 1},                 // a PRIVATE record by a plain reference
        {kDummy, 2, kHiddenFunction, twice, 1},            // a PUBLIC one by a hidden reference
        {kDummy, 2, kHiddenFunction, twice},               // cut off
    };
    expect_spoilt_bounds_refused(good.image, place, "psi7", spoils);
}

// A CHARACTER dummy's length that calls PURE functions (the module's
// PUBLIC and PRIVATE ones and one it has by USE) is written as length
// items of their records and arguments (a dummy passed whole); a bound
// that calls the used function names a PRIVATE record with its home. Bytes
// of another form (a record of no such function, arguments that do not
// fit, a dummy passed elsewhere, the dummy of the length itself) refuse
// the USE, never a crash.
TEST_F(ModuleFileRun, FunctionLengthsThatDoNotFitAreRefused) {
    write("psi8.f90",
          "module psi8b\ncontains\n  pure integer function ext(n)\n    integer, intent(in) :: n\n"
          "    ext = 3 * n\n  end function\nend module\n"
          "module psi8\n  use psi8b\n  private :: hidden\ncontains\n"
          "  subroutine s(x, n, t)\n    character(len=*), intent(in) :: x\n    integer, intent(in) :: n\n"
          "    character(len=cw(x) + hidden(n) + ext(n)), intent(out) :: t\n    t = x\n  end subroutine\n"
          "  pure integer function cw(c)\n    character(len=*), intent(in) :: c\n    cw = len_trim(c)\n"
          "  end function\n"
          "  pure integer function hidden(k)\n    integer, intent(in) :: k\n    hidden = k + 1\n  end function\n"
          "  function g(n)\n    integer, intent(in) :: n\n    integer :: g(ext(hidden(n)))\n    g = n\n"
          "  end function\nend module\n");
    ModuleProcedure good;
    ASSERT_NO_FATAL_FAILURE(compile_procedure_record("psi8", good));
    auto record_of = [&](const char* name) {
        for (std::size_t i = 0; i < good.image.entities.size(); ++i)
            if (strcasecmp(good.image.entities[i].object.name.c_str(), name) == 0)
                return static_cast<std::uint32_t>(i + rzq::modfile::first_entity_record);
        ADD_FAILURE() << name;
        return std::uint32_t{0};
    };
    const std::uint32_t cw = record_of("cw"), hidden = record_of("hidden"), ext = record_of("%ext");
    const std::size_t place = record_of("s") - rzq::modfile::first_entity_record;
    const rzq::modfile::Entity& used = good.image.entities[ext - rzq::modfile::first_entity_record];
    EXPECT_EQ(used.access, rzq::modfile::Access::kPrivate);
    EXPECT_EQ(used.home, "PSI8B");
    namespace item = rzq::modfile::length_item;
    constexpr std::uint8_t kComma = 21, kRightParen = 37, kPlus = 3;
    auto u32 = [](std::uint32_t v) {
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                         static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    };
    // Items from pieces: bytes, or u32 words.
    auto bytes = [&](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const std::vector<std::uint8_t> written = good.image.entities[place].members.at(2).value;
    const std::vector<std::uint8_t> head =
        bytes({{item::kFunction}, u32(cw), {1, item::kActualDummy}, u32(1), {kRightParen, kPlus, item::kFunction},
               u32(hidden), {1, item::kDummy}, u32(2), {kRightParen, kPlus, item::kFunction}, u32(ext),
               {1, item::kDummy}, u32(2), {kRightParen}});
    ASSERT_EQ(written.size(), head.size() + 1);
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end() - 1), head);
    const std::uint8_t end = written.back();
    using namespace rzq::modfile::bound_code;
    const std::size_t g = record_of("g") - rzq::modfile::first_entity_record;
    ASSERT_EQ(good.image.entities[g].object.dims.size(), 1u);
    EXPECT_EQ(good.image.entities[g].object.dims[0].code,
              (std::vector<std::int64_t>{kConstant, 1, kDummy, 1, kHiddenFunction, hidden, 1, kHiddenFunction, ext, 1}));
    // The user has an entity of the PRIVATE function's name.
    write("user.f90",
          "program p\n  use psi8, only: s, g\n  character(len=9) :: t\n  integer :: hidden = 4\n"
          "  call s('abc', 2, t)\n  print *, size(g(hidden))\nend program\n");
    const auto r = compile("user.f90");
    EXPECT_EQ(r.status, 0) << r.output;
    // The file written back as read is taken.
    ASSERT_TRUE(rzq::modfile::write_file((dir_ / "psi8.mod").string(), good.image));
    EXPECT_EQ(compile("user.f90").status, 0);
    const std::vector<std::vector<std::uint8_t>> spoils = {
        bytes({{item::kActualDummy}, u32(1), {end}}),                                   // passed to nothing
        bytes({{item::kFunction}, u32(99999), {1, item::kActualDummy}, u32(1), {kRightParen, end}}),  // past the records
        bytes({{item::kFunction}, u32(cw), {0, end}}),                                  // no arguments
        bytes({{item::kFunction}, u32(cw), {2, item::kActualDummy}, u32(1), {kComma, item::kActualDummy}, u32(1),
               {kRightParen, end}}),                                                    // more than its dummies
        bytes({{item::kFunction}, u32(cw), {1, item::kConstant, 5, 0, 0, 0, 0, 0, 0, 0, kRightParen, end}}),  // INTEGER to CHARACTER
        bytes({{item::kFunction}, u32(hidden), {1, item::kActualDummy}, u32(1), {kRightParen, end}}),  // CHARACTER to INTEGER
        bytes({{item::kFunction}, u32(cw), {1, item::kActualDummy}, u32(9), {kRightParen, end}}),  // past the dummies
        bytes({{item::kFunction}, u32(cw), {1, item::kActualDummy}, u32(1), {kComma, end}}),  // closed by a comma
        bytes({{item::kFunction}, u32(cw), {1, item::kActualDummy}, u32(3), {kRightParen, end}}),  // the length's dummy
        bytes({{item::kFunction}, u32(record_of("s")), {1, item::kActualDummy}, u32(1), {kRightParen, end}}),  // a subroutine
        bytes({{item::kFunction}, u32(cw), {1, item::kActualDummy}}),                  // cut off
    };
    expect_spoilt_lengths_refused(good.image, "psi8", place, 2, spoils);
}

// An ENUM's type is written as its name and integer type, and a type whose
// definition makes its components PRIVATE says so; an enumeration record
// of another form (not of an integer type, with components, named as an
// object's derived type) refuses the USE, never a crash.
TEST_F(ModuleFileRun, EnumerationTypesThatDoNotFitAreRefused) {
    write("psi.f90",
          "module psi\n  enum (kind=2) level\n    enumerator :: low = 1, high\n  end enum\n"
          "  type hidden\n    private\n    integer :: n\n  end type\n  type(hidden) :: h\nend module\n");
    ASSERT_EQ(compile("psi.f90").status, 0);
    const auto good = rzq::modfile::read_file((dir_ / "psi.mod").string());
    ASSERT_EQ(good.error, rzq::modfile::ReadError::kNone);
    using rzq::modfile::Entity;
    namespace flag = rzq::modfile::entity_flag;
    auto find = [&](const char* name) {
        return std::find_if(good.image.entities.begin(), good.image.entities.end(), [&](const Entity& e) {
            return e.kind == rzq::modfile::RecordKind::kType && strcasecmp(e.object.name.c_str(), name) == 0;
        });
    };
    const auto level = find("level");
    const auto hidden = find("hidden");
    ASSERT_NE(level, good.image.entities.end());
    ASSERT_NE(hidden, good.image.entities.end());
    EXPECT_EQ(level->object.flags, flag::kEnumeration);
    EXPECT_EQ(level->object.type.code, rzq::il::type::kI2);
    EXPECT_TRUE(level->members.empty());
    EXPECT_NE(hidden->object.flags & flag::kPrivateComponents, 0u);
    write("user.f90", "program p\n  use psi\n  type(level) :: v\n  v = high\n  print *, v, kind(v)\nend program\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    const auto place = static_cast<std::size_t>(level - good.image.entities.begin());
    const auto h = std::find_if(good.image.entities.begin(), good.image.entities.end(),
                                [](const Entity& e) { return e.kind == rzq::modfile::RecordKind::kVariable; });
    ASSERT_NE(h, good.image.entities.end());
    std::vector<rzq::modfile::Image> spoils(4, good.image);
    spoils[0].entities[place].object.type.code = rzq::il::type::kR4;  // not an integer type
    spoils[1].entities[place].members = hidden->members;              // with components
    spoils[2].entities[place].object.dims = {rzq::modfile::Dimension(1, 2, rzq::modfile::kExplicitShape)};
    // The variable of type hidden made of the enumeration's record.
    spoils[3].entities[static_cast<std::size_t>(h - good.image.entities.begin())].object.type.derived =
        rzq::modfile::first_entity_record + static_cast<std::uint32_t>(place);
    for (const auto& spoilt : spoils) {
        ASSERT_TRUE(rzq::modfile::write_file((dir_ / "psi.mod").string(), spoilt));
        const auto r = compile("user.f90");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("rzq1742i-s  \"user.f90\", line 2: The module psi cannot be used"), std::string::npos)
            << r.output;
        EXPECT_EQ(r.signal, 0);
    }
}

// A type from a module is one type however the scope reaches it: its
// variables and components are of the module's layout, and two modules
// that pass on one type (or a renamed one) give one type.
TEST_F(ModuleFileRun, DerivedTypesFromModulesAreOneType) {
    compile_then_drop("kinds.f90",
          "module shapes\n  type point\n    real :: x, y\n  end type\n"
          "  type box\n    type(point) :: corner(2)\n    character(len=3) :: tag\n  end type\n"
          "  type(box) :: home\ncontains\n  subroutine move(p, dx)\n    type(point) :: p(:)\n"
          "    real :: dx\n    p(1)%x = p(1)%x + dx\n  end subroutine\nend module\n"
          "module left\n  use shapes, only: point, home\nend module\n"
          "module right\n  use shapes, only: spot => point, box\nend module\n", "shapes");
    expect_use_cases({
        {"use left\n  type(point) :: p\n  p%y = home%corner(2)%x", false},
        {"use left\n  use right\n  type(point) :: p\n  type(spot) :: q\n  type(box) :: b\n"
         "  p = q\n  b = home\n  b%corner(1) = p\n  home%tag = b%tag",
         false},
        {"use right, only: box\n  type(box) :: b\n  b%corner(1)%y = 1.0", false},
    });
    write("user.f90", "subroutine s\n  use left\n  type(point) :: p\n  p%z = 1.0\nend subroutine\n");
    const auto r = compile("user.f90");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("line 4"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("rzq1742"), std::string::npos) << r.output;
    // Another module's type of the name and components is another type.
    write("other.f90", "module other\n  type point\n    real :: x, y\n  end type\ncontains\n"
                       "  subroutine shift(p)\n    type(point) :: p\n    p%x = 1.0\n  end subroutine\nend module\n");
    ASSERT_EQ(compile("other.f90").status, 0);
    write("user.f90",
          "subroutine s\n  use right\n  use other\n  type(point) :: p\n  type(spot) :: q\n"
          "  call shift(p)\n  call shift(q)\n  q = p\n  p = q\nend subroutine\n");
    const auto d = compile("user.f90");
    EXPECT_EQ(d.status, 1) << d.output;
    EXPECT_EQ(d.output.find("line 6"), std::string::npos) << d.output;
    EXPECT_NE(d.output.find("rzq2529i-s  \"user.f90\", line 7: An actual argument of shift"), std::string::npos)
        << d.output;
    EXPECT_NE(d.output.find("rzq2316i-s  \"user.f90\", line 8, column 3"), std::string::npos) << d.output;
    EXPECT_NE(d.output.find("rzq2316i-s  \"user.f90\", line 9, column 3"), std::string::npos) << d.output;
}

// Derived-type constants with an array component of derived type, and
// named-constant arrays of derived type, are written as runs of a count and
// a structure. Runs that do not fill the shape, bytes cut short or left over,
// and the empty value of an older writer refuse a USE that sees the
// constant, never a crash; a USE that does not see it is not refused.
TEST_F(ModuleFileRun, StructureArrayConstantsThatDoNotFitAreRefused) {
    write("tau.f90",
          "module tau\n  type pair\n    integer :: a, b\n  end type\n  type holder\n    type(pair) :: p(2)\n"
          "  end type\n  type(holder), parameter :: h = holder((/ pair(1, 2), pair(0, 0) /))\n"
          "  type(pair), parameter :: t(3) = (/ pair(1, 2), pair(3, 4), pair(5, 6) /)\n"
          "  integer, parameter :: k = 3\nend module\n");
    ASSERT_EQ(compile("tau.f90").status, 0);
    const auto good = rzq::modfile::read_file((dir_ / "tau.mod").string());
    ASSERT_EQ(good.error, rzq::modfile::ReadError::kNone);
    auto place = [&](const char* name) {
        const auto at = std::find_if(good.image.entities.begin(), good.image.entities.end(),
                                     [&](const rzq::modfile::Entity& e) { return e.object.name == name; });
        EXPECT_NE(at, good.image.entities.end()) << name;
        return static_cast<std::size_t>(at - good.image.entities.begin());
    };
    const std::size_t h = place("H"), t = place("T");
    // Runs of a u32 count and a pair's two words.
    auto runs = [](const std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>>& list) {
        std::vector<std::uint8_t> out;
        auto word = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        for (const auto& [count, values] : list) {
            word(count);
            for (std::uint32_t v : values) word(v);
        }
        return out;
    };
    ASSERT_EQ(good.image.entities[t].value, runs({{1, {1, 2}}, {1, {3, 4}}, {1, {5, 6}}}));
    ASSERT_EQ(good.image.entities[h].value, runs({{1, {1, 2}}, {1, {0, 0}}}));
    write("user.f90",
          "subroutine s\n  use tau\n  integer :: n(3)\n  n = t%b + h%p(2)%a\n  print *, n, t(2), h\nend subroutine\n");
    EXPECT_EQ(compile("user.f90").status, 0);
    write("other.f90", "subroutine s\n  use tau, only: k, pair\n  type(pair) :: v\n  v%a = k\nend subroutine\n");
    std::vector<std::uint8_t> cut = good.image.entities[t].value, over = cut;
    cut.pop_back();
    over.push_back(0);
    const struct {
        std::size_t entity;
        std::vector<std::uint8_t> bytes;
    } spoils[] = {
        {t, {}},  // an older writer's
        {t, cut},
        {t, over},
        {t, runs({{2, {1, 2}}, {2, {3, 4}}})},  // four elements for three
        {t, runs({{0, {1, 2}}, {3, {3, 4}}})},  // a run of none
        {t, runs({{1, {1, 2}}, {1, {3, 4}}})},  // two for three
        {h, {}},
        {h, runs({{3, {1, 2}}})},
        {h, runs({{1, {1, 2}}, {1, {0, 0}}, {1, {0, 0}}})},
        {h, runs({{2, {1}}})},
    };
    for (const auto& spoil : spoils) {
        rzq::modfile::Image spoilt = good.image;
        spoilt.entities[spoil.entity].value = spoil.bytes;
        ASSERT_TRUE(rzq::modfile::write_file((dir_ / "tau.mod").string(), spoilt));
        const auto r = compile("user.f90");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("rzq1742i-s  \"user.f90\", line 2: The module tau cannot be used"), std::string::npos)
            << r.output;
        EXPECT_EQ(r.signal, 0);
        const auto other = compile("other.f90");
        EXPECT_EQ(other.status, 0) << other.output;
    }
}

// Components of derived type initialised by structure constructors are
// written as a structure's bytes (an array's as runs of a count and a
// structure); bytes that do not fit their type refuse the USE.
TEST_F(ModuleFileRun, StructureComponentDefaultsReachUsers) {
    write("sigma.f90",
          "module sigma\n  type pair\n    integer :: a, b\n  end type\n  type box\n"
          "    type(pair) :: p = pair(1, 2)\n    type(pair) :: q(2) = (/ pair(3, 4), pair(5, 6) /)\n"
          "    type(pair) :: r(2) = pair(7, 8)\n  end type\nend module\n");
    ASSERT_EQ(compile("sigma.f90").status, 0);
    const auto good = rzq::modfile::read_file((dir_ / "sigma.mod").string());
    ASSERT_EQ(good.error, rzq::modfile::ReadError::kNone);
    const auto at = std::find_if(good.image.entities.begin(), good.image.entities.end(),
                                 [](const rzq::modfile::Entity& e) { return e.object.name == "BOX"; });
    ASSERT_NE(at, good.image.entities.end());
    const std::size_t box = static_cast<std::size_t>(at - good.image.entities.begin());
    EXPECT_EQ(at->object.flags & rzq::modfile::entity_flag::kInitialUnwritten, 0u);
    auto words = [](const std::vector<std::uint32_t>& list) {
        std::vector<std::uint8_t> out;
        for (std::uint32_t v : list)
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return out;
    };
    namespace flag = rzq::modfile::entity_flag;
    const struct {
        std::uint32_t flags;
        std::vector<std::uint8_t> bytes;
    } members[] = {
        {flag::kInitialValue, words({1, 2})},
        {flag::kInitialValue | flag::kInitialRuns, words({1, 3, 4, 1, 5, 6})},
        {flag::kInitialValue, words({7, 8})},  // one structure for every element
    };
    ASSERT_EQ(at->members.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(at->members[i].flags & (flag::kInitialValue | flag::kInitialRuns), members[i].flags) << i;
        EXPECT_EQ(at->members[i].value, members[i].bytes) << i;
    }
    write("user.f90", "subroutine s\n  use sigma\n  type(box) :: b\n  print *, b%p%a, b%q(2)%b, b%r(1)\nend subroutine\n");
    const auto r = compile("user.f90");
    EXPECT_EQ(r.status, 0) << r.output;
    const struct {
        std::size_t member;
        std::uint32_t flags;
        std::vector<std::uint8_t> bytes;
    } spoils[] = {
        {0, flag::kInitialValue, words({1})},
        {0, flag::kInitialValue, words({1, 2, 3})},
        {1, flag::kInitialValue | flag::kInitialRuns, words({1, 3, 4})},     // one element for two
        {1, flag::kInitialValue | flag::kInitialRuns, words({3, 3, 4})},     // three for two
        {0, flag::kInitialValue | flag::kInitialRuns, words({1, 1, 2})},     // runs of a scalar
    };
    for (const auto& spoil : spoils) {
        rzq::modfile::Image spoilt = good.image;
        spoilt.entities[box].members[spoil.member].flags =
            (spoilt.entities[box].members[spoil.member].flags & ~(flag::kInitialValue | flag::kInitialRuns)) | spoil.flags;
        spoilt.entities[box].members[spoil.member].value = spoil.bytes;
        ASSERT_TRUE(rzq::modfile::write_file((dir_ / "sigma.mod").string(), spoilt));
        expect_use_refused("sigma");
    }
}

// A generic name from a module resolves to the module's specifics, under
// its own name or a local one; so do its defined operators, with a USE
// without ONLY or ONLY naming them.
TEST_F(ModuleFileRun, GenericNamesFromModulesResolveToTheirSpecifics) {
    write("lambda.f90",
          "module lambda\n  interface twice\n    module procedure twice_i, twice_r\n  end interface\n"
          "contains\n  integer function twice_i(k)\n    integer :: k\n    twice_i = 2 * k\n  end function\n"
          "  real function twice_r(x)\n    real :: x\n    twice_r = 2 * x\n  end function\nend module\n"
          "module mu\n  type pair\n    integer :: a\n  end type\n  interface operator(.plus.)\n"
          "    module procedure plus\n  end interface\ncontains\n  integer function plus(p, q)\n"
          "    type(pair), intent(in) :: p, q\n    plus = p%a + q%a\n  end function\nend module\n");
    ASSERT_EQ(compile("lambda.f90").status, 0);
    expect_use_cases({
        {"use lambda\n  integer :: k\n  real :: x\n  k = twice(2)\n  x = twice(1.5)", false},
        {"use lambda, only: tw => twice\n  real :: x\n  x = tw(1.5) + tw(2)", false},
        {"use mu\n  type(pair) :: p\n  integer :: k\n  k = p .plus. p", false},
        {"use mu, only: pair, operator(.plus.)\n  type(pair) :: p\n  print *, p .plus. p", false},
    });
    write("user.f90", "subroutine s\n  use mu, only: pair\n  type(pair) :: p\n  print *, p .plus. p\nend subroutine\n");
    const auto only = compile("user.f90");
    EXPECT_EQ(only.status, 1) << only.output;  // ONLY without the operator leaves it out
    EXPECT_EQ(only.output.find("rzq1742"), std::string::npos) << only.output;
    // An operator or the assignment the module does not have.
    write("user.f90", "subroutine s\n  use mu, only: operator(.minus.), assignment(=), operator(.plus.)\nend subroutine\n");
    const auto missing = compile("user.f90");
    EXPECT_EQ(missing.status, 1) << missing.output;
    for (const char* text : {"rzq1748i-s  \"user.f90\", line 2: The name OPERATOR(.minus.) is not an entity of the module mu.",
                             "rzq1748i-s  \"user.f90\", line 2: The name ASSIGNMENT(=) is not an entity of the module mu."})
        EXPECT_NE(missing.output.find(text), std::string::npos) << missing.output;
    EXPECT_EQ(missing.output.find("PLUS"), std::string::npos) << missing.output;
    write("user.f90", "subroutine s\n  use lambda\n  print *, twice(.true.)\nend subroutine\n");
    const auto r = compile("user.f90");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("rzq2516i-s  \"user.f90\", line 3"), std::string::npos) << r.output;
}

// A module that would use itself through the modules it uses gets 1369 at
// the USE that closes the cycle.
TEST_F(ModuleFileRun, ModuleReachingItselfThroughOthersIsRefused) {
    write("a.f90", "module a\n  integer :: x\nend module\n");
    write("b.f90", "module b\n  use a\nend module\n");
    write("c.f90", "module c\n  use b\nend module\n");
    for (const char* f : {"a.f90", "b.f90", "c.f90"}) ASSERT_EQ(compile(f).status, 0) << f;
    write("a.f90", "module a\n  use c\n  integer :: x\nend module\n");
    const auto r = compile("a.f90");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("rzq1369i-s  \"a.f90\", line 2: The module a cannot use itself."), std::string::npos)
        << r.output;
    // The same USE in an interface body of the module (a scope with no host).
    write("a.f90", "module a\n  integer :: x\n  interface\n    subroutine e(y)\n      use c\n      integer :: y\n"
                   "    end subroutine\n  end interface\nend module\n");
    const auto body = compile("a.f90");
    EXPECT_EQ(body.status, 1);
    EXPECT_NE(body.output.find("rzq1369i-s  \"a.f90\", line 5: The module a cannot use itself."), std::string::npos)
        << body.output;
}

// Files of one module in several directories: the module directory (of
// -M under -Am, as zt95 passes it) is searched first, then ".", then the
// -I directories in their order.
TEST_F(ModuleFileRun, FirstDirectoryOfTheSearchHoldingTheModuleIsRead) {
    for (const char* place : {"a", "b", "m", "."}) {
        write("alpha.f90", std::string("module alpha\n  integer :: in_") + (*place == '.' ? "here" : place) +
                               "\nend module\n");
        ASSERT_EQ(compile("alpha.f90").status, 0) << place;
        if (*place == '.') continue;
        std::filesystem::create_directories(dir_ / place);
        std::filesystem::rename(dir_ / "alpha.mod", dir_ / place / "alpha.mod");
    }
    const struct {
        std::vector<std::string> options;
        const char* found;
    } cases[] = {
        {{"-I", "a", "-I", "b"}, "here"},
        {{"-Am", "-M", "m", "-I", "a"}, "m"},
    };
    auto expect_found = [&](const std::vector<std::string>& options, const std::string& found) {
        for (const char* wanted : {"here", "a", "b", "m"}) {
            write("user.f90", std::string("program p\n  use alpha, only: in_") + wanted + "\nend program\n");
            const auto r = compile("user.f90", options);
            EXPECT_EQ(r.status, wanted == found ? 0 : 1) << found << " " << wanted << r.output;
        }
    };
    for (const auto& c : cases) expect_found(c.options, c.found);
    std::filesystem::remove(dir_ / "alpha.mod");
    expect_found({"-I", "a", "-I", "b"}, "a");
    expect_found({"-I", "b", "-I", "a"}, "b");
}

// A module written under other options is used with warning 0025 naming
// the options on each side.
TEST_F(ModuleFileRun, OptionsDifferingFromTheModulesAreReported) {
    write("alpha.f90", kModule);
    write("user.f90", "program p\n  use alpha\nend program\n");
    const struct {
        std::vector<std::string> module, user;
        const char* differences;  // null: no message
    } cases[] = {
        {{"-AU"}, {}, "-AU in its module information file."},
        {{"-AA"}, {}, "-AA in its module information file."},
        {{}, {"-AA", "-Ac"}, "-AA -Ac here."},
        {{}, {"-Ac"}, "-Ac here."},
        {{"-X7"}, {"-X9"}, "-X9 here, -X7 in its module information file."},
        {{"-X9"}, {"-X9"}, nullptr},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(compile("alpha.f90", c.module).status, 0);
        const auto r = compile("user.f90", c.user);
        EXPECT_EQ(r.status, 0) << r.output;
        const std::string head = "rzq0025i-w  \"user.f90\", line 2: The module alpha was compiled with other options "
                                 "than this compilation: ";
        if (c.differences) EXPECT_NE(r.output.find(head + c.differences), std::string::npos) << r.output;
        else EXPECT_EQ(r.output.find("rzq0025"), std::string::npos) << r.output;
    }
}

// The module storage puts its widest members first, so that a user's copy
// of it has no misaligned member whatever the declaration order. A POINTER
// or ALLOCATABLE array is its descriptor, aligned as an address whatever its
// type.
TEST_F(ModuleFileRun, ModuleStorageMembersAreAligned) {
    const struct {
        const char* module;
        const char* user;
    } cases[] = {
        {"module mixed\n  character :: c\n  integer(2) :: h\n  double precision :: d(2)\n"
         "  character(len=3) :: t\n  integer :: i\nend module\n",
         "subroutine s\n  use mixed\n  d(1) = i + h\n  c = t\nend subroutine\n"},
        {"module mixed\n  type t\n    character(len=4) :: c\n    real(8) :: x\n  end type\n"
         "  type(t) :: r(3)\n  double precision :: d\n  integer :: i\n  real(8), allocatable :: a(:)\n"
         "  real(8), pointer :: p\nend module\n",
         "subroutine s\n  use mixed\n  r(2)%x = d + i\n  allocate(a(2))\nend subroutine\n"},
    };
    for (const auto& c : cases) {
        write("mixed.f90", c.module);
        ASSERT_EQ(compile("mixed.f90").status, 0);
        write("user.f90", c.user);
        const auto r = compile("user.f90");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("not aligned"), std::string::npos) << c.module << r.output;
    }
}

// A STRUCTURE's UNION and MAP blocks reach the file as marks among its
// fields, and an unnamed nested STRUCTURE as a PRIVATE type of a name no
// source name can be; a module that uses it writes both again.
TEST_F(ModuleFileRun, StructureUnionsKeepTheirBlocksInTheFile) {
    compile_then_drop("blocks.f90",
          "module blocks\n  structure /cell/\n    integer*2 tag\n    union\n      map\n        integer*4 i\n"
          "      end map\n      map\n        structure s\n          integer*1 x(4)\n        end structure\n"
          "        union\n          map\n            integer*1 k\n          end map\n        end union\n"
          "      end map\n    end union\n    real*4 last\n  end structure\nend module\n"
          "module relay\n  use blocks\ncontains\n  subroutine put(v)\n    record /cell/ v\n"
          "    v.s.x(2) = 1\n  end subroutine\nend module\n", "blocks");
    auto file = rzq::modfile::read_file((dir_ / "relay.mod").string());
    ASSERT_EQ(file.error, rzq::modfile::ReadError::kNone);
    const auto& entities = file.image.entities;
    const auto cell = std::find_if(entities.begin(), entities.end(), [](const rzq::modfile::Entity& e) {
        return e.kind == rzq::modfile::RecordKind::kType && strcasecmp(e.object.name.c_str(), "cell") == 0;
    });
    ASSERT_NE(cell, entities.end());
    ASSERT_EQ(cell->members.size(), 5u);  // tag, i, s, k, last
    using namespace rzq::modfile::block_mark;
    const std::vector<std::uint32_t> marks = {word(kUnion, 1),  word(kMap, 1),      word(kEndMap, 2), word(kMap, 2),
                                              word(kUnion, 3),  word(kMap, 3),      word(kEndMap, 4),
                                              word(kEndUnion, 4), word(kEndMap, 4), word(kEndUnion, 4)};
    EXPECT_EQ(cell->specifics, marks);
    const std::uint32_t inner = cell->members[2].type.derived;
    ASSERT_GE(inner, rzq::modfile::first_entity_record);
    const auto& s = entities[inner - rzq::modfile::first_entity_record];
    EXPECT_EQ(s.kind, rzq::modfile::RecordKind::kType);
    EXPECT_EQ(s.object.name.substr(0, 1), "%");
    EXPECT_EQ(s.access, rzq::modfile::Access::kPrivate);
    EXPECT_TRUE(s.specifics.empty());
    write("user.f90", "subroutine u\n  use relay\n  record /cell/ v\n  v.k = 1\n  v.s.x(1) = v.k\n"
                      "  call put(v)\nend subroutine\n");
    const auto r = compile("user.f90");
    EXPECT_EQ(r.status, 0) << r.output;
}

// The padding notes of a module's type come with the module's compilation
// only: its users' declarations of the type get none.
TEST_F(ModuleFileRun, PaddingOfModuleTypesIsNotedAtTheirDefinitionOnly) {
    write("padded.f90",
          "module padded\n  type acc\n    integer :: n = 0\n    real(8) :: s = 0\n    real :: r\n  end type\n"
          "end module\n");
    const auto m = compile("padded.f90");
    ASSERT_EQ(m.status, 0) << m.output;
    EXPECT_NE(m.output.find("rzq2023i-w  \"padded.f90\", line 4"), std::string::npos) << m.output;
    EXPECT_NE(m.output.find("rzq2053i-w  \"padded.f90\", line 2"), std::string::npos) << m.output;
    write("user.f90", "subroutine s\n  use padded\n  type(acc) :: a(2)\n  a(1)%n = 1\nend subroutine\n");
    const auto r = compile("user.f90");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("rzq2023"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("rzq2053"), std::string::npos) << r.output;
}

// A module that uses another carries what it has by USE in its own file:
// its users need only that file, and reach the first module's storage and
// procedures under their home names. Two paths to one entity make one.
TEST_F(ModuleFileRun, UsedModulesReachUsersThroughTheUsingModule) {
    compile_then_drop("chain.f90",
          "module inner\n  integer :: hits(2)\n  integer, parameter :: width = 2\ncontains\n"
          "  subroutine hit(k)\n    integer :: k\n    hits(1) = k\n  end subroutine\nend module\n"
          "module left\n  use inner, only: hits, strike => hit\nend module\n"
          "module right\n  use inner\nend module\n"
          "module inner_again\n  use inner\nend module\n", "inner");
    expect_use_cases({
        {"use left\n  call strike(hits(2))", false},
        {"use left\n  use right\n  call strike(width)\n  call hit(hits(1))", false},
        {"use right\n  use left, only: strike\n  call hit(width)", false},
        {"use left\n  use right, only: other => hits\n  other(1) = 2\n  call strike(hits(1))", false},
        {"use inner_again, only: a => hits, b => hits\n  a(1) = b(2)", false},
    });
}

// The EXTERNAL procedures a module names are written as such, with the
// type the module gives them and their access, and reach its users.
TEST_F(ModuleFileRun, ExternalProceduresReachUsersWithTheirTypes) {
    write("procs.f90",
          "module procs\n  type pair\n    integer :: c\n  end type\n  integer, external :: fg\n"
          "  external gx\n  real(8) gx\n  external sx\n  integer, external, private :: pf\n"
          "  external qx\n  private qx\n  type(pair), external :: tf\nend module\n"
          "module relay\n  use procs, only: again => fg\nend module\n");
    ASSERT_EQ(compile("procs.f90").status, 0);
    namespace mf = rzq::modfile;
    const struct {
        const char* file;
        const char* name;
        mf::Access access;
        std::uint8_t type;
        bool function;
        const char* own;  // the procedure's name when renamed
    } cases[] = {
        {"procs.mod", "FG", mf::Access::kPublic, rzq::il::type::kI4, true, ""},
        {"procs.mod", "GX", mf::Access::kPublic, rzq::il::type::kR8, true, ""},
        {"procs.mod", "SX", mf::Access::kPublic, rzq::il::type::kR4, false, ""},
        {"procs.mod", "PF", mf::Access::kPrivate, rzq::il::type::kI4, true, ""},
        {"procs.mod", "QX", mf::Access::kPrivate, rzq::il::type::kR4, false, ""},
        {"procs.mod", "TF", mf::Access::kPublic, rzq::il::type::kStruct, true, ""},
        {"relay.mod", "AGAIN", mf::Access::kPublic, rzq::il::type::kI4, true, "FG"},
    };
    for (const auto& c : cases) {
        const mf::ReadResult r = mf::read_file((dir_ / c.file).string());
        ASSERT_EQ(r.error, mf::ReadError::kNone) << c.file;
        const auto at = std::find_if(r.image.entities.begin(), r.image.entities.end(),
                                     [&](const mf::Entity& e) { return e.object.name == c.name; });
        ASSERT_NE(at, r.image.entities.end()) << c.name;
        EXPECT_EQ(at->kind, mf::RecordKind::kProcedure) << c.name;
        EXPECT_EQ(at->code, mf::kExternalProcedure) << c.name;
        EXPECT_EQ(at->access, c.access) << c.name;
        EXPECT_EQ(at->object.type.code, c.type) << c.name;
        EXPECT_EQ((at->object.flags & mf::entity_flag::kFunction) != 0, c.function) << c.name;
        EXPECT_EQ(at->home_name, c.own) << c.name;
    }
    expect_use_cases({
        {"use procs\n  type(pair) :: p\n  real(8) :: x\n  call sx(fg(1))\n  x = gx(1d0)\n  p = tf()", false},
        {"use procs, only: f2 => fg\n  integer :: k\n  k = f2(3)\n  call take(f2)", false},
        {"use relay\n  integer :: k\n  k = again(2)", false},
        {"use procs, only: tf\n  print *, tf()", false},
    });
    write("user.f90", "subroutine s\n  use procs, only: pf\nend subroutine\n");
    const auto r = compile("user.f90");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("rzq1749i-s  \"user.f90\", line 2: The name pf is PRIVATE"), std::string::npos) << r.output;
}

// A module's interface bodies, of plain and generic blocks, are written as
// EXTERNAL procedures with their dummies; a module using one passes it on
// under its local name, and two modules that pass on one body give one
// procedure. A body whose interface cannot be made is refused.
// An alternate-return dummy keeps its place among a module procedure's
// dummies, in its own procedure and in an interface body, so that calls
// with label actuals match.
TEST_F(ModuleFileRun, AlternateReturnDummiesKeepTheirPlaces) {
    write("alt.f90",
          "module alt\n  interface\n    subroutine ib(*, k)\n      integer k\n    end subroutine\n  end interface\n"
          "contains\n  subroutine pick(k, *, *)\n    integer k\n    if (k == 1) return 1\n    return 2\n"
          "  end subroutine\nend module\n");
    ASSERT_EQ(compile("alt.f90").status, 0);
    namespace mf = rzq::modfile;
    const mf::ReadResult r = mf::read_file((dir_ / "alt.mod").string());
    ASSERT_EQ(r.error, mf::ReadError::kNone);
    const struct {
        const char* name;
        std::vector<bool> stars;
    } cases[] = {{"PICK", {false, true, true}}, {"IB", {true, false}}};
    for (const auto& c : cases) {
        const auto at = std::find_if(r.image.entities.begin(), r.image.entities.end(),
                                     [&](const mf::Entity& e) { return e.object.name == c.name; });
        ASSERT_NE(at, r.image.entities.end()) << c.name;
        ASSERT_EQ(at->members.size(), c.stars.size()) << c.name;
        for (std::size_t i = 0; i < c.stars.size(); ++i)
            EXPECT_EQ((at->members[i].flags & mf::entity_flag::kAlternateReturn) != 0, c.stars[i]) << c.name << i;
    }
    expect_use_cases({
        {"use alt\n  call pick(1, *10, *20)\n  call ib(*10, 2)\n10 continue\n20 continue", false},
    });
    write("user.f90", "subroutine s\n  use alt\n  call pick(1, *10)\n10 continue\nend subroutine\n");
    EXPECT_NE(compile("user.f90").status, 0);
}

// A dummy procedure is written as one (a function's with its type when it
// has one), so that USE takes the procedure and calls pass procedures.
TEST_F(ModuleFileRun, DummyProceduresReachUsers) {
    write("dps.f90",
          "module dps\ncontains\n  real(8) function ap(f, a)\n    interface\n      real(8) function f(x)\n"
          "        real(8) x\n      end function\n    end interface\n    real(8) a\n    ap = f(a)\n  end function\n"
          "  subroutine ev(s, g)\n    external s\n    real, external :: g\n    call s(g(1.0))\n  end subroutine\n"
          "end module\n");
    ASSERT_EQ(compile("dps.f90").status, 0);
    namespace mf = rzq::modfile;
    const mf::ReadResult r = mf::read_file((dir_ / "dps.mod").string());
    ASSERT_EQ(r.error, mf::ReadError::kNone);
    // function: 1 a function, 0 a subroutine, -1 not known from the declarations.
    const struct {
        const char* procedure;
        std::size_t member;
        int function;
        std::uint8_t type;
    } cases[] = {{"AP", 0, 1, 0}, {"EV", 0, 0, rzq::il::type::kR4}, {"EV", 1, -1, rzq::il::type::kR4}};
    for (const auto& c : cases) {
        const auto at = std::find_if(r.image.entities.begin(), r.image.entities.end(),
                                     [&](const mf::Entity& e) { return e.object.name == c.procedure; });
        ASSERT_NE(at, r.image.entities.end()) << c.procedure;
        ASSERT_GT(at->members.size(), c.member) << c.procedure;
        const mf::Object& d = at->members[c.member];
        EXPECT_TRUE(d.flags & mf::entity_flag::kDummyProcedure) << c.procedure << c.member;
        if (c.function >= 0) {
            EXPECT_EQ((d.flags & mf::entity_flag::kFunction) != 0, c.function == 1) << c.procedure << c.member;
        }
        if (c.type) {
            EXPECT_EQ(d.type.code, c.type) << c.procedure << c.member;
        }
    }
    expect_use_cases({
        {"use dps\n  real(8), external :: h\n  real, external :: q\n  external t\n  real(8) :: y\n"
         "  y = ap(h, 1d0)\n  call ev(t, q)",
         false},
    });
}

TEST_F(ModuleFileRun, InterfaceBodiesReachUsersWithTheirInterfaces) {
    write("bodies.f90",
          "module bodies\n  interface\n    integer function fh(k, by)\n      integer k\n"
          "      integer, optional :: by\n    end function\n"
          "    subroutine sh(a)\n      real a(:)\n    end subroutine\n"
          "    function far(c)\n      character(len=*) :: c\n      integer :: far(len(c))\n    end function\n"
          "    function mid(c, k)\n      character(len=*) :: c\n      integer :: k(2)\n"
          "      integer :: mid(len(c) + k(2))\n    end function\n"
          "  end interface\n"
          "  interface gen\n    integer function gb(k)\n      integer k\n    end function\n  end interface\n"
          "  interface\n    function hid(k)\n      integer k\n    end function\n  end interface\n"
          "  private hid\n  integer :: other = 3\nend module\n"
          "module left\n  use bodies, only: fh, gen\nend module\n"
          "module right\n  use bodies, only: fh, again => fh\nend module\n");
    ASSERT_EQ(compile("bodies.f90").status, 0);
    namespace mf = rzq::modfile;
    const struct {
        const char* file;
        const char* name;
        mf::Access access;
        bool function;
        std::size_t dummies;
        const char* own;  // the procedure's name when renamed
    } cases[] = {
        {"bodies.mod", "FH", mf::Access::kPublic, true, 2, ""},
        {"bodies.mod", "SH", mf::Access::kPublic, false, 1, ""},
        {"bodies.mod", "GB", mf::Access::kPublic, true, 1, ""},
        {"bodies.mod", "HID", mf::Access::kPrivate, true, 1, ""},
        {"left.mod", "GB", mf::Access::kPrivate, true, 1, ""},   // a specific of its generic
        {"right.mod", "AGAIN", mf::Access::kPublic, true, 2, "FH"},
    };
    for (const auto& c : cases) {
        const mf::ReadResult r = mf::read_file((dir_ / c.file).string());
        ASSERT_EQ(r.error, mf::ReadError::kNone) << c.file;
        const auto at = std::find_if(r.image.entities.begin(), r.image.entities.end(),
                                     [&](const mf::Entity& e) { return e.object.name == c.name; });
        ASSERT_NE(at, r.image.entities.end()) << c.file << " " << c.name;
        EXPECT_EQ(at->kind, mf::RecordKind::kProcedure) << c.name;
        EXPECT_EQ(at->code, mf::kExternalProcedure) << c.name;
        EXPECT_TRUE(at->object.flags & mf::entity_flag::kInterfaceBody) << c.name;
        EXPECT_EQ(at->access, c.access) << c.file << " " << c.name;
        EXPECT_EQ((at->object.flags & mf::entity_flag::kFunction) != 0, c.function) << c.name;
        EXPECT_EQ(at->members.size(), c.dummies) << c.name;
        EXPECT_EQ(at->home_name, c.own) << c.name;
    }
    expect_use_cases({
        {"use bodies, only: fh, sh\n  real :: a(2)\n  print *, fh(by=2, k=1), fh(3)\n  call sh(a)", false},
        {"use bodies, only: gen\n  print *, gen(1)", false},
        {"use bodies, only: here => fh\n  print *, here(4)", false},
        {"use left\n  use right\n  print *, fh(1), again(2), gen(3)", false},
        {"use bodies, only: far\n  print *, size(far('abc')), far('de')", false},
        {"use bodies, only: mid\n  print *, size(mid('abc', (/ 1, 2 /)))", false},
        {"use bodies", false},
        {"use bodies, only: other\n  print *, other", false},
    });
    write("user.f90", "subroutine s\n  use bodies, only: fh\n  print *, fh(1, 2, 3)\nend subroutine\n");
    const auto r = compile("user.f90");
    EXPECT_EQ(r.status, 1) << r.output;
}

// With OpenMP on, OMP_LIB is the suite's own module, whatever module of that
// name the current directory holds; without it the name is an ordinary one.
TEST_F(ModuleFileRun, OmpLibIsTheSuitesModuleUnderOpenMp) {
    write("own.f90", "module omp_lib\n  integer :: mine = 1\nend module\n");
    ASSERT_EQ(compile("own.f90").status, 0);
    write("user.f90",
          "program p\n  use omp_lib, only: omp_get_wtime, omp_in_parallel\n  real(8) :: t\n"
          "  t = omp_get_wtime()\n  if (omp_in_parallel()) t = 0\nend program\n");
    auto r = compile("user.f90", {"-Nopenmp"});
    EXPECT_EQ(r.status, 0) << r.output;
    r = compile("user.f90");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("rzq1748i-s  \"user.f90\", line 2: The name omp_get_wtime is not an entity of the module "
                            "omp_lib."),
              std::string::npos)
        << r.output;
}

// Records that no compilation writes, each flag or word a module's
// source could not have given: the USE is refused with 1742, never an
// internal error.
TEST_F(ModuleFileRun, RecordsNoSourceGivesAreRefused) {
    write("tpr.f90",
          "module tpr\n  implicit none\n  type :: pt\n    real :: x = 1.0\n    character(len=4) :: tag = 'none'\n"
          "  end type\n"
          "  integer, allocatable :: al(:)\n  type(pt) :: g\n  namelist /nl/ g\n"
          "  interface operator(.plus.)\n    module procedure add\n  end interface\n"
          "contains\n"
          "  function f(n) result(r)\n    integer, intent(in) :: n\n    real :: r(n + 1)\n    r = 0\n"
          "  end function\n"
          "  function add(a, b) result(r)\n    type(pt), intent(in) :: a, b\n    type(pt) :: r\n"
          "    r%x = a%x + b%x\n  end function\nend module\n");
    ASSERT_EQ(compile("tpr.f90").status, 0);
    auto file = rzq::modfile::read_file((dir_ / "tpr.mod").string());
    ASSERT_EQ(file.error, rzq::modfile::ReadError::kNone);
    const rzq::modfile::Image good = file.image;
    auto entity = [&](rzq::modfile::Image& m, const char* name) -> rzq::modfile::Entity& {
        for (auto& e : m.entities)
            if (strcasecmp(e.object.name.c_str(), name) == 0) return e;
        ADD_FAILURE() << name;
        return m.entities.front();
    };
    write("user.f90",
          "program p\n  use tpr\n  type(pt) :: q\n  allocate (al(2))\n  q = g .plus. g\n"
          "  print *, size(f(2)), q%x\n  write (*, nml=nl)\nend program\n");
    const auto r = compile("user.f90");
    ASSERT_EQ(r.status, 0) << r.output;
    namespace flag = rzq::modfile::entity_flag;
    {
        using namespace rzq::modfile::bound_code;
        rzq::modfile::Image m = good;
        ASSERT_EQ(entity(m, "f").object.dims.at(0).code,
                  (std::vector<std::int64_t>{kConstant, 1, kDummy, 1, kConstant, 1, kAdd}));
    }
    using Spoil = std::function<void(rzq::modfile::Image&)>;
    const std::vector<Spoil> spoils = {
        // THREADPRIVATE storage that is not static.
        [&](rzq::modfile::Image& m) { entity(m, "al").object.flags |= flag::kThreadprivate; },
        // A bound's constant past the default INTEGER kind, either way.
        [&](rzq::modfile::Image& m) { entity(m, "f").object.dims.at(0).code.at(5) = std::int64_t{1} << 31; },
        [&](rzq::modfile::Image& m) { entity(m, "f").object.dims.at(0).code.at(5) = INT64_MIN; },
        // A bound of an OPTIONAL dummy.
        [&](rzq::modfile::Image& m) { entity(m, "f").members.at(0).flags |= flag::kOptional; },
        // A POINTER dummy with INTENT.
        [&](rzq::modfile::Image& m) { entity(m, "add").members.at(0).flags |= flag::kPointer; },
        // A component of assumed length.
        [&](rzq::modfile::Image& m) { entity(m, "pt").members.at(1).flags |= flag::kAssumedLength; },
        // A namelist group object of a type with a POINTER component.
        [&](rzq::modfile::Image& m) { entity(m, "pt").members.at(0).flags |= flag::kPointer; },
    };
    for (const Spoil& spoil : spoils) {
        rzq::modfile::Image spoilt = good;
        spoil(spoilt);
        ASSERT_TRUE(rzq::modfile::write_file((dir_ / "tpr.mod").string(), spoilt));
        expect_use_refused("tpr");
        EXPECT_EQ(compile("user.f90").output.find("rzq0101"), std::string::npos);
    }
}

// A module that now fails leaves no file: an older one of its name goes,
// so that no user reads it.
TEST_F(ModuleFileRun, AFailedModuleTakesItsOlderFileAway) {
    write("grow.f90", "module grow\n  integer :: n = 1\nend module\n");
    ASSERT_EQ(compile("grow.f90").status, 0);
    ASSERT_TRUE(std::filesystem::exists(dir_ / "grow.mod"));
    // Its storage laid out around an EQUIVALENCE adds to no file.
    write("grow.f90",
          "module grow\n  implicit none\n  integer :: n = 1, w(2)\n  equivalence (w(2), n)\n"
          "  real :: k(m)\nend module\n");
    const auto r = compile("grow.f90");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("rzq2018i-s  \"grow.f90\", line 5"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("grow.mod"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "grow.mod"));
    write("user.f90", "program p\n  use grow\n  print *, n\nend program\n");
    EXPECT_NE(compile("user.f90").output.find("rzq1743i"), std::string::npos);
}

}  // namespace
