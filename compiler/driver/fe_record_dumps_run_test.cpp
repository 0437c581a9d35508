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
    // The dump lines of the phase's trace output, addresses masked.
    std::string dump_of(const char* mask) {
        write("t.f90",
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
              "end program\n");
        auto r = run_compiler({"-Free", "-nobjout", std::string("-KSYSDBG(") + mask + ")", "t.f90", "t.obj"});
        EXPECT_EQ(r.status, 0) << r.output;
        std::string lines;
        std::regex address("[0-9a-f]{8}");
        std::size_t at = 0;
        while (at < r.output.size()) {
            std::size_t end = r.output.find('\n', at);
            if (end == std::string::npos) end = r.output.size();
            std::string line = r.output.substr(at, end - at);
            if (line.rfind("| ", 0) == 0) lines += std::regex_replace(line, address, "xxxxxxxx") + "\n";
            at = end + 1;
        }
        return lines;
    }
};

// The unit tree: the main program's links, variables and COMMON block, then
// its internal subroutine one level deeper.
const char kUnitHead[] =
    "|  (xxxxxxxx) PudLevel:1 Result: NULL\n"
    "| Parent(xxxxxxxx) Child(xxxxxxxx) Next(xxxxxxxx)\n"
    "| var : (xxxxxxxx) J VarLevel:1 TYPE:i4\n"
    "| var : (xxxxxxxx) I VarLevel:1 TYPE:i4\n"
    "|  COM :xxxxxxxx NAME :C\n"
    "|  CME : J\n";
const char kChild[] =
    "| |  (xxxxxxxx) PudLevel:2 Result: NULL\n"
    "| | Parent(xxxxxxxx) Child(xxxxxxxx) Next(xxxxxxxx)\n"
    "| | var : (xxxxxxxx) A VarLevel:2\n";
const std::string kFe1Tree = std::string(kUnitHead) + kChild;
// After FE2 the DATA statement's item too.
const std::string kFe2Tree = std::string(kUnitHead) + "| | | IVL (xxxxxxxx)\n" + kChild;

TEST_F(FeRecordDumps, Fe1UnitTree) { EXPECT_EQ(dump_of("84000000"), kFe1Tree); }

TEST_F(FeRecordDumps, Fe2UnitTreeWithDataItems) { EXPECT_EQ(dump_of("44000000"), kFe2Tree); }

// Without 0x04000000 or 0x08000000 the phase prints its banner alone.
TEST_F(FeRecordDumps, PhaseBitAloneDumpsNoRecords) { EXPECT_EQ(dump_of("80000000"), ""); }

}  // namespace
