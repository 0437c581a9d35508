// GS scheduling seen from rzq_comp: the "gs=msg" lines of the blocks given
// to the full scheduler, and region limit 0 choosing none.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

class GsSchedulingRun : public rzq::testing_support::CompilerRunFixture {
protected:
    void SetUp() override {
        CompilerRunFixture::SetUp();
        write("t.f90",
              "subroutine s(a, b, n)\n"
              "  integer :: n, i\n"
              "  real(8) :: a(n), b(n)\n"
              "  do i = 1, n\n"
              "    a(i) = a(i) * 3.0d0 + b(i)\n"
              "    b(i) = b(i) - 1.0d0\n"
              "  end do\n"
              "end subroutine\n");
    }
};

TEST_F(GsSchedulingRun, TheLoopBlockOfTwoRealArraysIsScheduled) {
    const auto r = run_compiler({"-Free", "-O1", "-Knounroll", "-zgs=msg", "t.f90"});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::size_t at = r.output.find("#### OUD");
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" is scheduled\n", at), std::string::npos) << r.output;
}

// The unrolled body passes the region limit; its statements each stay below it.
TEST_F(GsSchedulingRun, TheUnrolledLoopBodyIsScheduled) {
    const auto r = run_compiler({"-Free", "-O3", "-zmpa=mu", "-zgs=msg", "t.f90"});
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_NE(r.output.find("unrolled 2 times"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" is scheduled\n"), std::string::npos) << r.output;
}

TEST_F(GsSchedulingRun, RegionLimitZeroSchedulesNoBlock) {
    const auto r = run_compiler({"-Free", "-O1", "-zgs=msg", "-zgs=gl0", "t.f90"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("is scheduled"), std::string::npos) << r.output;
}

TEST_F(GsSchedulingRun, UnoptimisedUnitsAreNotScheduled) {
    const auto r = run_compiler({"-Free", "-O0", "-zgs=msg", "t.f90"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("is scheduled"), std::string::npos) << r.output;
}

// The SSE2 rewrite after GS takes the scheduled order.
TEST_F(GsSchedulingRun, UnitsCompiledForSse2AreScheduledToo) {
    const auto r = run_compiler({"-Free", "-O1", "-Knounroll", "-KSSE2", "-zgs=msg", "-nobjout", "t.f90", "t.obj"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("is scheduled"), std::string::npos) << r.output;
}

}  // namespace
