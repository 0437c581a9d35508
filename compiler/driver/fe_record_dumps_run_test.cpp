// The front end's record dumps of the built rzq_comp, selected by the trace
// bits of -KSYSDBG: after FE1 and after FE2, the labelled lines of the unit
// tree (addresses masked).
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

class FeRecordDumps : public rzq::testing_support::CompilerRunFixture {
protected:
    static constexpr const char* kSource =
        "program p\n"
        "  integer :: i\n"
        "  common /c/ j\n"
        "  data i /1/\n"
        "  j = i\n"
        "contains\n"
        "  subroutine s(a)\n"
        "    real :: a\n"
        "    a = 1\n"
        "  end subroutine\n"
        "end program\n";
    // The unit tree's lines of the phase's trace output, addresses masked;
    // the compile unit's routine and constant lines go to `unit_lists`.
    std::string dump_of(const char* mask, const char* source = kSource) {
        write("t.f90", source);
        auto r = run_compiler({"-Free", "-nobjout", std::string("-KSYSDBG(") + mask + ")", "t.f90", "t.obj"});
        EXPECT_EQ(r.status, 0) << r.output;
        std::string lines;
        unit_lists.clear();
        std::regex address("[0-9a-f]{8}");
        std::regex unit_list("^\\|  (CNT|LBD|IND|ERD) :.*");
        std::size_t at = 0;
        while (at < r.output.size()) {
            std::size_t end = r.output.find('\n', at);
            if (end == std::string::npos) end = r.output.size();
            std::string line = r.output.substr(at, end - at);
            if (line.rfind("| ", 0) == 0) {
                std::string masked = std::regex_replace(line, address, "xxxxxxxx") + "\n";
                (std::regex_match(line, unit_list) ? unit_lists : lines) += masked;
            }
            at = end + 1;
        }
        return lines;
    }
    std::string unit_lists;
};

// The unit tree: the main program's links, statements (the contained
// subroutine's among them), variables and COMMON block, then its internal
// subroutine one level deeper.
const char kUnitHead[] =
    "|  (xxxxxxxx) PudLevel:1 Result: NULL\n"
    "| Parent(xxxxxxxx) Child(xxxxxxxx) Next(xxxxxxxx)\n"
    "|  SIB :xxxxxxxx SSN#1 line:1 code:92\n"
    "|  SIB :xxxxxxxx SSN#1 line:2 code:81\n"
    "|  SIB :xxxxxxxx SSN#1 line:3 code:63\n"
    "|  SIB :xxxxxxxx SSN#1 line:4 code:66\n"
    "|  SIB :xxxxxxxx SSN#1 line:5 code:1\n"
    "|  SIB :xxxxxxxx SSN#1 line:6 code:65\n"
    "|  SIB :xxxxxxxx SSN#1 line:7 code:96\n"
    "|  SIB :xxxxxxxx SSN#1 line:8 code:94\n"
    "|  SIB :xxxxxxxx SSN#1 line:9 code:1\n"
    "|  SIB :xxxxxxxx SSN#1 line:10 code:30\n"
    "|  SIB :xxxxxxxx SSN#1 line:11 code:30\n"
    "| var : (xxxxxxxx) J VarLevel:1 TYPE:i4\n"
    "| var : (xxxxxxxx) I VarLevel:1 TYPE:i4\n"
    "|  COM :xxxxxxxx NAME :C\n"
    "|  CME : J\n";
const char kChild[] =
    "| |  (xxxxxxxx) PudLevel:2 Result: NULL\n"
    "| | Parent(xxxxxxxx) Child(xxxxxxxx) Next(xxxxxxxx)\n"
    "| |  SIB :xxxxxxxx SSN#1 line:7 code:96\n"
    "| |  SIB :xxxxxxxx SSN#1 line:8 code:94\n"
    "| |  SIB :xxxxxxxx SSN#1 line:9 code:1\n"
    "| |  SIB :xxxxxxxx SSN#1 line:10 code:30\n"
    "| | var : (xxxxxxxx) A VarLevel:2\n";
const std::string kFe1Tree = std::string(kUnitHead) + kChild;
// After FE2 the DATA statement's item too.
const std::string kFe2Tree = std::string(kUnitHead) + "| | | IVL (xxxxxxxx)\n" + kChild;

TEST_F(FeRecordDumps, Fe1UnitTree) { EXPECT_EQ(dump_of("84000000"), kFe1Tree); }

TEST_F(FeRecordDumps, Fe2UnitTreeWithDataItems) { EXPECT_EQ(dump_of("44000000"), kFe2Tree); }

// Without 0x04000000 or 0x08000000 the phase prints its banner alone.
TEST_F(FeRecordDumps, PhaseBitAloneDumpsNoRecords) { EXPECT_EQ(dump_of("80000000"), ""); }

// After FE2: the EQUIVALENCE set with its objects and the namelist group
// with its members, each one level deeper; the compile unit's constants
// (integers in decimal, a COMPLEX value's words) and run-time routines.
TEST_F(FeRecordDumps, Fe2EquivalenceNamelistAndConstants) {
    std::string tree = dump_of("44000000",
                               "program p\n"
                               "  real :: x, y\n"
                               "  complex :: z\n"
                               "  integer :: n\n"
                               "  equivalence (x, y)\n"
                               "  namelist /nl/ x, z\n"
                               "  z = (1.5, 2.5)\n"
                               "  n = -12345\n"
                               "  write (*, nml=nl)\n"
                               "end program\n");
    const char* expected[] = {
        "|  EQU :xxxxxxxx\n"
        "| |  EQE : X num:0\n"
        "| |  EQE : Y num:0\n",
        "|  NLN :xxxxxxxx NAME :NL\n"
        "| |  NLE : X\n"
        "| |  NLE : Z\n",
    };
    for (const char* e : expected) EXPECT_NE(tree.find(e), std::string::npos) << e << "in\n" << tree;
    // The COMPLEX constant's parts one level deeper.
    EXPECT_NE(unit_lists.find("|  CNT :xxxxxxxx Type:(c8) value:\n"), std::string::npos) << unit_lists;
    EXPECT_NE(tree.find("| |  real CNT :xxxxxxxx value:xxxxxxxx\n| |  imag CNT :xxxxxxxx value:xxxxxxxx\n"),
              std::string::npos)
        << tree;
    EXPECT_NE(unit_lists.find("|  CNT :xxxxxxxx Type:(i4) value:-12345\n"), std::string::npos) << unit_lists;
    EXPECT_NE(unit_lists.find("|  LBD :xxxxxxxx library code:"), std::string::npos) << unit_lists;
}

// After FE3: the unit's blocks, its loop tree (the DO loop one level below
// the root, with its variable and kind), the argument lists of its calls
// and the AAD of the internal subroutine's dummy.
TEST_F(FeRecordDumps, Fe3BlocksLoopsAndArgumentLists) {
    std::string tree = dump_of("24000000",
                               "program p\n"
                               "  integer :: i, k(3)\n"
                               "  do i = 1, 3\n"
                               "    k(i) = i\n"
                               "  end do\n"
                               "  call s(k(2))\n"
                               "contains\n"
                               "  subroutine s(a)\n"
                               "    integer :: a\n"
                               "    a = 1\n"
                               "  end subroutine\n"
                               "end program\n");
    const std::regex patterns[] = {
        std::regex("\\|      OUD :   #1 top:xxxxxxxx  last:xxxxxxxx  gen num:[0-9]+\n"),
        std::regex("\\| \\| Next:\\(xxxxxxxx\\)   Parent:\\(xxxxxxxx\\)   Child:\\(xxxxxxxx\\)\n"
                   "\\| \\|  Loop init OUD:\\(OUD \\(xxxxxxxx\\) #[0-9]+\\)    Loop top OUD:\\(OUD"),
        std::regex("\\| \\|  Do-var:\\(VAR \\(xxxxxxxx\\) I\\) Loop_type : DO nest:1\n"),
        std::regex("\\|  ESD :xxxxxxxx num:[0-9]+\n"),
        std::regex("\\| \\|  AAD :xxxxxxxx num:1\n\\| \\| \\|  AAE :\\(VAR \\(xxxxxxxx\\) A\\)\n"),
    };
    for (const std::regex& p : patterns) EXPECT_TRUE(std::regex_search(tree, p)) << tree;
}

}  // namespace
