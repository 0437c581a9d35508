// Statements and expressions through the built rzq_comp.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

class StatementRun : public rzq::testing_support::CompilerRunFixture {
protected:
    rzq::testing_support::CompilerOutcome compile(const std::string& source) {
        write("t.f90", source);
        return run_compiler({"-Free", "t.f90"});
    }
};

TEST_F(StatementRun, PrintAndAssignmentsPass) {
    const auto hello = compile("program p\nprint *, 'hello'\nend\n");
    EXPECT_EQ(hello.status, 0) << hello.output;
    EXPECT_EQ(hello.output.find("rzq"), std::string::npos) << hello.output;
    const auto sums = compile("program p\nreal a, b\na = 1.0\nb = a * 2.0 + a\nprint *, a, b, a .lt. b\nend\n");
    EXPECT_EQ(sums.status, 0) << sums.output;
    EXPECT_EQ(sums.output.find("rzq"), std::string::npos) << sums.output;
}

TEST_F(StatementRun, ExpressionMessages) {
    const auto out = compile("program p\ncharacter*4 c\ni = 1\nprint *, i .eq. c\nend\n");
    EXPECT_NE(out.output.find("rzq2104i-s  \"t.f90\", line 4"), std::string::npos) << out.output;
    EXPECT_EQ(out.status, 1);
    const auto extension = compile("program p\nlogical l1, l2\nl1 = .true.\nl2 = l1 .xor. l1\nend\n");
    EXPECT_NE(extension.output.find("rzq1040i-w  \"t.f90\", line 4"), std::string::npos) << extension.output;
    EXPECT_EQ(extension.status, 0);
}

// A FORALL trip count of constant bounds beyond 64 bits is out of range: its
// arithmetic overflowed.
TEST_F(StatementRun, ForallTripCountBeyondSixtyFourBits) {
    for (const char* triplet : {"-9223372036854775807_8:6", "9223372036854775807_8:-2_8:-1"}) {
        const auto out = compile(std::string("program p\ninteger(8) i\ninteger a(3)\nforall (i = ") + triplet +
                                 ") a(1) = 0\nend\n");
        EXPECT_NE(out.output.find("rzq0540i-s  \"t.f90\", line 4: The constant cannot be converted"),
                  std::string::npos)
            << triplet << out.output;
        EXPECT_EQ(out.status, 1) << triplet;
    }
    const auto ok = compile("program p\ninteger(8) i\ninteger a(3)\nforall (i = 1:3) a(i) = 1\nend\n");
    EXPECT_EQ(ok.output.find("rzq"), std::string::npos) << ok.output;
}

// An ALLOCATE object's bounds are as many as its rank, a component's too.
TEST_F(StatementRun, AllocateBoundsAgainstTheRank) {
    const std::string head = "subroutine s(n)\ntype w\nreal, allocatable :: c(:,:)\nend type\ntype(w) :: t\n"
                             "real, allocatable :: p(:,:)\nreal, pointer :: q(:)\n";
    struct Case {
        const char* statement;
        const char* name;  // null: no message
    } const cases[] = {
        {"allocate(p(n))", "p"},
        {"allocate(q(n), p(2, 3, n))", "p"},
        {"allocate(q(n, 2))", "q"},
        {"allocate(t%c(n))", "c"},
        {"allocate(t%c(n, 1), q(0:n), p(n, n))", nullptr},
    };
    for (const Case& c : cases) {
        const auto out = compile(head + c.statement + "\nend\n");
        EXPECT_EQ(out.output.find("rzq0101"), std::string::npos) << c.statement << out.output;
        if (!c.name) {
            EXPECT_EQ(out.status, 0) << c.statement << out.output;
            continue;
        }
        EXPECT_NE(out.output.find(std::string("rzq1420i-s  \"t.f90\", line 8: The number of bounds of ") + c.name),
                  std::string::npos)
            << c.statement << out.output;
        EXPECT_EQ(out.status, 1) << c.statement;
    }
}

}  // namespace
