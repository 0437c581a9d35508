// FORMAT statements and constant formats through rzq_comp: the FORMAT
// checker's messages at their statements.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace rzq::decl {
namespace {

class FormatRun : public rzq::testing_support::CompilerRunFixture {
public:
    std::string compile(const std::string& source) {
        write("t.f90", source);
        return run_compiler({"-Free", "t.f90"}).output;
    }
};

TEST_F(FormatRun, CheckerMessagesAtTheirStatements) {
    struct Case {
        const char* source;
        const char* expected;   // a text the output holds; null: no message at all
        const char* absent;     // a text it must not hold, or null
    } cases[] = {
        {"100 format (i4, f8.2)\nn = 1\nprint 100, n, 2.0\nend\n", nullptr, nullptr},
        {"n = 1\nprint '(i256)', n\nend\n", "rzq1567i-s  \"t.f90\", line 2: The width of the I", nullptr},
        {"n = 1\nwrite (6, '(i5') n\nend\n", "rzq1508i-s  \"t.f90\", line 2", nullptr},
        {"100 format (i5\nend\n", "rzq1508i-s  \"t.f90\", line 1", nullptr},
        {"100 format (*i5)\nend\n", "rzq1511i-s  \"t.f90\", line 1: The character *", "rzq1040"},
        {"100 format (ic5)\nend\n", "rzq1511i-s  \"t.f90\", line 1: The character C", "rzq1040"},
        {"format (i256)\nend\n", "rzq1567i-s  \"t.f90\", line 1", nullptr},
        {"format (i256)\nend\n", "rzq1304i-w  \"t.f90\", line 1", nullptr},
        // Continued over two lines, checked as one text.
        {"100 format (i5, &\n  i256)\nend\n", "rzq1567i-s  \"t.f90\", line 1", nullptr},
        // Narrow fields: output statements only.
        {"print '(f5.3)', 1.0\nend\n", "rzq1561i-w  \"t.f90\", line 1", nullptr},
        {"write (6, '(e8.4)') 1.0\nend\n", "rzq1562i-w  \"t.f90\", line 1", nullptr},
        {"read (5, '(f5.3)') x\nend\n", nullptr, nullptr},
        // Named constants and constant expressions are constant formats.
        {"character*(*) f\nparameter (f = '(i256)')\nn = 1\nwrite (6, fmt=f) n\nend\n",
         "rzq1567i-s  \"t.f90\", line 4", nullptr},
        {"n = 1\nprint '(i256' // ')', n\nend\n", "rzq1567i-s  \"t.f90\", line 2", nullptr},
        {"character*8 f\nn = 1\nf = '(i256)'\nwrite (6, f) n\nprint f // ' ', n\nend\n", nullptr, nullptr},
        // Variable format expressions.
        {"n = 5\n10 format (i<n>, ' don''t')\nwrite (6, 10) 42\nend\n", nullptr, nullptr},
        {"n = 5\nwrite (6, '(i<n+1>)') 42\nend\n", nullptr, nullptr},
        {"100 format (i<>)\nend\n", "rzq1572i-s  A variable format expression", nullptr},
        {"n = 1\nprint '(i<>)', n\nend\n", "rzq1572i-s  A variable format expression", nullptr},
        {"100 format (i<n+>)\nend\n", "rzq1572i-s", nullptr},
        {"n = 5\nwrite (6, 10) 1\n10 format (i<n-99999999999999999999>)\nend\n",
         "rzq1100i-s  \"t.f90\", line 3, column 16: The integer constant is outside the range", "rzq0101"},
    };
    for (const Case& c : cases) {
        const std::string out = compile(c.source);
        if (c.expected) {
            EXPECT_NE(out.find(c.expected), std::string::npos) << c.source << out;
        } else {
            EXPECT_EQ(out.find("rzq1"), std::string::npos) << c.source << out;
        }
        if (c.absent) {
            EXPECT_EQ(out.find(c.absent), std::string::npos) << c.source << out;
        }
    }
}

}  // namespace
}  // namespace rzq::decl
