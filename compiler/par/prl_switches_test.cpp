#include <gtest/gtest.h>

#include "par/par_test_support.h"
#include "par/prl_switches.h"

namespace rzq::par {
namespace {

using testing::ParallelizerTest;

class PrlSwitchesTest : public ParallelizerTest {
protected:
    void set(int mode, int level, bool loop) {
        PRL_parallel_mode = static_cast<std::uint32_t>(mode);
        options_.optimization_level = static_cast<std::uint8_t>(level);
        options_.loop_optimization = loop;
        PRL_set_switches(nullptr);
    }
};

TEST_F(PrlSwitchesTest, A20AndB09FollowTheLevel) {
    const std::uint32_t a20[] = {0, 1, 0};
    const std::uint32_t b09[] = {0, 1, 1};
    for (int level = 0; level <= 2; ++level) {
        set(1, level, true);
        EXPECT_EQ(PRL_sw_a20, a20[level]) << level;
        EXPECT_EQ(PRL_sw_b09, b09[level]) << level;
    }
}

TEST_F(PrlSwitchesTest, LoopOptionOff) {
    for (int level = 0; level <= 3; ++level) {
        set(1, level, false);
        EXPECT_EQ(PRL_sw_a20, 1u) << level;
        EXPECT_EQ(PRL_sw_a21, 0u) << level;
    }
}

TEST_F(PrlSwitchesTest, VectorModeDefaults) {
    set(0, 0, true);
    EXPECT_EQ(PRL_sw_vector_only, 1u);
    EXPECT_EQ(PRL_sw_a06, 0u);
    EXPECT_EQ(PRL_sw_c04, 1u);
    EXPECT_EQ(PRL_sw_d20, 1u);
    EXPECT_EQ(PRL_sw_c25, 1u);
    set(0, 1, true);
    EXPECT_EQ(PRL_sw_a06, 0u);  // L1P applies in parallel mode only
    set(1, 1, true);
    EXPECT_EQ(PRL_sw_a06, 1u);
    EXPECT_EQ(PRL_sw_vector_only, 0u);
    EXPECT_EQ(PRL_sw_c04, 0u);
}

TEST_F(PrlSwitchesTest, RulesOfEvalAndMessages) {
    // NE: parallel mode without parallelization-with-eval gives c14 1 at level 0.
    set(1, 0, true);
    EXPECT_EQ(PRL_sw_c14, 1u);
    // VE: vector mode without eval sets d19; eval clears the rule.
    set(0, 0, true);
    EXPECT_EQ(PRL_sw_d19, 1u);
    options_.eval = 1;
    PRL_set_switches(nullptr);
    EXPECT_EQ(PRL_sw_d19, 0u);
    EXPECT_EQ(PRL_sw_level_one, 0u);
    set(1, 1, true);
    EXPECT_EQ(PRL_sw_level_one, 1u);
    set(1, 2, true);
    EXPECT_EQ(PRL_sw_level_one, 0u);
}

TEST_F(PrlSwitchesTest, CodesToggleOrSetOne) {
    PRL_parse_options("Uc31");
    set(1, 2, true);
    EXPECT_EQ(PRL_sw_c31, 1u);
    reset_prl_options();
    PRL_parse_options("Ud11");
    set(1, 2, true);
    EXPECT_EQ(PRL_sw_d11, 0u);  // toggled from its default 1
    reset_prl_options();
    PRL_parse_options("Uc04");
    set(0, 2, true);
    EXPECT_EQ(PRL_sw_c04, 1u);  // sets 1, does not toggle the vector default
    reset_prl_options();
    PRL_parse_options("Uc21");
    set(0, 2, true);
    EXPECT_EQ(vk_sw_vp_off, 1u);
    // Every call starts from the defaults: without the code it is 0 again.
    reset_prl_options();
    set(0, 2, true);
    EXPECT_EQ(vk_sw_vp_off, 0u);
}

TEST_F(PrlSwitchesTest, AliasesAreTheSwitchWords) {
    EXPECT_EQ(&vk_sw_vp_off, &PRL_sw_c21);
    EXPECT_EQ(&vk_sw_refusal_trace, &PRL_sw_b30);
    EXPECT_EQ(&vk_ziab_off, &PRL_sw_b26);
    EXPECT_EQ(&vk_psl_off, &PRL_sw_b24);
}

}  // namespace
}  // namespace rzq::par
