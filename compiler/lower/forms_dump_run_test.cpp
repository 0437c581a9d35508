// Array constructors, FORALL and WHERE through the built rzq_comp, seen in
// the FE3 dump: which constructors are stored element by element, which
// FORALL assignments go through a temporary, and the masks of ELSEWHERE
// and nested WHERE.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "lower/ffe_dump_fixture.h"

namespace {

class FormsDump : public rzq::testing_support::FfeDumpFixture {
protected:
    std::string dump(const std::string& declarations, const std::string& statements) {
        return dump_program(declarations + "\n" + statements);
    }
    // Calls of the run-time temporary allocation (function code 73, mode 32).
    static int temporaries(const std::string& text) { return count(text, "callpe +none +nil lbd:\\S+ esd:\\S+args:\\d+\\(#0x200049 "); }
};

TEST_F(FormsDump, SmallConstructorsAreStoredElementByElement) {
    const std::string three = dump("integer a(3)", "a = (/ 1, 2, 3 /)");
    EXPECT_EQ(store_offsets(three, "A"), (std::vector<int>{0, 4, 8})) << three;
    EXPECT_EQ(temporaries(three), 0) << three;
    EXPECT_EQ(count(three, "\\bvstore "), 0) << three;
    // Fifty run-time items are expanded, fifty-one go through a temporary.
    for (int n : {50, 51}) {
        SCOPED_TRACE(n);
        std::string items = "k";
        for (int i = 1; i < n; ++i) items += ", k";
        const std::string text = dump("integer a(" + std::to_string(n) + "), k\nk = 7", "a = (/ " + items + " /)");
        EXPECT_EQ(static_cast<int>(store_offsets(text, "A").size()), n == 50 ? 50 : 0) << text;
        EXPECT_EQ(temporaries(text), n == 50 ? 0 : 1) << text;
    }
}

TEST_F(FormsDump, OnlyOverlappingForallAssignmentsUseATemporary) {
    struct Case {
        const char* statement;
        int temporaries;
    } cases[] = {
        {"forall (i = 1:n) a(i) = a(i) + 1", 0},
        {"forall (i = 1:n) a(i) = a(i + 1)", 1},
        {"forall (i = 1:n, j = 1:n) b(i, j) = b(j, i)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const std::string text = dump("integer a(6), b(5, 5), i, j, n\nn = 5\na = 1\nb = 2", c.statement);
        EXPECT_EQ(temporaries(text), c.temporaries) << text;
    }
}

TEST_F(FormsDump, ElsewhereComplementsAndNestedWhereAnds) {
    const std::string elsewhere =
        dump("real a(6), b(6)\na = 1.0", "where (a > 0.0)\nb = 1.0\nelsewhere\nb = 2.0\nend where");
    EXPECT_EQ(count(elsewhere, "\\bvexor +l4 +vtd:\\S+ vtd:\\S+ cnt:\\S+:l4:0x1\\b"), 1) << elsewhere;
    EXPECT_EQ(count(elsewhere, "\\bvand "), 0) << elsewhere;
    const std::string nested =
        dump("real a(6), b(6)\na = 1.0", "where (a > 0.0)\nwhere (a > 2.0) b = 1.0\nb = 2.0\nend where");
    EXPECT_EQ(count(nested, "\\bvand +l4 "), 1) << nested;
    EXPECT_EQ(count(nested, "\\bvexor "), 0) << nested;
}

}  // namespace
