// The phases' -z words the frame hands to the developer options.
#include "driver/base/developer_options.h"

#include <gtest/gtest.h>

#include "back/code_output.h"
#include "back/data_emitter.h"
#include "back/fra_phase.h"
#include "back/frames.h"
#include "back/gs_phase.h"
#include "back/ie/ie.h"
#include "back/ra/newra/options.h"
#include "back/ra/register_allocation.h"
#include "back/sse2_phase.h"
#include "back/storage_layout.h"
#include "driver/base/frame_test_util.h"
#include "driver/compile_loop.h"
#include "opt/switches.h"
#include "par/prl_options.h"

namespace rzq::driver {
namespace {

class PhaseDeveloperWords : public frame_test::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        install_frame_hooks();
        check_state = {};
        developer_switches = {};
    }
    void z(const char* text) { parse_developer_option(text); }
};

TEST_F(PhaseDeveloperWords, TheDeveloperOptionReachesTheParser) {
    opt::reset_mpa_switches();
    z("mpa=Z7x20");
    EXPECT_EQ(opt::mpa_switches().mpa_sysdbg_mask, 7u);
    EXPECT_EQ(opt::mpa_switches().mpa_skip_mask, 0x20u);
    opt::reset_mpa_switches();
}

TEST_F(PhaseDeveloperWords, CodeOutputWordReachesItsSwitches) {
    back::co_switches() = {};
    z("co=og");
    EXPECT_TRUE(back::co_switches().constant_one);
    EXPECT_TRUE(back::co_switches().gen_dump);
    EXPECT_FALSE(back::co_switches().spill_lines);
    back::co_switches() = {};
}

TEST_F(PhaseDeveloperWords, PhaseWordsReachTheirPhases) {
    par::reset_prl_options();
    z("prl=Uc21");
    EXPECT_EQ(par::PRL_switch_codes[2], 1u << 20);
    par::reset_prl_options();
    back::gs_settings() = {};
    z("gs=aregsi8");
    EXPECT_EQ(back::gs_settings().integer_budget, 8);
    back::gs_settings() = {};
    back::sse2_settings() = {};
    z("sse2=intellib");
    EXPECT_TRUE(back::sse2_settings().vendor_library);
    back::sse2_settings() = {};
    back::fra_settings() = {};
    z("fra=E");
    EXPECT_TRUE(back::fra_settings().E);
    back::fra_settings() = {};
}

TEST_F(PhaseDeveloperWords, LayoutFrameAllocatorAndObjectWordsReachTheirSwitches) {
    back::reset_storage_layout();
    back::ra::reset_register_allocation();
    back::palo_switches() = {};
    z("alo=L64");
    z("palo=leave");
    z("ra=limit");
    z("obe=lib6");
    EXPECT_EQ(back::alo_switches().fixed_spacing, 64);
    EXPECT_TRUE(back::palo_switches().leave);
    EXPECT_TRUE(back::ra::ra_switches().limit);
    EXPECT_TRUE(back::obe_switches().library_generation);
    back::reset_storage_layout();
    back::ra::reset_register_allocation();
    back::palo_switches() = {};
    back::obe_options("lib5");
}

TEST_F(PhaseDeveloperWords, GraphColouringWordsReachTheirSwitches) {
    back::ra::newra::reset_newra_options();
    z("rah=ss");
    z("ran=r64:8");
    EXPECT_EQ(back::ra::newra::rah_switches().spill_strategy, 2);
    EXPECT_EQ(back::ra::newra::ran_switches().local_count, 64);
    EXPECT_EQ(back::ra::newra::ran_switches().global_count, 8);
    back::ra::newra::reset_newra_options();
}

TEST_F(PhaseDeveloperWords, ExpansionWordReachesItsSwitches) {
    back::ie::reset_ie_switches();
    z("ieC7");
    EXPECT_EQ(back::ie::ie_switches().c_value, 0);
    z("ie=C7Xno-fast");
    EXPECT_EQ(back::ie::ie_switches().c_value, 7);
    EXPECT_EQ(back::ie::ie_switches().fast, 0);
    back::ie::reset_ie_switches();
}

}  // namespace
}  // namespace rzq::driver
