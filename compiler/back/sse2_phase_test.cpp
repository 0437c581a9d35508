#include "back/sse2_phase.h"

#include <gtest/gtest.h>

#include <cstring>

#include "back/fra_phase.h"
#include "back/machine_phase_test_util.h"

namespace rzq::back {
namespace {

class Sse2PhaseTest : public testing::MachinePhaseTest {
protected:
    void SetUp() override {
        MachinePhaseTest::SetUp();
        sse2_settings() = Sse2Settings{};
        fra_settings() = FraSettings{};
    }
};

TEST_F(Sse2PhaseTest, WithoutSse2CodeTheFinalBranchPassRuns) {
    il::Pud* u = add_unit();
    il::Oud* b = add_block(u);
    il::Oud* target = add_block(u);
    il::Gen* add = append(b, il::op::kMachineAdd, il::type::kI4, il::new_std(il::type::kI4));
    add->flags |= kSse2Mark;
    il::Gen* g = append(b, 680, il::type::kCc, target, il::new_std(il::type::kCc));
    EXPECT_FALSE(sse2_phase());
    EXPECT_EQ(g->opcode, 656);
    EXPECT_EQ(names(b), (std::vector<std::string>{"add", "bpfcc", "bltucc"}));
    EXPECT_EQ(add->flags & kSse2Mark, 0u);
    EXPECT_TRUE(probe_.round_trip(u));
    EXPECT_TRUE(probe_.saved_last());
}

TEST_F(Sse2PhaseTest, UnoptimizedUnitsKeepNoState) {
    il::Pud* u = add_unit(0);
    add_block(u);
    EXPECT_FALSE(sse2_phase());
    EXPECT_FALSE(probe_.touched(u));
    EXPECT_TRUE(probe_.idle());
}

TEST_F(Sse2PhaseTest, OptionWords) {
    const Sse2Settings& s = sse2_settings();
    sse2_options("intellib");
    EXPECT_TRUE(s.vendor_library);
    sse2_options("expansion_vload:1");
    EXPECT_EQ(s.vload_expansion, 1);
    sse2_options("expansion_vload");
    EXPECT_EQ(s.vload_expansion, 2);
    sse2_options("expansion_vload:0");
    EXPECT_EQ(s.vload_expansion, 0);
    sse2_options("expansion_vstore");
    EXPECT_TRUE(s.vstore_expansion);
    sse2_options("expansion_vstore");
    EXPECT_FALSE(s.vstore_expansion);
    sse2_options("expansion_vload:3");
    sse2_options("intellibx");
    EXPECT_EQ(s.vload_expansion, 0);
}

TEST_F(Sse2PhaseTest, VendorLibraryTableEndsWithTypeZero) {
    int n = 0;
    while (sse2_vendor_library[n].type != 0) ++n;
    EXPECT_EQ(n, 19);
    EXPECT_STREQ(sse2_vendor_library[0].name, "__libm_sse2_sin");
    EXPECT_EQ(sse2_vendor_library[0].intrinsic, 73);
    EXPECT_EQ(sse2_vendor_library[18].type, il::type::kR4);
    EXPECT_STREQ(sse2_vendor_library[18].name, "__libm_sse2_atanf");
}

}  // namespace
}  // namespace rzq::back
