#include "driver/base/developer_options.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/frame_test_util.h"
#include "back/code_output.h"
#include "back/data_emitter.h"
#include "back/fra_phase.h"
#include "back/frames.h"
#include "back/gs_phase.h"
#include "back/ra/register_allocation.h"
#include "back/sse2_phase.h"
#include "back/storage_layout.h"
#include "back/ie/ie.h"
#include "par/prl_options.h"
#include "driver/base/long_options.h"

namespace rzq::driver {
namespace {

class DeveloperOptionsTest : public frame_test::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        check_state = {};
        developer_switches = {};
    }
    void z(const char* text) { parse_developer_option(text); }
    std::uint32_t mask(int checkpoint) const { return check_state.masks[checkpoint]; }
};

TEST_F(DeveloperOptionsTest, CheckWords) {
    z("check=mpa");
    EXPECT_EQ(check_state.request, 0x02);
    EXPECT_EQ(mask(1), 2015u);
    z("check=mpa=8");
    EXPECT_EQ(mask(1), 2015u | 8u);
    z("check=ra");
    EXPECT_EQ(check_state.request, 0x22);
    EXPECT_EQ(mask(5), 1119u);
    z("check=fe=1f-x");
    EXPECT_EQ(mask(0), 0x1fu);
    z("check=p");
    z("check=offmsg");
    EXPECT_EQ(check_state.listing, 1);
    EXPECT_EQ(check_state.header, 0);
}

TEST_F(DeveloperOptionsTest, CheckAllWithValueSpreadsTheMpaMask) {
    z("check=mpa");
    z("check=all=10");
    EXPECT_EQ(check_state.request, 0x3f);
    for (int i = 0; i < kCheckpointCount; ++i) EXPECT_EQ(mask(i), 2015u | 0x10u) << i;
}

TEST_F(DeveloperOptionsTest, InvalidCheckWordOnStandardError) {
    ::testing::internal::CaptureStderr();
    parse_long_options("-zcheck=xyz", nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Invalid option: ??? -zcheck=xyz ???\n");
    EXPECT_EQ(check_state.request, 0);
}

TEST_F(DeveloperOptionsTest, DumpNamesInTableOrder) {
    z("dump=mpa2");
    EXPECT_EQ(context_.current_options->dump_word, 0x10000000u);
    context_.current_options->dump_word = 0;
    z("dump=mpax");
    EXPECT_EQ(context_.current_options->dump_word, 0x40000000u);
    context_.current_options->dump_word = 0;
    z("dump=nothing");
    EXPECT_EQ(context_.current_options->dump_word, 0u);
}

TEST_F(DeveloperOptionsTest, ValueAfterOneSeparator) {
    z("fe=3");
    EXPECT_EQ(context_.fe_trace_level, 3u);
    z("fe");
    EXPECT_EQ(context_.fe_trace_level, 0u);
    z("comt");
    EXPECT_EQ(context_.timing, 0);
    z("com=t");
    EXPECT_EQ(context_.timing, 1);
    z("com=s");
    EXPECT_EQ(context_.statistics, 1);
}

TEST_F(DeveloperOptionsTest, CodeOutputWordReachesItsSwitches) {
    back::co_switches() = {};
    z("co=og");
    EXPECT_TRUE(back::co_switches().constant_one);
    EXPECT_TRUE(back::co_switches().gen_dump);
    EXPECT_FALSE(back::co_switches().spill_lines);
    back::co_switches() = {};
}

TEST_F(DeveloperOptionsTest, PhaseWordsReachTheirPhases) {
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

TEST_F(DeveloperOptionsTest, LayoutFrameAllocatorAndObjectWordsReachTheirSwitches) {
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

TEST_F(DeveloperOptionsTest, ExpansionWordReachesItsSwitches) {
    back::ie::reset_ie_switches();
    z("ieC7");
    EXPECT_EQ(back::ie::ie_switches().c_value, 0);
    z("ie=C7Xno-fast");
    EXPECT_EQ(back::ie::ie_switches().c_value, 7);
    EXPECT_EQ(back::ie::ie_switches().fast, 0);
    back::ie::reset_ie_switches();
}

TEST_F(DeveloperOptionsTest, SwitchWords) {
    z("options");
    EXPECT_EQ(developer_switches.option_lines_trace, 1);
    z("debug");
    z("nodebug");
    EXPECT_EQ(context_.z_debug, 1);
    EXPECT_EQ(context_.z_nodebug, 1);
    context_.whole_file = 1;
    context_.current_options->whole_file_scan = 1;
    z("noAm");
    EXPECT_EQ(context_.whole_file, 0);
    EXPECT_EQ(context_.current_options->whole_file_scan, 0);
    z("ze");
    EXPECT_EQ(context_.current_options->extension_language, 1);
}

TEST_F(DeveloperOptionsTest, FfeLetters) {
    z("ffe=Ux?");
    EXPECT_EQ(context_.ffe_switches[12], 1);   // U
    EXPECT_EQ(context_.ffe_switches[9], 1);    // u
    EXPECT_EQ(context_.ffe_switches[0], 0);
    z("ffe");                                  // needs "="
    z("ffe=o");
    EXPECT_EQ(context_.ffe_switches[kFfeSwitchO], 1);
}

TEST_F(DeveloperOptionsTest, NoinlineDigitsAndClear) {
    OptionBlock& b = *context_.current_options;
    b.inline_switch = 1;
    b.inline_count_limit = 30;
    z("noinline=19a");
    EXPECT_EQ(developer_switches.no_inline[0], 1);
    EXPECT_EQ(developer_switches.no_inline[8], 1);
    EXPECT_EQ(developer_switches.no_inline[4], 0);
    EXPECT_EQ(b.inline_switch, 0);
    EXPECT_EQ(b.inline_count_limit, 0u);
}

TEST_F(DeveloperOptionsTest, ParseHexStopsAtOtherCharacter) {
    const char* p = "1fG";
    EXPECT_EQ(parse_hex(&p), 0x1fu);
    EXPECT_EQ(*p, 'G');
    const char* q = "";
    EXPECT_EQ(parse_hex(&q), 0u);
}

}  // namespace
}  // namespace rzq::driver
