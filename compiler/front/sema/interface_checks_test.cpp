// The checks of interface blocks through the built rzq_comp: specifics of
// one generic that cannot be told apart (warning 2278), operator
// interfaces that the intrinsic operation covers (2532) and assignment
// interfaces that intrinsic assignment covers (2547), in the unit and
// from modules.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/compiler_run_fixture.h"
#include "modfile/module_file.h"

namespace {

class InterfaceChecks : public rzq::testing_support::CompilerRunFixture {
protected:
    rzq::testing_support::CompilerOutcome compile(const std::string& name, const std::string& source) {
        write(name, source);
        return run_compiler({"-X9", "-Free", "-nobjout", name, name + ".obj"});
    }
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

// Two module procedures of the generic (subroutines, else LOGICAL
// functions): their dummy declarations.
std::string generic_pair(const std::string& generic, const std::string& first, const std::string& second,
                         bool functions = false) {
    const std::string head = functions ? "logical function" : "subroutine", end = functions ? "function" : "subroutine";
    return "module m\n  interface " + generic + "\n    module procedure f, g\n  end interface\n"
           "  type t\n    real :: x\n  end type\ncontains\n"
           "  " + head + " f(a, b)\n    " + first + "\n  end " + end + "\n"
           "  " + head + " g(a, b)\n    " + second + "\n  end " + end + "\nend module\n";
}

// An operator's interface of one or two dummies of the given declarations.
std::string operator_body(const std::string& op, const std::string& dummies, const std::string& declarations) {
    return "module m\n  type t\n    real :: x\n  end type\n  interface operator(" + op + ")\n"
           "    module procedure o\n  end interface\ncontains\n  logical function o(" + dummies + ")\n    " +
           declarations + "\n    o = .true.\n  end function\nend module\n";
}

TEST_F(InterfaceChecks, SpecificsOfOneGenericMustDifferInTheirArguments) {
    struct Case {
        std::string source;
        const char* message;  // null: none of 2278
    } const cases[] = {
        {generic_pair("pick", "real :: a, b", "real :: a, b"),
         "rzq2278i-w  \"t.f90\", line 2: The specific procedures f and g of pick cannot be told apart"},
        {generic_pair("pick", "real :: a, b", "real :: a, b(:)"), nullptr},
        {generic_pair("pick", "real :: a(:), b", "real :: a(:, :), b"), nullptr},
        {generic_pair("pick", "real :: a, b", "real :: a\n    integer :: b"), nullptr},
        {generic_pair("pick", "type(t) :: a, b", "type(t) :: a\n    real :: b"), nullptr},
        // Differing only in an OPTIONAL dummy both have.
        {generic_pair("pick", "real :: a, b\n    optional :: b", "real :: a\n    integer, optional :: b"),
         "The specific procedures f and g of pick"},
        {generic_pair("assignment(=)", "type(t), intent(out) :: a\n    real, intent(in) :: b",
                      "type(t), intent(out) :: a\n    real, intent(in) :: b"),
         "The specific procedures f and g of ASSIGNMENT(=) cannot"},
        {generic_pair("operator(.cross.)", "type(t), intent(in) :: a, b", "type(t), intent(in) :: a, b", true),
         "The specific procedures f and g of OPERATOR(.CROSS.) cannot"},
        // Interface bodies of a main program; ELEMENTAL against not.
        {"program p\n  interface pick\n    subroutine e1(x)\n      real :: x\n    end subroutine\n"
         "    subroutine e2(y)\n      real :: y\n    end subroutine\n  end interface\nend program\n",
         "rzq2278i-w  \"t.f90\", line 2: The specific procedures e1 and e2 of pick"},
        {"program p\n  interface pick\n    elemental subroutine e1(x)\n      real, intent(in) :: x\n"
         "    end subroutine\n    subroutine e2(y)\n      real :: y\n    end subroutine\n  end interface\n"
         "end program\n",
         nullptr},
    };
    for (const Case& c : cases) {
        const auto r = compile("t.f90", c.source);
        EXPECT_EQ(r.status, 0) << c.source << r.output;
        if (c.message) {
            EXPECT_NE(r.output.find(c.message), std::string::npos) << c.source << r.output;
        } else {
            EXPECT_EQ(r.output.find("rzq2278"), std::string::npos) << c.source << r.output;
        }
    }
}

// A host's generic seen from its contained procedures is reported once;
// a specific the contained procedure adds is compared with the host's.
TEST_F(InterfaceChecks, HostGenericsAreCheckedInTheirHost) {
    const std::string bodies =
        "  interface pick\n    subroutine e1(x)\n      real :: x\n    end subroutine\n"
        "    subroutine e2(y)\n      real :: y\n    end subroutine\n  end interface\n";
    auto r = compile("t.f90", "program p\n" + bodies + "contains\n  subroutine inner\n  end subroutine\nend program\n");
    EXPECT_EQ(count(r.output, "rzq2278i-w"), 1u) << r.output;
    r = compile("t.f90",
                "program p\n  interface pick\n    subroutine e1(x)\n      real :: x\n    end subroutine\n"
                "  end interface\ncontains\n  subroutine inner\n    interface pick\n"
                "      subroutine e3(z)\n        real :: z\n      end subroutine\n    end interface\n"
                "  end subroutine\nend program\n");
    EXPECT_EQ(count(r.output, "rzq2278i-w"), 1u) << r.output;
    EXPECT_NE(r.output.find("The specific procedures e1 and e3 of pick"), std::string::npos) << r.output;
}

TEST_F(InterfaceChecks, OperatorInterfacesMustNotCoverTheIntrinsicOperation) {
    struct Case {
        std::string source;
        bool reported;
    } const cases[] = {
        {operator_body("+", "a, b", "real, intent(in) :: a, b"), true},
        {operator_body("+", "a, b", "real, intent(in) :: a\n    type(t), intent(in) :: b"), false},
        {operator_body("-", "a", "integer, intent(in) :: a"), true},
        {operator_body("+", "a, b", "real, intent(in) :: a(3), b(2, 2)"), false},
        {operator_body(".not.", "a", "logical, intent(in) :: a"), true},
        {operator_body(".not.", "a", "type(t), intent(in) :: a"), false},
        {operator_body("==", "a, b", "character(*), intent(in) :: a, b"), true},
        {operator_body("==", "a, b", "character(*), intent(in) :: a\n    real, intent(in) :: b"), false},
        {operator_body("<", "a, b", "complex, intent(in) :: a, b"), false},
        {operator_body("<", "a, b", "integer, intent(in) :: a\n    real, intent(in) :: b"), true},
        {operator_body(".and.", "a, b", "logical, intent(in) :: a, b"), true},
        {operator_body(".cross.", "a, b", "real, intent(in) :: a, b"), false},
    };
    for (const Case& c : cases) {
        const auto r = compile("t.f90", c.source);
        const bool reported =
            r.output.find("rzq2532i-s  \"t.f90\", line 9: The interface o of an intrinsic operator") != std::string::npos;
        EXPECT_EQ(reported, c.reported) << c.source << r.output;
        EXPECT_EQ(r.status, c.reported ? 1 : 0) << c.source << r.output;
    }
}

// An assignment interface of the two dummies' declarations.
std::string assignment_body(const std::string& declarations) {
    return "module m\n  type t\n    real :: x\n  end type\n  interface assignment(=)\n"
           "    module procedure s\n  end interface\ncontains\n  subroutine s(a, b)\n    " +
           declarations + "\n  end subroutine\nend module\n";
}

TEST_F(InterfaceChecks, AssignmentInterfacesMustNotCoverIntrinsicAssignment) {
    struct Case {
        const char* declarations;
        bool reported;
    } const cases[] = {
        {"integer, intent(out) :: a\n    integer, intent(in) :: b", true},
        {"complex, intent(inout) :: a\n    integer(8), intent(in) :: b", true},
        {"logical, intent(out) :: a\n    logical(1), intent(in) :: b", true},
        {"character(*), intent(out) :: a\n    character(*), intent(in) :: b", true},
        {"real, intent(out) :: a(:)\n    real, intent(in) :: b", true},
        {"real, intent(out) :: a(:, :)\n    real, intent(in) :: b(:, :)", true},
        {"integer, intent(out) :: a\n    integer, intent(in) :: b(:)", false},
        {"real, intent(out) :: a(:)\n    real, intent(in) :: b(:, :)", false},
        {"integer, intent(out) :: a\n    logical, intent(in) :: b", false},
        {"integer, intent(out) :: a\n    character(*), intent(in) :: b", false},
        {"type(t), intent(out) :: a\n    real, intent(in) :: b", false},
    };
    for (const Case& c : cases) {
        const std::string source = assignment_body(c.declarations);
        const auto r = compile("t.f90", source);
        const bool reported =
            r.output.find("rzq2547i-s  \"t.f90\", line 9: The assignment interface s takes a variable and a value") !=
            std::string::npos;
        EXPECT_EQ(reported, c.reported) << source << r.output;
        EXPECT_EQ(r.status, c.reported ? 1 : 0) << source << r.output;
    }
}

// Specifics that two modules give one generic, operator or assignment are
// compared in their user, at the USE that made the block (a module file
// keeps the names of its procedures in upper case; messages show them in
// lower case, as other imported names).
TEST_F(InterfaceChecks, InterfacesFromModulesAreChecked) {
    const auto modules = compile(
        "m.f90",
        "module base\n  type t\n    real :: x\n  end type\nend module\n"
        "module one\n  use base\n  interface pick\n    module procedure f\n  end interface\n"
        "  interface operator(.cross.)\n    module procedure c\n  end interface\ncontains\n"
        "  subroutine f(a)\n    real :: a\n  end subroutine\n"
        "  real function c(a, b)\n    type(t), intent(in) :: a, b\n    c = 1\n  end function\nend module\n"
        "module two\n  use base\n  interface pick\n    module procedure g, gi\n  end interface\n"
        "  interface operator(.cross.)\n    module procedure d\n  end interface\ncontains\n"
        "  subroutine g(b)\n    real :: b\n  end subroutine\n  subroutine gi(k)\n    integer :: k\n  end subroutine\n"
        "  real function d(p, q)\n    type(t), intent(in) :: p, q\n    d = 2\n  end function\nend module\n");
    ASSERT_EQ(modules.status, 0) << modules.output;
    auto r = compile("u.f90", "program p\n  use one\n  use two\nend program\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("rzq2278i-w  \"u.f90\", line 2: The specific procedures f and g of pick"),
              std::string::npos) << r.output;
    EXPECT_NE(r.output.find("rzq2278i-w  \"u.f90\", line 2: The specific procedures c and d of OPERATOR(.CROSS.)"),
              std::string::npos) << r.output;
    EXPECT_EQ(count(r.output, "rzq2278i-w"), 2u) << r.output;
    // One module's specifics alone, and one specific reached twice, are fine.
    r = compile("u.f90", "program p\n  use two\n  use two, only: pick\nend program\n");
    EXPECT_EQ(r.status, 0) << r.output;
    // A local interface body against a module's specific.
    r = compile("u.f90", "subroutine s\n  use one, only: pick\n  interface pick\n    subroutine h(z)\n"
                         "      real :: z\n    end subroutine\n  end interface\nend subroutine\n");
    EXPECT_NE(r.output.find("rzq2278i-w  \"u.f90\", line 3: The specific procedures f and h of pick"),
              std::string::npos) << r.output;
}

// An operator interface a module file gives over two REALs (a file no
// compilation of ours writes) is refused in its user.
TEST_F(InterfaceChecks, OperatorInterfaceFromAModuleFileIsChecked) {
    ASSERT_EQ(compile("m.f90", "module plus\n  type t\n    real :: x\n  end type\n  interface operator(+)\n"
                               "    module procedure add\n  end interface\ncontains\n"
                               "  real function add(a, b)\n    real, intent(in) :: a\n    type(t), intent(in) :: b\n"
                               "    add = a + b%x\n  end function\nend module\n")
                  .status,
              0);
    const std::string path = (dir_ / "plus.mod").string();
    rzq::modfile::ReadResult read = rzq::modfile::read_file(path);
    ASSERT_EQ(read.error, rzq::modfile::ReadError::kNone);
    bool changed = false;
    for (rzq::modfile::Entity& e : read.image.entities)
        if (e.kind == rzq::modfile::RecordKind::kProcedure && e.members.size() == 2) {
            e.members[1] = e.members[0];
            e.members[1].name = "B";
            changed = true;
        }
    ASSERT_TRUE(changed);
    ASSERT_TRUE(rzq::modfile::write_file(path, read.image));
    const auto r = compile("u.f90", "program p\n  use plus\nend program\n");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("rzq2532i-s  \"u.f90\", line 2: The interface add of an intrinsic operator"),
              std::string::npos) << r.output;
}

}  // namespace
