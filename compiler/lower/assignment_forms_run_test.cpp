// Assignment forms through the built rzq_comp, seen in the FE3 dump: which
// structure constructors are stored straight into the variable's
// components, which derived-type copies go component by component rather
// than as one block, and when array elements are addressed ahead of the
// assignment.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "lower/ffe_dump_fixture.h"

namespace {

class AssignmentFormsDump : public rzq::testing_support::FfeDumpFixture {
protected:
    std::string dump(const std::string& types, const std::string& declarations, const std::string& statements,
                     const std::string& option = "-O0") {
        return dump_program(types + "\n" + declarations + "\n" + statements, option);
    }
    // Scalar stores into compiler temporaries.
    static int temporary_stores(const std::string& text) {
        return count(text, "\\bstore +\\w+ +axd:\\S+\\( var:\\S+\\(@\\d+");
    }
    // Block moves into the named variable.
    static int blocks_into(const std::string& text, const std::string& name) {
        return count(text, "\\bcmove +\\w+ +axd:\\S+\\( var:\\S+\\(\"" + name + "\"");
    }
};

const char* const kPoint = "type pt\ninteger :: x\nreal :: y\nend type";

TEST_F(AssignmentFormsDump, ConstructorIsStoredIntoTheComponents) {
    const std::string text = dump(kPoint, "type(pt) :: q\ninteger :: k\nk = 3", "q = pt(k, 1.5)");
    EXPECT_EQ(store_offsets(text, "Q"), (std::vector<int>{0, 4})) << text;
    EXPECT_EQ(temporary_stores(text), 0) << text;
    EXPECT_EQ(blocks_into(text, "Q"), 0) << text;
    // An array element too, its index computed once for both components.
    const std::string element =
        dump(kPoint, "type(pt) :: arr(4)\ninteger :: i, k\ni = 2\nk = 3", "arr(i + 1) = pt(k, 1.5)");
    EXPECT_EQ(count(element, "\\bstore +\\w+ +axd:\\S+\\( var:\\S+\\(\"ARR\"[^)]*\\)/0 1\\)\\+[04] +var:"), 2) << element;
    EXPECT_EQ(temporary_stores(element), 0) << element;
    EXPECT_EQ(blocks_into(element, "ARR"), 0) << element;
    // Intrinsic functions of values that do not read the target.
    const std::string called = dump(kPoint, "type(pt) :: q\ninteger :: k\nreal :: r\nk = -3\nr = 4.0",
                                    "q = pt(max(abs(k), 2), sqrt(r))");
    EXPECT_EQ(store_offsets(called, "Q"), (std::vector<int>{0, 4})) << called;
    EXPECT_EQ(temporary_stores(called), 0) << called;
    // User functions of such values, when no function can reach the target
    // (a local of a unit without internal procedures).
    const std::string user = dump(kPoint, "type(pt) :: q\ninteger :: k\ninteger, external :: f\nreal, external :: g\nk = 3",
                                  "q = pt(f(k), g(f(2)))");
    EXPECT_EQ(store_offsets(user, "Q"), (std::vector<int>{0, 4})) << user;
    EXPECT_EQ(temporary_stores(user), 0) << user;
    EXPECT_EQ(blocks_into(user, "Q"), 0) << user;
}

// An element's array, CHARACTER and COMPLEX components are stored straight
// into the element, its subscript (a function reference) computed once.
TEST_F(AssignmentFormsDump, ElementConstructorOfNonScalarComponentsIsStoredIntoTheElement) {
    const char* const type = "type ar\ninteger :: k\nreal :: r(3)\ncharacter(len=4) :: s\ncomplex :: z\nend type";
    const std::string text = dump(type, "type(ar) :: a(4)\nreal :: v(3)\ninteger :: i, j\ninteger, external :: f\nv = 1.0",
                                  "i = 1\nj = 2\na(f(i)) = ar(j, v, 'ab', (1.0, 2.0))");
    EXPECT_EQ(count(text, "\\b(v?store|cmove) +\\w+ +axd:\\S+\\( var:\\S+\\(@"), 0) << text;
    EXPECT_EQ(count(text, "\\bstore +\\w+ +axd:\\S+\\( var:\\S+\\(\"A\""), 3) << text;
    EXPECT_EQ(count(text, "\\bvstore +\\w+ +axd:\\S+\\( var:\\S+\\(\"A\""), 1) << text;
    EXPECT_EQ(count(text, "\\bcmove +\\w+ +axd:\\S+\\( var:\\S+\\(\"A\""), 1) << text;
    EXPECT_EQ(count(text, "\\bcallpe +i4 +std:\\S+ erd:"), 1) << text;
}

TEST_F(AssignmentFormsDump, ConstructorsThatMayReadOrAliasTheTargetGoThroughATemporary) {
    const struct {
        const char* types;
        const char* declarations;
        const char* statement;
        const char* option;
    } cases[] = {
        {kPoint, "type(pt) :: q", "q = pt(q%x + 1, 2.0)", "-O0"},
        {kPoint, "type(pt) :: q", "q = pt(int(q%y), real(q%x))", "-O0"},
        {kPoint, "type(pt) :: q", "q = pt(abs(q%x), 2.0)", "-O0"},
        {kPoint, "type(pt) :: q\ninteger, external :: f", "q = pt(f(q%x), 2.0)", "-O0"},
        {kPoint, "type(pt) :: q\ninteger, external :: f", "q = pt(f(), 2.0)", "-O0"},
        // A function may read the COMMON block the target is in.
        {"type sq\nsequence\ninteger :: x\nreal :: y\nend type", "type(sq) :: q\ncommon /c/ q\ninteger, external :: f",
         "q = sq(f(1), 2.0)", "-O0"},
        {kPoint, "type(pt), target :: q", "q = pt(1, 2.0)", "-O0"},
        {kPoint, "type(pt) :: q", "q = pt(1, 2.0)", "-Hs"},
        {"type nd\ninteger :: v\ntype(nd), pointer :: nx\nend type", "type(nd) :: q, o", "q = nd(1, o%nx)", "-O0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.statement) + " " + c.option);
        const std::string text = dump(c.types, c.declarations, c.statement, c.option);
        EXPECT_GE(temporary_stores(text), 1) << text;
    }
}

TEST_F(AssignmentFormsDump, SmallStructuresAreCopiedComponentByComponent) {
    const struct {
        int reals;
        const char* option;
        bool by_components;
    } cases[] = {
        {30, "-O0", true},    // 124 bytes
        {31, "-O0", false},   // 128 bytes: one block
        {30, "-Hs", false},   // checks on: one block
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.reals) + " " + c.option);
        const std::string type =
            "type bg\ninteger :: tag\nreal :: r(" + std::to_string(c.reals) + ")\nend type";
        const std::string text = dump(type, "type(bg) :: u, v\nv%tag = 1\nv%r = 2.0", "u = v", c.option);
        // The INTEGER component by a store, the array by a block of its own.
        EXPECT_EQ(store_offsets(text, "U"), c.by_components ? std::vector<int>{0} : std::vector<int>{}) << text;
        EXPECT_EQ(blocks_into(text, "U"), 1) << text;
        EXPECT_EQ(count(text, "\\bcmove .*\\(\"U\"[^)]*\\)/0 1\\)\\+4 "), c.by_components ? 1 : 0) << text;
    }
}

TEST_F(AssignmentFormsDump, ElementsAndComponentsAreCopiedComponentByComponent) {
    // Each side's index is computed once, into a temporary both components use.
    const std::string text = dump(kPoint, "type(pt) :: a(4), b(4)\ninteger :: i, j\ni = 1\nj = 2", "a(i + 1) = b(j)");
    EXPECT_EQ(count(text, "\\bstore +\\w+ +axd:\\S+\\( var:\\S+\\(\"A\"[^)]*\\)/0 1\\)\\+[04] +var:\\S+\\(@"), 2) << text;
    EXPECT_EQ(count(text, "\\bload +\\w+ +std:\\S+ axd:\\S+\\( var:\\S+\\(\"B\"[^)]*\\)/0 1\\)\\+-[48] +var:\\S+\\(@"), 2) << text;
    EXPECT_EQ(blocks_into(text, "A"), 0) << text;
    // A component of the type, in a variable of another.
    const std::string component = dump(std::string(kPoint) + "\ntype sg\ninteger :: tag\ntype(pt) :: a, b\nend type",
                                       "type(sg) :: g", "g%a = g%b");
    EXPECT_EQ(store_offsets(component, "G"), (std::vector<int>{4, 8})) << component;
    EXPECT_EQ(blocks_into(component, "G"), 0) << component;
}

TEST_F(AssignmentFormsDump, EquivalencedStructuresAreCopiedThroughATemporary) {
    // The two may overlap in part: the value is read whole before the target is written.
    const std::string text = dump("type rc\nsequence\ninteger :: a, b\nend type",
                                  "type(rc) :: u, q\ninteger :: c(3)\nequivalence (u, c(1)), (q, c(2))", "q = u");
    EXPECT_EQ(store_offsets(text, "Q"), std::vector<int>{}) << text;
    EXPECT_EQ(count(text, "\\bcmove +\\w+ +axd:\\S+\\( var:\\S+\\(@\\d+.* var:\\S+\\(\"U\""), 1) << text;
    EXPECT_EQ(blocks_into(text, "Q"), 1) << text;
}

// Under the subscript check alone the target's element is addressed (and
// checked) before the source's, also when the source's element is a
// function's argument; with another check on it comes after.
TEST_F(AssignmentFormsDump, SubscriptCheckAloneAddressesTheTargetFirst) {
    for (const char* statement : {"a(i) = b(j) + 1", "a(i) = f(b(j))", "a(i) = 2 * f(b(j)) + abs(b(1))",
                                  "a(i) = max(b(j), 3)", "a(i) = f(f(b(j)))"}) {
        for (const char* option : {"-Hs", "-Hes"}) {
            SCOPED_TRACE(std::string(statement) + " " + option);
            const std::string text = dump("", "integer :: a(5), b(5), i, j\ninteger, external :: f\nb = 1\ni = 2\nj = 4",
                                          statement, option);
            const auto target = text.find("var:", text.find("mult "));
            ASSERT_NE(target, std::string::npos) << text;
            const bool target_first = text.compare(text.find('(', target) + 1, 3, "\"I\"") == 0;
            EXPECT_EQ(target_first, std::string(option) == "-Hs") << text;
        }
    }
}

}  // namespace

