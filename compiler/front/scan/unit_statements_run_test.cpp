// SELECT CASE, WHERE, CALL, unit headers, derived types and statement
// functions through the built rzq_comp: each source's messages by number
// and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class UnitStatementsRun : public rzq::testing_support::CompilerRunFixture {
protected:
    // The (number, line) pairs of the messages for the source in free form.
    std::vector<std::pair<int, int>> messages(const std::string& source) {
        write("t.f90", source);
        const std::string out = run_compiler({"-Free", "t.f90"}).output;
        std::vector<std::pair<int, int>> found;
        const std::regex line(R"(rzq(\d{4})i-[iwsu]  "t\.f90", line (\d+))");
        for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
            found.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
        last_output = out;
        return found;
    }
    std::string last_output;
};

using Found = std::vector<std::pair<int, int>>;

TEST_F(UnitStatementsRun, MessagesAtTheirLines) {
    struct Case {
        const char* source;
        Found expected;
    } const cases[] = {
        // SELECT CASE
        {"program p\ninteger i\nselect case (i)\ncase default\ncase default\nend select\nend\n", {{1126, 5}}},
        {"program p\ninteger i\nselect case (i)\ncase (:1:2)\ncase (1:2:3)\nend select\nend\n",
         {{1116, 4}, {1104, 5}}},
        {"program p\ncase (1)\nend\n", {{1130, 2}}},
        {"program p\ninteger i\nselect case (i)\ncase (1)\nend\n", {{1131, 3}}},
        // WHERE
        {"program p\nlogical m(3)\nwhere (m) call s\nend\n", {{1391, 3}}},
        {"program p\nlogical m(3)\nwhere (m)\ncall s\nend where\nend\n", {{1391, 4}}},
        {"program p\nelsewhere\nend\n", {{1392, 2}}},
        {"program p\nlogical m(3)\nwhere (m)\nelsewhere\nelsewhere (m)\nend where\nend\n", {{1389, 5}}},
        {"program p\nlogical m(3)\nwhere (m)\nend\n", {{1390, 3}}},
        {"program p\nlogical m(3)\nreal a(3), b(3)\nwhere (m) a = b\nwhere (m)\na = b\nelsewhere\nend where\nend\n",
         {}},
        // CALL
        {"program p\ncall s(*10, &20)\n10 continue\n20 continue\nend\n", {{1040, 2}}},
        {"program p\ncall s(x\nend\n", {{1034, 2}}},
        // (FE2 then wants an explicit interface for the keyword: 2525)
        {"program p\ncall s(x, 2*y, k=3)\ncall s(%val(n))\ncall s()\nend\n", {{2525, 2}}},
        // headers
        {"recursive elemental subroutine s\nend\n", {{1655, 1}}},
        {"block data init, x\nend\n", {{1121, 1}}},
        {"block data 10\nend\n", {{1333, 1}}},
        {"block data\nend\n", {}},
        // unit start
        {"program p\ncall s\ncontains\nsubroutine s\nend subroutine\nend\n", {}},
        {"character(kind=2) function h()\nend\n", {{1326, 1}}},
        {"character(len=3, len=4) function h()\nend\n", {{1326, 1}}},
        {"character(5, 1) function h()\nend\n", {}},
        {"real(4 :) function h()\nh = 1\nend\n", {{1326, 1}}},
        {"module m\ncontains\ninteger(2, 1) function h()\nh = 1\nend function\nend module\n", {{1326, 3}}},
        {"real(kind=8) function h()\nh = 1\nend\n", {}},
        // a construct name is no operand, nor a function
        {"program p\nreal r(3)\nsum: do k = 1, 2\nend do sum\nt = sum(r)\nend\n", {{1721, 5}}},
        {"program p\nouter: do k = 1, 2\nend do outer\nt = outer + 1\nend\n", {{1721, 4}}},
        // interface bodies named like the host's result, unit or contained procedure
        {"function f()\ninterface\nfunction f()\nend function\nend interface\nend\n", {{1782, 3}}},
        {"function f() result(r)\ninterface\nsubroutine r\nend subroutine\nend interface\nend\n", {{1782, 3}}},
        {"program p\ninterface\nsubroutine p\nend subroutine\nend interface\nend\n", {{1710, 3}}},
        {"module m\ninterface\nfunction m()\nend function\nend interface\nend module\n", {{1725, 3}}},
        {"subroutine s(g)\ninterface\nfunction g()\nend function\nend interface\nend\n", {}},
        {"subroutine h(x)\ninterface\nsubroutine h(y)\nend subroutine\nend interface\nend\n", {{1711, 3}}},
        {"subroutine h\ninterface\nfunction h()\nend function\nend interface\nend\n", {{1711, 3}}},
        {"function h() result(r)\ninterface\nfunction h()\nend function\nend interface\nr = 1\nend\n", {{1712, 3}}},
        {"subroutine h\ninterface\nsubroutine g\nend subroutine\nend interface\ncall g\nend\n", {}},
        // derived types
        {"program p\ntype t\nend type\nend\n", {{1600, 2}}},
        {"program p\ntype t\nend type u\nend\n", {{1600, 2}, {1499, 3}}},
        {"program p\ntype :: real\nend\n", {{1174, 2}}},
        {"program p\ntype t\nx = 1\nend type\nend\n", {{1600, 2}, {1401, 3}}},
        {"program p\ntype(undef) x\ntype undef\nend type\nend\n", {{1498, 2}, {1600, 3}}},
        // statement functions
        {"program p\nf(x,x) = x\nend\n", {{1330, 2}}},
        {"module m\nf(x,y) = x+y\nend\n", {{1372, 2}}},
        {"program p\nf(x,y) = x+y\nz = f(1.0, 2.0)\nend\n", {}},
    };
    for (const Case& c : cases) {
        Found got = messages(c.source);
        std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_EQ(got, c.expected) << c.source << last_output;
        EXPECT_EQ(last_output.find("rzq0101"), std::string::npos) << c.source << last_output;
    }
}

// Free form under the standard check: a name joined to its keyword.
TEST_F(UnitStatementsRun, BlankAfterTheKeyword) {
    for (const char* source : {"block datainit\nend\n", "programp\nend\n", "program p\ncalls(1)\nend\n",
                               "program p\ntypet\ninteger i\nend type\nend\n",
                               "program p\ninteger i\nselect case (i)\ncasedefault\nend select\nend\n",
                               "program p\ntype t\nend typet\nend\n", "recursivesubroutine s\nend\n",
                               "subroutines\nend\n",
                               // (a REAL mask, 2392, ends the unit before its code)
                               "program p\nreal m(2)\nw: where (m)\nelsewherew\nend where w\nend\n"}) {
        write("t.f90", source);
        const std::string out = run_compiler({"-Free", "-v95s", "t.f90"}).output;
        EXPECT_NE(out.find("rzq3137i-i"), std::string::npos) << source << out;
        const std::string plain = run_compiler({"-Free", "t.f90"}).output;
        EXPECT_EQ(plain.find("rzq3137"), std::string::npos) << source << plain;
    }
}

TEST_F(UnitStatementsRun, InsertsOfTypeMessages) {
    messages("program p\ntype :: real\nend\n");
    EXPECT_NE(last_output.find("rzq1174i-s  \"t.f90\", line 2, column 9: The derived type name REAL"),
              std::string::npos)
        << last_output;
    messages("program p\ntype(undef) x\nend\n");
    EXPECT_NE(last_output.find("The derived type undef is not defined here."), std::string::npos) << last_output;
    messages("program p\ncase (1)\nend\n");
    EXPECT_NE(last_output.find("CASE is not allowed here"), std::string::npos) << last_output;
}

}  // namespace
