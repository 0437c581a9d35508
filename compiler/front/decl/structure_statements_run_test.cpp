// STRUCTURE, UNION, MAP and RECORD, and ENUM blocks, through the built
// rzq_comp: their messages and the programs they accept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class StructureRun : public rzq::testing_support::CompilerRunFixture {
public:
    std::string compile(const std::string& source, std::vector<std::string> options = {}) {
        write("t.f90", source);
        options.insert(options.begin(), "-Free");
        options.push_back("t.f90");
        return run_compiler(options).output;
    }
};

struct Case {
    const char* source;
    std::vector<const char*> expected;   // empty: no message
};

void check(StructureRun& run, const Case* cases, std::size_t count, std::vector<std::string> options = {}) {
    for (std::size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.source);
        const std::string out = run.compile(c.source, options);
        if (c.expected.empty()) {
            EXPECT_EQ(out.find("rzq"), std::string::npos) << out;
        }
        for (const char* e : c.expected) EXPECT_NE(out.find(e), std::string::npos) << e << "\n" << out;
    }
}

TEST_F(StructureRun, StructureMessages) {
    const Case cases[] = {
        // Blocks left open at END STRUCTURE: at the MAP, then at the UNION.
        {"program p\nstructure /s/\nunion\nmap\ninteger i\nend structure\nend\n",
         {"rzq1421i-s  \"t.f90\", line 4:", "rzq1422i-s  \"t.f90\", line 3:"}},
        {"program p\nstructure /s/\ninteger i\nend structure\nstructure /s/\ninteger j\nend structure\nend\n",
         {"rzq1496i-s  \"t.f90\", line 5, column 12: The derived type s"}},
        {"program p\nrecord /nosuch/ r\nend\n", {"rzq1498i-s  \"t.f90\", line 2, column 9: The derived type nosuch"}},
        {"program p\nrecord nosuch r\nend\n", {"rzq1162i-s  \"t.f90\", line 2, column 8:"}},
        {"program p\nstructure /s/\ninteger i\nend structure\nrecord /s, r\nend\n",
         {"rzq1162i-s  \"t.f90\", line 5, column 10:"}},
        {"program p\nstructure s\ninteger i\nend structure\nend\n", {"rzq1162i-s  \"t.f90\", line 2, column 11:"}},
        {"program p\nstructure /s/ x\ninteger i\nend structure\nend\n", {"rzq1121i-s  \"t.f90\", line 2,"}},
        {"program p\nmap\nend\n", {"rzq1130i-s  \"t.f90\", line 2, column 1: MAP is not allowed"}},
        {"program p\nunion\nend\n", {"rzq1130i-s  \"t.f90\", line 2, column 1: UNION is not allowed"}},
        {"program p\nstructure /s/\nend map\nend structure\nend\n", {"rzq1130i-s  \"t.f90\", line 3, column 1: END MAP"}},
        {"program p\nstructure /s/\nend union\nend structure\nend\n", {"rzq1130i-s  \"t.f90\", line 3, column 1: END UNION"}},
        {"program p\nend structure\nend\n", {"rzq1130i-s  \"t.f90\", line 2, column 1: END STRUCTURE"}},
        {"program p\ntype t\nstructure /s/\ninteger i\nend structure\nend type\nend\n",
         {"rzq1130i-s  \"t.f90\", line 3, column 1: STRUCTURE"}},
        // Directly inside a UNION only MAP, END UNION and END STRUCTURE stand.
        {"program p\nstructure /s/\nunion\ninteger i\nend union\nend structure\nend\n", {"rzq1423i-s  \"t.f90\", line 4:"}},
        {"program p\nstructure /s/\nunion\nmap\ninteger, pointer :: q\nend map\nend union\nend structure\nend\n",
         {"rzq1191i-s"}},
        // Open definitions at END.
        {"program p\nstructure /s/\ninteger i\nend\n", {"rzq1424i-s  \"t.f90\", line 2:"}},
        {"program p\nstructure /s/\nunion\nmap\ninteger i\nend\n",
         {"rzq1421i-s  \"t.f90\", line 4:", "rzq1422i-s  \"t.f90\", line 3:", "rzq1424i-s  \"t.f90\", line 2:"}},
        {"program p\ntype t\ninteger i\nend\n", {"rzq1425i-s  \"t.f90\", line 2:"}},
        // A field the structure lacks.
        {"program p\nstructure /s/\ninteger i\nend structure\nrecord /s/ r\nr.k = 1\nend\n", {"rzq1497i-s  \"t.f90\", line 6, column 3:"}},
        // Accepted: nested structures named and unnamed, RECORD groups,
        // PARAMETER inside a STRUCTURE, a STRUCTURE without fields.
        {"program p\nstructure /a/\ninteger i\nstructure /b/ f, g(2)\nreal x\nend structure\n"
         "structure h\ninteger k\nend structure\nend structure\nstructure /e/\nend structure\n"
         "record /a/ x, y, /b/ z\nx.f.x = 1\ny%g(2)%x = 2\nz.x = x.h.k\nend\n",
         {}},
        {"program p\nstructure /a/\nparameter (n = 3)\ninteger i(n)\nend structure\nend\n", {}},
        // Operators after a record name stay operators.
        {"program p\nstructure /a/\nlogical eq\nend structure\nrecord /a/ r\nlogical l\ninteger b\nb = 1\n"
         "l = b.eq.1\nr.eq = l\nend\n",
         {}},
    };
    check(*this, cases, std::size(cases));
}

TEST_F(StructureRun, ExtensionsUnderTheStandardCheck) {
    const Case cases[] = {
        {"program p\nstructure /s/\nunion\nmap\ninteger i\nend map\nend union\nend structure\nrecord /s/ r\nend\n",
         {"rzq3100i-i  \"t.f90\", line 2,", "rzq3100i-i  \"t.f90\", line 3,", "rzq3100i-i  \"t.f90\", line 4,",
          "rzq3100i-i  \"t.f90\", line 6,", "rzq3100i-i  \"t.f90\", line 7,", "rzq3100i-i  \"t.f90\", line 8,",
          "rzq3100i-i  \"t.f90\", line 9,"}},
        {"program p\nenum c\nenumerator :: r\nend enum\nend\n", {"rzq3620i-i  \"t.f90\", line 2, column 1:"}},
    };
    check(*this, cases, std::size(cases), {"-v95s"});
}

TEST_F(StructureRun, EnumMessages) {
    const Case cases[] = {
        {"program p\nenumerator red\nend\n", {"rzq1130i-s  \"t.f90\", line 2, column 1: ENUMERATOR"}},
        {"program p\nend enum\nend\n", {"rzq1130i-s  \"t.f90\", line 2, column 1: END ENUM"}},
        {"program p\nenum c\ninteger i\nend enum\nend\n", {"rzq1281i-s  \"t.f90\", line 3:"}},
        {"program p\nenum c\nenumerator r\nend enum d\nend\n", {"rzq1282i-s  \"t.f90\", line 4, column 10: The name d"}},
        {"program p\nenum c\nenumerator r = 3\nend enum\nprint *, r\nend\n",
         {"rzq1283i-s  \"t.f90\", line 3, column 14: The value of the enumerator r"}},
        {"program p\nenum(1) c\nenumerator :: r = 127, s\nend enum\nend\n",
         {"rzq1284i-s  \"t.f90\", line 3, column 24: The value of the enumerator s"}},
        {"program p\nenum c\nenumerator :: r = 'a'\nend enum\nend\n", {"rzq1142i-s  \"t.f90\", line 3: The value of the named constant r"}},
        {"program p\nenum c\nenumerator :: r\nend enum\nenum c\nenumerator :: s\nend enum\nend\n",
         {"rzq1730i-s  \"t.f90\", line 5, column 6: The name c"}},
        {"program p\ninteger r\nenum c\nenumerator :: r\nend enum\nend\n", {"rzq1723i-s  \"t.f90\", line 4,"}},
        {"program p\nenum c\nenumerator :: r,\nend enum\nend\n", {"rzq1110i-s  \"t.f90\", line 3,"}},
        {"program p\nenum c\nenumerator :: r) s\nend enum\nend\n", {"rzq1116i-s  \"t.f90\", line 3, column 16:"}},
        {"program p\nenum c\nenumerator :: r, g = 2.5, b\nend enum\ntype(c) :: x\nx = b\nend\n", {}},
    };
    check(*this, cases, std::size(cases));
}

}  // namespace
