// CALL statements, intrinsic subroutines, statement functions and pointer
// assignments through the built rzq_comp.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

class CallRun : public rzq::testing_support::CompilerRunFixture {
protected:
    rzq::testing_support::CompilerOutcome compile(const std::string& source, const std::string& level = "") {
        write("t.f90", source);
        if (level.empty()) return run_compiler({"-Free", "t.f90"});
        return run_compiler({"-Free", level, "t.f90"});
    }
    static bool has(const rzq::testing_support::CompilerOutcome& o, const std::string& text) {
        return o.output.find(text) != std::string::npos;
    }
};

TEST_F(CallRun, CalledProcedures) {
    const auto fine = compile(
        "subroutine s(x, a, n)\ninteger n\nreal x, a(n)\nx = a(1)\nend\n"
        "recursive subroutine r(x)\ncall r(x)\nend\n"
        "program p\nreal x, a(10)\ncall s(x, a, 10)\ncall t(x)\ncontains\nsubroutine t(y)\nreal y\ny = 2.0\n"
        "end subroutine\nend\n");
    EXPECT_EQ(fine.status, 0) << fine.output;
    EXPECT_FALSE(has(fine, "rzq2")) << fine.output;
    const auto self = compile("subroutine s\ncall s\nend\n");
    EXPECT_TRUE(has(self, "rzq2230i-s  \"t.f90\", line 2")) << self.output;
    EXPECT_EQ(self.status, 1);
    const auto keyword = compile("program p\ncall u(x=1)\nend\n");
    EXPECT_TRUE(has(keyword, "rzq2525i-s  \"t.f90\", line 2")) << keyword.output;
}

TEST_F(CallRun, IntrinsicSubroutines) {
    const auto date = compile("program p\ncharacter(6) d\ncall date_and_time(d)\nend\n", "-X9");
    EXPECT_TRUE(has(date, "rzq2374i-w  \"t.f90\", line 3")) << date.output;
    EXPECT_EQ(date.status, 0) << date.output;
    const auto bits = compile("program p\ninteger i, j\ncall mvbits(i, 30, 4, j, 0)\nend\n", "-X9");
    EXPECT_TRUE(has(bits, "rzq2381i-s  \"t.f90\", line 3")) << bits.output;
    const auto pure = compile("pure subroutine q(t)\nreal, intent(out) :: t\ncall cpu_time(t)\nend\n", "-X9");
    EXPECT_TRUE(has(pure, "rzq2544i-s  \"t.f90\", line 3")) << pure.output;
}

TEST_F(CallRun, StatementFunctionsAndPointers) {
    const auto f = compile("program p\nreal f, y\nf(x) = x + 1.0\ny = f(1.0, 2.0)\ny = f(1)\nend\n");
    EXPECT_TRUE(has(f, "rzq2208i-s  \"t.f90\", line 4")) << f.output;
    EXPECT_TRUE(has(f, "rzq2205i-w  \"t.f90\", line 5")) << f.output;
    const auto p = compile("program p\nreal, pointer :: q\nreal, target :: x\nreal y\nq => (x)\nq => y\nq => x\nend\n");
    EXPECT_TRUE(has(p, "rzq2395i-s  \"t.f90\", line 5")) << p.output;
    EXPECT_TRUE(has(p, "rzq2395i-s  \"t.f90\", line 6")) << p.output;
    EXPECT_FALSE(has(p, "line 7")) << p.output;
}

}  // namespace
