// Locals that nothing sets, read as lengths and bounds of substrings and as
// counts of REPEAT: the program is not standard, but every level compiles
// it (at -O3 the hidden lengths of the intrinsic calls were once taken as
// unread, their definitions deleted, and RA stopped with internal error 0x81).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class UndefinedLocalsRun : public rzq::testing_support::CompilerRunFixture {};

TEST_F(UndefinedLocalsRun, ReadsOfALocalNothingSetsCompile) {
    struct Row {
        const char* what;
        const char* source;
    };
    const std::vector<Row> rows = {
        {"a main program",
         "program p\ncharacter(8) :: s\ncharacter(16) :: b\ninteger :: k\ns = 'abcdefgh'\n"
         "b = repeat(s(k:k), k) // adjustr(s(:k))\nprint *, b\nend program\n"},
        {"a dummy's substrings",
         "subroutine e(s)\ncharacter(*) :: s\ninteger :: k\ncharacter(16) :: b\n"
         "b = repeat(s(k:k), k) // adjustr(s(:k))\nprint *, b\nend subroutine\n"},
        {"inside a loop",
         "subroutine e(s, n)\ncharacter(*) :: s\ninteger :: k, n, j\ncharacter(16) :: b\ndo j = 1, n\n"
         "b = adjustl(s(k:)) // repeat('-', k) // trim(s(:k))\nprint *, b\nend do\nend subroutine\n"},
        {"two unset locals in a function",
         "function f(s) result(b)\ncharacter(*) :: s\ninteger :: k, m\ncharacter(16) :: b\n"
         "b = s(k:m) // adjustl(s(m:k)) // repeat(s(:k), m)\nend function\n"},
    };
    for (const Row& row : rows)
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{"-O3"}, {"-O3", "-KSSE2"}, {"-O3", "-zra=new"}, {"-O1"}}) {
            write("t.f90", row.source);
            std::vector<std::string> argv = options;
            argv.insert(argv.end(), {"-Free", "t.f90"});
            const auto r = run_compiler(argv);
            EXPECT_EQ(r.status, 0) << row.what << " " << options.back() << "\n" << r.output;
            EXPECT_EQ(r.output.find("internal error"), std::string::npos) << row.what << "\n" << r.output;
        }
}

}  // namespace
