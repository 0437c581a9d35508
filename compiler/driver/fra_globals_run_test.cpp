// FRA's values kept on the x87 stack across a loop's blocks, seen from
// rzq_comp: the "-zfra=d" list of each loop region's values.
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

TEST_F(FraGlobalsRun, UnoptimisedUnitsKeepNoValuesAcrossBlocks) {
    const auto r = run_compiler({"-Free", "-O0", "-zfra=d", "t.f90"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find(" global : "), std::string::npos) << r.output;
}

}  // namespace
