// FRA's values kept on the x87 stack across a loop's blocks or a procedure's,
// seen from rzq_comp: the "-zfra=d" list of each region's values and the
// dump after FRA.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

class FraGlobalsRun : public rzq::testing_support::CompilerRunFixture {
protected:
    void SetUp() override {
        CompilerRunFixture::SetUp();
        // Under -Keval the unrolled sum keeps a partial sum in a register.
        write("t.f90",
              "subroutine dsum(a, n, r)\n"
              "  integer :: n, i\n"
              "  real(8) :: a(n), r, s\n"
              "  s = 0\n"
              "  do i = 1, n\n"
              "    s = s + a(i)\n"
              "  end do\n"
              "  r = s\n"
              "end subroutine\n");
    }
};

TEST_F(FraGlobalsRun, TheUnrolledSumsPartialResultStaysOnTheStack) {
    const auto r = run_compiler({"-Free", "-O3", "-Keval", "-zfra=d", "t.f90"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(" global : \n"), std::string::npos) << r.output;
}

// Without -Keval: the product of the two dummies, computed ahead of the
// loop, is read in each round; the loop's way out, which the test in front
// of the loop enters too, gets a block that stores it.
TEST_F(FraGlobalsRun, AValueComputedAheadOfTheLoopStaysOnTheStack) {
    write("u.f90",
          "subroutine axpy(a, b, n, c, d)\n"
          "  integer :: n, i\n"
          "  real(8) :: a(n), b(n), c, d\n"
          "  do i = 1, n\n"
          "    b(i) = b(i) + c * d * a(i)\n"
          "  end do\n"
          "end subroutine\n");
    const auto r = run_compiler({"-Free", "-O3", "-zfra=d", "u.f90"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(" global : \n"), std::string::npos) << r.output;
}

// Load motion (-Kpreex, every REAL load with -zmpa=gf) leaves the loads of
// X(I), Y(I) and S in register values set before the loop and on the back
// edge and read at the loop's head: FRA keeps all three on the stack across
// the loop's blocks, and the SSE2 code keeps them in frame slots.
TEST_F(FraGlobalsRun, LoadsMovedOntoTheBackEdgeStayOnTheStack) {
    write("w.f90",
          "subroutine dot8(x, y, n, s)\n"
          "  integer :: n, i\n"
          "  real(8) :: x(n), y(n), s\n"
          "  s = 0\n"
          "  do i = 1, n\n"
          "    s = s + x(i) * y(i)\n"
          "  end do\n"
          "end subroutine\n");
    const auto r = run_compiler({"-Free", "-O3", "-Kpreex", "-zmpa=gf", "-zfra=d", "w.f90"});
    ASSERT_EQ(r.status, 0) << r.output;
    const auto global = r.output.find(" global : \n");
    ASSERT_NE(global, std::string::npos) << r.output;
    int values = 0;
    for (auto at = r.output.find("\n  prg(", global); at != std::string::npos; at = r.output.find("\n  prg(", at + 1))
        ++values;
    EXPECT_EQ(values, 3) << r.output;
    const auto sse2 = run_compiler({"-Free", "-O3", "-KSSE2", "-Kpreex", "-zmpa=gf", "w.f90"});
    EXPECT_EQ(sse2.status, 0) << sse2.output;
}

// A function without loops: SIGN's constant, loaded ahead of the branch, is
// negated in the block the branch skips and stored in the block after it.
// Kept on the stack, it leaves the negating block no frame temporary
// (with -zfra=a, which keeps nothing across blocks, the block reads and
// writes one).
TEST_F(FraGlobalsRun, AProcedureWithoutLoopsKeepsItsValueOnTheStack) {
    write("v.f90",
          "double precision function sd(y)\n"
          "  double precision :: y\n"
          "  sd = sign(2.0d0, y)\n"
          "end function sd\n");
    const struct {
        const char* letters;
        bool kept;
    } rows[] = {{"-zfra=d", true}, {"-zfra=a", false}};
    for (const auto& row : rows) {
        const auto r = run_compiler({"-Free", "-O3", "-zdump=fra", row.letters, "v.f90"});
        ASSERT_EQ(r.status, 0) << r.output;
        const std::size_t at = r.output.find(" umin ");
        ASSERT_NE(at, std::string::npos) << r.output;
        const std::size_t start = r.output.rfind(";  oud:", at), end = r.output.find(";  oud:", at);
        ASSERT_NE(start, std::string::npos) << r.output;
        const std::string block = r.output.substr(start, end - start);
        EXPECT_EQ(block.find("ted:") == std::string::npos, row.kept) << row.letters << "\n" << block;
    }
}

TEST_F(FraGlobalsRun, UnoptimisedUnitsKeepNoValuesAcrossBlocks) {
    const auto r = run_compiler({"-Free", "-O0", "-zfra=d", "t.f90"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find(" global : "), std::string::npos) << r.output;
}

}  // namespace
