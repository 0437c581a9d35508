// The built rzq_comp on units with COMMON blocks, DATA statements and
// initializations: what reaches the assembler text and the object.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

using Outcome = rzq::testing_support::CompilerOutcome;

class StaticDataRun : public rzq::testing_support::CompilerRunFixture {
protected:
    Outcome compile(const std::string& source) {
        write("t.f90", source);
        return run_compiler({"-Free", "t.f90"});
    }
    std::string object_bytes(const std::string& source) {
        write("t.f90", source);
        Outcome r = run_compiler({"-Free", "-nobjout", "t.f90", "t.obj"});
        EXPECT_EQ(r.status, 0) << r.output;
        std::ifstream in(dir_ / "t.obj", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(StaticDataRun, CommonBlocksAreDeclaredWithTheirSizes) {
    Outcome r = compile("subroutine s\ncommon /c/ x, y\ncommon // z\ncommon /d/ w(10)\nx = 1.0\nend\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\tCOMM\t_c_:BYTE:8\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\tCOMM\t_d_:BYTE:40\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\tCOMM\t__BLNK__:BYTE:4\n"), std::string::npos) << r.output;
}

TEST_F(StaticDataRun, InitializationsAndDataFillTheUnitsStaticData) {
    const std::string source = "subroutine s\ninteger :: k = 5\nreal a(2)\ndata a /1.0, 2.0/\nk = k + 1\nend\n";
    Outcome r = compile(source);
    EXPECT_EQ(r.status, 0) << r.output;
    // The array takes its whole size: no overlap with K, no 8658.
    EXPECT_EQ(r.output.find("rzq8658"), std::string::npos) << r.output;
    // A's values and K's follow each other (the memory constants of the code come first).
    EXPECT_NE(r.output.find("\tDD\t03f800000H\n\tDD\t040000000H\n\tDD\t05H\n"), std::string::npos) << r.output;
    const std::string bytes = object_bytes(source);
    const char image[] = {0, 0, '\x80', '\x3f', 0, 0, 0, '\x40', 5, 0, 0, 0};
    EXPECT_NE(bytes.find(std::string(image, sizeof image)), std::string::npos);
}

TEST_F(StaticDataRun, APointerComponentOfADefaultImageTakesItsDescriptorsBytes) {
    // The image ALLOCATE copies: three INTEGERs and a scalar pointer's two
    // words, so the array after it keeps its own storage (no 8658).
    const std::string source =
        "module m\ntype node\ninteger :: pad(3) = 7\ntype(node), pointer :: left => null()\nend type\nend module\n"
        "program p\nuse m\ntype(node), pointer :: root\ninteger :: keys(3) = (/ 5, 3, 9 /)\nallocate(root)\n"
        "print *, keys, root%pad, associated(root%left)\nend program\n";
    write("t.f90", source);
    Outcome r = run_compiler({"-X9", "-Free", "t.f90"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("rzq8658"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\tDD\t3 DUP(000000007H)\n\tDD\t00H, 00H\n\tDD\t05H\n"), std::string::npos) << r.output;
}

TEST_F(StaticDataRun, HostInitializationIsNotRepeatedByItsInternalProcedure) {
    Outcome r = compile("subroutine s\ninteger :: k = 5\ncall t\ncontains\nsubroutine t\nk = 2\nend subroutine\nend\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("rzq8658"), std::string::npos) << r.output;
    // K's initial value is in the unit's static data once; T stores into it.
    const std::size_t data = r.output.find("$S1\t");
    ASSERT_NE(data, std::string::npos) << r.output;
    const std::size_t end = r.output.find("_DATA\tENDS", data);
    const std::string block = r.output.substr(data, end - data);
    EXPECT_NE(block.find("\tDD\t05H\n"), std::string::npos) << r.output;
    EXPECT_EQ(block.find("\tDD\t05H\n"), block.rfind("\tDD\t05H\n")) << r.output;
}

TEST_F(StaticDataRun, BlockDataInitialisesItsCommonBlock) {
    Outcome r = compile("block data b\ncommon /c/ x\ndata x /3.0/\nend\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("PUBLIC\t_c_\n_c_\tDD\t040400000H\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("COMM\t_c_"), std::string::npos) << r.output;
}

TEST_F(StaticDataRun, ModuleVariablesKeepTheirInitialValues) {
    Outcome r = compile("module m\ninteger :: i = 3\nreal x\ndata x /1.5/\nend module\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("PUBLIC\t_m_\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\tDD\t03fc00000H\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\tDD\t03H\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("COMM\t_m_"), std::string::npos) << r.output;
}

TEST_F(StaticDataRun, CommonInitialisedTwiceKeepsTheFirstValues) {
    Outcome r = compile(
        "block data b1\ncommon /c/ x\ndata x /1.0/\nend\nblock data b2\ncommon /c/ x\ndata x /2.0/\nend\n");
    EXPECT_NE(r.output.find("rzq8690i-w  \"t.f90\", line 6:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("_c_\tDD\t03f800000H\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("040000000H"), std::string::npos) << r.output;
}

TEST_F(StaticDataRun, CommonMembersInitialisedOutsideBlockDataAreWarnedAboutAndKeepTheirValues) {
    Outcome r = compile("program p\ncommon /c/ x\ndata x /1.0/\nx = 2.0\nend\n");
    EXPECT_NE(r.output.find("rzq8653i-w  \"t.f90\", line 3:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("PUBLIC\t_c_\n_c_\tDD\t03f800000H\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("COMM\t_c_"), std::string::npos) << r.output;
}

TEST_F(StaticDataRun, EquivalencedVariablesShareTheirStorage) {
    // B is A(2): its DATA value lands after A(1)'s zero bytes (after the
    // constants of the unit's code).
    Outcome r = compile("subroutine s\ninteger a(2), b\nequivalence (a(2), b)\ndata b /5/\nend\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(" DUP(0)\n\tDD\t05H\n"), std::string::npos) << r.output;
    // A class that reaches a COMMON block extends it; DATA of its other
    // members goes into the block.
    r = compile("block data bd\ncommon /blk/ k\ninteger k, e(3)\nequivalence (k, e(1))\ndata e(3) /7/\nend\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("PUBLIC\t_blk_\n_blk_\tDB\t8 DUP(0)\n\tDD\t07H\n"), std::string::npos) << r.output;
    r = compile("subroutine s\ncommon /blk/ k\ninteger k, e(3)\nequivalence (k, e(1))\nend\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\tCOMM\t_blk_:BYTE:12\n"), std::string::npos) << r.output;
}

}  // namespace
